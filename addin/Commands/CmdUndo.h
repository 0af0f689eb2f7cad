// The command "zmUndoCmd": undoes the last step of the current document.
#pragma once

#include "vexa/Command.h"

/*! Undoes the last step, asking first when the host reports steps that cannot be redone. */
class CmdUndo : public vexa::CommandBase {
public:
    CmdUndo();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
