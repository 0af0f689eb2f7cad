/*
 * Hands the current UI document to the display-filter panel each time the button is pressed, and
 * takes the button's state from the editing environment.
 */
#include "DisplayFilterCmd.h"

#include "ui/DisplayFilterDlg.h"
#include "vexa/Ui.h"

namespace vexa {

DisplayFilterCmd::DisplayFilterCmd() : CommandBase(L"DisplayFilterStatusBarButton", false) {}
DisplayFilterCmd::~DisplayFilterCmd() = default;

bool DisplayFilterCmd::IsEnabled() const {
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInPickNodeReferenceMultiSelectMode();
}

bool DisplayFilterCmd::IsVisible() const {
    // Animation mode is tested here alone: there the button disappears, although IsEnabled does
    // not look at it.
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInPickNodeReferenceMultiSelectMode() &&
           !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

OwnerPtr<IAction> DisplayFilterCmd::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Without a view manager the panel is still called, with a null UI document.
    fam::DisplayFilterDlg::DisplayPanel(pManager ? pManager->GetCurrentUiDocument() : nullptr);
    return nullptr;
}

}  // namespace vexa
