// The status-bar button that shows or hides the pick-filter panel.
#pragma once

#include "vexa/Command.h"

namespace tfam {

class CmdPickFilter : public vexa::CommandBase {
public:
    CmdPickFilter();
    ~CmdPickFilter() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam
