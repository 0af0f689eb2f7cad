// Host-wide switches that tests and the host executable set through the testing API.
#pragma once

#include <string>
#include <vector>

namespace vexa {

struct HostState {
    static HostState& Instance();

    bool addinManagerAvailable = true;
    bool uiDocumentViewManagerAvailable = true;
    std::wstring addinsFolder = L".";
    std::vector<std::wstring> failingAddins;
    std::vector<std::wstring> extraPrompts;
};

void ClearAddinLoadRequests();

}  // namespace vexa
