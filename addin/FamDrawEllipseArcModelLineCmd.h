// "famDrawEllipseArcModelLineCmd": elliptical arcs, projected onto the work plane.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class FamDrawEllipseArcModelLineCmd : public VexaCommandBase {
public:
    FamDrawEllipseArcModelLineCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }
};

}  // namespace vexa
