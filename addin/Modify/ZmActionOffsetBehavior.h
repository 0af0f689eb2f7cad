// The classic offset tool's behaviour: its option bar (fixed value, the value, copy), the values
// set there, the preview, the pick filter and the offset in one transaction.
#pragma once

#include "vexa/ActionClassicEditing.h"

namespace vexa {

class ZmActionOffsetBehavior : public IActionOffsetBehavior {
public:
    // Starts from the last value used when "KeepPreEditValue" is "true", else from 1000.
    ZmActionOffsetBehavior();
    // Keeps the value for the next run when "KeepPreEditValue" is "true".
    ~ZmActionOffsetBehavior() override;

    bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) override;
    bool OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    bool OnOffsetFinished(IDocument* pDocument, const IPlane* pWorkPlane,
                          const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                          const OffsetCurves& curves) override;
    bool GetOffsetPreviewGraphics(IUiView* pView, const IPlane* pWorkPlane, const std::vector<OwnerPtr<ICurve3d>>& curves,
                                  OwnerPtr<IGraphicsNodeGroup>& opGroup) override;
    bool IsFixedOffset(bool& fixed) override;
    bool GetOffsetValue(double& value) override;
    bool IsCopy(bool& copy) override;
    bool IsFixedOffsetChanged() override { return m_isFixedOffsetChanged; }
    OwnerPtr<IPickFilter> GetOffsetPickFilter(IDocument* pDocument) override;

private:
    bool m_isFixedOffset = true;
    bool m_isCopy = true;
    double m_offsetValue = 1000.0;
    bool m_isFixedOffsetChanged = false;
    static double s_lastOffsetValue;
};

}  // namespace vexa
