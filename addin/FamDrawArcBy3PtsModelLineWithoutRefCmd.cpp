/*
 * Offers the three-point arc tool in the family environment and makes a free model line from each
 * arc it finishes. ExecuteCommand wires the tool to OnArcFinished and returns it, so creation
 * happens later, on the tool's callback, not while the command executes.
 */
#include "FamDrawArcBy3PtsModelLineWithoutRefCmd.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawArcBy3PtsModelLineWithoutRefCmd::FamDrawArcBy3PtsModelLineWithoutRefCmd()
    : VexaCommandBase(L"famDrawArcBy3PtsModelLineWithoutReferenceCmd", false) {}

bool FamDrawArcBy3PtsModelLineWithoutRefCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

// Same test as IsEnabled, so outside the family environment the command is hidden as well as
// disabled.
bool FamDrawArcBy3PtsModelLineWithoutRefCmd::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

OwnerPtr<IAction> FamDrawArcBy3PtsModelLineWithoutRefCmd::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<ActionDrawArcBy3PtsElement> opAction = NewOwnerPtr<ActionDrawArcBy3PtsElement>();
    ModelLineCommandUtils::ConfigureArcBy3PtsAction(
        opAction.get(), GetCommandId(),
        [this](IUiView* pView, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const ISnap* pSnap1,
               const ISnap* pSnap2) { return OnArcFinished(pView, p1, p2, p3, pSnap1, pSnap2); });
    // Works on the raw pointer, so it has to run before opAction is moved into the result.
    tfam::AddDynamicPannelUtil::SetupModelLineCreationContextWithoutRef(opAction.get(),
                                                                        ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

ElementId FamDrawArcBy3PtsModelLineWithoutRefCmd::OnArcFinished(IUiView* pView, const Vector3d& p1, const Vector3d& p2,
                                                                const Vector3d& p3, const ISnap*, const ISnap*) {
    return ModelLineCommandUtils::CreateArcBy3Points(pView, p1, p2, p3, false);
}

}  // namespace vexa
