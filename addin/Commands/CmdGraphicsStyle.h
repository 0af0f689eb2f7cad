// "zmProjectGraphicsStyleCmd" and "zmViewGraphicsStyleCmd": the graphics style dialog of the
// document's categories and of the current view's category overrides.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdGraphicsStyle : public CommandBase {
public:
    CmdGraphicsStyle();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

class CmdGraphicsStyleView : public CommandBase {
public:
    CmdGraphicsStyleView();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
