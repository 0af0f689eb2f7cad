/*
 * Starts the tool for a plan view, shown and enabled under the same document condition. The level
 * is not asked for here; execution just returns the new tool, owned by the caller.
 */
#include "CmdCreatePlanView.h"

#include "Actions/CreatePlanViewAction.h"
#include "vexa/Command.h"

namespace vexa {

CmdCreatePlanView::CmdCreatePlanView() : CommandBase(L"zmCreatePlanViewCmd", false) {}
CmdCreatePlanView::~CmdCreatePlanView() = default;

bool CmdCreatePlanView::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdCreatePlanView::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdCreatePlanView::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<CreatePlanViewAction>();
}

}  // namespace vexa
