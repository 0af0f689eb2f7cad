// The family area's state: the running editor's version and its product configuration file. The
// testing API puts it back to its default.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "vexa/Core.h"

namespace tfam {

struct FamilyState {
    static FamilyState& Instance();

    std::wstring carvelVersion = L"1.2.0.0";
    // The product configuration file; empty means the one under the common application data.
    std::wstring productConfigFile;
    // Per document (by its runtime id), the constraints whose symbols the views show.
    std::map<int64_t, std::set<vexa::ElementId>> shownConstraintSymbols;
};

}  // namespace tfam
