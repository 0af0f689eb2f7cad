/*
 * Provides the shell around the documents: main window, ribbon, dynamic ribbon groups, docks and
 * panels. The accessors check switches in ShellState at each call and return null while a part is
 * off, though the object behind it lives on. Requests such as activating a page are only noted
 * with NoteHostCall. Dynamic groups are kept in ShellState together with the action that was
 * running when they were added, so that they can be removed with it.
 */
#include <QApplication>
#include <QMainWindow>
#include <algorithm>

#include "../services/HostCalls.h"
#include "ShellState.h"
#include "vexa/Dock.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {

ShellState& ShellState::Instance() {
    static ShellState* s_state = new ShellState();
    return *s_state;
}

bool IRibbonBar::ActivatePage(const std::wstring& pageName) {
    NoteHostCall(L"IRibbonBar::ActivatePage " + pageName);
    // Succeeds for any name, since the page is not looked up.
    return true;
}

void IRibbonBar::Refresh() { ++ShellState::Instance().ribbonRefreshCount; }

int IRibbonBar::GetRefreshCount() const { return ShellState::Instance().ribbonRefreshCount; }

IMainWindow* IMainWindow::GetMainWindow() {
    static IMainWindow* s_window = new IMainWindow();
    return ShellState::Instance().mainWindowAvailable ? s_window : nullptr;
}

IUiView* IMainWindow::OpenModelView(int uiDocumentId, const ElementId& modelViewId, void*, const std::wstring& tag) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Returns what OpenUiView gives without activating the view; the parent argument is ignored.
    return pManager ? pManager->OpenUiView(uiDocumentId, modelViewId, tag, 0) : nullptr;
}

namespace {
// Handed to the views as a function, so the widget is looked up at the time of asking and follows
// the availability switches.
QWidget* MainWindowWidget() {
    IMainWindow* pMainWindow = IMainWindow::GetMainWindow();
    return pMainWindow ? pMainWindow->GetQWidget() : nullptr;
}
// The UI views make their windows in the main window's widget.
[[maybe_unused]] const bool s_viewWindows = (IUiView::SetWindowParentProvider(MainWindowWidget), true);
}  // namespace

QWidget* IMainWindow::GetQWidget() {
    // A QWidget needs a QApplication; with no application, or with a plain QCoreApplication, the
    // cast gives null and no window is made.
    if (!ShellState::Instance().mainWindowWidgetAvailable || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Made on first request and kept, so switching the widget off and on again gives the same
    // window back. It is not shown here.
    if (!m_pWidget) {
        auto* pWindow = new QMainWindow();
        pWindow->setObjectName(QStringLiteral("vexaMainWindow"));
        pWindow->resize(1280, 800);
        m_pWidget = pWindow;
    }
    return m_pWidget;
}

uintptr_t IMainWindow::GetWindowId() {
    QWidget* pWidget = GetQWidget();
    // Asking for winId makes Qt create the native window if there is none yet. The result 0 stands
    // for no window.
    return pWidget ? static_cast<uintptr_t>(pWidget->winId()) : 0;
}

IRibbonBar* IMainWindow::GetRibbonBar() { return ShellState::Instance().ribbonBarAvailable ? &m_ribbonBar : nullptr; }

void IMainWindow::RefreshControlStates() { NoteHostCall(L"IMainWindow::RefreshControlStates"); }

IUiManager* IUiManager::Get() {
    static IUiManager* s_manager = new IUiManager();
    return ShellState::Instance().uiManagerAvailable ? s_manager : nullptr;
}

void IUiManager::ActivateWindow(uintptr_t windowId) { NoteHostCall(L"IUiManager::ActivateWindow " + std::to_wstring(windowId)); }

IDockManager* IUiManager::GetDockManager() const {
    return ShellState::Instance().dockManagerAvailable ? &HostDockManager() : nullptr;
}

IDockManager& HostDockManager() {
    static IDockManager* s_docks = [] {
        auto* p = new IDockManager();
        // The first Reset adds the default dock, so it is there when the manager is first used.
        p->Reset();
        return p;
    }();
    return *s_docks;
}

namespace {

// Set once at load, so a reset of the host state keeps it.
IUIConfiguration_Deprecated::RunningActionSource& RunningAction() {
    static IUIConfiguration_Deprecated::RunningActionSource s_source = nullptr;
    return s_source;
}

}  // namespace

IUIConfiguration_Deprecated* IUIConfiguration_Deprecated::GetImpl() {
    static IUIConfiguration_Deprecated* s_config = new IUIConfiguration_Deprecated();
    return ShellState::Instance().uiConfigurationAvailable ? s_config : nullptr;
}

std::wstring IUIConfiguration_Deprecated::GetPageName(const IDocument* pDocument) const {
    // A null document counts as a project.
    return pDocument && pDocument->IsFamilyDocument() ? L"Family" : L"Project";
}

// Moves each non-null group into the shell state and leaves the caller's vector empty. The groups
// of one call share the same owner.
void IUIConfiguration_Deprecated::AddDynamicGroup(const std::wstring& pageName,
                                                  std::vector<OwnerPtr<IRibbonGroup>>& groups, const std::wstring&) {
    const RunningActionSource source = RunningAction();
    // Without a source, or when it returns null, the owner is null and RemoveDynamicGroupsOf will
    // not take these groups away.
    const IAction* pOwner = source ? source() : nullptr;
    for (OwnerPtr<IRibbonGroup>& opGroup : groups)
        if (opGroup) ShellState::Instance().dynamicGroups.push_back({pageName, std::move(opGroup), pOwner});
    groups.clear();
}

// The groups stay owned by ShellState, so these pointers end when the groups are removed or the
// state is reset.
std::vector<const IRibbonGroup*> IUIConfiguration_Deprecated::GetDynamicGroups(const std::wstring& pageName) const {
    std::vector<const IRibbonGroup*> found;
    for (const DynamicRibbonGroup& g : ShellState::Instance().dynamicGroups)
        if (g.pageName == pageName) found.push_back(g.opGroup.get());
    return found;
}

void IUIConfiguration_Deprecated::SetRunningActionSource(RunningActionSource source) { RunningAction() = source; }

void IUIConfiguration_Deprecated::RemoveDynamicGroupsOf(const IAction* pAction) {
    // Groups shown by no action have a null owner; without this check a null argument would match
    // and remove all of them.
    if (!pAction) return;
    std::vector<DynamicRibbonGroup>& groups = ShellState::Instance().dynamicGroups;
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [pAction](const DynamicRibbonGroup& g) { return g.pOwner == pAction; }),
                 groups.end());
}

