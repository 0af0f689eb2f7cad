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

namespace {

// Yes overwrites, no keeps; false when the user calls it off.
bool AskAboutFoundFamily(const std::wstring& name, vexa::FamilyFoundStrategy& strategy) {
    const int answer = vexa::UiCommonDialog::ShowMessageBox(
        L"载入族", L"族“" + name + L"”已存在。是否覆盖其类型的参数值？", vexa::MessageBoxButtons::YesNoCancel);
    if (answer == vexa::MessageBoxResult::Yes) {
        strategy = vexa::FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
    if (answer == vexa::MessageBoxResult::No) {
        strategy = vexa::FamilyFoundStrategy::KeepExisting;
        return true;
    }
    return false;
}

}  // namespace

bool FamilyUIUtility::GetFamilyLoadStrategy(vexa::IDocument* pDocument, const std::wstring& path,
                                            vexa::FamilyFoundStrategy& strategy) {
    if (!pDocument) return false;
    const std::wstring name = vexa::FilePath(vexa::FileSystem::GetCanonicalPath(path)).GetFileNameWithoutExtension();
    if (!vexa::IFamily::GetFamilyByName(pDocument, name)) return true;
    return AskAboutFoundFamily(name, strategy);
}

bool FamilyLoadOptionsWithUI::OnFamilyFound(const vexa::IFamily* pExisting, vexa::FamilyFoundStrategy& strategy) const {
    strategy = m_strategy;
    if (strategy != vexa::FamilyFoundStrategy::Ask) return true;
    return pExisting && AskAboutFoundFamily(pExisting->GetName(), strategy);
}

}  // namespace tfam
