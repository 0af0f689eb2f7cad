// Zoom to fit.
#pragma once

#include "vexa/Command.h"
#include "vexa/Geometry.h"

namespace vexa {

/*! Fits the current view: to its view box when that is enabled, else to everything it shows.
    A running tool stays. */
class CmdZoomFit : public CommandBase {
public:
    CmdZoomFit();
    ~CmdZoomFit() override;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }

    /*! The box with each infinite coordinate replaced: by 0, or by the finite opposite value where
        0 would turn the box inside out. A box of finite size comes back as it is. */
    static Box3d MakeFiniteBox(const Box3d& box);

private:
    void ZoomFit();
};

}  // namespace vexa
