// The UI area's state: whether the host hands out its UI document and view manager. The testing
// API puts it back to its default.
#pragma once

namespace vexa {

struct UiState {
    static UiState& Instance();

    bool uiDocumentViewManagerAvailable = true;
};

}  // namespace vexa
