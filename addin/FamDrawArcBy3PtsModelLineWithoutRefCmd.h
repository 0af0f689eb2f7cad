// "famDrawArcBy3PtsModelLineWithoutReferenceCmd": free three-point arcs through the picked points.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class ISnap;
class IUiView;

class FamDrawArcBy3PtsModelLineWithoutRefCmd : public VexaCommandBase {
public:
    FamDrawArcBy3PtsModelLineWithoutRefCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }

    // One model line per finished arc; the snaps are not used.
    ElementId OnArcFinished(IUiView* pView, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3,
                            const ISnap* pSnap1, const ISnap* pSnap2);
};

}  // namespace vexa
