// The id maps of an import: what each section created or matched, by the Revit id of the package.
#pragma once

#include <cstdint>
#include <map>

#include "vexa/Core.h"

// A Revit id (the "id" attribute read as a 64-bit integer) to the element made or matched for it.
// Writers insert without replacing a key, but for the profile-type map.
using RevitIdMap = std::map<int64_t, vexa::ElementId>;
