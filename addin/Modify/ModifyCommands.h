// The modify commands of the ribbon: align, copy along a line, linear and radial arrays, mirror,
// offset, rotate and the two trims. Each builds its tool for the host to run.
#pragma once

#include "vexa/Command.h"

namespace tfam {

// Derives from plain CommandBase because its enabling test, ModifyBasicTest, takes no command. A
// command using ModifySelectionTest or ModifyViewTest must be a VexaCommandBase to pass itself in.
class CmdAlignment : public vexa::CommandBase {
public:
    CmdAlignment();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

// Needs a selection before it runs: with none, ExecuteCommand posts a notice and returns null.
class CmdCreateLinearArray : public vexa::VexaCommandBase {
public:
    CmdCreateLinearArray();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

// The one command here that is disabled by a selected annotation text.
class CmdMirrorElement : public vexa::VexaCommandBase {
public:
    CmdMirrorElement();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

// Enabled by the view test rather than the selection test, and the only command here that
// overrides the popping of existing actions.
class CmdOffset : public vexa::VexaCommandBase {
public:
    CmdOffset();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    // The selection is kept when the offset starts, the opposite of the two trims.
    bool ShouldClearSelectionBeforeExecution() const override { return false; }
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam

namespace vexa {

// Runs only on a non-empty selection and has a single, classic tool.
class CmdCopySelection : public VexaCommandBase {
public:
    CmdCopySelection();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

// Shares the linear array's enabling test but does not refuse an empty selection on execution.
class CmdCreateRadialArray : public VexaCommandBase {
public:
    CmdCreateRadialArray();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

// Builds its action directly, with no input or behaviour object to configure.
class CmdRotateElement : public CommandBase {
public:
    CmdRotateElement();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa

namespace cmds {

// Enabled by the basic test alone, which does not ask the edit mode about the selection.
class CmdTrimMultiElement : public vexa::CommandBase {
public:
    CmdTrimMultiElement();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    // Whatever was selected is to be dropped first, so the trim does not begin with an earlier
    // selection.
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

class CmdTrimToAngle : public vexa::CommandBase {
public:
    CmdTrimToAngle();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    // The same choice as in CmdTrimMultiElement; keep the two alike if the trims are to start in
    // the same way.
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace cmds
