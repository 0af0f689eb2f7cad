// The command area's state: where the user is, as the availability rules read it, and the prompts
// the action manager adds. The testing API puts it back to its default.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vexa/ActionModify.h"
#include "vexa/Command.h"

namespace vexa {

struct CommandState {
    static CommandState& Instance();

    // Prompt messages the action manager reports for running actions that give none of their own.
    std::vector<std::wstring> extraPrompts;
    bool animationEnvironment = false;
    bool editMode = false;
    bool inPlaceEditMode = false;
    bool profileFamilyEnvironment = false;
    // What the modify tool may pick; none installed at start.
    OwnerPtr<IElementCanBePickedInModifyAction> opPickState;
    // The data the last command saved (VexaCommandBase::SaveCurrentCommandData).
    std::map<int, std::wstring> lastCommandData;
    // The command-interaction events raised, in order.
    std::vector<InteractionEventRecord> interactionEvents;
};

}  // namespace vexa
