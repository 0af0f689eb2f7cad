// "fam.Family.Load": loads one family file into the current document.
#pragma once

#include "vexa/Command.h"

namespace cmds {

/*! Loads a family file ("FilePath", or chosen in the open dialog) with all its types into the
    current document, in the user transaction "加载构件"; a failed load shows the loader's reason. */
class CmdFamilyLoad : public vexa::CommandBase {
public:
    CmdFamilyLoad();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
    // Running tools stay while the family loads.
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }

    /*! The family file to load: "FilePath" (resolved as a replayed path) whatever the number of
        parameters, else the answer of the open dialog "打开族文件"; empty when cancelled. */
    static std::wstring FindFamilyFile(const vexa::CommandParameters& parameters);
};

}  // namespace cmds
