// "zmMeasureLengthCmd": a rubber-band line with a temporary dimension of its length.
#pragma once

#include <string>

#include "vexa/ActionDrawStraightElement.h"
#include "vexa/Command.h"

namespace tfam {

class CmdMeasureLength : public vexa::CommandBase {
public:
    CmdMeasureLength();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;

    // The preview of the line being drawn: its dimension and the line itself.
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> OnLineUpdate(vexa::IUiView* view, const vexa::Vector3d& start,
                                                          const vexa::Vector3d& end);
    std::wstring DefinePromptMsg(vexa::DrawLineStatus status);
};

}  // namespace tfam
