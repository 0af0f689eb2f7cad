/*
 * Passes host events on to the display-filter panel. Each handler registers itself in its
 * constructor, and the host then calls On, which picks out the event types of interest. The panel
 * is looked up afresh for each such event, so the handlers hold no pointer to it and do nothing
 * while it does not exist.
 */
#include "DisplayFilterDialogEventHandlers.h"

#include "AddinCommon.h"
#include "ui/DisplayFilterDlg.h"

using namespace vexa;

namespace {

// Gives null both when there is no panel and when the registered one is of another type, as
// dynamic_cast passes null through.
fam::DisplayFilterDlg* ExistingPanel() { return dynamic_cast<fam::DisplayFilterDlg*>(fam::DisplayFilterDlg::Get()); }

}  // namespace

DisplayFilterUiDocumentEventHandler::DisplayFilterUiDocumentEventHandler() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Without a manager or event the handler is still constructed, but it is not registered here
    // and so receives nothing from the host.
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pUiDocumentViewManager为空");
    IUiDocumentEvent* pEvent = pManager->GetUiDocumentEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pEvent, L"pIUiDocumentEvent为空");
    pEvent->Add(this);
}

void DisplayFilterUiDocumentEventHandler::On(IUiDocumentEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空。");
    // Event types other than these two are ignored.
    if (pArgs->GetEventType() == UiDocumentEvent_Activated) OnUiDocActivated(pArgs->GetUiDocument());
    else if (pArgs->GetEventType() == UiDocumentEvent_PreClose) OnPreUiDocClose(pArgs->GetUiDocument());
}

void DisplayFilterUiDocumentEventHandler::OnUiDocActivated(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc不能为空");
    if (ExistingPanel()) fam::DisplayFilterDlg::RefreshPanel(pUiDoc);
}

void DisplayFilterUiDocumentEventHandler::OnPreUiDocClose(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc不能为空");
    // This runs before the close, while the UI document can still be handed to the panel.
    if (ExistingPanel()) fam::DisplayFilterDlg::ClearHide(pUiDoc);
}

DisplayFilterUiViewEventHandler::DisplayFilterUiViewEventHandler() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pUiDocumentViewManager为空");
    IUiViewEvent* pEvent = pManager->GetUiViewEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pEvent, L"pIUiViewEvent为空");
    pEvent->Add(this);
}

void DisplayFilterUiViewEventHandler::On(IUiViewEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    if (pArgs->GetEventType() != UiViewEvent_Activated) return;
    IUiView* pUiView = pArgs->GetUiView();
    // An activation without a UI view is passed over silently; one whose view lacks a model view
    // gives a warning.
    if (!pUiView) return;
    IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    if (fam::DisplayFilterDlg* pPanel = ExistingPanel()) pPanel->OnViewChanged(pModelView);
}
