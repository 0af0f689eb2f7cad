// "zmCreateAnnotationTextCmd": runs the annotation text tool.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdCreateAnnotationText : public CommandBase {
public:
    CmdCreateAnnotationText();
    ~CmdCreateAnnotationText() override;

    // In a drawing sheet while its layout allows it; elsewhere in a family outside its edit mode.
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
