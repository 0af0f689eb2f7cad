// How journal printers write numbers and points.
#pragma once

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "vexa/Geometry.h"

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

}  // namespace vexa
