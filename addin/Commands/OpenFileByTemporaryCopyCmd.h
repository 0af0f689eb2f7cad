// The command "zmCarvelOpenFileByTemporaryCopy": opens a copy of a family file, never the file.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Copies the family file ("FilePath", or chosen in the open dialog) into a temporary folder
    ("TempDir", or the host's) and opens the copy; the file itself is only read. */
class OpenFileByTemporaryCopyCmd : public CommandBase {
public:
    OpenFileByTemporaryCopyCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

}  // namespace vexa
