// The turn of an arc between two angles, shared by the arc and ellipse creators.
#pragma once

#include "vexa/Geometry.h"

namespace vexa {
namespace geometry_detail {

constexpr double ANGLE_EPS = 1e-9;

// An angle in [0, 2π).
double ReduceAngle(double angle);

// The start reduced to one turn and the sweep from start to end in the given direction, in (0, 2π]:
// a turn of 2π or more, either way, is a full one. False for a zero turn or angles that are no numbers.
bool MakeAngleSpan(double startAngle, double endAngle, bool counterClockwise, double& start, double& sweep);

}  // namespace geometry_detail
}  // namespace vexa
