// "zmViewLineTypeCmd": the line type dialog on the current document.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class LineTypeMgrCmd : public CommandBase {
public:
    LineTypeMgrCmd();
    ~LineTypeMgrCmd() override;
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
};

}  // namespace vexa
