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
    void ActivateWindow(uintptr_t windowId);
    // The docks around the main window; null when the host shows none.
    IDockManager* GetDockManager() const;
};

class IAction;

// How a ribbon button is drawn: the host's sizes.
enum class ButtonStyle : int { Default = 0, Small = 1, Medium = 2, Large = 3 };

/*! A ribbon button that runs a command by id. */
class ICommandButtonDefinition {
public:
    static OwnerPtr<ICommandButtonDefinition> Create(const std::wstring& id, const std::wstring& caption,
                                                     const std::wstring& tooltip, const std::wstring& commandId,
                                                     const std::wstring& icon, ButtonStyle style);
    const std::wstring& GetId() const { return m_id; }
    const std::wstring& GetCaption() const { return m_caption; }
    const std::wstring& GetTooltip() const { return m_tooltip; }
    const std::wstring& GetCommandId() const { return m_commandId; }
    const std::wstring& GetIcon() const { return m_icon; }
    ButtonStyle GetStyle() const { return m_style; }

private:
    std::wstring m_id;
    std::wstring m_caption;
    std::wstring m_tooltip;
    std::wstring m_commandId;
    std::wstring m_icon;
    ButtonStyle m_style = ButtonStyle::Default;
};

/*! A group of ribbon buttons, in the order added. */
class IRibbonGroup {
public:
    static OwnerPtr<IRibbonGroup> Create(const std::wstring& id, const std::wstring& caption);
    const std::wstring& GetId() const { return m_id; }
    const std::wstring& GetCaption() const { return m_caption; }
    // False for an empty button.
    bool AddButton(OwnerPtr<ICommandButtonDefinition> opButton);
    const std::vector<OwnerPtr<ICommandButtonDefinition>>& GetButtons() const { return m_buttons; }

private:
    std::wstring m_id;
    std::wstring m_caption;
    std::vector<OwnerPtr<ICommandButtonDefinition>> m_buttons;
};

/*! The classic UI's configuration of ribbon pages. */
class IUIConfiguration_Deprecated {
public:
    static IUIConfiguration_Deprecated* GetImpl();
    // The ribbon page for a document: "Family" for family documents, else "Project".
    std::wstring GetPageName(const IDocument* pDocument) const;

    /*! Shows the groups on the page while the running tool that adds them lives: a
        VexaActionBase takes them away when it goes. Added outside a tool, they stay. */
    void AddDynamicGroup(const std::wstring& pageName, std::vector<OwnerPtr<IRibbonGroup>>& groups,
                         const std::wstring& text);
    // The dynamic groups the page shows, oldest first.
    std::vector<const IRibbonGroup*> GetDynamicGroups(const std::wstring& pageName) const;
    // Takes away the groups added while the tool ran (VexaActionBase does this as it goes).
    static void RemoveDynamicGroupsOf(const IAction* pAction);
    // The running tool, as the action manager above this area tells it (it sets this at load).
    using RunningActionSource = const IAction* (*)();
    static void SetRunningActionSource(RunningActionSource source);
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
