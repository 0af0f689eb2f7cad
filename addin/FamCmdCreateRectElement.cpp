/*
 * Builds the tool that draws a rectangle from two corners. ExecuteCommand resets the command,
 * takes a behaviour from the concrete command, adds the common handlers and lets the host's
 * creator make the action. A behaviour made by CreateBehaviorForCurrentDocument sends both the
 * preview and the finished rectangle back to the concrete command. The action belongs to whoever
 * receives it; the command keeps only a plain pointer.
 */
#include "FamCmdCreateRectElement.h"

#include "AddinCommon.h"
#include "vexa/Ui.h"

namespace vexa {

bool FamCmdCreateRectElement::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamCmdCreateRectElement::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamCmdCreateRectElement::ResetCommand() {
    m_pDrawRectAction = nullptr;
    return true;
}

OwnerPtr<IAction> FamCmdCreateRectElement::ExecuteCommand(const CommandParameters&) {
    if (!CheckExecuteCondition()) return nullptr;
    // Clearing the pointer before the new tool is built keeps OnInitAction from reaching the tool
    // of an earlier run.
    UI_WARN_AND_RETURN_UNLESS(ResetCommand(), nullptr, L"ResetCommand失败");
    OwnerPtr<FamDrawRectElementBehavior> opBehavior = CreateDrawRectElementBehavior();
    // A missing behaviour ends the command without a warning here.
    if (!opBehavior) return nullptr;
    opBehavior->SetInitActionHandler([this](IUiView* pView) { return OnInitAction(pView); });
    opBehavior->SetActionFinishedHandler([] { return true; });
    opBehavior->SetFirstPointStateHandler([](IUiView*) { return true; });
    opBehavior->SetSecondPointStateHandler([](IUiView*) { return true; });

    OwnerPtr<ActionBase> opAction =
        tfam::RyxActionDrawRectCreator::Create(NewOwnerPtr<tfam::RyxActionDrawRectInput>(std::move(opBehavior)));
    if (opAction) opAction->SetCommandId(GetCommandId());
    // The pointer is taken before ownership moves out in the return below; after the move opAction
    // no longer holds the action.
    m_pDrawRectAction = dynamic_cast<tfam::RyxActionBase*>(opAction.get());
    UI_WARN_AND_RETURN_UNLESS(m_pDrawRectAction, nullptr, L"m_pDrawRectAction为空");
    return OwnerPtr<IAction>(std::move(opAction));
}

OwnerPtr<FamDrawRectElementBehavior> FamCmdCreateRectElement::CreateBehaviorForCurrentDocument() {
    OwnerPtr<FamDrawRectElementBehavior> opBehavior =
        NewOwnerPtr<FamDrawRectElementBehavior>(UiDocumentViewUtils::GetCurrentDocument());
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opBehavior为空");
    // Both snaps are handed on as they arrive, so OnRectFinish can tell what each corner was
    // snapped to.
    opBehavior->SetRectFinishedHandler([this](IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                                              const ISnap* pFirstSnap, const ISnap* pSecondSnap) {
        return OnRectFinish(pView, firstCorner, secondCorner, pFirstSnap, pSecondSnap);
    });
    // The preview shape comes back through the opShape reference, and the returned bool is that of
    // GetPreviewShape.
    opBehavior->SetPreviewHandler([this](IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                                         OwnerPtr<IGraphicsElementShape>& opShape) {
        return GetPreviewShape(pView, firstCorner, secondCorner, opShape);
    });
    return opBehavior;
}

bool FamCmdCreateRectElement::OnInitAction(IUiView*) {
    ElementId presetId;
    // The preset is asked for first, so GetPreSetElementId runs even when there is no action to
    // receive the id.
    if (GetPreSetElementId(presetId) && m_pDrawRectAction) m_pDrawRectAction->SetPreSetElementId(presetId);
    return true;
}

}  // namespace vexa
