/*
 * Starts the tool for an elevation view, shown and enabled under the same document condition. No
 * point is picked here: execution returns the new tool to the caller, and picking begins with that
 * tool.
 */
#include "CmdCreateElevationView.h"

#include "Actions/CreateElevationViewAction.h"
#include "vexa/Command.h"

namespace vexa {

CmdCreateElevationView::CmdCreateElevationView() : CommandBase(L"zmCreateElevationViewCmd", false) {}
CmdCreateElevationView::~CmdCreateElevationView() = default;

bool CmdCreateElevationView::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdCreateElevationView::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdCreateElevationView::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<CreateElevationViewAction>();
}

}  // namespace vexa
