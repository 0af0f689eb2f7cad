// "zmEditFamilyOfSelectedInstance": opens the family of the one selected instance for editing.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Brings the family document of the selected instance forward when it is open; otherwise, outside
    a replay, journals and sends the open command "zmCarvelOpenProject" for the family held in the
    project (a replay opens it by that recorded command). */
class EditFamilyOfSelectedInstanceCmd : public CommandBase {
public:
    EditFamilyOfSelectedInstanceCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    // Running tools stay.
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
};

}  // namespace vexa
