// The mirror tool's default behaviour: the axis-type and copy items with their presets, the axis
// filter and the mirror itself.
#pragma once

#include "Ryx/RyxDynamicPanelToolsExport.h"

namespace tfam {

/*! Picks the axis ("轴类型" opens on "拾取轴" every time) and mirrors copies unless the copy check,
    kept in the preset "zmCheckCopy" / "dynamicPanelBeCopy", is cleared. */
class RyxActionMirrorBehavior : public IRyxActionMirrorBehavior {
public:
    RyxActionMirrorBehavior();
    ~RyxActionMirrorBehavior() override;

    bool CheckBeforeMirror(vexa::IUiView*, const vexa::Matrix4d&, const GraphicsNodeReferences&) override {
        return true;
    }
    void OnMirrorFinished(vexa::IUiView* pView, const vexa::Matrix4d& mirror,
                          const GraphicsNodeReferences& objects) override;
    bool IsPickAxis() override { return m_isPickAxis; }
    bool IsCopy() override { return m_isCopy; }
    vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(vexa::IDocument* pDocument) override;
    vexa::OwnerPtr<vexa::IPickFilter> GetMirrorAxisPickFilter(vexa::IDocument* pDocument,
                                                              const GraphicsNodeReferences& objects) override;
    bool onEvent(ryx::NotificationCenterEventArgs* pArgs) override;
    bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) override;
    void OnPostProcess() override {}

private:
    void OnAxisTypeChanged(ryx::ValueInputBase* pItem);
    void OnCopyChanged(ryx::ValueInputBase* pItem);

    bool m_isPickAxis = true;
    bool m_isCopy = true;
};

}  // namespace tfam
