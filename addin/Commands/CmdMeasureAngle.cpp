/*
 * Starts the angle measuring tool when a document environment is present: an execution builds a
 * new ActionMeasureAngle and passes its ownership to the caller, so the command itself keeps no
 * measuring state.
 */
#include "Commands/CmdMeasureAngle.h"

#include "Actions/ActionMeasureAngle.h"

namespace tfam {

CmdMeasureAngle::CmdMeasureAngle() : vexa::CommandBase(L"zmMeasureAngleCmd", false) {}

bool CmdMeasureAngle::IsEnabled() const {
    return vexa::CommandBase::IsEnabled() && vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdMeasureAngle::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdMeasureAngle::ExecuteCommand(const vexa::CommandParameters&) {
    return vexa::NewOwnerPtr<cmds::ActionMeasureAngle>();
}

}  // namespace tfam
