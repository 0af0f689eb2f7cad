// "zmTestDrawingTextEditCmd": places new annotation rich texts and edits each in place.
#pragma once

#include "vexa/Command.h"

namespace tfam {

class CmdCreateRichText : public vexa::CommandBase {
public:
    CmdCreateRichText();
    // In a plan (view kind 1) or a drawing layout (4); without a view, in a family.
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam
