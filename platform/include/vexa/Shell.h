// The host's shell: the main windows of both UI generations, the ribbon, the docked panels the
// classic UI shows, and the transaction error processor that reports to the user. The
// user-interaction seam it shows through comes with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexa/CommonDialog.h"
#include "vexa/Document.h"

class QWidget;

namespace vexa {

class IDockManager;
class IUiDocument;
class IUiView;

class IRibbonBar {
public:
    bool ActivatePage(const std::wstring& pageName);
    // Brings the ribbon's controls up to date; counted.
    void Refresh();
    int GetRefreshCount() const;
};

/*! The main window; both UI generations have one. */
class IMainWindow {
public:
    // Null when the host shows no main window.
    static IMainWindow* GetMainWindow();
    // The window's Qt widget (made on first use); null without a Qt application.
    QWidget* GetQWidget();
    // The native id of that widget, 0 without one.
    uintptr_t GetWindowId();
    // Opens a UI view of the model view in the UI document and makes it current.
    IUiView* OpenModelView(int uiDocumentId, const ElementId& modelViewId, void* pParent, const std::wstring& tag);
    IRibbonBar* GetRibbonBar();
    void RefreshControlStates();

private:
    IRibbonBar m_ribbonBar;
    QWidget* m_pWidget = nullptr;
};

class IUiManager {
public:
    static IUiManager* Get();
    IMainWindow* GetMainWindow() { return IMainWindow::GetMainWindow(); }
    void ActivateWindow(int windowId);
    // The docks around the main window; null when the host shows none.
    IDockManager* GetDockManager() const;
};

/*! The classic UI's configuration of ribbon pages. */
class IUIConfiguration_Deprecated {
public:
    static IUIConfiguration_Deprecated* GetImpl();
    // The ribbon page for a document: "Family" for family documents, else "Project".
    std::wstring GetPageName(const IDocument* pDocument) const;
};

class PropertyPalette {
public:
    static void DisplayPanel();
};

class ModelViewDlgUtils {
public:
    // Shows the dock of that name (the view manager is "traxModelViewDlg") for the UI document.
    static void DisplayPanel(const std::wstring& panelId, IUiDocument* pUiDocument);
};

class SideToolBarDlg {
public:
    static void DisplayPanel(IUiDocument* pUiDocument);
};

/*! Shows the errors of a transaction to the user and rolls it back. */
class UiTransactionErrorProcessor : public ITransactionErrorProcessor {
public:
    bool ProcessErrors(IDocument* pDocument, const std::wstring& transactionName,
                       const std::vector<std::wstring>& errors) override;
};

}  // namespace vexa
