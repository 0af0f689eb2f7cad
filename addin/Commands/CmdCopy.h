// "zmCopyCmd": copies the selection to the host clipboard.
#pragma once

#include "vexa/Command.h"

/*! Copies in plan and ceiling views, and in any view while a sketch is edited; no transaction. */
class CmdCopy : public vexa::CommandBase {
public:
    CmdCopy();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
