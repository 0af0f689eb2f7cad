// "zmEditForm": opens the one selected form for editing.
#pragma once

#include "vexa/Command.h"

/*! Asks the host to enter the editing of the one selected form (the command-interaction event of
    kind 2); the host's form editing does the work. */
class CmdEditSelectedForm : public vexa::CommandBase {
public:
    CmdEditSelectedForm();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
