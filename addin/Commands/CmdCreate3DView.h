// Creates an orthographic 3D view (through its tool).
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdCreate3DView : public CommandBase {
public:
    CmdCreate3DView();
    ~CmdCreate3DView() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