OwnerPtr<ICommandButtonDefinition> ICommandButtonDefinition::Create(const std::wstring& id, const std::wstring& caption,
                                                                    const std::wstring& tooltip,
                                                                    const std::wstring& commandId,
                                                                    const std::wstring& icon, ButtonStyle style) {
    OwnerPtr<ICommandButtonDefinition> op(new ICommandButtonDefinition());
    op->m_id = id;
    op->m_caption = caption;
    op->m_tooltip = tooltip;
    op->m_commandId = commandId;
    op->m_icon = icon;
    op->m_style = style;
    return op;
}

OwnerPtr<IRibbonGroup> IRibbonGroup::Create(const std::wstring& id, const std::wstring& caption) {
    OwnerPtr<IRibbonGroup> op(new IRibbonGroup());
    op->m_id = id;
    op->m_caption = caption;
    return op;
}

bool IRibbonGroup::AddButton(OwnerPtr<ICommandButtonDefinition> opButton) {
    if (!opButton) return false;
    m_buttons.push_back(std::move(opButton));
    return true;
}

void PropertyPalette::DisplayPanel() { NoteHostCall(L"PropertyPalette::DisplayPanel"); }

void ModelViewDlgUtils::DisplayPanel(const std::wstring& panelId, IUiDocument* pUiDocument) {
    // Noted before the lookup, so the call is on record even if no dock has that name. A null
    // document is noted as 0.
    NoteHostCall(L"ModelViewDlgUtils::DisplayPanel " + panelId + L" " +
                  std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
    if (IDock* pDock = HostDockManager().GetDock(panelId)) pDock->Show();
}

void SideToolBarDlg::DisplayPanel(IUiDocument* pUiDocument) {
    NoteHostCall(L"SideToolBarDlg::DisplayPanel " + std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
}

bool UiTransactionErrorProcessor::ProcessErrors(IDocument*, const std::wstring& transactionName,
                                                const std::vector<std::wstring>& errors) {
    // The errors are joined by line breaks into one box, so two errors give two lines under the
    // heading line.
    UiCommonDialog::ShowMessageBox(L"操作失败", L"“" + transactionName + L"”未能完成：\n" + StringUtil::Join(errors, L"\n"),
                                   MessageBoxButtons::Notice);
    // The result doesn't depend on the errors: an empty list also shows the box and gives false.
    return false;
}

}  // namespace vexa
