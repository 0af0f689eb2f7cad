// Stands in for a function the editor does not offer: says so in a notice.
#pragma once

#include "vexa/Command.h"

class CmdNotImplemented : public vexa::CommandBase {
public:
    CmdNotImplemented();
    ~CmdNotImplemented() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
