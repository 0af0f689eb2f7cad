// Node id paths as the constraint area's records write them: the ids in decimal, one space apart.
#pragma once

#include <string>

#include "vexa/GraphicsNodes.h"

namespace tfam {

inline std::wstring FormatNodeIds(const vexa::GraphicsNodeIdPath& ids) { return vexa::FormatGraphicsNodeIdPath(ids); }
// False for a text that is not such a list (a negative id included).
inline bool ParseNodeIds(const std::wstring& text, vexa::GraphicsNodeIdPath& ids) {
    return vexa::ParseGraphicsNodeIdPath(text, ids);
}

}  // namespace tfam
