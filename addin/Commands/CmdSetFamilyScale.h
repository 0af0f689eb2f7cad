// "famCmdSetFamilyScale": sets the scale of the family being edited.
#pragma once

#include "vexa/Command.h"

namespace tfam {

/*! Asks for a new scale of the current family, starting with the present one, and sets it in the
    user transaction "设置缩小比例"; a text that is not a number above zero is refused. */
class CmdSetFamilyScale : public vexa::CommandBase {
public:
    CmdSetFamilyScale();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam
