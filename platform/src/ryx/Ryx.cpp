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
bool& RyxEnabledFlag() {
    static bool s_enabled = false;
    return s_enabled;
}
}  // namespace

bool RyxMainWindow::ryxEnabled() { return RyxEnabledFlag(); }
void RyxMainWindow::setRyxEnabled(bool enabled) { RyxEnabledFlag() = enabled; }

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
