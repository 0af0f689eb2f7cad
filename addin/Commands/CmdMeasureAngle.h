// "zmMeasureAngleCmd": runs the angle measuring tool.
#pragma once

#include "vexa/Command.h"

namespace tfam {

class CmdMeasureAngle : public vexa::CommandBase {
public:
    CmdMeasureAngle();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam
