// "zmPasteCmd": starts the interactive paste.
#pragma once

#include "vexa/Command.h"

namespace carvel {
// Both pastes are available only with content on the clipboard.
bool ClipBoardHasContent();
}  // namespace carvel

class CmdPaste : public vexa::CommandBase {
public:
    CmdPaste();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    // Starts vexa::ActionPaste itself; returns no action.
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
