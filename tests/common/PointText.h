// Points as short text for test expectations.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "vexa/Geometry.h"

namespace fixtures {

// "(x y z)" with each coordinate as "%g" prints it; values within 1e-9 of zero print as 0.
inline std::string Fmt(const vexa::Vector3d& p) {
    auto n = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
        return std::string(buffer);
    };
    return "(" + n(p.X()) + " " + n(p.Y()) + " " + n(p.Z()) + ")";
}

}  // namespace fixtures
