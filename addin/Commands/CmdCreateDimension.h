// "zmCreateDimensionCmd": runs the dimension tool.
#pragma once

#include "vexa/Command.h"

namespace vexa {

// Keeps no state of its own: each execution makes a fresh tool, and its ownership passes to the
// caller.
class CmdCreateDimension : public CommandBase {
public:
    CmdCreateDimension();
    ~CmdCreateDimension() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
