// Creates a plan view of a picked level (through its tool).
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdCreatePlanView : public CommandBase {
public:
    CmdCreatePlanView();
    ~CmdCreatePlanView() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
