/*
 * Runs a chained line tool and stores its finished segments as model lines. ExecuteCommand
 * configures the action and gives it OnLineFinished as a callback, so lines are created later,
 * segment by segment. OnLineFinished maps the end points onto the drawing plane, creates the line,
 * ties its snapped ends and commits. Each call has its own transaction, so a segment that fails
 * leaves earlier ones in place.
 */
#include "FamDrawStraightModelLineCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "tfam/Constraint.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Curve2d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

FamDrawStraightModelLineCmd::FamDrawStraightModelLineCmd() : VexaCommandBase(L"famDrawStraightModelLineCmd", false) {}

bool FamDrawStraightModelLineCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamDrawStraightModelLineCmd::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

OwnerPtr<IAction> FamDrawStraightModelLineCmd::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<tfam::RyxActionDrawStraightElement> opAction = NewOwnerPtr<tfam::RyxActionDrawStraightElement>();
    opAction->SetCommandId(GetCommandId());
    opAction->SetDrawLineMode(DLM_Chain);
    // The lambda keeps a bare this, so the command object has to outlive the action that calls it.
    opAction->SetOnLineFinishedCallback(
        [this](IUiView* pView, const Vector3d& start, const Vector3d& end, const ISnap* pStartSnap,
               const ISnap* pEndSnap) { return OnLineFinished(pView, start, end, pStartSnap, pEndSnap); });
    opAction->SetSnapCandidatesPreprocessor(ModelLineCommandUtils::CreateSnapPreprocessor());
    // This has to run before the move below, which leaves opAction empty.
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(opAction.get(), ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

ElementId FamDrawStraightModelLineCmd::OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end,
                                                      const ISnap* pStartSnap, const ISnap* pEndSnap) {
    UI_WARN_AND_RETURN_UNLESS(pView, ElementId::InvalidID, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, ElementId::InvalidID, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, ElementId::InvalidID, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制直线模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, ElementId::InvalidID, L"事务创建不成功");

    const ElementId planeId = ModelLineCommandUtils::GetDrawingPlaneId(pModelView);
    UI_WARN_AND_RETURN_UNLESS(planeId.IsValid(), ElementId::InvalidID, L"planeId无效");
    const Coordinate3d coordinates = UiPlatformUtils::GetPlaneCoordinate3d(pDoc, planeId);
    // Only the two in-plane coordinates are kept, so a point off the plane is flattened onto it.
    // The plane id passed to Create has to be the one these coordinates came from.
    OwnerPtr<ICurve2d> opLine(ILine2d::Create(coordinates.GetLocalPointXY(start), coordinates.GetLocalPointXY(end)));
    IModelLine* pModelLine = IModelLine::Create(pDoc, planeId, std::move(opLine), 0);
    UI_WARN_AND_RETURN_UNLESS(pModelLine, ElementId::InvalidID, L"创建ModelLine失败");
    // The constraints name the line by this id, so it has to be valid before they are added.
    const ElementId modelLineId = ModelLineCommandUtils::GetElementId(pModelLine);
    UI_WARN_AND_RETURN_UNLESS(modelLineId.IsValid(), ElementId::InvalidID, L"modelLineId无效");

    // Constraints are added before Commit so that the line and its ties form one transaction. An
    // end without a snap gets none.
    if (pStartSnap)
        tfam::AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(
            pDoc, modelLineId, tfam::EDRT_StartPoint, pStartSnap, ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView));
    if (pEndSnap)
        tfam::AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(
            pDoc, modelLineId, tfam::EDRT_EndPoint, pEndSnap, ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView));
    opTransaction->Commit();
    return modelLineId;
}

}  // namespace vexa
