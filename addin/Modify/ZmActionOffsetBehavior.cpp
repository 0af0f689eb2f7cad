/*
 * Holds the offset tool's three options and links the option bar to the tool. DefineInputDialog
 * builds the controls, OnActionInputEvent writes what the user enters into the fields, and the
 * getters, the pick filter and the final offset read those fields. The distance can outlive the
 * object through a static value, read in the constructor and written in the destructor.
 */
#include "Modify/ZmActionOffsetBehavior.h"

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "Modify/OffsetPickFilter.h"
#include "vexa/CommonDialog.h"
#include "vexa/Config.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/InputDialog.h"

namespace vexa {

namespace {

// These ids name the controls when they are defined and identify them again when their events
// arrive.
constexpr const wchar_t* kFixedGroupId = L"zmCheckFixedOffsetGroup";
constexpr const wchar_t* kFixedCheckId = L"zmCheckFixedOffset";
constexpr const wchar_t* kOffsetEditId = L"zmEditOffset";
constexpr const wchar_t* kCopyGroupId = L"zmCheckCopyGroup";
constexpr const wchar_t* kCopyCheckId = L"zmCheckCopy";

}  // namespace

// Shared by all instances; starting at 1000 gives the first run the same value whether or not
// values are kept.
double ZmActionOffsetBehavior::s_lastOffsetValue = 1000.0;

ZmActionOffsetBehavior::ZmActionOffsetBehavior() {
    m_offsetValue = carvel::KeepsPreEditValue() ? s_lastOffsetValue : 1000.0;
}

ZmActionOffsetBehavior::~ZmActionOffsetBehavior() {
    // The setting is asked again here, so its state at the end of the run decides; when it is off,
    // the value kept earlier stays as it was.
    if (carvel::KeepsPreEditValue()) s_lastOffsetValue = m_offsetValue;
}

bool ZmActionOffsetBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) {
    OwnerPtr<ICheckBoxGroupDefinition> opFixedGroup = ICheckBoxGroupDefinition::Create(kFixedGroupId, L"固定值偏移");
    UI_WARN_AND_RETURN_UNLESS(opFixedGroup, false, L"固定值偏移CheckBoxGroup生成失败");
    const std::wstring fixedText = CARVEL_TR(L"固定值偏移");
    // CS_Checked repeats the initial true of m_isFixedOffset, which is not read here, so the two
    // have to change together. The same holds for the copy box and m_isCopy.
    UI_WARN_AND_RETURN_UNLESS(opFixedGroup->AddCheckBox(kFixedCheckId, fixedText, fixedText, CS_Checked), false,
                              L"添加CheckBox固定值偏移失败");
    // Controls are handed over one by one in bar order. A later failure returns false with the
    // earlier ones already in the list and the title untouched.
    controls.push_back(OwnerPtr<IControlDefinition>(std::move(opFixedGroup)));
    OwnerPtr<ILineEditDefinition> opOffset = ILineEditDefinition::Create(kOffsetEditId, CARVEL_TR(L"偏移值:"), m_offsetValue, 3);
    UI_WARN_AND_RETURN_UNLESS(opOffset, false, L"偏移值输入框生成失败");
    controls.push_back(OwnerPtr<IControlDefinition>(std::move(opOffset)));
    OwnerPtr<ICheckBoxGroupDefinition> opCopyGroup = ICheckBoxGroupDefinition::Create(kCopyGroupId, L"复制");
    UI_WARN_AND_RETURN_UNLESS(opCopyGroup, false, L"复制CheckBoxGroup生成失败");
    const std::wstring copyText = CARVEL_TR(L"复制");
    UI_WARN_AND_RETURN_UNLESS(opCopyGroup->AddCheckBox(kCopyCheckId, copyText, copyText, CS_Checked), false,
                              L"添加CheckBox复制失败");
    controls.push_back(OwnerPtr<IControlDefinition>(std::move(opCopyGroup)));
    title = CARVEL_TR(L"偏移");
    return true;
}

bool ZmActionOffsetBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    // Cleared before the null test, so the flag is true only when the latest event came from the
    // fixed-value box; an event from another control resets it.
    m_isFixedOffsetChanged = false;
    if (!pArgs) return true;
    const std::wstring id = pArgs->GetControlId();
    const Any value = pArgs->GetInputValue();
    // A check box reports its group id and its own id joined by an underscore, here
    // zmCheckFixedOffsetGroup_zmCheckFixedOffset, while the line edit reports its plain id.
    if (id == std::wstring(kFixedGroupId) + L"_" + kFixedCheckId) {
        m_isFixedOffset = value.GetValue<bool>(m_isFixedOffset);
        m_isFixedOffsetChanged = true;
    } else if (id == kOffsetEditId) {
        // The present value is passed as the default for the conversion.
        m_offsetValue = value.GetValue<double>(m_offsetValue);
    } else if (id == std::wstring(kCopyGroupId) + L"_" + kCopyCheckId) {
        m_isCopy = value.GetValue<bool>(m_isCopy);
    }
    return true;
}

bool ZmActionOffsetBehavior::OnOffsetFinished(IDocument* pDocument, const IPlane* pWorkPlane,
                                              const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                              const OffsetCurves& curves) {
    return carvel::OffsetInTransaction(pDocument, pWorkPlane, m_isCopy, references, curves, L"事务创建不成功");
}

bool ZmActionOffsetBehavior::GetOffsetPreviewGraphics(IUiView*, const IPlane*, const std::vector<OwnerPtr<ICurve3d>>& curves,
                                                      OwnerPtr<IGraphicsNodeGroup>& opGroup) {
    carvel::AddOffsetPreviewCurves(curves, opGroup);
    return true;
}

bool ZmActionOffsetBehavior::IsFixedOffset(bool& fixed) {
    fixed = m_isFixedOffset;
    return true;
}

bool ZmActionOffsetBehavior::GetOffsetValue(double& value) {
    value = m_offsetValue;
    return true;
}

bool ZmActionOffsetBehavior::IsCopy(bool& copy) {
    copy = m_isCopy;
    return true;
}

OwnerPtr<IPickFilter> ZmActionOffsetBehavior::GetOffsetPickFilter(IDocument* pDocument) {
    // The filter is made for the copy setting as it stands at this call.
    return OffsetPickFilter::CreateForDocument(pDocument, m_isCopy);
}

}  // namespace vexa
