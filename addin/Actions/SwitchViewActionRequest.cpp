/*
 * Turns a stored view id into the active view once the host runs the request. The new UI takes two
 * calls, open then activate, since activation needs the view pointer that opening returns; the
 * classic UI makes a single main-window call.
 */
#include "SwitchViewActionRequest.h"

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

using namespace vexa;

void SwitchViewActionRequest::Execute() {
    // A negative id is no request at all.
    if (m_viewId.AsInt64() < 0) return;

    IUiDocumentViewManager* pUiDocViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocViewManager, L"pUiDocmentViewManager为空？");

    if (ryx::RyxMainWindow::ryxEnabled()) {
        // Looked up at run time, so the id is applied to whatever document is current now.
        IUiDocument* pUiDoc = pUiDocViewManager->GetCurrentUiDocument();
        UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空，无法切换视图。");
        IUiView* pView = pUiDocViewManager->OpenUiView(pUiDoc->GetId(), m_viewId, std::wstring(), 0);
        UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pView为空？");
        pUiDocViewManager->ActivateUiView(pView, false);
        return;
    }

    IMainWindow* pUIMainWnd = IMainWindow::GetMainWindow();
    IUiDocument* pUiDoc = pUiDocViewManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUIMainWnd && pUiDoc, L"pUIMainWnd为空，无法切换视图。");
    pUIMainWnd->OpenModelView(pUiDoc->GetId(), m_viewId, nullptr, std::wstring());
}
