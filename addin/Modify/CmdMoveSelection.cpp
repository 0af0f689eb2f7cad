/*
 * Turns a drawn line into a translation of the selected elements. ExecuteCommand refuses an empty
 * selection, then returns a line drawing action whose three callbacks lead back into the command:
 * for the prompts, for the finished line and for a start and end that coincide. The command keeps
 * no state between these steps, so the selection is read again when the line is finished. The
 * callbacks capture the command's own pointer, so it has to outlive the action.
 */
#include "Modify/CmdMoveSelection.h"

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "ryx/Ryx.h"
#include "tfam/Sketch.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "vexa/CommonDialog.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace tfam {

CmdMoveSelection::CmdMoveSelection() : vexa::CommandBase(L"zmMoveSelection", false) {}

bool CmdMoveSelection::IsEnabled() const {
    return vexa::CommandBase::IsEnabled() && vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdMoveSelection::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdMoveSelection::ExecuteCommand(const vexa::CommandParameters&) {
    if (vexa::Selection::Get()->GetGraphicsNodeReferences().empty()) {
        vexa::UiNotificationUtils::PostNotification(1, CARVEL_TR(L"请先选中对象，再进行移动操作。"), {});
        return nullptr;
    }
    // Either action is held through the common base type, so the callbacks below are set once for
    // both.
    vexa::OwnerPtr<vexa::ActionDrawStraightElement> opAction;
    if (ryx::RyxMainWindow::ryxEnabled()) opAction = vexa::NewOwnerPtr<tfam::RyxActionDrawStraightElement>();
    else opAction = vexa::NewOwnerPtr<vexa::ActionDrawStraightElement>();
    opAction->SetOnLineFinishedCallback([this](vexa::IUiView* pView, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                               const vexa::ISnap* pStartSnap, const vexa::ISnap* pEndSnap) {
        return OnLineFinished(pView, start, end, pStartSnap, pEndSnap);
    });
    opAction->SetDefinePromptMsgCallback([this](vexa::DrawLineStatus status) { return DefinePromptMsg(status); });
    opAction->SetDefineCoincideBehaviorCallback([this](vexa::IUiView* pView) { return DefineCoincideBehavior(pView); });
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAction));
}

vexa::ElementId CmdMoveSelection::OnLineFinished(vexa::IUiView*, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                                 const vexa::ISnap*, const vexa::ISnap*) {
    // Read at this moment and not when the command started: a selection changed while the line was
    // drawn is moved as it stands now.
    const std::vector<vexa::ElementId> ids = carvel::SelectedElementIds();
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, vexa::ElementId::InvalidID, L"doc为空");
    // Only the difference counts, not where the line lies: from (1,2,0) to (4,2,0) the elements
    // move by (3,0,0).
    const vexa::Vector3d vector = end - start;
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction = vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"移动"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, vexa::ElementId::InvalidID, L"事务创建不成功");
    std::wstring errorText;
    if (vexa::MoveUtils::MoveElements(pDoc, ids, vector, &errorText)) {
        opTransaction->Commit();
    } else {
        // The rollback comes before the message box, so the transaction is not held open while the
        // user reads the text MoveElements supplied.
        opTransaction->Rollback();
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"移动"), errorText, 1);
    }
    if (!ryx::RyxMainWindow::ryxEnabled())
        if (vexa::IMainWindow* pMainWindow = vexa::IMainWindow::GetMainWindow()) pMainWindow->RefreshControlStates();
    // Returned after a successful move too, so a caller cannot read success or failure from it.
    return vexa::ElementId::InvalidID;
}

// A status other than the two point steps gives an empty prompt.
std::wstring CmdMoveSelection::DefinePromptMsg(vexa::DrawLineStatus status) {
    if (status == vexa::DLS_GettingStartPoint) return CARVEL_TR(L"移动选择的物体 - 请输入起始点");
    if (status == vexa::DLS_GettingEndPoint) return CARVEL_TR(L"移动选择的物体 - 请输入终止点");
    return std::wstring();
}

// One event gets two explanations: in a view that looks along its work plane the notice sends the
// user to an elevation view, elsewhere it says that the objects stay in place.
bool CmdMoveSelection::DefineCoincideBehavior(vexa::IUiView* view) {
    if (IsWorldRayParallelToWorkPlane(view))
        vexa::UiNotificationUtils::PostNotification(
            1, CARVEL_TR(L"暂不支持在三维视图中的立面方向移动物体，请进入相应的立面图中进行编辑。"), {});
    else
        vexa::UiNotificationUtils::PostNotification(1, CARVEL_TR(L"起始点与终止点重合，对象仍在原位。"), {});
    return false;
}

bool CmdMoveSelection::IsWorldRayParallelToWorkPlane(vexa::IUiView* view) { return carvel::IsViewLookingAlongWorkPlane(view); }

}  // namespace tfam
