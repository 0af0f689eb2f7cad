/*
 * Runs the copy command as a parent action around a line-drawing child. On start it refuses a
 * selection containing a viewport, otherwise it launches the child with callbacks into itself.
 * When the line is done, the copy behaviour first decides which elements to copy and then copies
 * them using the line's two ends. The end of the child ends the command. The behaviour has to be
 * set before the action starts, because both the prompts and the copying depend on it.
 */
#include "Modify/ActionCopy.h"

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "vexa/CommonDialog.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace tfam {

vexa::OwnerPtr<vexa::IAction> ActionCopyCreator::Create(vexa::OwnerPtr<vexa::ActionCopyInput> opCopyInput) {
    UI_WARN_AND_RETURN_UNLESS(opCopyInput, nullptr, L"opCopyInput为空");
    vexa::OwnerPtr<ActionCopy> opAction = vexa::NewOwnerPtr<ActionCopy>();
    // The result is not tested: an input without a behaviour still gives a tool, and the methods
    // that need the behaviour check for it themselves.
    opAction->SetCopyActionBehavior(opCopyInput->GetCopyActionBehavior());
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAction));
}

bool ActionCopy::SetCopyActionBehavior(vexa::OwnerPtr<vexa::IActionCopyBehavior> opBehavior) {
    UI_WARN_AND_RETURN_UNLESS(opBehavior, false, L"opBehavior为空");
    m_opCopyActionBehavior = std::move(opBehavior);
    return true;
}

void ActionCopy::InitAction(vexa::IUiView*) {
    vexa::IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"获取pDoc为空");
    // One viewport is enough to refuse the whole selection. This happens before the child starts,
    // so no line can be drawn for a copy that is not allowed.
    for (const vexa::ElementId& id : carvel::SelectedElementIds()) {
        if (!carvel::IsDrawingViewport(pDoc, id)) continue;
        MarkFinishStatus(vexa::AFS_Finished);
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"复制"), CARVEL_TR(L"视口不支持复制！"), 1);
        return;
    }
    vexa::OwnerPtr<tfam::RyxActionDrawStraightElement> opDraw = vexa::NewOwnerPtr<tfam::RyxActionDrawStraightElement>();
    // A single line is enough, as its start and end are all the copy needs.
    opDraw->SetDrawLineMode(vexa::DLM_Single);
    // The callbacks hold a plain pointer to this action, so the child must not call them after the
    // action is destroyed.
    opDraw->SetOnLineFinishedCallback([this](vexa::IUiView* pView, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                             const vexa::ISnap* pStartSnap, const vexa::ISnap* pEndSnap) {
        return OnLineFinished(pView, start, end, pStartSnap, pEndSnap);
    });
    opDraw->SetDefinePromptMsgCallback([this](vexa::DrawLineStatus status) { return DefinePromptMsg(status); });
    opDraw->SetDefineCoincideBehaviorCallback([this](vexa::IUiView* pView) { return DefineCoincideBehavior(pView); });
    StartChildAction(vexa::OwnerPtr<vexa::IAction>(std::move(opDraw)));
}

void ActionCopy::OnChildActionFinished(vexa::IUiView*, const vexa::ActionOutput&) {
    // The parent has no step after the line, so it finishes with the child whatever the child's
    // output was.
    MarkFinishStatus(vexa::AFS_Finished);
    CleanupTempGraphicsShape();
    UpdateView();
}

const std::wstring ActionCopy::DefinePromptMsg(vexa::DrawLineStatus status) {
    UI_WARN_AND_RETURN_UNLESS(m_opCopyActionBehavior, std::wstring(), L"m_opCopyActionBehavior为空");
    // The line tool's status is translated into the copy tool's own status, so the behaviour need
    // not know which tool draws the line. A status other than these two gives an empty prompt.
    if (status == vexa::DLS_GettingStartPoint) return m_opCopyActionBehavior->GetPromptMessage(vexa::CAS_GettingStartPoint);
    if (status == vexa::DLS_GettingEndPoint) return m_opCopyActionBehavior->GetPromptMessage(vexa::CAS_GettingEndPoint);
    return std::wstring();
}

vexa::ElementId ActionCopy::OnLineFinished(vexa::IUiView* pView, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                           const vexa::ISnap*, const vexa::ISnap*) {
    UI_WARN_AND_RETURN_UNLESS(m_opCopyActionBehavior, vexa::ElementId::InvalidID, L"m_opCopyActionBehavior为空");
    UI_WARN_AND_RETURN_UNLESS(pView, vexa::ElementId::InvalidID, L"pCurrentView为空");
    // The selection is read again now, not remembered from InitAction, and the behaviour may
    // answer with a different set of ids.
    const std::vector<vexa::ElementId> ids =
        m_opCopyActionBehavior->GetElementIdsToBeCopied(pView, carvel::SelectedElementIds());
    m_opCopyActionBehavior->OnLineFinished(pView, start, end, ids);
    // The drawn line does not become an element, so the invalid id is returned after a successful
    // copy as well.
    return vexa::ElementId::InvalidID;
}

bool ActionCopy::DefineCoincideBehavior(vexa::IUiView* pView) {
    // The view decides only which message is shown. When it looks along the work plane, the ends
    // can coincide although the user moved the cursor, so that case gets its own explanation.
    if (IsWorldRayParallelToWorkPlane(pView))
        vexa::NotificationUtils::PostNotification(
            1, CARVEL_TR(L"暂不支持在三维视图中的立面方向移动物体，对象已在原位复制。"), {});
    else
        vexa::NotificationUtils::PostNotification(1, CARVEL_TR(L"起始点与终止点重合，对象已在原位复制。"), {});
    return false;
}

bool ActionCopy::IsWorldRayParallelToWorkPlane(vexa::IUiView* pView) { return carvel::IsViewLookingAlongWorkPlane(pView); }

}  // namespace tfam
