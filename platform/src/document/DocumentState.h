// The document area's state: the faults tests make the store show. The testing API puts it back
// to its default.
#pragma once

#include <string>

namespace vexa {

struct DocumentState {
    static DocumentState& Instance();

    // The document manager's open throws, as a failing host library would.
    bool openThrows = false;
    // Documents are saved only inside it; empty: anywhere.
    std::wstring saveFolder;
};

}  // namespace vexa
