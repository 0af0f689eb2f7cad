// The new UI's mirror tool: mirrors the selection about a picked or drawn axis.
#pragma once

#include <vector>

#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Matrix4d.h"

namespace tfam {

/*! States: 0 started, 1 choosing how to get the axis, 2 picking it, 3 and 4 drawing it (start,
    end), 5 mirroring. One mirror per run; a view switch or Escape before the axis ends the tool,
    Escape at the end point returns to the start point. */
class RyxActionMirrorElement : public RyxActionBaseWithDynamicPanel {
public:
    RyxActionMirrorElement();
    ~RyxActionMirrorElement() override;

    void InitAction(vexa::IUiView* pView) override;
    bool OnViewSwitched(vexa::IUiView* pNewView) override;
    bool PreviewViewSwitched(vexa::IUiView* pNewView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override;
    bool onEvent(ryx::NotificationCenterEventArgs* pArgs) override;
    // An empty behaviour is refused with a warning.
    void SetMirrorActionBehavior(vexa::OwnerPtr<IRyxActionMirrorBehavior> opBehavior);

    int GetState() const { return m_state; }
    // The mirror transform of the axis the tool holds; false without one.
    bool GetMirrorMatrix(vexa::Matrix4d& matrix) const;

private:
    void SwitchState(vexa::IUiView* pView);
    void EnterPickAxisState();
    void EnterDrawStartState();
    void EnterDrawEndState();
    void OnMirrorFinished(vexa::IUiView* pView);
    void PreviewAxis(vexa::IUiView* pView, const vexa::Vector3d& cursor);
    void AbandonAxisChild();

    int m_state = 0;
    bool m_isPickNull = false;
    bool m_hasTempGraphics = false;
    vexa::Vector3d m_axisStart;
    vexa::Vector3d m_axisEnd;
    GraphicsNodeReferences m_objects;
    GraphicsNodeReferences m_axisReferences;
    std::vector<vexa::Vector3d> m_points;
    vexa::OwnerPtr<IRyxActionMirrorBehavior> m_opMirrorBehavior;
};

}  // namespace tfam
