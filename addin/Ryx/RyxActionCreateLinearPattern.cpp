/*
 * Lets the user draw a line and arrays the selected elements along it. InitAction resets count and
 * spacing rule, fills the panel and starts the line child; the panel's callbacks change those two
 * fields while the child runs, and OnLineFinished reads them for each finished line. Only the
 * line's direction and length matter, not where it starts. When the child ends, the tool ends with
 * it.
 */
#include "Ryx/RyxActionCreateLinearPattern.h"

#include <set>

#include "AddinCommon.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "vexa/ActionEditing.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

const wchar_t* const kPresetGroup = L"LinearPatternAction";
const wchar_t* const kPresetKey = L"dynamicPanelLinearPatternArrayCount";
constexpr uint16_t kCountItemId = 0;
constexpr uint16_t kSpacingItemId = 1;

// A status other than these two gets an empty prompt.
std::wstring LinePrompt(vexa::DrawLineStatus status) {
    if (status == vexa::DLS_GettingStartPoint) return CARVEL_TR(L"用选择的物体创建阵列 - 请输入起始点");
    if (status == vexa::DLS_GettingEndPoint) return CARVEL_TR(L"用选择的物体创建阵列 - 请输入终止点");
    return std::wstring();
}

}  // namespace

RyxActionCreateLinearPattern::RyxActionCreateLinearPattern() = default;
RyxActionCreateLinearPattern::~RyxActionCreateLinearPattern() = default;

void RyxActionCreateLinearPattern::InitAction(vexa::IUiView*) {
    // Both fields are reset before the panel is filled, because InitDynamicPanelItems shows the
    // count it finds in m_arrayCount.
    m_arrayCount = 2;
    m_spacingRule = 0;
    InitDynamicPanel();
    vexa::OwnerPtr<RyxActionDrawStraightElement> opLine = vexa::NewOwnerPtr<RyxActionDrawStraightElement>();
    // The callback captures this, so the action must outlive the line child that calls it.
    opLine->SetOnLineFinishedCallback([this](vexa::IUiView* pView, const vexa::Vector3d& start,
                                             const vexa::Vector3d& end, const vexa::ISnap* pStartSnap,
                                             const vexa::ISnap* pEndSnap) {
        return OnLineFinished(pView, start, end, pStartSnap, pEndSnap);
    });
    opLine->SetDefinePromptMsgCallback(LinePrompt);
    StartChildAction(std::move(opLine));
}

bool RyxActionCreateLinearPattern::InitDynamicPanelItems() {
    AddTextValueInput(kCountItemId, CARVEL_TR(L"阵列个数："), std::to_wstring(m_arrayCount),
                      [this](ryx::ValueInputBase* pItem) { OnCountChanged(pItem); });
    // The first button starts checked, which has to agree with the spacing rule 0 set in
    // InitAction.
    AddBoolValueInputGroup(kSpacingItemId, CARVEL_TR(L"移动到："), {CARVEL_TR(L"第二个"), CARVEL_TR(L"最后一个")},
                           {true, false}, ryx::ECheckGroupStyle::RadioButton,
                           [this](ryx::ValueInputBase* pItem) { OnSpacingChanged(pItem); }, {});
    return false;
}

void RyxActionCreateLinearPattern::OnCountChanged(ryx::ValueInputBase* pItem) {
    auto* pText = pItem ? pItem->QueryObject<ryx::TextValueInput>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pText, L"itemPtr为空");
    ryx::TextControl* pTextControl = pText->textControl();
    UI_WARN_AND_RETURN_VOID_UNLESS(pTextControl, L"pTextControl为空");
    const std::wstring text = pTextControl->text();
    int count = 0;
    // A count that reads as no 32-bit integer, or beyond the bound, fails as the pattern does.
    const bool read = carvel::ReadPanelInteger(text, count);
    // The lower bound also protects OnLineFinished, which divides by the count minus one: from 2
    // upwards the divisor is at least 1. Typing 1 or 10001 brings back the count in force, while 2
    // and 10000 are both accepted.
    if (!carvel::IsPanelCountPattern(text) || !read || count < 2 || count > MaxArrayCount) {
        pTextControl->setText(std::to_wstring(m_arrayCount), nullptr);
        carvel::WriteDynamicPanelPreset(kPresetGroup, kPresetKey, vexa::Any(m_arrayCount));
        return;
    }
    m_arrayCount = count;
    // A text that passed the pattern without being all digits is shown again as the plain number.
    if (!carvel::IsAllDigits(text)) pTextControl->setText(std::to_wstring(m_arrayCount), nullptr);
    carvel::WriteDynamicPanelPreset(kPresetGroup, kPresetKey, vexa::Any(m_arrayCount));
}

void RyxActionCreateLinearPattern::OnSpacingChanged(ryx::ValueInputBase* pItem) {
    auto* pGroup = pItem ? pItem->QueryObject<ryx::BoolValueInputGroup>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pGroup, L"itemPtr为空");
    // The button's index is the rule itself, so the order of the two captions in
    // InitDynamicPanelItems and the test in OnLineFinished must change together.
    m_spacingRule = pGroup->index();
}

// Every path returns InvalidID, so the result does not tell the line child whether the array
// succeeded. The selection is read here, not when the tool starts.
vexa::ElementId RyxActionCreateLinearPattern::OnLineFinished(vexa::IUiView*, const vexa::Vector3d& start,
                                                             const vexa::Vector3d& end, const vexa::ISnap*,
                                                             const vexa::ISnap*) {
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, vexa::ElementId::InvalidID, L"doc为空");
    const std::vector<vexa::ElementId> selected = vexa::Selection::Get()->GetElementIds();
    // The set sorts the ids and drops duplicates, so no element is arrayed twice.
    const std::set<vexa::ElementId> ids(selected.begin(), selected.end());
    vexa::Vector3d step = end - start;
    if (m_spacingRule == 1) step = step / static_cast<double>(m_arrayCount - 1);
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"线性阵列"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, vexa::ElementId::InvalidID, L"事务创建失败");
    const std::vector<vexa::ElementId> sorted(ids.begin(), ids.end());
    // A partial array is not kept: the whole array, or nothing.
    if (vexa::LinearArrayUtils::LinearArray(pDoc, sorted, step, step.Length(), m_arrayCount, nullptr, nullptr)) {
        opTransaction->Commit();
        return vexa::ElementId::InvalidID;
    }
    // The rollback comes before the message box, so the transaction is not left open while the
    // user reads it.
    opTransaction->Rollback();
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"线性阵列"), CARVEL_TR(L"线性阵列失败"), 1);
    return vexa::ElementId::InvalidID;
}

// Starts no further child, so the tool finishes however the line child ended.
void RyxActionCreateLinearPattern::OnChildActionFinished(vexa::IUiView*) {
    CleanupTempGraphicsShape();
    MarkFinishStatus(vexa::AFS_Finished);
    UpdateView();
}

}  // namespace tfam
