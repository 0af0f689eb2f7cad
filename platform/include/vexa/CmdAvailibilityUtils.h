// The host's tests of the environment a command runs in, judged on the current UI document.
#pragma once

namespace vexa {

class CmdAvailibilityUtils {
public:
    // A UI document is current and has its document.
    static bool IsInDocumentEnvironment();
    // The current document is a family / a project.
    static bool IsInFamilyEnvironment();
    static bool IsInProjectEnvironment();
    // The host edits an animation of the current document.
    static bool IsInAnimationEnvironment();
};

}  // namespace vexa
