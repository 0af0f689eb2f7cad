// The document area's state: the faults tests make the store show. The testing API puts it back
// to its default.
#pragma once

namespace vexa {

struct DocumentState {
    static DocumentState& Instance();

    // The document manager's open throws, as a failing host library would.
    bool openThrows = false;
};

}  // namespace vexa
