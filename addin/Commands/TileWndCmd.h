// Window tiling: nothing to tile in this editor; it only checks the new UI's main window.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class TileWndCmd : public CommandBase {
public:
    TileWndCmd();
    ~TileWndCmd() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
};

}  // namespace vexa
