/*
 * Offers the interactive paste while the clipboard has content, and starts it through the action
 * manager. The clipboard test is shared with the paste-to-level command.
 */
#include "Commands/CmdPaste.h"

#include "Actions/ActionPaste.h"
#include "AddinCommon.h"
#include "vexa/ActionManager.h"
#include "vexa/ClipBoard.h"
#include "vexa/Ui.h"

namespace carvel {

bool ClipBoardHasContent() {
    // dynamic_cast gives null for a null pointer too, so one check covers a missing clipboard and
    // one of another type.
    auto* pClipBoard = dynamic_cast<vexa::ClipBoard_Deprecated*>(vexa::IClipBoard::Get());
    UI_WARN_AND_RETURN_UNLESS(pClipBoard, false, L"获取默认的粘贴板管理器失败");
    return pClipBoard->HasContent();
}

}  // namespace carvel

CmdPaste::CmdPaste() : vexa::CommandBase(L"zmPasteCmd", false) {}

bool CmdPaste::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool CmdPaste::IsEnabled() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment() && vexa::CommandBase::IsEnabled() &&
           carvel::ClipBoardHasContent();
}

vexa::OwnerPtr<vexa::IAction> CmdPaste::ExecuteCommand(const vexa::CommandParameters&) {
    // Asked again because the clipboard or environment can change after the button was last
    // updated.
    if (!IsEnabled()) return nullptr;
    UI_WARN_AND_RETURN_UNLESS(vexa::IUiDocumentViewManager::Get(), nullptr, L"pUiDocumentViewManager为空");
    vexa::IActionManager::Get()->StartAction(vexa::NewOwnerPtr<vexa::ActionPaste>());
    return nullptr;
}
