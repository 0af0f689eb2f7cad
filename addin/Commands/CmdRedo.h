// The command "zmRedoCmd": redoes the last undone step of the current document.
#pragma once

#include "vexa/Command.h"

class CmdRedo : public vexa::CommandBase {
public:
    CmdRedo();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
