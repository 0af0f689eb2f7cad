// The command "zmCarvelSaveFile": saves the current family document in place, or asks where.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Saves into the document's own file when it has one of the family extension; otherwise asks
    for a path as save-as does. Refuses read-only documents and asks before saving a doubtful one;
    the running tool is interrupted for the save and started again after it. */
class SaveFileCmd : public CommandBase {
public:
    SaveFileCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

}  // namespace vexa
