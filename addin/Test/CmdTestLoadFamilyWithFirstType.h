// The developer command "zmCmdTestLoadFamilyWithFirstType".
#pragma once

#include "vexa/Command.h"

/*! Loads a family file ("FilePath", or chosen in the open dialog) into the current document with
    only its first type, in one user transaction. */
class CmdTestLoadFamilyWithFirstType : public vexa::CommandBase {
public:
    CmdTestLoadFamilyWithFirstType();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
