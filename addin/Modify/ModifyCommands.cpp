/*
 * Each modify command here answers three calls: whether it is shown, whether it is enabled, and
 * which tool to run. Visibility needs only a document environment, while enabling joins the base
 * class's answer with one of the shared tests in ModifyCommandUtils. ExecuteCommand does no
 * editing itself. It returns an action, built either by a carvel::CreateRyx function when
 * ryxEnabled() is true or from a classic input or action that is given its behaviour object first.
 * Copy, rotate and the two trims have no Ryx branch.
 */
#include "Modify/ModifyCommands.h"

#include "AddinCommon.h"
#include "Modify/ActionAlignmentBehavior.h"
#include "Modify/ActionCopy.h"
#include "Modify/ActionTrimMultiElementBehavior.h"
#include "Modify/ActionTrimToAngleBehavior.h"
#include "Modify/ActionCreateLinearPattern.h"
#include "Modify/ActionMirrorBehavior.h"
#include "Modify/ModifyCommandUtils.h"
#include "Modify/ZmActionOffsetBehavior.h"
#include "Ryx/RyxModifyTools.h"
#include "ryx/Ryx.h"
#include "vexa/ActionClassicEditing.h"
#include "vexa/ActionEditing.h"
#include "vexa/Ui.h"

namespace {

// Shared by every IsVisible below, so a command that cannot run at the moment stays visible in a
// document and is only disabled by IsEnabled.
bool InDocument() { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

// The empty-selection notice of copy and linear array.
bool RefuseEmptySelection(const wchar_t* text) {
    // True means refused: the notice has been posted and the caller must return null instead of a
    // tool. With one or more references selected it returns false and posts nothing.
    if (!vexa::Selection::Get()->GetGraphicsNodeReferences().empty()) return false;
    vexa::UiNotificationUtils::PostNotification(1, CARVEL_TR(text), {});
    return true;
}

}  // namespace

namespace tfam {

CmdAlignment::CmdAlignment() : vexa::CommandBase(L"zmAlignmentCmd", false) {}
// The base class's answer comes first; when it is false, the selection is not examined at all.
bool CmdAlignment::IsEnabled() const { return vexa::CommandBase::IsEnabled() && carvel::ModifyBasicTest(); }
bool CmdAlignment::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdAlignment::ExecuteCommand(const vexa::CommandParameters&) {
    // The switch is read at each execution, so a change takes effect the next time the command
    // runs. This branch returns before any classic input is built.
    if (ryx::RyxMainWindow::ryxEnabled()) return carvel::CreateRyxAlignmentTool();
    vexa::OwnerPtr<vexa::ActionAlignmentInput> opInput = vexa::NewOwnerPtr<vexa::ActionAlignmentInput>();
    // The behaviour must be set before the input is moved into the creator, because opInput is
    // given up there.
    opInput->SetAlignmentActionBehavior(vexa::NewOwnerPtr<vexa::ActionAlignmentBehavior>());
    return vexa::ActionAlignmentCreator::Create(std::move(opInput));
}

CmdCreateLinearArray::CmdCreateLinearArray() : vexa::VexaCommandBase(L"zmCreateLinearArrayCmd", false) {}
bool CmdCreateLinearArray::IsEnabled() const {
    // The false leaves annotation texts acceptable for an array; mirror passes true and refuses
    // them.
    return vexa::CommandBase::IsEnabled() && carvel::ModifySelectionTest(*this, false);
}
bool CmdCreateLinearArray::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdCreateLinearArray::ExecuteCommand(const vexa::CommandParameters&) {
    // Checked ahead of the Ryx switch, so neither the panel tool nor the classic one starts
    // without a selection.
    if (RefuseEmptySelection(L"请先选中对象，再进行阵列操作。")) return nullptr;
    if (ryx::RyxMainWindow::ryxEnabled()) return carvel::CreateRyxLinearPatternTool();
    return vexa::OwnerPtr<vexa::IAction>(vexa::NewOwnerPtr<vexa::ActionCreateLinearPattern>());
}

CmdMirrorElement::CmdMirrorElement() : vexa::VexaCommandBase(L"zmMirrorSelectionCmd", false) {}
bool CmdMirrorElement::IsEnabled() const {
    // With true, a selected annotation text disables mirroring, in a family and in any other
    // document alike.
    return vexa::CommandBase::IsEnabled() && carvel::ModifySelectionTest(*this, true);
}
bool CmdMirrorElement::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdMirrorElement::ExecuteCommand(const vexa::CommandParameters&) {
    // Unlike copy and linear array, mirror does not stop at an empty selection; either tool is
    // created regardless.
    if (ryx::RyxMainWindow::ryxEnabled()) return carvel::CreateRyxMirrorTool();
    vexa::OwnerPtr<vexa::ActionMirrorInput> opInput = vexa::NewOwnerPtr<vexa::ActionMirrorInput>();
    opInput->SetMirrorActionBehavior(vexa::NewOwnerPtr<vexa::ActionMirrorBehavior>());
    return vexa::ActionMirrorCreator::Create(std::move(opInput));
}

CmdOffset::CmdOffset() : vexa::VexaCommandBase(L"zmOffsetSelectionCmd", false) {}
// Offset uses the view test, so it also needs a current UI view, and the selection test's rules on
// centre planes and reference lines are not applied here.
bool CmdOffset::IsEnabled() const { return vexa::CommandBase::IsEnabled() && carvel::ModifyViewTest(*this); }
bool CmdOffset::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdOffset::ExecuteCommand(const vexa::CommandParameters&) {
    if (ryx::RyxMainWindow::ryxEnabled()) return carvel::CreateRyxOffsetTool();
    vexa::OwnerPtr<vexa::ActionOffsetInput> opInput = vexa::NewOwnerPtr<vexa::ActionOffsetInput>(nullptr);
    opInput->SetOffsetBehavior(vexa::NewOwnerPtr<vexa::ZmActionOffsetBehavior>());
    return vexa::ActionOffsetCreator::Create(std::move(opInput));
}

}  // namespace tfam

namespace vexa {

CmdCopySelection::CmdCopySelection() : VexaCommandBase(L"zmCopySelectionCmd", false) {}
// The same test as for the arrays, again without the annotation rule.
bool CmdCopySelection::IsEnabled() const { return CommandBase::IsEnabled() && carvel::ModifySelectionTest(*this, false); }
bool CmdCopySelection::IsVisible() const { return InDocument(); }
OwnerPtr<IAction> CmdCopySelection::ExecuteCommand(const CommandParameters&) {
    // The null return leaves the host without an action; the posted notice is the only result.
    if (RefuseEmptySelection(L"请先选中对象，再进行复制操作。")) return nullptr;
    OwnerPtr<ActionCopyInput> opInput = NewOwnerPtr<ActionCopyInput>();
    opInput->SetCopyActionBehavior(NewOwnerPtr<ActionCopyBehavior>());
    return tfam::ActionCopyCreator::Create(std::move(opInput));
}

CmdCreateRadialArray::CmdCreateRadialArray() : VexaCommandBase(L"zmCreateRadialArrayCmd", false) {}
bool CmdCreateRadialArray::IsEnabled() const {
    return CommandBase::IsEnabled() && carvel::ModifySelectionTest(*this, false);
}
bool CmdCreateRadialArray::IsVisible() const { return InDocument(); }
OwnerPtr<IAction> CmdCreateRadialArray::ExecuteCommand(const CommandParameters&) {
    // No empty-selection notice here, in contrast to the linear array: the radial tool is created
    // whatever is selected.
    if (ryx::RyxMainWindow::ryxEnabled()) return carvel::CreateRyxRadialPatternTool();
    OwnerPtr<ActionRadialPatternInput> opInput = NewOwnerPtr<ActionRadialPatternInput>();
    opInput->SetRadialPatternBehavior(NewOwnerPtr<DefRadialPatternActionBehavior>());
    return ActionRadialPatternCreator::Create(std::move(opInput));
}

CmdRotateElement::CmdRotateElement() : CommandBase(L"zmRotateSelectionCmd", false) {}
// Rotate takes the basic test, so fixed centre planes in the selection do not disable it.
bool CmdRotateElement::IsEnabled() const { return CommandBase::IsEnabled() && carvel::ModifyBasicTest(); }
bool CmdRotateElement::IsVisible() const { return InDocument(); }
OwnerPtr<IAction> CmdRotateElement::ExecuteCommand(const CommandParameters&) {
    return OwnerPtr<IAction>(NewOwnerPtr<ActionRotateElement>());
}

}  // namespace vexa

namespace cmds {

CmdTrimMultiElement::CmdTrimMultiElement() : vexa::CommandBase(L"fam.modify.trim.multi", false) {}
bool CmdTrimMultiElement::IsEnabled() const { return vexa::CommandBase::IsEnabled() && carvel::ModifyBasicTest(); }
bool CmdTrimMultiElement::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdTrimMultiElement::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::OwnerPtr<vexa::ActionTrimMultiElement> opAction = vexa::NewOwnerPtr<vexa::ActionTrimMultiElement>();
    // Set while the pointer still has the concrete type, since the returned IAction pointer is
    // what the host gets and the action is moved into it.
    opAction->SetTrimMultiElementBehavior(vexa::NewOwnerPtr<vexa::ActionTrimMultiElementBehavior>());
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAction));
}

CmdTrimToAngle::CmdTrimToAngle() : vexa::CommandBase(L"fam.modify.trim1", false) {}
bool CmdTrimToAngle::IsEnabled() const { return vexa::CommandBase::IsEnabled() && carvel::ModifyBasicTest(); }
bool CmdTrimToAngle::IsVisible() const { return InDocument(); }
vexa::OwnerPtr<vexa::IAction> CmdTrimToAngle::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::OwnerPtr<vexa::ActionTrimToAngle> opAction = vexa::NewOwnerPtr<vexa::ActionTrimToAngle>();
    // Same order as in the multi-element trim: behaviour first, then the move into the returned
    // pointer.
    opAction->SetTrimToAngleBehavior(vexa::NewOwnerPtr<vexa::ActionTrimToAngleBehavior>());
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAction));
}

}  // namespace cmds
