// "famDrawStraightModelLineCmd": straight model lines on the work plane, each from the last end.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class ISnap;
class IUiView;

class FamDrawStraightModelLineCmd : public VexaCommandBase {
public:
    FamDrawStraightModelLineCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }

    // One model line per finished segment, its snapped ends tied to what they snapped to.
    ElementId OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end, const ISnap* pStartSnap,
                             const ISnap* pEndSnap);
};

}  // namespace vexa
