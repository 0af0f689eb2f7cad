// The related-plane commands: "zmSetupNewRelatedPlane" (forwarded to the face command),
// "zmSetupNewRelatedPlaneOnFace" and "zmSetupNewRelatedPlaneOnWorkplane", which start the
// related-plane tool on the selection, and "zmRemoveRelatedPlane".
#pragma once

#include "vexa/Command.h"

// Declares four independent commands on vexa::CommandBase. Each answers for itself whether it is
// enabled and visible, and its ExecuteCommand returns an action that the caller then owns. None of
// the classes adds a field, so a command object carries nothing of its own from one run to the
// next: a run has its parameters and whatever it looks up when called, such as the selection.
class CmdSetupNewRelatedPlane : public vexa::CommandBase {
public:
    CmdSetupNewRelatedPlane();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

class CmdSetupNewRelatedPlaneOnFace : public vexa::CommandBase {
public:
    CmdSetupNewRelatedPlaneOnFace();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

class CmdSetupNewRelatedPlaneOnWrokplane : public vexa::CommandBase {
public:
    CmdSetupNewRelatedPlaneOnWrokplane();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

class CmdRemoveRelatedPlane : public vexa::CommandBase {
public:
    CmdRemoveRelatedPlane();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
