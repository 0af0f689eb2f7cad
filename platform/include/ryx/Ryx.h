// The in-house UI framework: the switch between the new and the classic UI with the new UI's main
// window, the bottom toolbar of the new UI with its text item, the hot-key manager, tool
// definitions, the graphics canvas and the UI theme.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ryx {

class Text {
public:
    void setText(const std::wstring& text, bool flag) { m_text = text; m_lastFlag = flag; ++m_setCount; }
    const std::wstring& text() const { return m_text; }
    int setCount() const { return m_setCount; }
    bool lastFlag() const { return m_lastFlag; }

private:
    std::wstring m_text;
    bool m_lastFlag = false;
    int m_setCount = 0;
};

class BottomToolbar {
public:
    // The toolbar of the new UI, or null when the host shows none.
    static BottomToolbar* get();
    Text* getText() { return m_hasText ? &m_text : nullptr; }

    static void setAvailable(bool available);
    void setHasText(bool has) { m_hasText = has; }

private:
    Text m_text;
    bool m_hasText = true;
};

class HotkeyManager {
public:
    static HotkeyManager* get();
    std::wstring GetHotKeyPromptMessage() const { return m_prompt; }

    static void setAvailable(bool available);
    void setHotKeyPromptMessage(const std::wstring& prompt) { m_prompt = prompt; }

private:
    std::wstring m_prompt;
};

class RyxMainWindow {
public:
    // Whether the new UI generation is enabled (the host decides; see the testing API).
    static bool ryxEnabled();
    // The host switches the generation it reports (a journal's "ui" record).
    static void setRyxEnabled(bool enabled);
    // The host's main window as the new UI shows it; null in the classic UI or when the host
    // shows no main window.
    static RyxMainWindow* get();
};

class ToolDefinition {
public:
    explicit ToolDefinition(const std::wstring& id) : m_id(id) {}
    virtual ~ToolDefinition() = default;
    const std::wstring& id() const { return m_id; }

private:
    std::wstring m_id;
};

class DropdownMenuToolDefinition : public ToolDefinition {
public:
    using ToolDefinition::ToolDefinition;
    void setCurrentIndex(int index) { m_currentIndex = index; ++m_setCount; }
    int currentIndex() const { return m_currentIndex; }
    int setCount() const { return m_setCount; }

private:
    int m_currentIndex = 0;
    int m_setCount = 0;
};

/*! The tool definitions the UI add-ins declare; the host declares "ryxDocumentDropDownButton". */
class ToolDefinitionManager {
public:
    static ToolDefinitionManager* get();
    // Null when no tool of that id is defined.
    ToolDefinition* toolDefinition(const std::wstring& id) const;
    void addToolDefinition(std::unique_ptr<ToolDefinition> definition);
    void removeToolDefinition(const std::wstring& id);
    void reset();

private:
    std::map<std::wstring, std::unique_ptr<ToolDefinition>> m_definitions;
};

/*! The drawing area of the new UI; its window is the current UI view's. */
class GraphicsCanvas {
public:
    // Null when the host shows no canvas.
    static GraphicsCanvas* get();
    uintptr_t windowId() const;
};

class BaseUtil {
public:
    // The UI theme: 0 light, 1 dark.
    static int currentTheme();
    // Testing: the theme reported.
    static void setCurrentTheme(int theme);
};

}  // namespace ryx
