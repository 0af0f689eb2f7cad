/*
 * Hands out the single instances of the ryx UI's parts and decides when callers get to see them.
 * The objects are built on first request and kept for the rest of the process, but several
 * accessors return null while their switch is off, so callers must test each result. Turning a
 * switch off hides an object without destroying it, and its state is back when the switch is on
 * again. The switches live partly in RyxState and partly in two flags local to this code.
 */
#include "ryx/Ryx.h"

#include <algorithm>

#include "RyxState.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace ryx {
namespace {
// This flag and the next are not part of RyxState, so putting that state back to its defaults does
// not touch them.
bool& ToolbarAvailable() {
    static bool s_available = true;
    return s_available;
}
bool& HotkeysAvailable() {
    static bool s_available = true;
    return s_available;
}
}  // namespace

RyxState& RyxState::Instance() {
    static RyxState* s_state = new RyxState();
    return *s_state;
}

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

bool RyxMainWindow::ryxEnabled() { return RyxState::Instance().newUiEnabled; }
void RyxMainWindow::setRyxEnabled(bool enabled) { RyxState::Instance().newUiEnabled = enabled; }

// Two conditions must hold: the new UI is enabled and the host has a main window. Before the host
// window exists the result is null even with the UI enabled.
RyxMainWindow* RyxMainWindow::get() {
    static RyxMainWindow* s_window = new RyxMainWindow();
    return ryxEnabled() && vexa::IMainWindow::GetMainWindow() ? s_window : nullptr;
}

ToolDefinitionManager* ToolDefinitionManager::get() {
    // The default definitions are added once, before the first caller sees the manager.
    static ToolDefinitionManager* s_manager = [] {
        auto* p = new ToolDefinitionManager();
        p->reset();
        return p;
    }();
    return s_manager;
}

ToolDefinition* ToolDefinitionManager::toolDefinition(const std::wstring& id) const {
    auto it = m_definitions.find(id);
    return it == m_definitions.end() ? nullptr : it->second.get();
}

// A null definition is ignored, and one with a known id replaces the earlier one. Pointers from
// toolDefinition should therefore not be kept across an add, a removal or a reset.
void ToolDefinitionManager::addToolDefinition(std::unique_ptr<ToolDefinition> definition) {
    if (!definition) return;
    const std::wstring id = definition->id();
    m_definitions[id] = std::move(definition);
}

void ToolDefinitionManager::removeToolDefinition(const std::wstring& id) { m_definitions.erase(id); }

void ToolDefinitionManager::reset() {
    m_definitions.clear();
    addToolDefinition(std::make_unique<DropdownMenuToolDefinition>(L"ryxDocumentDropDownButton"));
}

GraphicsCanvas* GraphicsCanvas::get() {
    static GraphicsCanvas* s_canvas = new GraphicsCanvas();
    return RyxState::Instance().graphicsCanvasAvailable ? s_canvas : nullptr;
}

// Zero stands for having no current view, so callers must test for it before using the handle.
uintptr_t GraphicsCanvas::windowId() const {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    vexa::IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    return pView ? pView->GetWindowId() : 0;
}

int BaseUtil::currentTheme() { return RyxState::Instance().theme; }
void BaseUtil::setCurrentTheme(int theme) { RyxState::Instance().theme = theme; }

}  // namespace ryx
