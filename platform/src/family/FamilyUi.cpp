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

}  // namespace tfam
