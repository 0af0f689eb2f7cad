// The command "zmCarvelNewFileUseTemplate": runs the new-family command building the family by code.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Visible in in-house mode only. Switches the debug mode "CreateFamilyFileByCode" on for one
    run of "zmCarvelNewProject" and puts it back as it was. */
class NewFileUseTemplateCmd : public CommandBase {
public:
    NewFileUseTemplateCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

}  // namespace vexa
