#include "tfam/FamilyUi.h"

#include "../services/HostCalls.h"
#include "ryx/Ryx.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"

namespace tfam {
namespace {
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
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    if (!pManager || !pUiDocument) return nullptr;
    vexa::IUiView* pView = pManager->OpenUiView(pUiDocument->GetId(), modelViewId, tag, 0);
    // The text doubles as the caption of the view's window.
    if (pView && !tag.empty()) pView->SetCaption(tag);
    return pView;
}

SelectionChangedAssistantPanelEventHandler* SelectionChangedAssistantPanelEventHandler::Get() {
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
    const std::wstring name = vexa::FilePath(vexa::FileSystem::GetCanonicalPath(path)).GetFileNameWithoutExtension();
    if (!vexa::IFamily::GetFamilyByName(pDocument, name)) return true;
    return vexa::FamilyLoadOptionsDefaultImpl::AskAboutFoundFamily(name, strategy);
}

bool FamilyLoadOptionsWithUI::OnFamilyFound(const vexa::IFamily* pExisting, vexa::FamilyFoundStrategy& strategy) const {
    return vexa::FamilyLoadOptionsDefaultImpl(m_strategy).OnFamilyFound(pExisting, strategy);
}

}  // namespace tfam
