// The command "zmCarvelNewProject": a new family from a template file, or built by code.
#pragma once

#include <string>

#include "FamModelViewDisplayFilterEventHandler.h"
#include "vexa/Command.h"

class QWidget;

namespace vexa {

/*! Copies the chosen template to a uniquely named file in the temporary folder, opens the copy
    as a new document with a temporary name and shows it with the user in the default tool.
    Under the debug mode "CreateFamilyFileByCode" it builds the family by code from the type
    chosen in the template selection dialog instead. */
class NewFileCmd : public CommandBase {
public:
    NewFileCmd();
    ~NewFileCmd() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }

    // The folder the template dialog starts in.
    static std::wstring GetTemplateFolderPath();
    // The display name of a template type; "Invalid" for a value the dialog does not give.
    static std::wstring ConvertEnSelectedTemplateType(int templateType);
    // Gives a family built by code the category and the content of its type.
    static void SetTemplateAndCategory(IDocument* pDoc, int templateType);

    struct Execution;

private:
    OwnerPtr<IAction> RyxUIExecuteCommand(const CommandParameters& parameters);
    OwnerPtr<IAction> OldUIExecuteCommand(const CommandParameters& parameters);

    // The steps of both flows. Each answers false when the flow ends there; a developer warning
    // for the flow to report is left in the execution.
    bool CreateFamilyByCode(Execution& run, QWidget* pParent);
    static bool FindTemplate(Execution& run, bool checkName);
    static bool CheckNotOpen(Execution& run);
    static bool CopyAndOpenTemplate(Execution& run);
    static bool CheckOpenedDocument(Execution& run);
    static bool PrepareUiDocument(Execution& run, bool reuseCurrent);
    static bool OpenViewInNewUi(Execution& run);
    static bool OpenViewInClassicUi(Execution& run);
    static void SendDefaultCommand(Execution& run);

    // The view display-filter handler of the family built by code last; the host's event borrows it.
    OwnerPtr<fam::FamModelViewDisplayFilterEventHandler> m_opDisplayFilterEventHandler;
};

}  // namespace vexa
