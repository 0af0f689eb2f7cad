// The status-bar button that shows or hides the display-filter panel.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class DisplayFilterCmd : public CommandBase {
public:
    DisplayFilterCmd();
    ~DisplayFilterCmd() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
