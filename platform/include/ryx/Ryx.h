// The in-house UI framework: the new UI's main window, its bottom toolbar with the text item, the
// hot-key manager.
#pragma once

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

/*! The main window of the new UI generation. */
class RyxMainWindow {
public:
    // Whether the host runs the new UI generation rather than the classic one.
    static bool ryxEnabled();
    // The new UI's main window; null in the classic UI or when the host shows none.
    static RyxMainWindow* get();

    static void setRyxEnabled(bool enabled);
    static void setAvailable(bool available);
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

}  // namespace ryx
