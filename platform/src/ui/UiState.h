// The UI area's state: whether the host hands out its UI document and view manager, and the
// notifications posted. The testing API puts it back to its default.
#pragma once

#include <vector>

#include "vexa/Ui.h"

namespace vexa {

struct UiState {
    static UiState& Instance();

    bool uiDocumentViewManagerAvailable = true;
    std::vector<NotificationRecord> notifications;
};

}  // namespace vexa
