// Translated texts for the add-in's widgets.
#pragma once

#include <QString>

#include "AddinCommon.h"

namespace carvel {

// Made at run time, not as literals: Qt's caches (fonts among them) may keep a text after the
// library is unloaded.
inline QString Tr(const wchar_t* text) { return QString::fromStdWString(CARVEL_TR(text)); }

}  // namespace carvel
