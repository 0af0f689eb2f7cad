/*
 * Toggles the view manager, taking one of two routes chosen afresh at each run: the explorer's Qt
 * widget when the new UI is enabled, a named dock otherwise. Both routes ask the panel itself
 * whether it is hidden, so no state kept here can go stale.
 */
#include "ShowAllViewAction.h"

#include <QWidget>

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/Shell.h"

namespace vexa {

CmdViewManager::CmdViewManager() : CommandBase(L"zmShowHideViewManagerCmd", false) {}
CmdViewManager::~CmdViewManager() = default;

bool CmdViewManager::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdViewManager::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdViewManager::ExecuteCommand(const CommandParameters&) {
    ShowViewManager();
    // No follow-up action: the toggle is complete on return.
    return nullptr;
}

void CmdViewManager::ShowViewManager() {
    if (ryx::RyxMainWindow::ryxEnabled()) {
        tfam::RyxExplorer* pExplorer = tfam::RyxExplorer::Get();
        UI_WARN_AND_RETURN_VOID_UNLESS(pExplorer, L"pExplorer为空");
        QWidget* pWidget = pExplorer->qtWidget();
        UI_WARN_AND_RETURN_VOID_UNLESS(pWidget, L"pWidget为空");
        // In Qt isHidden() is not the opposite of isVisible(): a widget covered by others or
        // inside a hidden parent counts as shown, so it is hidden here.
        if (pWidget->isHidden()) {
            pWidget->show();
            pWidget->raise();
        } else {
            pWidget->hide();
        }
        return;
    }

    IUiManager* pUiManager = IUiManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiManager, L"pUiManager为空");
    IDockManager* pDockManager = pUiManager->GetDockManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDockManager, L"pDockManager为空");
    IDock* pDock = pDockManager->GetDock(L"traxModelViewDlg");
    UI_WARN_AND_RETURN_VOID_UNLESS(pDock, L"没有找到视图管理器，pDock为空");
    if (pDock->IsHidden()) {
        pDock->Show();
        pDock->Raise();
    } else {
        pDock->Hide();
    }
}

}  // namespace vexa
