/*
 * Turns a centre, a start and an end point into an arc model line on the current drawing plane.
 * OnArcFinish collects document, view and plane, converts the points to the plane's own
 * coordinates, picks the direction of travel and creates the line inside one transaction.
 */
#include "FamDrawArcByCenterEndPtModelLineCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "vexa/Curve2d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawArcByCenterEndPtModelLineCmd::FamDrawArcByCenterEndPtModelLineCmd()
    : FamCmdCreateArcByCenterEndPtElement(L"famDrawArcByByCenterEndPtModelLineCmd", false) {}

bool FamDrawArcByCenterEndPtModelLineCmd::OnArcFinish(IUiView* pView, const Vector3d& centre, const Vector3d& start,
                                                      const Vector3d& end) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction =
        IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制圆心-起点-终点圆弧模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"事务创建不成功");
    const ElementId planeId = ModelLineCommandUtils::GetDrawingPlaneId(pModelView);
    UI_WARN_AND_RETURN_UNLESS(planeId.IsValid(), false, L"planeId无效");

    // The 2D curve is created together with planeId, so its points must be in that plane's axes,
    // not in world coordinates.
    const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
    const Vector2d c = coordinates.GetLocalPointXY(centre);
    const Vector2d s = coordinates.GetLocalPointXY(start);
    const Vector2d e = coordinates.GetLocalPointXY(end);
    // The sign tells on which side of the start's direction the end lies. With c (0,0) and s
    // (1,0), e (0,1) gives 1, counterclockwise; e (0,-1) gives -1 and e (-1,0) gives 0, both
    // clockwise.
    const bool counterClockwise = (s - c).Cross(e - c) > 0;
    IModelLine* pModelLine =
        IModelLine::Create(pDoc, planeId, OwnerPtr<ICurve2d>(IArc2d::Create(c, s, e, counterClockwise)), 0);
    UI_WARN_AND_RETURN_UNLESS(pModelLine, false, L"创建ModelLine失败");
    opTransaction->Commit();
    return true;
}

}  // namespace vexa
