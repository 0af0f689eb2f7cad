// The new UI's alignment tool: pick the geometry to align to, then the geometry to move.
#pragma once

#include <vector>

#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "tfam/RyxDrawActions.h"

namespace tfam {

/*! State 1 picks the reference to align to, state 2 the one to move; each completed pair is
    aligned in one transaction "对齐" and the tool waits for the next first pick. Escape in the
    first pick ends the tool, in the second returns to the first. */
class RyxActionAlignment : public RyxActionBaseWithDynamicPanel {
public:
    RyxActionAlignment();
    ~RyxActionAlignment() override;

    void InitAction(vexa::IUiView* pView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override;
    // An empty behaviour changes nothing.
    virtual void SetAlignmentActionBehavior(vexa::OwnerPtr<IRyxActionAlignmentBehavior> opBehavior);

    int GetState() const { return m_state; }
    const GraphicsNodeReferences& GetKeptReferences() const { return m_keptReferences; }

private:
    void EnterPickFirstState();
    void EnterPickSecondState();
    void EnterState(int state);
    void HandlingPickedNodeReference();
    void OnAlignmentFinished(vexa::IUiView* pView);

    int m_state = 0;
    bool m_isPickNull = false;
    GraphicsNodeReferences m_pickedReferences;
    GraphicsNodeReferences m_keptReferences;
    vexa::OwnerPtr<IRyxActionAlignmentBehavior> m_opAlignmentBehavior;
};

}  // namespace tfam
