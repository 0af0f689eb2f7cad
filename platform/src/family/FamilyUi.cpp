/*
 * Connects the family UI to the host: a filter event handler that counts its events and live
 * instances, a helper that opens views, and panel calls that are reported through NoteHostCall.
 */
#include "tfam/FamilyUi.h"

#include "../services/HostState.h"

namespace tfam {
namespace {
// One count shared by the handler's constructor and destructor. It is a plain int without locking,
// so handlers must not be created or destroyed on several threads at once.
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

vexa::IUiView* UiDocUtils::CreateUiView(vexa::IUiDocument* pUiDocument, const vexa::ElementId& modelViewId,
                                        const std::wstring& tag, QWidget*) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    if (!pManager || !pUiDocument) return nullptr;
    return pManager->OpenUiView(pUiDocument->GetId(), modelViewId, tag, 0);
}

SelectionChangedAssistantPanelEventHandler* SelectionChangedAssistantPanelEventHandler::Get() {
    static auto* s_handler = new SelectionChangedAssistantPanelEventHandler();
    return s_handler;
}

void SelectionChangedAssistantPanelEventHandler::Register() {
    vexa::NoteHostCall(L"tfam::SelectionChangedAssistantPanelEventHandler::Register");
}

// Registration has no flag of its own: the answer comes from searching the host's call list for
// the exact string Register passes, so the two literals must stay identical.
bool SelectionChangedAssistantPanelEventHandler::IsRegistered() const {
    for (const std::wstring& call : vexa::HostState::Instance().hostCalls)
        if (call == L"tfam::SelectionChangedAssistantPanelEventHandler::Register") return true;
    return false;
}

void DisplayFilterBoard::RefreshPanel(vexa::IUiDocument* pUiDocument) {
    vexa::NoteHostCall(L"tfam::DisplayFilterBoard::RefreshPanel " +
                       std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
}

}  // namespace tfam
