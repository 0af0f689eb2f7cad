/*
 * Starts a three-point arc tool and turns each finished arc into a model line. ExecuteCommand
 * builds and configures the tool, then gives it to the caller; the tool later calls back into
 * OnArcFinished, which leaves the creation to ModelLineCommandUtils.
 */
#include "FamDrawArcBy3PtsModelLineCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawArcBy3PtsModelLineCmd::FamDrawArcBy3PtsModelLineCmd()
    : VexaCommandBase(L"famDrawArcBy3PtsModelLineCmd", false) {}

bool FamDrawArcBy3PtsModelLineCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamDrawArcBy3PtsModelLineCmd::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

OwnerPtr<IAction> FamDrawArcBy3PtsModelLineCmd::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<tfam::RyxActionDrawArcBy3PtsElement> opAction = NewOwnerPtr<tfam::RyxActionDrawArcBy3PtsElement>();
    // The callback captures this, so the command object must outlive the tool that is returned.
    ModelLineCommandUtils::ConfigureArcBy3PtsAction(
        opAction.get(), GetCommandId(),
        [this](IUiView* pView, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const ISnap* pSnap1,
               const ISnap* pSnap2) { return OnArcFinished(pView, p1, p2, p3, pSnap1, pSnap2); });
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(opAction.get(), ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

ElementId FamDrawArcBy3PtsModelLineCmd::OnArcFinished(IUiView* pView, const Vector3d& p1, const Vector3d& p2,
                                                      const Vector3d& p3, const ISnap*, const ISnap*) {
    // The final true sets this call apart from the one in FamDrawArcBy3PtsModelLineWithoutRefCmd,
    // which passes false for free arcs.
    return ModelLineCommandUtils::CreateArcBy3Points(pView, p1, p2, p3, true);
}

}  // namespace vexa
