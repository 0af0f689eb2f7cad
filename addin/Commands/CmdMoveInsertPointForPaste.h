// "zmMoveMoveInsertPointForPasteCmd": moves the insert point of the running paste.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Takes exactly one parameter, "ElementId", the paste's auxiliary point (from 1). It leaves the
    running paste in place. */
class CmdMoveInsertPointForPaste : public CommandBase {
public:
    CmdMoveInsertPointForPaste();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
