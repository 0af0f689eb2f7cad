// The command "zmImportRevit": rebuilds a family exported from Revit (a ".2fmx" package) in the
// current family document.
#pragma once

#include <pugixml.hpp>

#include "vexa/Command.h"

namespace vexa {

/*! Unpacks the package into a per-run folder, checks its version and kind and hands a family
    package to the import orchestrator inside one transaction, which it always commits. */
class ImportRevitCmd : public CommandBase {
public:
    ImportRevitCmd();

    bool IsEnabled() const override { return true; }
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }
    bool ShouldClearSelectionBeforeExecution() const override { return false; }

    /*! Asks for the package when the path is empty, unpacks it into a fresh folder below the local
        application data and finds the main XML document. False leaves no folder behind. */
    bool OpenFile(std::wstring packagePath, std::wstring& folder, std::wstring& mainXmlPath);
    // The package's version against the importer's; a mismatch tells the user.
    bool CheckFileVersion(const pugi::xml_node& root);
    // Removes the folder with all it holds, when it exists.
    void RemoveTempDirectory(const std::wstring& folder);
};

}  // namespace vexa
