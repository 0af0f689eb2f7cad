// "zmCreatePointFamilyInstanceOnFace" and "zmCreatePointFamilyInstanceOnWorkplane": the point
// placement tool of the UI in use, for the family and type named, or the last placement's.
#pragma once

#include "vexa/Command.h"

class CmdCreatePointFamilyInstanceOnFace : public vexa::VexaCommandBase {
public:
    CmdCreatePointFamilyInstanceOnFace();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

class CmdCreatePointFamilyInstanceOnWrokplane : public vexa::VexaCommandBase {
public:
    CmdCreatePointFamilyInstanceOnWrokplane();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};
