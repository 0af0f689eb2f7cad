// The new UI's linear pattern tool: copies the selection along a drawn line.
#pragma once

#include "tfam/RyxDrawActions.h"
#include "vexa/Snap.h"

namespace tfam {

/*! Runs one line child until it ends; each finished line arrays the elements then selected in
    one transaction "线性阵列", with the panel's count (the originals included) and spacing rule
    (0 the line is one step, 1 it reaches the last copy). Both start at 2 and 0 on every start. */
class RyxActionCreateLinearPattern : public RyxActionBaseWithDynamicPanel {
public:
    RyxActionCreateLinearPattern();
    ~RyxActionCreateLinearPattern() override;

    void InitAction(vexa::IUiView* pView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override {}

    int GetArrayCount() const { return m_arrayCount; }
    int GetSpacingRule() const { return m_spacingRule; }
    // The most elements an array may count.
    static constexpr int MaxArrayCount = 10000;

private:
    vexa::ElementId OnLineFinished(vexa::IUiView* pView, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                   const vexa::ISnap* pStartSnap, const vexa::ISnap* pEndSnap);
    void OnCountChanged(ryx::ValueInputBase* pItem);
    void OnSpacingChanged(ryx::ValueInputBase* pItem);

    int m_arrayCount = 2;
    int m_spacingRule = 0;
};

}  // namespace tfam
