/*
 * Keeps the pick-filter panel in step with the host's active document. Constructing a handler
 * registers it, and the document handler's On then routes activation to a tree update and the
 * notice before closing to ForgetDocument. The events are reached through the view manager, which
 * must exist before the handlers are constructed.
 */
#include "PickFilterDialogEventHandlers.h"

#include "AddinCommon.h"
#include "ui/PickFilterDlg.h"

namespace vexa {
namespace {

IUiDocumentEvent* GetUiDocumentEvent() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // A null result has two sources: a missing manager warns here, a missing event warns in the
    // constructor that asked.
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    return pManager->GetUiDocumentEvent();
}

IUiViewEvent* GetUiViewEvent() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    return pManager->GetUiViewEvent();
}

}  // namespace

PickFilterDialogUiDocumentEventHandler::PickFilterDialogUiDocumentEventHandler() {
    IUiDocumentEvent* pEvent = GetUiDocumentEvent();
    // Without the event the object still exists but is not registered, so On is not called by the
    // host.
    UI_WARN_AND_RETURN_VOID_UNLESS(pEvent, L"pIUiDocumentEvent为空");
    pEvent->Add(this);
}

void PickFilterDialogUiDocumentEventHandler::On(IUiDocumentEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空。");
    // Event types other than these two pass without effect.
    if (pArgs->GetEventType() == UiDocumentEvent_Activated) OnUiDocActivated(pArgs->GetUiDocument());
    else if (pArgs->GetEventType() == UiDocumentEvent_PreClose) OnPreUiDocClose(pArgs->GetUiDocument());
}

void PickFilterDialogUiDocumentEventHandler::OnUiDocActivated(IUiDocument* pUiDoc) {
    // A null document stops before the panel is touched, which goes on showing what it had.
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc不能为空");
    PickFilterDlg::UpdateQTree(pUiDoc);
}

void PickFilterDialogUiDocumentEventHandler::OnPreUiDocClose(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc不能为空");
    // Pointing the panel at the closing document would leave it reading a destroyed one.
    PickFilterDlg::ForgetDocument(pUiDoc);
}

PickFilterDialogUiViewEventHandler::PickFilterDialogUiViewEventHandler() {
    IUiViewEvent* pEvent = GetUiViewEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pEvent, L"pIUiViewEvent为空");
    pEvent->Add(this);
}

}  // namespace vexa
