/*
 * Turns the command's single parameter into an element id and starts the tool that moves that
 * point. The parameters are checked before the tool is built, so a bad call returns no action.
 */
#include "Commands/CmdMoveInsertPointForPaste.h"

#include "Actions/ActionMoveInsertPointForPaste.h"
#include "AddinCommon.h"

namespace vexa {

CmdMoveInsertPointForPaste::CmdMoveInsertPointForPaste() : CommandBase(L"zmMoveMoveInsertPointForPasteCmd", false) {}

bool CmdMoveInsertPointForPaste::IsEnabled() const {
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdMoveInsertPointForPaste::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdMoveInsertPointForPaste::ExecuteCommand(const CommandParameters& parameters) {
    UI_WARN_AND_RETURN_UNLESS(parameters.size() == 1, nullptr, L"参数数量不正确");
    auto it = parameters.find(L"ElementId");
    UI_WARN_AND_RETURN_UNLESS(it != parameters.end(), nullptr, L"所需参数modedId不存在");
    const int64_t id = it->second.AsInt64();
    // Ids such as 0 or -1 end the command silently, unlike the two checks above, which warn.
    if (id < 1) return nullptr;
    return NewOwnerPtr<ActionMoveInsertPointForPaste>(ElementId(id));
}

}  // namespace vexa
