// "zmCreateTRAXFamilyInstance": places instances of a loaded family's type, dispatched by the
// type's placement type and coordinate systems.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CreateTRAXFamilyInstanceCmd : public VexaCommandBase {
public:
    CreateTRAXFamilyInstanceCmd();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    // Takes exactly "FamilyName" and "FamilyType"; saves them as the last command's data.
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

}  // namespace vexa
