// Temporary hiding in the current view: "zmTemporaryHideSelection", "zmTemporaryHideOther" and
// "zmResetTemporaryHiddenElements". The elements stay as they are; only the view's per-element
// visibility changes, in one transaction each. The view's reserved element is never touched.
#pragma once

#include "vexa/Command.h"

namespace vexa {

class CmdTemporaryHideSelectedElements : public CommandBase {
public:
    CmdTemporaryHideSelectedElements();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

class CmdTemporaryHideOtherElements : public CommandBase {
public:
    CmdTemporaryHideOtherElements();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

class CmdResetTemporaryHiddenElements : public CommandBase {
public:
    CmdResetTemporaryHiddenElements();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

}  // namespace vexa
