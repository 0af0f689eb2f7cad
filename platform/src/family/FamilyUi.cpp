#include "tfam/FamilyUi.h"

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

vexa::IUiView* UiDocUtils::CreateUiView(vexa::IUiDocument* pUiDocument, const vexa::ElementId& modelViewId,
                                        const std::wstring& tag, QWidget* pParent) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    if (!pManager || !pUiDocument) return nullptr;
    return pManager->OpenUiView(pUiDocument->GetId(), modelViewId, tag, pParent);
}

}  // namespace tfam
