// Availability rules that several commands share.
#pragma once

#include "vexa/Command.h"

namespace carvel {

// Tested in this order, as the host's own commands do.
inline bool IsInFamilyProjectOrAnimationEnvironment() {
    return vexa::CmdAvailibilityUtils::IsInFamilyEnvironment() || vexa::CmdAvailibilityUtils::IsInProjectEnvironment() ||
           vexa::CmdAvailibilityUtils::IsInAnimationEnvironment();
}

inline bool IsInProjectButNotAnimationEnvironment() {
    return vexa::CmdAvailibilityUtils::IsInProjectEnvironment() && !vexa::CmdAvailibilityUtils::IsInAnimationEnvironment();
}

}  // namespace carvel
