/*
 * Offers the perspective view command in a project outside animation, with one condition for both
 * showing and enabling. Running it creates nothing itself but returns a new tool, owned by the
 * caller, that does the work.
 */
#include "CmdCreate3DPerspectiveView.h"

#include "Actions/Create3DPerspectiveViewAction.h"
#include "CommandAvailability.h"

namespace vexa {

CmdCreate3DPerspectiveView::CmdCreate3DPerspectiveView() : CommandBase(L"zmCreate3DPerspectiveViewCmd", false) {}
CmdCreate3DPerspectiveView::~CmdCreate3DPerspectiveView() = default;

bool CmdCreate3DPerspectiveView::IsEnabled() const { return carvel::IsInProjectButNotAnimationEnvironment(); }
bool CmdCreate3DPerspectiveView::IsVisible() const { return IsEnabled(); }

OwnerPtr<IAction> CmdCreate3DPerspectiveView::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<Create3DPerspectiveViewAction>();
}

}  // namespace vexa
