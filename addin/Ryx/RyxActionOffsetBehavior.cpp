/*
 * Keeps the offset tool's panel settings, which are fixed or two-point mode, the offset value and
 * copying, and hands them to the tool when it asks. A user's change arrives through the callbacks
 * registered with the panel items or through onEvent, and both routes end in the same setters, so
 * a setter has to stand running twice for one change. Finished curves go to a helper that offsets
 * them in a transaction. The offset value can outlive the object through a store held by
 * reference.
 */
#include "Ryx/RyxActionOffsetBehavior.h"

#include <cwctype>

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Core.h"

namespace tfam {
namespace {

// These ids tie each panel item to its branch in onEvent, so they must stay distinct.
constexpr uint16_t kFixedOffsetItemId = 0;
constexpr uint16_t kOffsetValueItemId = 1;
constexpr uint16_t kCopyItemId = 2;

// What follows the optional sign: digits with at most one point, ending in a digit; the digits
// after the point, or -1 without one. False for anything else.
bool ReadOffsetBody(const std::wstring& text, int& decimals) {
    const size_t start = !text.empty() && (text[0] == L'+' || text[0] == L'-') ? 1 : 0;
    decimals = -1;
    // Testing the last character turns away "5." and a lone point, while the size test catches an
    // empty text and a lone sign. ".5" passes, since no digit is needed before the point.
    if (start >= text.size() || !std::iswdigit(text.back())) return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == L'.') {
            if (decimals >= 0) return false;
            decimals = 0;
        } else if (!std::iswdigit(text[i])) {
            return false;
        } else if (decimals >= 0) {
            // Counts only once a point was seen: "-12.50" ends with decimals at 2, "12" leaves it
            // at -1.
            ++decimals;
        }
    }
    return true;
}

// "^(\+|-)?[0-9]*(\.?([0-9]+))$": an optional sign, digits, optionally a point, ending in a digit.
bool IsOffsetText(const std::wstring& text) {
    int decimals = 0;
    return ReadOffsetBody(text, decimals);
}

// "^(\+|-)?[0-9]*(\.?([0-9]{2}))$": the same ending in exactly two digits after the point, or in
// two digits or more without one.
bool IsTwoDecimalText(const std::wstring& text) {
    int decimals = 0;
    if (!ReadOffsetBody(text, decimals)) return false;
    // "12.50" passes while "12.5" and "12.505" fail. Without a point the digits themselves are
    // counted, so "500" passes and "5" does not.
    if (decimals >= 0) return decimals == 2;
    // Reading text[0] relies on ReadOffsetBody having refused an empty text above.
    const size_t start = text[0] == L'+' || text[0] == L'-' ? 1 : 0;
    return text.size() - start >= 2;
}

}  // namespace

double RyxActionOffsetBehavior::s_lastOffsetValue = 1000.0;

RyxActionOffsetBehavior::RyxActionOffsetBehavior() : RyxActionOffsetBehavior(s_lastOffsetValue) {}

// The reference is bound to the caller's store, not to a copy, so that the destructor can write
// the value back there.
RyxActionOffsetBehavior::RyxActionOffsetBehavior(double& lastOffsetValue) : m_lastOffsetValue(lastOffsetValue) {
    m_offsetValue = carvel::KeepsPreEditValue() ? m_lastOffsetValue : 1000.0;
}

RyxActionOffsetBehavior::~RyxActionOffsetBehavior() {
    // When several behaviours share one store, the one destroyed last decides what the next one
    // starts from.
    if (carvel::KeepsPreEditValue()) m_lastOffsetValue = m_offsetValue;
}

bool RyxActionOffsetBehavior::InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) {
    if (!pAction) return false;
    pAction->AddBoolValueInput(kFixedOffsetItemId, CARVEL_TR(L"固定值偏移"), m_isFixedOffset,
                               [this](ryx::ValueInputBase* pItem) { OnFixedOffsetChanged(pItem); });
    pAction->AddTextValueInput(kOffsetValueItemId, CARVEL_TR(L"偏移值:"), vexa::StringUtil::ToWString(m_offsetValue, 1),
                               [this](ryx::ValueInputBase* pItem) { OnOffsetValueChanged(pItem); });
    pAction->AddBoolValueInput(kCopyItemId, CARVEL_TR(L"复制"), m_isCopy,
                               [this](ryx::ValueInputBase* pItem) { OnCopyChanged(pItem); });
    return true;
}

