// The offset tool's default behaviour: its panel (fixed value, the value, copy), the values set
// there, the preview and the offset in one transaction; it picks without a filter.
#pragma once

#include <string>

#include "Ryx/RyxDynamicPanelToolsExport.h"

namespace tfam {

/*! Starts from 1000, or from its last value when "KeepPreEditValue" is "true". The value item takes
    an optional sign, digits and an optional point followed by digits, as a finite number; anything
    else shows the value in force again, and a value not written with two decimals is shown so. */
class RyxActionOffsetBehavior : public IRyxActionOffsetBehavior {
public:
    RyxActionOffsetBehavior();
    ~RyxActionOffsetBehavior() override;

    bool OnOffsetFinished(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane,
                          const GraphicsNodeReferences& references, const vexa::OffsetCurves& curves) override;
    bool GetOffsetPreviewGraphics(vexa::IUiView* pView, const vexa::Vector3d& cursorPoint,
                                  const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                                  vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) override;
    bool IsFixedOffset(bool& fixed) override;
    bool GetOffsetValue(double& value) override;
    bool IsCopy(bool& copy) override;
    bool IsFixedOffsetChanged() override { return m_isFixedOffsetChanged; }
    vexa::OwnerPtr<vexa::IPickFilter> GetOffsetPickFilter(vexa::IDocument* pDocument) override;
    void onEvent(ryx::NotificationCenterEventArgs* pArgs) override;
    bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) override;
    void OnPostProcess() override {}

protected:
    // Starts from the last value kept there, and keeps its value there, while "KeepPreEditValue"
    // is "true"; the store outlives the behaviour.
    explicit RyxActionOffsetBehavior(double& lastOffsetValue);
    bool IsCopyOn() const { return m_isCopy; }

private:
    void OnFixedOffsetChanged(ryx::ValueInputBase* pItem);
    // The one setter of the value, for the item's callback and the change event alike.
    void OnOffsetValueChanged(ryx::ValueInputBase* pItem);
    void OnCopyChanged(ryx::ValueInputBase* pItem);

    bool m_isFixedOffset = true;
    bool m_isCopy = true;
    double m_offsetValue = 1000.0;
    bool m_isFixedOffsetChanged = false;
    double& m_lastOffsetValue;
    // The text the setter last wrote into the item, which the other delivery of the same change
    // brings back once.
    std::wstring m_rewrittenText;
    bool m_hasRewrittenText = false;
    static double s_lastOffsetValue;
};

}  // namespace tfam
