/*
 * Shows the pick-filter panel by toggling the dock that holds it. The panel widget is reached
 * through PickFilterDlg, which keeps it between presses, so this command has no state of its own.
 */
#include "FamCmdPickFilter.h"

#include "AddinCommon.h"
#include "DisplayAndPickFilterInitalizer.h"
#include "ui/FilterPanelUtils.h"
#include "ui/PickFilterDlg.h"

namespace tfam {

using namespace vexa;

CmdPickFilter::CmdPickFilter() : CommandBase(L"traxStatusBarPickFilterCmd", false) {}
CmdPickFilter::~CmdPickFilter() = default;

bool CmdPickFilter::IsEnabled() const {
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInPickNodeReferenceMultiSelectMode();
}

bool CmdPickFilter::IsVisible() const {
    // Builds on IsEnabled, so a disabled button is also hidden; animation mode hides it as well.
    return IsEnabled() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

OwnerPtr<IAction> CmdPickFilter::ExecuteCommand(const CommandParameters&) {
    IDockablePickFilterWidget* pPickFilterWidget = PickFilterDlg::Get();
    // Get() gives null until the panel has been created, so the widget is built on first use with
    // the initializer that sets it up.
    if (!pPickFilterWidget) {
        TraxPickFilterWidgetInitalizer initializer;
        pPickFilterWidget = PickFilterDlg::Create(initializer);
        UI_WARN_AND_RETURN_UNLESS(pPickFilterWidget, nullptr, L"pPickFilterWidget文档为空");
    }
    IDock* pDock = pPickFilterWidget->GetOwnerDock();
    UI_WARN_AND_RETURN_UNLESS(pDock, nullptr, L"pDock文档为空");
    carvel::TogglePanelDock(pDock);
    return nullptr;
}

}  // namespace tfam
