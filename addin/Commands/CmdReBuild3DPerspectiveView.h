// Copies the on-screen camera back into the current model view.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdReBuild3DPerspectiveView : public CommandBase {
public:
    CmdReBuild3DPerspectiveView();
    ~CmdReBuild3DPerspectiveView() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
