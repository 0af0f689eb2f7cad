/*
 * Runs the snap settings dialog modally inside ExecuteCommand. The dialog's result is not read and
 * no action is returned, so nothing of the command goes on after it closes.
 */
#include "Commands/CmdSnapSet.h"

#include "ui/SnapSetDialog.h"
#include "vexa/ModalDialogRunner.h"

namespace vexa {

CmdSnapSet::CmdSnapSet() : CommandBase(L"zmSnapSettingCmd", false) {}

bool CmdSnapSet::IsEnabled() const { return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool CmdSnapSet::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdSnapSet::ExecuteCommand(const CommandParameters&) {
    SnapSetDialog dialog(nullptr);
    vexa::ModalDialogRunner::Exec(&dialog);
    return nullptr;
}

}  // namespace vexa
