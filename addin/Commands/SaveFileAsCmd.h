// The command "zmCarvelSaveFileAs": saves the current family document under a path.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! The path comes from "FilePath" during replay or from the save dialog. A read-only document
    is refused, a doubtful one saved only when the user agrees; the running tool is interrupted
    for the save and started again after it. */
class SaveFileAsCmd : public CommandBase {
public:
    SaveFileAsCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

}  // namespace vexa
