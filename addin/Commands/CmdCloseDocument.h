// The command "zmCloseFile": closes the current UI document.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Closes the current UI document when the host allows it; any question before closing (unsaved
    changes) is the host's. A running tool stays in place until the host ends it. */
class CmdCloseDocument : public CommandBase {
public:
    CmdCloseDocument();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
};

}  // namespace vexa
