/*
 * Starts the host's elliptical-arc tool from a command offered in the family environment.
 * ExecuteCommand wraps a behaviour object in the tool's input, adds snap preprocessing and builds
 * the action from that input. The behaviour receives the finished arc later, so no line is created
 * here.
 */
#include "FamDrawEllipseArcModelLineCmd.h"

#include "FamDrawEllipseArcModelLineBehavior.h"
#include "ModelLineCommandUtils.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawEllipseArcModelLineCmd::FamDrawEllipseArcModelLineCmd()
    : VexaCommandBase(L"famDrawEllipseArcModelLineCmd", false) {}

bool FamDrawEllipseArcModelLineCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamDrawEllipseArcModelLineCmd::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

OwnerPtr<IAction> FamDrawEllipseArcModelLineCmd::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<tfam::RyxActionDrawEllipseArcInput> opInput =
        NewOwnerPtr<tfam::RyxActionDrawEllipseArcInput>(NewOwnerPtr<FamDrawEllipseArcModelLineBehavior>());
    opInput->SetSnapCandidatesPreprocessor(ModelLineCommandUtils::CreateSnapPreprocessor());
    OwnerPtr<ActionBase> opAction = tfam::RyxActionDrawEllipseArcCreator::Create(std::move(opInput));
    // Creation may yield null; the id is then skipped and a null action is returned.
    if (opAction) opAction->SetCommandId(GetCommandId());
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(nullptr, ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

}  // namespace vexa
