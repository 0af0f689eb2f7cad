// "zmMoveSelection": moves the selection by a line the user draws, from its start to its end.
#pragma once

#include <string>

#include "vexa/ActionDrawStraightElement.h"
#include "vexa/Command.h"

namespace tfam {

class CmdMoveSelection : public vexa::CommandBase {
public:
    CmdMoveSelection();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;

    // Moves what is selected now by end − start in one transaction "移动"; creates nothing.
    vexa::ElementId OnLineFinished(vexa::IUiView* view, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                   const vexa::ISnap* startSnap, const vexa::ISnap* endSnap);
    std::wstring DefinePromptMsg(vexa::DrawLineStatus status);
    // Start and end coincide: a notice, and nothing moves.
    bool DefineCoincideBehavior(vexa::IUiView* view);
    // Whether the view looks along its work plane (a 3D view seen from the side).
    static bool IsWorldRayParallelToWorkPlane(vexa::IUiView* view);
};

}  // namespace tfam
