/*
 * Shows a notice in place of switching the palette and returns no action, so no palette state is
 * read or changed here.
 */
#include "CmdPropertyPalette.h"

#include "AddinCommon.h"
#include "CommandAvailability.h"
#include "vexa/Shell.h"

namespace vexa {

CmdPropertyPalette::CmdPropertyPalette() : CommandBase(L"zmShowHidePropertyPalette", false) {}
CmdPropertyPalette::~CmdPropertyPalette() = default;

// Enabling and visibility use separate environment tests, so the command can be visible while it
// is disabled.
bool CmdPropertyPalette::IsEnabled() const { return carvel::IsInFamilyProjectOrAnimationEnvironment(); }
bool CmdPropertyPalette::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdPropertyPalette::ExecuteCommand(const CommandParameters&) {
    const std::wstring text = CARVEL_TR(L"添加视图管理器面板后再实现！");
    const std::wstring title = CARVEL_TR(L"TODO");
    UiCommonDialog::ShowMessageBox(title, text, 2);
    return nullptr;
}

}  // namespace vexa
