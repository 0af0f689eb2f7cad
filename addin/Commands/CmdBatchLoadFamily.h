// "zmCmdTestBatchLoadFamily": loads every family file of a folder, for testing.
#pragma once

#include <string>
#include <vector>

#include "vexa/Command.h"

/*! Loads each family file of a folder ("FilePath", or chosen in the folder dialog) and of its
    subfolders into the current document, in one transaction, and shows a report of the results. */
class CmdBatchLoadFamily : public vexa::CommandBase {
public:
    CmdBatchLoadFamily();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;

private:
    /*! Appends the family files of the folder, walked in the iterator's order, a subfolder's files
        at its place: those whose name ends with the family extension, in any case. */
    static void CollectFamilyFiles(const std::wstring& folder, const std::wstring& extension,
                                   std::vector<std::wstring>& files);
};
