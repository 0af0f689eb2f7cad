/*
 * Builds an arc model line in space from centre, start and end, with no work plane. OnArcFinish
 * derives the radius and two more points on the circle from the picks, refuses picks that leave
 * the arc undetermined, and creates the line in one transaction.
 */
#include "FamDrawArcByCenterEndPtModelLineWithoutRefCmd.h"

#include "AddinCommon.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawArcByCenterEndPtModelLineWithoutRefCmd::FamDrawArcByCenterEndPtModelLineWithoutRefCmd()
    : FamCmdCreateArcByCenterEndPtElement(L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd", false) {}

bool FamDrawArcByCenterEndPtModelLineWithoutRefCmd::OnArcFinish(IUiView* pView, const Vector3d& centre,
                                                                const Vector3d& start, const Vector3d& end) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(UiDocumentViewUtils::GetCurrentModelView(), false, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction =
        IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制圆心-起点-终点圆弧模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"事务创建不成功");

    Vector3d toStart = start - centre;
    // Taken before Normalize, which scales toStart to length 1 in place.
    const double radius = toStart.Length();
    Vector3d toEnd = end - centre;
    Vector3d toMiddle = (start + end) * 0.5 - centre;
    // A zero direction would put NaN into the arc, and an end opposite the start leaves either half
    // possible: refuse both before.
    bool determined =
        radius >= Constants::LENGTH_EPS && toStart.Normalize() && toEnd.Normalize() && toMiddle.Normalize();
    // Both are unit vectors here, so the cross length is the sine of their angle, and the negative
    // dot limits the test to opposite directions. Start (2,0,0) and end (-5,0,0) about the origin
    // have a nonzero midpoint and are caught only here.
    determined = determined && !(toStart.Dot(toEnd) < 0 && toStart.Cross(toEnd).Length() < Constants::ANGLE_EPS);
    UI_WARN_AND_RETURN_UNLESS(determined, false, L"圆弧的三点无法确定圆弧");
    const Vector3d endOnCircle = centre + toEnd * radius;
    // With centre (0,0,0), start (2,0,0) and end (0,5,0) the radius is 2, endOnCircle is (0,2,0),
    // and the midpoint (1,2.5,0) is pushed to about (0.74,1.86,0).
    const Vector3d pointOnArc = centre + toMiddle * radius;
    IModelLine* pModelLine =
        IModelLine::Create(pDoc, OwnerPtr<ICurve3d>(IArc3d::Create(start, endOnCircle, pointOnArc)), 0);
    UI_WARN_AND_RETURN_UNLESS(pModelLine, false, L"创建ModelLine失败");
    opTransaction->Commit();
    return true;
}

}  // namespace vexa
