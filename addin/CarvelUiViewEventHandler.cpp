/*
 * Reacts to views becoming active or inactive. Activation resets picking for a 3D view, refreshes
 * the viewports of a drawing layout, then puts a fresh mouse handler on the view; deactivation
 * takes the handler off. One handler object is held at a time, and m_attachedView remembers which
 * view's event lists it, so that it can be withdrawn before it is replaced or destroyed.
 */
#include "CarvelUiViewEventHandler.h"

#include <set>

#include "AddinCommon.h"
#include "CarvelUiViewMouseEventHandler.h"
#include "vexa/Command.h"
#include "vexa/Document.h"

namespace vexa {

CarvelUiViewEventHandler::CarvelUiViewEventHandler() = default;

CarvelUiViewEventHandler::~CarvelUiViewEventHandler() {
    // Detaching needs the handler's address, so it comes before the Reset.
    DetachHeldHandler();
    m_opMouseEventHandler.Reset();
}

void CarvelUiViewEventHandler::On(IUiViewEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    const int eventType = pArgs->GetEventType();
    if (eventType == UiViewEvent_Activated) {
        OnViewActivated(pArgs->GetUiView());
    } else if (eventType == UiViewEvent_Deactivated) {
        OnViewDeactivated(pArgs->GetUiView());
    }
}

void CarvelUiViewEventHandler::OnViewActivated(IUiView* pUiView) {
    if (!pUiView) return;
    ResetPickingFor3DView(pUiView->GetModelView());

    IModelView* pModelView = pUiView->GetModelView();
    // Only kind 4 runs the update. When it answers false, the handler held so far stays where it
    // is and this view gets none.
    if (pModelView && pModelView->GetViewKind() == 4 && !UpdateDrawingLayoutViewports(pUiView, pModelView)) return;

    AttachMouseHandler(pUiView);
}

void CarvelUiViewEventHandler::ResetPickingFor3DView(IModelView* pModelView) {
    if (!pModelView || pModelView->GetViewType() != L"View3DViewType") return;
    ISelection::Get()->Clear(pModelView->GetDocument());
    IHighlights::Get()->Clear();
    IPickCandidates::Get()->Clear();
    IActionManager::Reset();
}

// Answers false when the activation must end here (no mouse handler for this view).
bool CarvelUiViewEventHandler::UpdateDrawingLayoutViewports(IUiView* pUiView, IModelView* pModelView) {
    IUiDocument* pUiDoc = pUiView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, false, L"pUiDoc指针无效");

    // Ids of the model views open in this document; negative ids are left out.
    std::set<ElementId> openViewIds;
    for (IUiView* pView : pUiDoc->GetAllUiViews()) {
        if (!pView) continue;
        const ElementId id = pView->GetModelViewId();
        if (id.AsInt64() >= 0) openViewIds.insert(id);
    }

    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc指针为空");
    std::wstring message;
    IDrawingLayoutManager* layoutManager = IDrawingLayoutManager::Get(pDoc, &message);
    UI_WARN_AND_RETURN_UNLESS(layoutManager, false, L"layoutManager为空");
    // The layout is found by name, so it must bear the same name as the view.
    IDrawingLayout* pLayout = layoutManager->GetLayout(pModelView->GetName());
    UI_WARN_AND_RETURN_UNLESS(pLayout, false, L"pLayout为空,没有找到当前视图图纸");
    const std::vector<IDrawingViewport*> viewports = pLayout->GetViewports();

    // Opened after the last lookup, so a failed check above never leaves a transaction behind.
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"更新图纸中的视口尺寸"), true);
    if (!opTransaction) return false;

    std::vector<ElementId> viewportIds;
    for (IDrawingViewport* pViewport : viewports) {
        // With views 10 and 12 open, viewports on 10, 11 and 12 yield two updates; the one on 11
        // is skipped.
        if (!pViewport || openViewIds.count(pViewport->GetModelViewId()) == 0) continue;
        viewportIds.push_back(pViewport->GetOwnerElement()->GetElementId());
    }
    pDoc->GetElementUpdateService()->UpdateElements(viewportIds);
    opTransaction->Commit();
    return true;
}

void CarvelUiViewEventHandler::AttachMouseHandler(IUiView* pUiView) {
    IUiViewMouseEvent* pViewMouseEvent = pUiView->GetUiViewMouseEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pViewMouseEvent, L"pViewMouseEvent为空");
    // The previous view's event must not keep listing a handler that is about to die.
    DetachHeldHandler();
    m_opMouseEventHandler = NewOwnerPtr<CarvelUiViewMouseEventHandler>();
    pViewMouseEvent->Add(m_opMouseEventHandler.get());
    m_attachedView = WeakPtr<IUiView>(pUiView);
}

void CarvelUiViewEventHandler::OnViewDeactivated(IUiView* pUiView) {
    if (!pUiView) return;
    IUiViewMouseEvent* pViewMouseEvent = pUiView->GetUiViewMouseEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pViewMouseEvent, L"pViewMouseEvent为空");
    pViewMouseEvent->Delete(m_opMouseEventHandler.get());
    // If view B was activated before A's deactivation arrives, m_attachedView already names B and
    // must be kept, or the handler could not be taken off B's event later.
    if (m_attachedView.Get() == pUiView) m_attachedView = WeakPtr<IUiView>();
}

void CarvelUiViewEventHandler::DetachHeldHandler() {
    // Null once the view is gone; then there is no event to leave.
    IUiView* pView = m_attachedView.Get();
    m_attachedView = WeakPtr<IUiView>();
    if (!pView || !m_opMouseEventHandler) return;
    if (IUiViewMouseEvent* pEvent = pView->GetUiViewMouseEvent()) pEvent->Delete(m_opMouseEventHandler.get());
}

}  // namespace vexa
