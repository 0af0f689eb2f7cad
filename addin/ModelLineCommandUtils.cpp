/*
 * Gives the model-line commands their common steps. A three-point-arc command first configures its
 * drawing tool here, then hands the three finished points back to have the arc created. Creation
 * takes the document and model view that are current in the UI, chooses between a planar and a
 * spatial curve, and makes the element inside one transaction. No state is kept between calls, and
 * failure is reported as the invalid id.
 */
#include "ModelLineCommandUtils.h"

#include <typeinfo>

#include "AddinCommon.h"
#include "vexa/Curve2d.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/Element.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Snap.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

ElementId ModelLineCommandUtils::GetDrawingPlaneId(const IModelView* pModelView) {
    if (!pModelView) return ElementId::InvalidID;
    const ElementId referencePlaneId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pModelView);
    if (referencePlaneId.IsValid()) return referencePlaneId;
    // This id may be invalid too, so a caller has to test the result before using it as a plane,
    // as CreateArcBy3Points does.
    return pModelView->GetWorkPlaneId();
}

OwnerPtr<SnapEndPointPriorityTypesPreprocessor> ModelLineCommandUtils::CreateSnapPreprocessor() {
    // The type is passed as its run-time hash. The language does not promise the same hash in
    // another run of the program, so it must not be stored.
    return NewOwnerPtr<SnapEndPointPriorityTypesPreprocessor>(std::vector<uint64_t>{typeid(IModelLine).hash_code()});
}

ElementId ModelLineCommandUtils::GetElementId(const IModelLine* pModelLine) {
    const IElement* pElement = pModelLine ? pModelLine->GetOwnerElement() : nullptr;
    // Both the owner and its basic information can be missing, and either case ends in the invalid
    // id instead of a null access.
    if (!pElement || !pElement->GetBasicInformation()) return ElementId::InvalidID;
    return pElement->GetBasicInformation()->GetElementId();
}

void ModelLineCommandUtils::ConfigureArcBy3PtsAction(ActionDrawArcBy3PtsElement* pAction, const std::wstring& commandId,
                                                     OnArcFinishedCallback onArcFinished) {
    pAction->SetCommandId(commandId);
    pAction->SetDrawArcMode(DAM_StartEndOnArc);
    pAction->SetOnArcFinishedCallback(std::move(onArcFinished));
    pAction->SetSnapCandidatesPreprocessor(CreateSnapPreprocessor());
}

ElementId ModelLineCommandUtils::CreateArcBy3Points(IUiView* pView, const Vector3d& p1, const Vector3d& p2,
                                                    const Vector3d& p3, bool onWorkPlane) {
    // The view is only checked for null; the document and the model view below come from the
    // current UI state, not from pView.
    UI_WARN_AND_RETURN_UNLESS(pView, ElementId::InvalidID, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, ElementId::InvalidID, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, ElementId::InvalidID, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制三点圆弧模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, ElementId::InvalidID, L"事务创建不成功");

    // Without a plane to draw on, the work-plane command draws in space, unwarned.
    const ElementId planeId = onWorkPlane ? GetDrawingPlaneId(pModelView) : ElementId::InvalidID;
    IModelLine* pModelLine = nullptr;
    if (planeId.IsValid()) {
        // The planar arc is described in the plane's own coordinates, so each world point is
        // converted first. The spatial branch below takes the world points as they are.
        const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
        OwnerPtr<ICurve2d> opArc(IArc2d::Create(coordinates.GetLocalPointXY(p1), coordinates.GetLocalPointXY(p2),
                                                coordinates.GetLocalPointXY(p3)));
        pModelLine = IModelLine::Create(pDoc, planeId, std::move(opArc), 0);
    } else {
        pModelLine = IModelLine::Create(pDoc, OwnerPtr<ICurve3d>(IArc3d::Create(p1, p2, p3)), 0);
    }
    // Both branches meet here, so one check covers a failed planar arc and a failed spatial one.
    if (!pModelLine) {
        opTransaction->Rollback();
        return ElementId::InvalidID;
    }
    opTransaction->Commit();
    // The id is read after the commit, so the check that follows no longer affects the
    // transaction.
    const ElementId modelLineId = GetElementId(pModelLine);
    UI_WARN_AND_RETURN_UNLESS(modelLineId.IsValid(), ElementId::InvalidID, L"modelLineId无效");
    return modelLineId;
}

}  // namespace vexa
