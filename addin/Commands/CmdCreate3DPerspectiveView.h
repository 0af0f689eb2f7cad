// Creates a perspective view from the current view's camera (through its tool).
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdCreate3DPerspectiveView : public CommandBase {
public:
    CmdCreate3DPerspectiveView();
    ~CmdCreate3DPerspectiveView() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
