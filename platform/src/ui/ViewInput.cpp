/*
 * Passes input to the action manager first and raises the view's mouse events afterwards, so
 * handlers hear of a press that has already been acted on. They are told whether or not it was
 * taken; the result reports only the action manager's answer.
 */
#include "vexa/ViewInput.h"

#include "vexa/ActionManager.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

void RaiseMouseEvent(IUiView* pView, int type) {
    IUiViewMouseEvent* pEvent = pView ? pView->GetUiViewMouseEvent() : nullptr;
    if (!pEvent) return;
    IUiViewMouseEventArgs args(type);
    pEvent->Emit(&args);
}

}  // namespace

bool ViewInput::MovePoint(IUiView* pView, const Vector3d& point) {
    const bool taken = IActionManager::Get()->MovePoint(pView, point);
    RaiseMouseEvent(pView, UiViewMouse_Move);
    return taken;
}

bool ViewInput::Click(IUiView* pView, const Vector3d& point) {
    const bool taken = IActionManager::Get()->LButtonDown(pView, point);
    // One LButtonDown stands for the whole click, while handlers get both press and release.
    RaiseMouseEvent(pView, UiViewMouse_Press);
    RaiseMouseEvent(pView, UiViewMouse_Release);
    return taken;
}

bool ViewInput::Key(IUiView* pView, int key) { return IActionManager::Get()->KeyDown(pView, key); }

bool ViewInput::Pick(IUiView* pView, const IGraphicsNodeReference& reference) {
    return IActionManager::Get()->PickReference(pView, reference);
}

}  // namespace vexa
