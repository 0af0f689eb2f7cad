// The property palette's toggle, which waits for the view manager panel: says so in a box.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdPropertyPalette : public CommandBase {
public:
    CmdPropertyPalette();
    ~CmdPropertyPalette() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
