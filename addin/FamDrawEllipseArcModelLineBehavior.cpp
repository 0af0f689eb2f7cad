/*
 * Stores a finished ellipse arc as a model line on the current drawing plane.
 * OnDrawEllipseArcFinished takes ownership of the 3D arc, projects it onto the plane and creates
 * the line from the resulting 2D curve in one transaction, returning the line's id or InvalidID.
 */
#include "FamDrawEllipseArcModelLineBehavior.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "vexa/Document.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

ElementId FamDrawEllipseArcModelLineBehavior::OnDrawEllipseArcFinished(IUiView* pView, OwnerPtr<IEllipse3d> opArc) {
    UI_WARN_AND_RETURN_UNLESS(pView, ElementId::InvalidID, L"pCurrentView为空");
    UI_WARN_AND_RETURN_UNLESS(opArc, ElementId::InvalidID, L"opGeomEllipseArc为空");
    // Model view and document both come from pView rather than from the current view, so the line
    // goes into the document of the view passed in.
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, ElementId::InvalidID, L"pModelView为空");
    IDocument* pDoc = pModelView->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, ElementId::InvalidID, L"pDoc为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制椭圆弧模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, ElementId::InvalidID, L"事务创建不成功");
    const ElementId planeId = ModelLineCommandUtils::GetDrawingPlaneId(pModelView);
    UI_WARN_AND_RETURN_UNLESS(planeId.IsValid(), ElementId::InvalidID, L"planeId无效");

    const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
    // Leaves the plane unbounded in both directions, so an arc far from its origin still lies
    // within its range.
    const Intervald open(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    OwnerPtr<IPlane> opPlane =
        IPlane::Create(coordinates.GetOrigin(), coordinates.GetX(), coordinates.GetY(), open, open);
    // opPlane has the origin and axes of planeId, so the 2D result fits the plane the line is
    // created on.
    OwnerPtr<ICurve2d> opProjected = AlgorithmProject::Project(opArc.get(), opPlane.get());
    IModelLine* pModelLine = IModelLine::Create(pDoc, planeId, std::move(opProjected), 0);
    UI_WARN_AND_RETURN_UNLESS(pModelLine, ElementId::InvalidID, L"创建ModelLine失败");
    opTransaction->Commit();
    const ElementId modelLineId = ModelLineCommandUtils::GetElementId(pModelLine);
    UI_WARN_AND_RETURN_UNLESS(modelLineId.IsValid(), ElementId::InvalidID, L"modelLineId无效");
    return modelLineId;
}

}  // namespace vexa
