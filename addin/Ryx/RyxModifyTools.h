// The new UI's tools of the modify commands, each built afresh with its default behaviour.
#pragma once

#include "vexa/Action.h"

namespace carvel {

vexa::OwnerPtr<vexa::IAction> CreateRyxAlignmentTool();
vexa::OwnerPtr<vexa::IAction> CreateRyxLinearPatternTool();
vexa::OwnerPtr<vexa::IAction> CreateRyxMirrorTool();
vexa::OwnerPtr<vexa::IAction> CreateRyxRadialPatternTool();
vexa::OwnerPtr<vexa::IAction> CreateRyxOffsetTool();

}  // namespace carvel
