// "famDrawCircleModelLineCmd": full circles on the work plane, by centre and a point on them.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class IUiView;

class FamDrawCircleModelLineCmd : public VexaCommandBase {
public:
    FamDrawCircleModelLineCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }

    // The radius is measured in the plane, both points projected onto it.
    ElementId OnCircleFinished(IUiView* pView, const Vector3d& centre, const Vector3d& pointOnCircle);
};

}  // namespace vexa
