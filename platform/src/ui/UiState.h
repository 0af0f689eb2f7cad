// The UI area's state: whether the host hands out its UI document and view manager, the
// notifications posted and the section boxes. The testing API puts it back to its default.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "vexa/Ui.h"

namespace vexa {

struct UiState {
    static UiState& Instance();

    bool uiDocumentViewManagerAvailable = true;
    std::vector<NotificationRecord> notifications;
    // The section boxes, as (document runtime id, element id).
    std::set<std::pair<int64_t, ElementId>> sectionBoxes;
};

}  // namespace vexa
