// How journal printers write numbers and points.
#pragma once

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {

// Ten significant digits; no "-0" and no rounding noise below 1e-9.
inline std::wstring FormatNumber(double value) {
    if (std::fabs(value) < 1e-9) value = 0;
    std::wostringstream out;
    out << std::setprecision(10) << value;
    return out.str();
}

inline std::wstring FormatPoint(const Vector3d& p) {
    return L"(" + FormatNumber(p.X()) + L", " + FormatNumber(p.Y()) + L", " + FormatNumber(p.Z()) + L")";
}

// "ID", "ID/NODE/NODE" and ":POINT-TYPE" when it names a point.
inline std::wstring FormatReference(const IGraphicsNodeReference& reference) {
    std::wstring text = std::to_wstring(reference.GetElementId().AsInt64());
    for (const GraphicsNodeId& node : reference.GetGraphicsNodeIdPath()) text += L"/" + std::to_wstring(node.AsInt64());
    if (reference.GetGraphicsNodeReferenceType() != GNRT_Node)
        text += L":" + std::to_wstring(reference.GetGraphicsNodeReferenceType());
    return text;
}

}  // namespace vexa
