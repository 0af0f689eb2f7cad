// The view-manager toggle.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Shows a hidden view manager (and raises it) or hides a shown one: the explorer in the new UI,
    the dock "traxModelViewDlg" in the classic one. A running tool stays. */
class CmdViewManager : public CommandBase {
public:
    CmdViewManager();
    ~CmdViewManager() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }

private:
    void ShowViewManager();
};

}  // namespace vexa
