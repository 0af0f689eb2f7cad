/*
 * Lets the user draw circles and stores each as a model line on the current drawing plane.
 * ExecuteCommand returns a tool that calls OnCircleFinished with the centre and a point on the
 * circle; that method converts both to plane coordinates, builds the closed curve and creates the
 * line in one transaction. It returns the new line's id, or InvalidID on failure.
 */
#include "FamDrawCircleModelLineCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Curve2d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawCircleModelLineCmd::FamDrawCircleModelLineCmd() : VexaCommandBase(L"famDrawCircleModelLineCmd", false) {}

bool FamDrawCircleModelLineCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamDrawCircleModelLineCmd::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

OwnerPtr<IAction> FamDrawCircleModelLineCmd::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<tfam::RyxActionDrawCircleElementBase> opAction = NewOwnerPtr<tfam::RyxActionDrawCircleElementBase>();
    opAction->SetCommandId(GetCommandId());
    opAction->SetOnActionFinished([this](IUiView* pView, const Vector3d& centre, const Vector3d& pointOnCircle) {
        return OnCircleFinished(pView, centre, pointOnCircle);
    });
    opAction->SetSnapCandidatesPreprocessor(ModelLineCommandUtils::CreateSnapPreprocessor());
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(opAction.get(), ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

ElementId FamDrawCircleModelLineCmd::OnCircleFinished(IUiView* pView, const Vector3d& centre,
                                                      const Vector3d& pointOnCircle) {
    // pView is only checked for null; document and model view are the current ones, not taken from
    // it.
    UI_WARN_AND_RETURN_UNLESS(pView, ElementId::InvalidID, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, ElementId::InvalidID, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, ElementId::InvalidID, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制圆模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, ElementId::InvalidID, L"事务创建不成功");
    const ElementId planeId = ModelLineCommandUtils::GetDrawingPlaneId(pModelView);
    UI_WARN_AND_RETURN_UNLESS(planeId.IsValid(), ElementId::InvalidID, L"planeId无效");

    const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
    const Vector2d centre2d = coordinates.GetLocalPointXY(centre);
    // Height above the plane does not count: points with local coordinates (1,1) and (4,5) give a
    // radius of 5 whatever their heights.
    const double radius = Vector2dUtils::Distance(centre2d, coordinates.GetLocalPointXY(pointOnCircle));
    // The full turn from 0 to 2π is what closes the arc into a circle.
    OwnerPtr<ICurve2d> opCircle(IArc2d::Create(centre2d, radius, 0, Constants::MATH_2PI, true));
    IModelLine* pModelLine = IModelLine::Create(pDoc, planeId, std::move(opCircle), 0);
    if (!pModelLine) {
        // A failed creation is undone explicitly and ends without a warning, unlike the checks
        // above.
        opTransaction->Rollback();
        return ElementId::InvalidID;
    }
    opTransaction->Commit();
    // The commit is done by now, so InvalidID from the check below does not mean that the document
    // is unchanged.
    const ElementId modelLineId = ModelLineCommandUtils::GetElementId(pModelLine);
    UI_WARN_AND_RETURN_UNLESS(modelLineId.IsValid(), ElementId::InvalidID, L"modelLineId无效");
    return modelLineId;
}

}  // namespace vexa
