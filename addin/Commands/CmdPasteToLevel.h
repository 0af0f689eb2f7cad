// "zmPasteToLevelCmd": pastes the clipboard onto the levels chosen in the copy-to-level dialog.
#pragma once

#include "vexa/Command.h"

/*! One undo step "粘贴到标高"; a refused paste is shown and rolled back. */
class CmdPasteToLevel : public vexa::CommandBase {
public:
    CmdPasteToLevel();
    bool IsEnabled() const override;
    bool IsVisible() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
