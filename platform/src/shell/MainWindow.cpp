/*
 * Hands out the main window, the UI manager and the dock manager, each a single object built on
 * first use behind a HostState switch: null is returned while the switch is off, and the same
 * object once it is on again.
 */
#include "vexa/MainWindow.h"

#include "../services/HostState.h"
#include "vexa/Dock.h"
#include "vexa/Ui.h"

namespace vexa {

IMainWindow* IMainWindow::GetMainWindow() {
    static IMainWindow* s_window = new IMainWindow();
    return HostState::Instance().mainWindowAvailable ? s_window : nullptr;
}

IUiView* IMainWindow::OpenModelView(int uiDocumentId, const ElementId& modelViewId, QWidget* pParent,
                                    const std::wstring& tag) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    if (!pManager) return nullptr;
    IUiView* pView = pManager->OpenUiView(uiDocumentId, modelViewId, tag, pParent);
    // A view that couldn't be opened is null and is returned without activation.
    if (pView) pManager->ActivateUiView(pView, true);
    return pView;
}

IUiManager* IUiManager::Get() {
    static IUiManager* s_manager = new IUiManager();
    return HostState::Instance().uiManagerAvailable ? s_manager : nullptr;
}

IDockManager* IUiManager::GetDockManager() const {
    return HostState::Instance().dockManagerAvailable ? &HostDockManager() : nullptr;
}

IDockManager& HostDockManager() {
    static IDockManager* s_docks = [] {
        auto* p = new IDockManager();
        // Puts the default dock in before a caller gets the manager.
        p->Reset();
        return p;
    }();
    return *s_docks;
}

}  // namespace vexa
