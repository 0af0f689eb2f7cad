/*
 * Runs the line type dialog modally; the command returns no action, so nothing stays active after
 * the dialog closes.
 */
#include "Commands/LineTypeMgrCmd.h"

#include "AddinCommon.h"
#include "ui/LineTypeDlg.h"
#include "vexa/ModalDialogRunner.h"

namespace vexa {

LineTypeMgrCmd::LineTypeMgrCmd() : CommandBase(L"zmViewLineTypeCmd", false) {}

LineTypeMgrCmd::~LineTypeMgrCmd() = default;

bool LineTypeMgrCmd::IsEnabled() const {
    // Adds the base class's own condition, which IsVisible leaves out, so the command can be
    // visible yet disabled.
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool LineTypeMgrCmd::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> LineTypeMgrCmd::ExecuteCommand(const CommandParameters&) {
    LineTypeDlg dialog;
    ModalDialogRunner::Exec(&dialog);
    return nullptr;
}

}  // namespace vexa
