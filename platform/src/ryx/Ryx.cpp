#include "ryx/Ryx.h"

#include <algorithm>

#include "RyxState.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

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

RyxMainWindow* RyxMainWindow::get() {
    static RyxMainWindow* s_window = new RyxMainWindow();
    return ryxEnabled() && vexa::IMainWindow::GetMainWindow() ? s_window : nullptr;
}

ToolDefinitionManager* ToolDefinitionManager::get() {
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

uintptr_t GraphicsCanvas::windowId() const {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    vexa::IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    return pView ? pView->GetWindowId() : 0;
}

NotificationCenter* NotificationCenter::get() {
    static NotificationCenter* s_center = new NotificationCenter();
    return s_center;
}

void NotificationCenter::subscribe(int channel, INotificationCenterEventHandler* pHandler) {
    if (!pHandler) return;
    std::vector<INotificationCenterEventHandler*>& handlers = m_channels[channel];
    if (std::find(handlers.begin(), handlers.end(), pHandler) == handlers.end()) handlers.push_back(pHandler);
}

void NotificationCenter::unsubscribe(int channel, INotificationCenterEventHandler* pHandler) {
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), pHandler), it->second.end());
}

void NotificationCenter::send(int channel, INotificationEventArgs* pArgs) {
    // A handler may unsubscribe while it hears the event.
    const std::vector<INotificationCenterEventHandler*> handlers = subscribers(channel);
    for (INotificationCenterEventHandler* pHandler : handlers) {
        const std::vector<INotificationCenterEventHandler*> now = subscribers(channel);
        if (std::find(now.begin(), now.end(), pHandler) != now.end()) pHandler->onEvent(pArgs);
    }
}

std::vector<INotificationCenterEventHandler*> NotificationCenter::subscribers(int channel) const {
    auto it = m_channels.find(channel);
    return it == m_channels.end() ? std::vector<INotificationCenterEventHandler*>() : it->second;
}

int BaseUtil::currentTheme() { return RyxState::Instance().theme; }
void BaseUtil::setCurrentTheme(int theme) { RyxState::Instance().theme = theme; }

}  // namespace ryx
