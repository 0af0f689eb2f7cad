// The new UI's state: whether it is the UI generation shown and which of its parts the host has.
// The testing API puts it back to its default.
#pragma once

namespace ryx {

struct RyxState {
    static RyxState& Instance();

    bool newUiEnabled = true;
    bool graphicsCanvasAvailable = true;
    int theme = 0;
    bool workBenchAvailable = true;
    // A panel change reaches the tool's onEvent before the item's callback.
    bool changeEventFirst = false;
};

}  // namespace ryx
