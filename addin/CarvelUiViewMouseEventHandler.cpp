/*
 * On a mouse move, gathers the action manager's prompts and the hotkey hint and shows them as one
 * line in the bottom toolbar.
 */
#include "CarvelUiViewMouseEventHandler.h"

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "vexa/Command.h"

namespace vexa {

std::wstring CarvelUiViewMouseEventHandler::BuildPromptLine(const std::vector<std::wstring>& parts) {
    std::wstring line;
    for (const std::wstring& part : parts) {
        if (part.empty()) continue;
        // Tested on the line, not on a position, so empty parts leave no stray separator: "",
        // "Pick", "", "Esc" gives "Pick | Esc".
        if (!line.empty()) line += L" | ";
        line += part;
    }
    return line;
}

void CarvelUiViewMouseEventHandler::On(IUiViewMouseEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    ryx::BottomToolbar* pStatusBar = ryx::BottomToolbar::get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pStatusBar, L"pStatusBar为空");
    if (pArgs->GetEventType() != UiViewMouse_Move) return;
    ryx::Text* pPanel = pStatusBar->getText();
    UI_WARN_AND_RETURN_VOID_UNLESS(pPanel, L"pPanel为空");

    std::vector<std::wstring> parts = IActionManager::GetPromptMessages();
    ryx::HotkeyManager* pHotkeys = ryx::HotkeyManager::get();
    // Last in the list, so the hint ends the line; without a hotkey manager its empty part drops
    // out.
    parts.push_back(pHotkeys ? pHotkeys->GetHotKeyPromptMessage() : std::wstring());
    pPanel->setText(BuildPromptLine(parts), false);
}

}  // namespace vexa
