// The developer command "zmCmdTestDeleteFamilyType".
#pragma once

#include "vexa/Command.h"

/*! After a question, deletes the family type "测试" from every family of the current document,
    then lists every family with its types. */
class CmdTestDeleteFamilyType : public vexa::CommandBase {
public:
    CmdTestDeleteFamilyType();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
