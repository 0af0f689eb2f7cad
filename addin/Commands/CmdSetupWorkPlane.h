// "zmSetupWorkPlaneCmd" and "zmSetupWorkPlaneByPickCmd": the work-plane tools.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdSetupWorkPlane : public CommandBase {
public:
    CmdSetupWorkPlane();
    // Off while a sketch is edited.
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

class CmdSetupWorkPlaneByPick : public CommandBase {
public:
    CmdSetupWorkPlaneByPick();
    // Off in every edit mode but the in-place one.
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
