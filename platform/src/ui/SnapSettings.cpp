/*
 * Hands out one process-wide settings object, created on first use.
 */
#include "vexa/SnapSettings.h"

namespace vexa {

ISnapSettings* ISnapSettings::GetGlobalSnapSettings() {
    static ISnapSettings* s_settings = new ISnapSettings();
    return s_settings;
}

}  // namespace vexa
