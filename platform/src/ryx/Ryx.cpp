#include "ryx/Ryx.h"

namespace ryx {
namespace {
bool& ToolbarAvailable() {
    static bool s_available = true;
    return s_available;
}
bool& HotkeysAvailable() {
    static bool s_available = true;
    return s_available;
}
bool& RyxEnabled() {
    static bool s_enabled = false;
    return s_enabled;
}
bool& MainWindowAvailable() {
    static bool s_available = true;
    return s_available;
}
}  // namespace

bool RyxMainWindow::ryxEnabled() { return RyxEnabled(); }

RyxMainWindow* RyxMainWindow::get() {
    static RyxMainWindow* s_window = new RyxMainWindow();
    return RyxEnabled() && MainWindowAvailable() ? s_window : nullptr;
}

void RyxMainWindow::setRyxEnabled(bool enabled) { RyxEnabled() = enabled; }
void RyxMainWindow::setAvailable(bool available) { MainWindowAvailable() = available; }

BottomToolbar* BottomToolbar::get() {
    static BottomToolbar* s_toolbar = new BottomToolbar();
    return ToolbarAvailable() ? s_toolbar : nullptr;
}

void BottomToolbar::setAvailable(bool available) { ToolbarAvailable() = available; }

HotkeyManager* HotkeyManager::get() {
    static HotkeyManager* s_manager = new HotkeyManager();
    return HotkeysAvailable() ? s_manager : nullptr;
}

void HotkeyManager::setAvailable(bool available) { HotkeysAvailable() = available; }

}  // namespace ryx
