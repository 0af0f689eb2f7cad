// The family area's state: the running editor's version and its product configuration file. The
// testing API puts it back to its default.
#pragma once

#include <string>

namespace tfam {

struct FamilyState {
    static FamilyState& Instance();

    std::wstring carvelVersion = L"1.2.0.0";
    // The product configuration file; empty means the one under the common application data.
    std::wstring productConfigFile;
};

}  // namespace tfam
