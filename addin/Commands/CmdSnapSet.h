// "zmSnapSettingCmd": the snap settings dialog, also while a tool runs.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdSnapSet : public CommandBase {
public:
    CmdSnapSet();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
