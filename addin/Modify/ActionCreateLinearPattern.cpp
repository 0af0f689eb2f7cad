/*
 * Builds a linear array of the selected elements from one drawn line. The action starts the host's
 * line tool as a child and gives it callbacks for the option bar, the prompts and the finished
 * line. Option-bar events update the count and the meaning of the line's end, and the finished
 * line turns them into a step vector for the array call. The array is made in a single transaction
 * that is either committed whole or rolled back.
 */
#include "Modify/ActionCreateLinearPattern.h"

#include <set>

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

// The count the option bar keeps for the next use while "KeepPreEditValue" is "true".
int s_arrayCount = 2;

}  // namespace

ActionCreateLinearPattern::~ActionCreateLinearPattern() = default;

void ActionCreateLinearPattern::InitAction(IUiView*) {
    // Only the count is remembered between uses; the meaning of the line's end goes back to the
    // second member on each start.
    m_arrayCount = carvel::KeepsPreEditValue() ? s_arrayCount : 2;
    m_moveToLast = false;
    OwnerPtr<ActionDrawStraightElement> opDraw = NewOwnerPtr<ActionDrawStraightElement>();
    // These callbacks capture the action by plain pointer, so it has to outlive the child's use of
    // them.
    opDraw->SetOnLineFinishedCallback([this](IUiView* pView, const Vector3d& start, const Vector3d& end,
                                             const ISnap* pStartSnap, const ISnap* pEndSnap) {
        return OnLineFinished(pView, start, end, pStartSnap, pEndSnap);
    });
    opDraw->SetDefineInputDialogCallback([this](DefineInputDialogParams& params) { return DefineInputDialog(params); });
    opDraw->SetOnActionInputEventCallback([this](IActionInputEventArgs* pArgs) { OnInputDialogValueChanged(pArgs); });
    opDraw->SetDefinePromptMsgCallback([this](DrawLineStatus status) { return GetPromptMessage(status); });
    StartChildAction(std::move(opDraw));
}

bool ActionCreateLinearPattern::DefineInputDialog(DefineInputDialogParams& params) {
    params.title = CARVEL_TR(L"输入阵列参数");
    OwnerPtr<ILineEditDefinition> opCount = ILineEditDefinition::Create(L"zmEditArrayCount", CARVEL_TR(L"阵列个数"), LEIT_Int);
    // Without the count box the dialog is given up.
    UI_WARN_AND_RETURN_UNLESS(opCount, false, L"opEditArrayCountLineEditDefinition为空");
    opCount->SetText(StringUtil::FormatWString(L"%d", m_arrayCount));
    params.controls.push_back(std::move(opCount));
    OwnerPtr<IRadioButtonGroupDefinition> opMoveTo =
        IRadioButtonGroupDefinition::Create(L"zmRadioMoveTo", CARVEL_TR(L"移动到："));
    // Here the result is true, since the count box is already in the list and the tool can work
    // with it alone. The line's end then keeps its default meaning, the second member.
    UI_WARN_AND_RETURN_UNLESS(opMoveTo, true, L"opRadioMoveToRadioButtonGroupDefinition为空");
    opMoveTo->AddRadioButton(L"zmSecondRadioButton", CARVEL_TR(L"第二个"), CARVEL_TR(L"第二个"));
    opMoveTo->AddRadioButton(L"zmLastRadioButton", CARVEL_TR(L"最后一个"), CARVEL_TR(L"最后一个"));
    params.controls.push_back(std::move(opMoveTo));
    return true;
}

void ActionCreateLinearPattern::OnInputDialogValueChanged(IActionInputEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    const std::wstring id = pArgs->GetControlId();
    if (id == L"zmEditArrayCount") {
        // The range is not checked while the user types; OnLineFinished refuses a count below 2
        // once the line is drawn.
        m_arrayCount = pArgs->GetInputValue().GetValue<int>(m_arrayCount);
        if (carvel::KeepsPreEditValue()) s_arrayCount = m_arrayCount;
    } else if (id == L"zmRadioMoveTo") {
        // The value is the id of the chosen button. Whatever is not the second-member button
        // counts as the last-member one, so a further button would need its own case here.
        m_moveToLast = pArgs->GetInputValue().GetValue<std::wstring>() != L"zmSecondRadioButton";
    }
}

std::wstring ActionCreateLinearPattern::GetPromptMessage(DrawLineStatus status) const {
    if (status == DLS_GettingStartPoint) return CARVEL_TR(L"用选择的物体创建阵列 - 请输入起始点");
    if (status == DLS_GettingEndPoint) return CARVEL_TR(L"用选择的物体创建阵列 - 请输入终止点");
    return std::wstring();
}

ElementId ActionCreateLinearPattern::OnLineFinished(IUiView*, const Vector3d& start, const Vector3d& end, const ISnap*,
                                                    const ISnap*) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, ElementId::InvalidID, L"doc为空");
    // The selection can hold several references to one element, such as different parts of it. The
    // set reduces them to one id, so an element is not arrayed twice.
    std::set<ElementId> ids;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : Selection::Get()->GetGraphicsNodeReferences())
        ids.insert(opReference->GetElementId());
    // A count below 2 has no second member and, with the last, no step: refused before any change.
    if (m_arrayCount < 2) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"线性阵列"), CARVEL_TR(L"阵列个数不能小于2"), 1);
        return ElementId::InvalidID;
    }
    Vector3d step = end - start;
    // The line then spans the whole array and is divided by the number of gaps. With a line of
    // length 12 and a count of 4, the step is 12 / 3 = 4; without this option it stays 12. The
    // check above keeps the divisor at 1 or more.
    if (m_moveToLast) step = step / static_cast<double>(m_arrayCount - 1);
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"线性阵列"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, ElementId::InvalidID, L"事务创建失败");
    // Direction and spacing both come from the step after the division, so its length already is
    // the distance between neighbours.
    if (!LinearArrayUtils::LinearArray(pDocument, std::vector<ElementId>(ids.begin(), ids.end()), step, step.Length(),
                                       m_arrayCount, nullptr, nullptr)) {
        opTransaction->Rollback();
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"线性阵列"), CARVEL_TR(L"线性阵列失败"), 1);
        return ElementId::InvalidID;
    }
    opTransaction->Commit();
    // An array has no single element to report, so success returns the invalid id just as the
    // failures do.
    return ElementId::InvalidID;
}

}  // namespace vexa
