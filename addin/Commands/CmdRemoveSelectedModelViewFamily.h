// Deletes the model view named by its type and name, after the user agrees.
#pragma once

#include "vexa/Command.h"

namespace vexa {

/*! Parameters "ModelViewType" and "ModelViewName". The view shown in the current UI view is
    refused; a host refusal is shown with its reason. */
class CmdRemoveSelectedModelViewFamily : public CommandBase {
public:
    CmdRemoveSelectedModelViewFamily();
    ~CmdRemoveSelectedModelViewFamily() override;

    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
