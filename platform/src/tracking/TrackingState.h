// The tracking area's state: the host's clock and what was logged and tracked. The testing API puts
// it back to its default.
#pragma once

#include <vector>

#include "vexa/Tracking.h"

namespace vexa {

struct TrackingState {
    static TrackingState& Instance();

    bool clockFixed = false;
    DateTime fixedNow;
    std::vector<UsageLogEntry> usageLog;
    std::vector<ExtensibleDataEntry> extensibleData;
    std::vector<TrackEvent> trackEvents;
    std::vector<CustomDataEntry> customData;
};

}  // namespace vexa
