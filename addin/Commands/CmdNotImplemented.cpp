/*
 * Shows a translated notice and returns no action, so running it starts no tool and changes no
 * document.
 */
#include "CmdNotImplemented.h"

#include "AddinCommon.h"
#include "vexa/Shell.h"

using namespace vexa;

CmdNotImplemented::CmdNotImplemented() : CommandBase(L"cmdNotImplemented", false) {}
CmdNotImplemented::~CmdNotImplemented() = default;

// CommandBase::IsEnabled is not consulted here; the document environment alone decides both
// states.
bool CmdNotImplemented::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdNotImplemented::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdNotImplemented::ExecuteCommand(const CommandParameters&) {
    const std::wstring text = CARVEL_TR(L"该命令还未完成，敬请期待！");
    const std::wstring title = CARVEL_TR(L"指示");
    UiCommonDialog::ShowMessageBox(title, text, 1);
    return nullptr;
}
