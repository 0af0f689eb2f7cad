/*
 * Wraps the ordinary new-project command between saving and restoring a debug mode, and is shown
 * only in in-house mode.
 */
#include "Commands/NewFileUseTemplateCmd.h"

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "vexa/Services.h"

namespace vexa {

namespace {
const wchar_t* const kCreateByCodeMode = L"CreateFamilyFileByCode";
}

NewFileUseTemplateCmd::NewFileUseTemplateCmd() : CommandBase(L"zmCarvelNewFileUseTemplate", true) {}

bool NewFileUseTemplateCmd::IsEnabled() const { return !CmdAvailibilityUtils::IsInAnimationEnvironment(); }

bool NewFileUseTemplateCmd::IsVisible() const { return IsInHouseMode(); }

OwnerPtr<IAction> NewFileUseTemplateCmd::ExecuteCommand(const CommandParameters&) {
    DebugModeManager* pModes = DebugModeManager::Singleton();
    // The earlier value is kept, so a mode that was already on stays on; the switch covers only
    // what runs inside SendCommand.
    const bool wasSet = pModes->IsDebugModeSet(kCreateByCodeMode);
    pModes->SetDebugMode(kCreateByCodeMode, true);
    ActionManager::SendCommand(L"zmCarvelNewProject");
    pModes->SetDebugMode(kCreateByCodeMode, wasSet);
    return nullptr;
}

}  // namespace vexa
