// The command "zmCarvelOpenProject": opens a family file and shows it in its remembered view.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Finds the file (open-file dialog, "FilePath", or "FamilyName" of a family of the current
    document), refuses a document that is open already, offers to restore after an abnormal exit,
    opens it with the version check and shows it with the user back in the default tool. */
class OpenFileCmd : public CommandBase {
public:
    OpenFileCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }

    struct Execution;

private:
    OwnerPtr<IAction> RyxUIExecuteCommand(const CommandParameters& parameters);
    OwnerPtr<IAction> OldUIExecuteCommand(const CommandParameters& parameters);

    // The steps of both flows. Each answers false when the flow ends there; a developer warning
    // for the flow to report is left in the execution.
    static bool ReadForm(Execution& run);
    static bool FindFile(Execution& run, bool checkName);
    static bool FindFileByDialog(Execution& run, bool checkName);
    static bool FindFileByPath(Execution& run);
    static bool FindFileByFamilyName(Execution& run);
    static bool CheckNotOpenAndOfferRestore(Execution& run);
    static bool OpenDocument(Execution& run);
    static bool OpenViewInClassicUi(Execution& run);
    static void Finish(Execution& run);
};

}  // namespace vexa
