// The radial pattern tool's creator, kept inside the add-in: siblings get the input and the
// behaviours, not the creator.
#pragma once

#include "Ryx/RyxDynamicPanelToolsExport.h"

namespace tfam {

class RyxActionRadialPatternCreator {
public:
    // The radial pattern tool with the input's behaviour; empty without an input, a behaviour or
    // the new UI. The input is consumed in every case.
    static vexa::OwnerPtr<vexa::IAction> Create(vexa::OwnerPtr<RyxActionRadialPatternInput> opInput);
};

}  // namespace tfam
