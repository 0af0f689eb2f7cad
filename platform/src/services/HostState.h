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
    bool mainWindowAvailable = true;
    bool uiManagerAvailable = true;
    bool dockManagerAvailable = true;
    bool animationEnvironment = false;
};

void ClearAddinLoadRequests();

class IDockManager;
// The main window's docks, whether or not the UI manager hands them out.
IDockManager& HostDockManager();

}  // namespace vexa
