/*
 * Offers the tiling command in the environments the shared availability test accepts; running it
 * arranges no windows.
 */
#include "TileWndCmd.h"

#include "AddinCommon.h"
#include "CommandAvailability.h"
#include "ryx/Ryx.h"

namespace vexa {

TileWndCmd::TileWndCmd() : CommandBase(L"zmTileWindowCmd", false) {}
TileWndCmd::~TileWndCmd() = default;

bool TileWndCmd::IsEnabled() const { return carvel::IsInFamilyProjectOrAnimationEnvironment(); }
bool TileWndCmd::IsVisible() const { return IsEnabled(); }

OwnerPtr<IAction> TileWndCmd::ExecuteCommand(const CommandParameters&) {
    // A missing main window only gives a developer warning; the command ends the same way with or
    // without it.
    if (!ryx::RyxMainWindow::get()) UI_WARN(L"pMainWindow为空");
    return nullptr;
}

}  // namespace vexa
