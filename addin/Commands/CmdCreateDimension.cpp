/*
 * Starts the dimension tool in a document environment. Enabling also needs the base class's
 * consent, which visibility does not ask for, so the command can be on show and still be disabled.
 */
#include "Commands/CmdCreateDimension.h"

#include "Actions/CreateDimensionAction.h"

namespace vexa {

CmdCreateDimension::CmdCreateDimension() : CommandBase(L"zmCreateDimensionCmd", false) {}

CmdCreateDimension::~CmdCreateDimension() = default;

bool CmdCreateDimension::IsEnabled() const {
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdCreateDimension::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdCreateDimension::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<CreateDimensionAction>();
}

}  // namespace vexa
