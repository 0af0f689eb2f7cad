/*
 * Turns two picked corners into four model lines that hold together as one rectangle.
 * CreateDrawRectElementBehavior readies the tool and the model-line page; OnRectFinish later does
 * the work inside one transaction. It finds the drawing plane, maps the corners into that plane's
 * coordinates, creates the lines as a ring while tying their ends, then adds the parallel and
 * perpendicular constraints. Committing comes last, so lines and constraints form a single step.
 */
#include "FamDrawRectModelLineCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "tfam/Constraint.h"
#include "vexa/Curve2d.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawRectModelLineCmd::FamDrawRectModelLineCmd() : FamCmdCreateRectElement(L"famDrawRectModelLineCmd", false) {}

OwnerPtr<FamDrawRectElementBehavior> FamDrawRectModelLineCmd::CreateDrawRectElementBehavior() {
    OwnerPtr<FamDrawRectElementBehavior> opBehavior = CreateBehaviorForCurrentDocument();
    if (!opBehavior) return nullptr;
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(nullptr, ModelLineCommandUtils::kModifyPageId);
    return opBehavior;
}

bool FamDrawRectModelLineCmd::OnRectFinish(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                                           const ISnap* pFirstSnap, const ISnap* pSecondSnap) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制矩形模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"事务创建不成功");
    // The lines are stored in 2D on this plane, so the same planeId has to supply both the
    // coordinates below and the plane given to IModelLine::Create.
    const ElementId planeId = ModelLineCommandUtils::GetDrawingPlaneId(pModelView);
    UI_WARN_AND_RETURN_UNLESS(planeId.IsValid(), false, L"planeId无效");
    const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
    std::vector<Vector3d> corners;
    UI_WARN_AND_RETURN_UNLESS(UiPlatformUtils::GetRectCorners(pModelView, firstCorner, secondCorner, corners), false,
                              L"获取矩形的四个角点失败");

    ElementId lineIds[4];
    for (int k = 0; k < 4; ++k) {
        OwnerPtr<ICurve2d> opLine(ILine2d::Create(coordinates.GetLocalPointXY(corners[k]),
                                                  coordinates.GetLocalPointXY(corners[(k + 1) % 4])));
        IModelLine* pModelLine = IModelLine::Create(pDoc, planeId, std::move(opLine), 0);
        UI_WARN_AND_RETURN_UNLESS(pModelLine, false, L"创建ModelLine失败");
        const IElement* pElement = pModelLine->GetOwnerElement();
        UI_WARN_AND_RETURN_UNLESS(pElement, false, L"pElement为空");
        lineIds[k] = pElement->GetElementId();

        const GraphicsNodeId curveNode = ModelLine::GetGraphicsNodeId();
        if (k >= 1)
            tfam::ConstraintUtility::AddCoincidentConstraintOutOfSketch(pDoc, coordinates, lineIds[k - 1],
                                                                        tfam::EDRT_EndPoint, curveNode, lineIds[k],
                                                                        tfam::EDRT_StartPoint, curveNode);
        if (k == 3)
            tfam::ConstraintUtility::AddCoincidentConstraintOutOfSketch(pDoc, coordinates, lineIds[3],
                                                                        tfam::EDRT_EndPoint, curveNode, lineIds[0],
                                                                        tfam::EDRT_StartPoint, curveNode);
        if (k == 0 && pFirstSnap)
            tfam::AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(pDoc, lineIds[0], tfam::EDRT_StartPoint,
                                                                         pFirstSnap, coordinates);
        if (k == 2 && pSecondSnap)
            tfam::AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(pDoc, lineIds[2], tfam::EDRT_StartPoint,
                                                                         pSecondSnap, coordinates);
    }

    // Returns an owning pointer; the get() results below stay valid because the temporaries live
    // until the whole AddGeometryConstraint call has ended.
    auto curveOf = [&lineIds](int k) {
        return IGraphicsNodeReference::Create(lineIds[k], ModelLine::GetGraphicsNodeId(), 0);
    };
    struct Pair {
        int type;
        int first;
        int second;
    };
    for (const Pair& pair :
         {Pair{tfam::ECT_Parallel, 0, 2}, Pair{tfam::ECT_Parallel, 1, 3}, Pair{tfam::ECT_Perpendicular, 2, 3}})
        tfam::ConstraintUtility::AddGeometryConstraint(pDoc, pair.type, curveOf(pair.first).get(),
                                                       curveOf(pair.second).get(), ElementId::InvalidID,
                                                       ElementId::InvalidID, coordinates);
    opTransaction->Commit();
    return true;
}

}  // namespace vexa
