// Creates an elevation view through two picked points (through its tool).
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdCreateElevationView : public CommandBase {
public:
    CmdCreateElevationView();
    ~CmdCreateElevationView() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
