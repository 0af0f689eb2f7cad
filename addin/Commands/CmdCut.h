// "zmCutCmd": registered, never available.
#pragma once

#include "vexa/Command.h"

// Shown but permanently disabled: the two state methods return constants, and executing it
// directly yields no action and changes nothing.
class CmdCut : public vexa::CommandBase {
public:
    CmdCut();
    bool IsEnabled() const override { return false; }
    bool IsVisible() const override { return true; }
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters&) override { return nullptr; }
};
