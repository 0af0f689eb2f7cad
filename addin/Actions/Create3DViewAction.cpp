/*
 * Creates an orthographic 3D view with a fixed default camera and asks for a switch to it. The
 * current view supplies only the document and, outside families, the work level. InitAction holds
 * the transaction around Create3DView and rolls it back when that returns false.
 */
#include "Create3DViewAction.h"

#include "Actions/SwitchViewActionRequest.h"
#include "AddinCommon.h"
#include "ViewDefaults.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

Create3DViewAction::Create3DViewAction() = default;
Create3DViewAction::~Create3DViewAction() = default;

void Create3DViewAction::InitAction(IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView不能为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(GetDoc(), CARVEL_TR(L"创建三维视图"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");

    if (!Create3DView(pCurrentView)) {
        opTransaction->Rollback();
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    opTransaction->Commit();
    MarkFinishStatus(AFS_Finished);
}

// False is returned only for an invalid work level, when the new view already exists; the caller's
// rollback then removes it.
bool Create3DViewAction::Create3DView(IUiView* pCurrentView) {
    IModelView* pCurrentModelView = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentModelView, true, L"pCurrentModelView为空");
    IDocument* pDoc = pCurrentModelView->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, true, L"pDoc不能为空");

    // The document kind sets the view type, and the unique name is asked for under that same type,
    // so both must come from one value.
    const bool isFamily = pDoc->IsFamilyDocument();
    const std::wstring viewType = isFamily ? carvel::kFamily3DViewType : carvel::kView3DViewType;
    const std::wstring name = ZmModelViewUtil::GetViewUniqueName(pDoc, viewType, CARVEL_TR(L"新三维视图"));
    const carvel::Fixed3DCamera camera;
    IModelView* pNew3DView =
        ZmModelViewUtil::Create3DOrthView(pDoc, name, camera.first, camera.second, camera.third, camera.fourth);
    UI_WARN_AND_RETURN_UNLESS(pNew3DView, true, L"pNew3DView为空");

    // The work level is copied for project documents only; a family view is kept without one.
    if (!isFamily) {
        const ElementId workLevelId = ZmModelViewUtil::GetWorkLevelId(pCurrentModelView);
        // A view without a work level is not kept.
        UI_WARN_AND_RETURN_UNLESS(workLevelId.IsValid(), false, L"工作楼层不能设为空");
        ZmModelViewUtil::SetWorkLevelId(pNew3DView, workLevelId);
    }

    const ElementId viewId = pNew3DView->GetElementId();
    UI_WARN_AND_RETURN_UNLESS(viewId.IsValid(), true, L"invalid object id");
    // The request follows the work level check, so a view that gets rolled back is not switched
    // to.
    PostRequest(NewOwnerPtr<SwitchViewActionRequest>(viewId));
    return true;
}

}  // namespace vexa
