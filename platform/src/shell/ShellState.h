// The shell's state: which of its parts the host shows. The testing API puts it back to its default.
#pragma once

#include <string>
#include <vector>

#include "vexa/Shell.h"

namespace vexa {

class IDockManager;

// A ribbon group a tool showed on a page, with the tool that showed it (null for none).
struct DynamicRibbonGroup {
    std::wstring pageName;
    OwnerPtr<IRibbonGroup> opGroup;
    const IAction* pOwner = nullptr;
};

struct ShellState {
    static ShellState& Instance();

    bool mainWindowAvailable = true;
    bool uiManagerAvailable = true;
    bool dockManagerAvailable = true;
    bool uiConfigurationAvailable = true;
    bool ribbonBarAvailable = true;
    // Whether the main window has a Qt widget (dialogs are parented to it).
    bool mainWindowWidgetAvailable = true;
    int ribbonRefreshCount = 0;
    std::vector<DynamicRibbonGroup> dynamicGroups;
};

// The main window's docks, whether or not the UI manager hands them out.
IDockManager& HostDockManager();

}  // namespace vexa
