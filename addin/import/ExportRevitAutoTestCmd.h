// The command "zmExportRevitAutoTest": hands a file to the Revit exporter library, a test hook.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Loads the exporter library from the add-ins folder, lets it convert the file and removes the
    folder the exporter reports, when that lies below the host's temporary folder. */
class ExportRevitAutoTestCmd : public CommandBase {
public:
    ExportRevitAutoTestCmd();

    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    bool ShouldClearSelectionBeforeExecution() const override { return false; }
};

}  // namespace vexa
