/*
 * Starts the editor's UI in two stages, first the add-ins, then the handlers on the UI-view event,
 * and takes the filter docks away at the end. The handlers are owned here, while the event is
 * given plain pointers to them.
 */
#include "CarvelMainUiManager.h"

#include "AddinCommon.h"
#include "CarvelUiViewEventHandler.h"
#include "tfam/FamilyUi.h"
#include "vexa/Dock.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {

// Defined here, as is the destructor, because the header only forward-declares the handler types
// and the owner pointers need them complete.
CarvelMainUiManager::CarvelMainUiManager() = default;

CarvelMainUiManager::~CarvelMainUiManager() {
    // Newest first, the reverse of the order in InitUiEventHandlers.
    m_opVisibilityFilterEventHandler.Reset();
    m_opUiViewEventHandler.Reset();
}

void CarvelMainUiManager::BuildUi() {
    IAddinManager* pAddinManager = IAddinManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pAddinManager, L"pAddinManager为空");

    // The answers are not examined: a missing add-in does not stop the others.
    pAddinManager->LoadAddin(std::wstring(L"ZmTraxUiConfiguration"));
    pAddinManager->LoadAddin(std::wstring(L"ZmUiDebug"));
    pAddinManager->LoadAddin(std::wstring(L"ZmUiPlatform"));

    // A missing add-in manager returns before this, and then no handlers are installed either.
    InitUiEventHandlers();
}

void CarvelMainUiManager::InitUiEventHandlers() {
    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocumentViewManager, L"pUiDocumentViewManager为空");
    IUiViewEvent* pUiViewEvent = pUiDocumentViewManager->GetUiViewEvent();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiViewEvent, L"pUiViewEvent为空");

    m_opUiViewEventHandler = NewOwnerPtr<CarvelUiViewEventHandler>();
    pUiViewEvent->Add(m_opUiViewEventHandler.get());

    m_opVisibilityFilterEventHandler = NewOwnerPtr<tfam::RyxModelViewVisibilityFilterEventHandler>();
    pUiViewEvent->Add(m_opVisibilityFilterEventHandler.get());
}

void CarvelMainUiManager::CleanUp() {
    // The filter panels are this library's widgets: their docks go before its code does.
    IUiManager* pUiManager = IUiManager::Get();
    IDockManager* pDockManager = pUiManager ? pUiManager->GetDockManager() : nullptr;
    // Without a dock manager there is nothing to remove from, so this ends with no warning.
    if (!pDockManager) return;
    pDockManager->RemoveDock(L"DisplayFilterDlg");
    pDockManager->RemoveDock(L"PickFilterDlg");
}

}  // namespace vexa
