// Opens the document's default 3D view, making it on first use. A running tool stays.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class SwitchTo3DViewCmd : public CommandBase {
public:
    SwitchTo3DViewCmd();
    ~SwitchTo3DViewCmd() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
};

}  // namespace vexa