void RyxActionOffsetBehavior::OnFixedOffsetChanged(ryx::ValueInputBase* pItem) {
    // A null item or one of another type leaves both the setting and the changed flag as they
    // were.
    auto* pCheck = pItem ? pItem->QueryObject<ryx::BoolValueInput>() : nullptr;
    if (!pCheck) return;
    m_isFixedOffset = pCheck->isChecked();
    m_isFixedOffsetChanged = true;
}

void RyxActionOffsetBehavior::OnOffsetValueChanged(ryx::ValueInputBase* pItem) {
    auto* pText = pItem ? pItem->QueryObject<ryx::TextValueInput>() : nullptr;
    if (!pText) return;
    ryx::TextControl* pTextControl = pText->textControl();
    UI_WARN_AND_RETURN_VOID_UNLESS(pTextControl, L"pTextControl为空");
    const std::wstring text = pTextControl->text();
    // The other delivery of a change this setter answered already brings back what it wrote.
    if (m_hasRewrittenText && text == m_rewrittenText) {
        // The remembered text is good for one match only, so the same text entered later counts as
        // a fresh change.
        m_hasRewrittenText = false;
        return;
    }
    m_hasRewrittenText = false;
    double value = 0;
    // The form is checked first, so ReadPanelNumber gets only text of the accepted shape. A
    // refused text leaves m_offsetValue alone.
    const bool accepted = IsOffsetText(text) && carvel::ReadPanelNumber(text, value);
    if (accepted) m_offsetValue = value;
    if (accepted && IsTwoDecimalText(text)) return;
    // Typing "12.5" stores 12.5 and shows "12.50"; typing "abc" while 1000 is in force shows
    // "1000.00"; "500" has already returned above and stays as typed.
    m_rewrittenText = vexa::StringUtil::ToWString(m_offsetValue, 2);
    // Text and flag are both set before setText, so a change reported from within that call
    // already finds them.
    m_hasRewrittenText = true;
    pTextControl->setText(m_rewrittenText, nullptr);
}

void RyxActionOffsetBehavior::OnCopyChanged(ryx::ValueInputBase* pItem) {
    auto* pCheck = pItem ? pItem->QueryObject<ryx::BoolValueInput>() : nullptr;
    if (!pCheck) return;
    m_isCopy = pCheck->isChecked();
}

void RyxActionOffsetBehavior::onEvent(ryx::NotificationCenterEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    auto* pChange = dynamic_cast<ryx::ValueInputChangeEventArgs*>(pArgs);
    if (!pChange) return;
    // Cleared for each value change, so that IsFixedOffsetChanged speaks for the latest one only;
    // the tool reads it right after this call and restarts its pick when it is true.
    m_isFixedOffsetChanged = false;
    ryx::ValueInputBase* pValueInputBase = pChange->valueInput();
    UI_WARN_AND_RETURN_VOID_UNLESS(pValueInputBase, L"pValueInputBase为空");
    if (pValueInputBase->id() == kFixedOffsetItemId) OnFixedOffsetChanged(pValueInputBase);
    else if (pValueInputBase->id() == kOffsetValueItemId) OnOffsetValueChanged(pValueInputBase);
    else if (pValueInputBase->id() == kCopyItemId) OnCopyChanged(pValueInputBase);
}

bool RyxActionOffsetBehavior::OnOffsetFinished(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane,
                                               const GraphicsNodeReferences& references,
                                               const vexa::OffsetCurves& curves) {
    return carvel::OffsetInTransaction(pDocument, pWorkPlane, m_isCopy, references, curves, L"opUserTransaction为空");
}

bool RyxActionOffsetBehavior::GetOffsetPreviewGraphics(vexa::IUiView*, const vexa::Vector3d&,
                                                       const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                                                       vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) {
    // The preview depends on the curves alone; the view and the cursor point play no part.
    carvel::AddOffsetPreviewCurves(curves, opGroup);
    return true;
}

bool RyxActionOffsetBehavior::IsFixedOffset(bool& fixed) {
    fixed = m_isFixedOffset;
    return true;
}

bool RyxActionOffsetBehavior::GetOffsetValue(double& value) {
    value = m_offsetValue;
    return true;
}

bool RyxActionOffsetBehavior::IsCopy(bool& copy) {
    copy = m_isCopy;
    return true;
}

vexa::OwnerPtr<vexa::IPickFilter> RyxActionOffsetBehavior::GetOffsetPickFilter(vexa::IDocument*) { return nullptr; }

}  // namespace tfam
