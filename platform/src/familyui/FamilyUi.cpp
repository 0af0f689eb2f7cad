/*
 * Links the family tools to the main window, the UI views and the panels, and keeps a record of
 * the calls made to them. Panel refreshes and handler registration are noted through NoteHostCall,
 * IRyxPanel logs its own calls in order, and IRyxUIFactory keeps a history of modes whose last
 * entry is the current one. Some answers are read from these records, so clearing a record also
 * changes the state it reports.
 */
#include "tfam/FamilyUi.h"

#include "../services/HostCalls.h"
#include "ryx/Ryx.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"

namespace tfam {
namespace {
// Shared by the constructor and destructor below, which raise and lower it as handlers come and
// go.
int& LiveCount() {
    static int s_count = 0;
    return s_count;
}
}  // namespace

RyxModelViewVisibilityFilterEventHandler::RyxModelViewVisibilityFilterEventHandler() { ++LiveCount(); }
RyxModelViewVisibilityFilterEventHandler::~RyxModelViewVisibilityFilterEventHandler() { --LiveCount(); }

void RyxModelViewVisibilityFilterEventHandler::On(vexa::IUiViewEventArgs* pArgs) {
    if (pArgs) ++m_eventCount;
}

int RyxModelViewVisibilityFilterEventHandler::GetLiveCount() { return LiveCount(); }

QWidget* GetMainWindow() {
    vexa::IMainWindow* pWindow = vexa::IMainWindow::GetMainWindow();
    return pWindow ? pWindow->GetQWidget() : nullptr;
}

vexa::IUiView* UiDocUtils::CreateUiView(vexa::IUiDocument* pUiDocument, const vexa::ElementId& modelViewId,
                                        const std::wstring& tag, QWidget*) {
    // Both the view manager and the UI document are needed to open a view; the widget argument is
    // not used.
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    if (!pManager || !pUiDocument) return nullptr;
    vexa::IUiView* pView = pManager->OpenUiView(pUiDocument->GetId(), modelViewId, tag, 0);
    // The text doubles as the caption of the view's window.
    if (pView && !tag.empty()) pView->SetCaption(tag);
    return pView;
}

SelectionChangedAssistantPanelEventHandler* SelectionChangedAssistantPanelEventHandler::Get() {
    // Created on first use and not deleted, so the pointer stays valid until the process ends.
    static auto* s_handler = new SelectionChangedAssistantPanelEventHandler();
    return s_handler;
}

void SelectionChangedAssistantPanelEventHandler::Register() {
    vexa::NoteHostCall(L"tfam::SelectionChangedAssistantPanelEventHandler::Register");
}

bool SelectionChangedAssistantPanelEventHandler::IsRegistered() const {
    for (const std::wstring& call : vexa::GetNotedHostCalls())
        if (call == L"tfam::SelectionChangedAssistantPanelEventHandler::Register") return true;
    return false;
}

void DisplayFilterBoard::RefreshPanel(vexa::IUiDocument* pUiDocument) {
    vexa::NoteHostCall(L"tfam::DisplayFilterBoard::RefreshPanel " +
                       std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
}

bool IsOldUI() { return !ryx::RyxMainWindow::ryxEnabled(); }

void UIDocUtil::UpdatePropertyPanel(const std::vector<vexa::IFamily*>& families) {
    vexa::NoteHostCall(L"UIDocUtil::UpdatePropertyPanel " + std::to_wstring(families.size()));
}

bool FamilyUIUtility::GetFamilyLoadStrategy(vexa::IDocument* pDocument, const std::wstring& path,
                                            vexa::FamilyFoundStrategy& strategy) {
    if (!pDocument) return false;
    // The name comes from the file name alone, without folder or extension, so families in
    // different folders with the same file name count as the same family.
    const std::wstring name = vexa::FilePath(vexa::FileSystem::GetCanonicalPath(path)).GetFileNameWithoutExtension();
    // With no family of that name there is no conflict, so loading may go on and the strategy
    // stays as the caller set it. Otherwise the answer to the question decides.
    if (!vexa::IFamily::GetFamilyByName(pDocument, name)) return true;
    return vexa::FamilyLoadOptionsDefaultImpl::AskAboutFoundFamily(name, strategy);
}

bool FamilyLoadOptionsWithUI::OnFamilyFound(const vexa::IFamily* pExisting, vexa::FamilyFoundStrategy& strategy) const {
    return vexa::FamilyLoadOptionsDefaultImpl(m_strategy).OnFamilyFound(pExisting, strategy);
}

namespace {
std::vector<int>& ModeCalls() {
    static std::vector<int> s_calls;
    return s_calls;
}
}  // namespace

void IRyxPanel::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // The log holds the call with its argument, such as "SetEnabled true", and an entry is added
    // even if the value did not change.
    m_calls.push_back(std::wstring(L"SetEnabled ") + (enabled ? L"true" : L"false"));
}

void IRyxPanel::SetElementId(const vexa::ElementId& id) {
    m_elementId = id;
    m_calls.push_back(L"SetElementId " + std::to_wstring(id.AsInt64()));
}

void IRyxPanel::Refresh() { m_calls.push_back(L"Refresh"); }

IRyxUIFactory* IRyxUIFactory::Get() {
    static IRyxUIFactory* s_factory = new IRyxUIFactory();
    return s_factory;
}

// The panel is part of the factory, so callers must not delete it.
IRyxPanel* IRyxUIFactory::GetPanel() { return &m_panel; }

void IRyxUIFactory::SetMode(int mode) { ModeCalls().push_back(mode); }

// Gives 0 when no mode has been set, which looks the same as a mode explicitly set to 0.
int IRyxUIFactory::GetMode() { return ModeCalls().empty() ? 0 : ModeCalls().back(); }

const std::vector<int>& IRyxUIFactory::GetModeCalls() { return ModeCalls(); }

// Clears the panel and the mode history together, after which GetMode gives 0 again.
void IRyxUIFactory::Reset() {
    Get()->m_panel.Reset();
    ModeCalls().clear();
}

}  // namespace tfam
