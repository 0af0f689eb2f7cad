/*
 * Starts the tool for a 3D view wherever a document is open for commands. Execution only builds
 * the tool and passes its ownership to the caller; the view is the tool's work.
 */
#include "CmdCreate3DView.h"

#include "Actions/Create3DViewAction.h"
#include "vexa/Command.h"

namespace vexa {

CmdCreate3DView::CmdCreate3DView() : CommandBase(L"zmCreate3DViewCmd", false) {}
CmdCreate3DView::~CmdCreate3DView() = default;

bool CmdCreate3DView::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdCreate3DView::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdCreate3DView::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<Create3DViewAction>();
}

}  // namespace vexa
