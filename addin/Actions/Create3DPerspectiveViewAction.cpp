/*
 * Creates a perspective view placed behind the current view's camera and asks for a switch to it.
 * InitAction wraps the work in one transaction and judges it by the returned pointer: a view
 * commits, null rolls back and cancels. The switch is requested last, after every check has
 * passed.
 */
#include "Create3DPerspectiveViewAction.h"

#include "Actions/SwitchViewActionRequest.h"
#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// Numbers the names of new perspective views for the whole process; every attempt uses one.
int s_perspectiveViewCounter = 1;

}  // namespace

Create3DPerspectiveViewAction::Create3DPerspectiveViewAction() = default;
Create3DPerspectiveViewAction::~Create3DPerspectiveViewAction() = default;

void Create3DPerspectiveViewAction::InitAction(IUiView* pCurrentView) {
    IDocument* pDoc = GetDoc();
    Selection::Get()->Clear(pDoc);
    IHighlights::Get()->Clear();
    IPickCandidates::Get()->Clear();

    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建三维透视图"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    // The rollback also matters after a view was made: a missing work level is found only later,
    // and rolling back removes the new view again.
    if (!Create3DPerspectiveView(pCurrentView)) {
        opTransaction->Rollback();
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    opTransaction->Commit();
    MarkFinishStatus(AFS_Finished);
}

IModelView* Create3DPerspectiveViewAction::Create3DPerspectiveView(IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_UNLESS(pCurrentView, nullptr, L"pCurrentView不能为空");
    const std::wstring name = CARVEL_TR(L"三维视图") + std::to_wstring(s_perspectiveViewCounter++);

    // Used when the current view has no model view: looking straight down from above. Backing off
    // along (0,0,-1) then puts the eye at (0,0,35000).
    Vector3d origin(0, 0, 5000);
    Vector3d viewDirection(0, 0, -1);
    Vector3d upDirection(0, 1, 0);
    IModelView* pCurrentModelView = pCurrentView->GetModelView();
    if (pCurrentModelView) {
        origin = pCurrentModelView->GetOrigin();
        viewDirection = pCurrentModelView->GetViewDirection();
        upDirection = pCurrentModelView->GetUpDirection();
    }

    IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUiDoc不能为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc不能为空");

    // The eye backs off 30000 along the view direction from the current origin.
    IModelView* pNewView = ZmModelViewUtil::Create3DPerspectiveView(
        pDoc, name, origin - viewDirection * 30000, viewDirection, upDirection, 100, 200000, 100000, 100000, 100000,
        100000);
    if (!pNewView) return nullptr;

    // The new view takes over the current view's work level. Without a current model view there is
    // nothing to copy and the step is skipped.
    if (pCurrentModelView) {
        const ElementId workLevelId = ZmModelViewUtil::GetWorkLevelId(pCurrentModelView);
        UI_WARN_AND_RETURN_UNLESS(workLevelId.IsValid(), nullptr, L"工作楼层不能设为空");
        ZmModelViewUtil::SetWorkLevelId(pNewView, workLevelId);
    }

    // Posted only once nothing can fail any more, so no switch is requested to a view that is
    // about to be rolled back.
    PostRequest(NewOwnerPtr<SwitchViewActionRequest>(pNewView->GetElementId()));
    return pNewView;
}

}  // namespace vexa
