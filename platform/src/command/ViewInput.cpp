/*
 * Feeds mouse, key and pick input to the running tools and tells them of changes in the UI. Each
 * mouse call goes to the action manager first and then raises the view's mouse event, whether or
 * not a tool took it; a key is announced on the hotkeys channel before the tools see it.
 * Subscribed at load time, OnUiToolEvent ends tools when their document closes and passes on view
 * switches.
 */
#include "vexa/ViewInput.h"

#include "ryx/ValueInput.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/TextWindow.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

void RaiseMouseEvent(IUiView* pView, int type) {
    IUiViewMouseEvent* pEvent = pView ? pView->GetUiViewMouseEvent() : nullptr;
    if (!pEvent) return;
    IUiViewMouseEventArgs args(type);
    pEvent->Emit(&args);
}

// Ends the running tools when one of them works in a view of the UI document.
void EndToolsIn(const IUiDocument* pUiDocument) {
    IActionManager* pActions = IActionManager::Get();
    for (const IActionManager::RunningAction& running : pActions->GetRunningActions()) {
        // One match pops every action, also those in other documents, and the return keeps the
        // loop from going on over a stack just emptied.
        if (running.pView && running.pView->GetUiDocument() == pUiDocument) {
            pActions->PopAllActions();
            return;
        }
    }
}

// Tells the running tools of a change of the current view; a tool that ends on it takes its
// children with it.
void TellToolsOfViewSwitch(IUiView* pView, bool preview) {
    IActionManager* pActions = IActionManager::Get();
    if (pActions->GetActionCount() == 0) return;
    pActions->RunEvent([&] {
        for (const IActionManager::RunningAction& running : pActions->GetRunningActions()) {
            // Asked for each entry before its pointer is used further, because a tool told earlier
            // may have ended and taken this one off the stack.
            if (running.isChild || !pActions->IsRunning(running.pAction)) continue;
            if (running.pAction->GetFinishStatus() != AFS_Running) continue;
            if (preview) running.pAction->PreviewViewSwitched(pView);
            else running.pAction->OnViewSwitched(pView);
            if (running.pAction->GetFinishStatus() != AFS_Running) pActions->PopAllAbove(running.pAction);
        }
    });
}

void OnUiToolEvent(const UiToolEventArgs& args) {
    if (args.type == UiToolEvent_UiDocumentClosing) EndToolsIn(args.pUiDocument);
    if (args.type == UiToolEvent_ViewSwitching) TellToolsOfViewSwitch(args.pView, true);
    if (args.type == UiToolEvent_ViewSwitched) TellToolsOfViewSwitch(args.pView, false);
    if (args.type == UiToolEvent_NewDocumentShown && args.pView)
        ActionManager::SendCommand(args.pView->GetDefaultCommandId());
}

// The comma expression subscribes during static initialization; the constant itself carries no
// information.
[[maybe_unused]] const bool s_listening = (UiToolEvent::Subscribe(OnUiToolEvent), true);

}  // namespace

bool ViewInput::MovePoint(IUiView* pView, const Vector3d& point) {
    const bool taken = IActionManager::Get()->MovePoint(pView, point);
    RaiseMouseEvent(pView, UiViewMouse_Move);
    return taken;
}

// The answer is the press's; whether a tool took the release is not reported.
bool ViewInput::Click(IUiView* pView, const Vector3d& point) {
    const bool taken = Press(pView, point);
    Release(pView, point);
    return taken;
}

bool ViewInput::Press(IUiView* pView, const Vector3d& point) {
    // Set before the tool runs, so one that asks for the button state while handling the press
    // finds it down.
    KeyboardState::SetLeftButtonDown(true);
    const bool taken = IActionManager::Get()->LButtonDown(pView, point);
    RaiseMouseEvent(pView, UiViewMouse_Press);
    return taken;
}

bool ViewInput::Release(IUiView* pView, const Vector3d& point) {
    KeyboardState::SetLeftButtonDown(false);
    const bool taken = IActionManager::Get()->LButtonUp(pView, point);
    RaiseMouseEvent(pView, UiViewMouse_Release);
    return taken;
}

bool ViewInput::Key(IUiView* pView, int key) {
    ryx::HotkeysEventArgs args(key);
    ryx::NotificationCenter::get()->send(ryx::NotificationCenter::HotkeysChannel, &args);
    return IActionManager::Get()->KeyDown(pView, key);
}

bool ViewInput::Pick(IUiView* pView, const IGraphicsNodeReference& reference) {
    return IActionManager::Get()->PickReference(pView, reference);
}

}  // namespace vexa
