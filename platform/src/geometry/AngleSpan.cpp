#include "AngleSpan.h"

#include <cmath>

namespace vexa {
namespace geometry_detail {

double ReduceAngle(double angle) {
    double reduced = std::fmod(angle, Constants::MATH_2PI);
    if (reduced < 0) reduced += Constants::MATH_2PI;
    // fmod of a value just below a whole turn can round up to the turn itself.
    return reduced >= Constants::MATH_2PI ? 0.0 : reduced;
}

bool MakeAngleSpan(double startAngle, double endAngle, bool counterClockwise, double& start, double& sweep) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
    const double turn = counterClockwise ? endAngle - startAngle : startAngle - endAngle;
    const bool full = std::fabs(turn) >= Constants::MATH_2PI - ANGLE_EPS;
    const double span = full ? Constants::MATH_2PI : ReduceAngle(turn);
    // A turn just short of zero reduces to just short of a full one: it is no turn either.
    if (!full && (span < ANGLE_EPS || span > Constants::MATH_2PI - ANGLE_EPS)) return false;
    start = ReduceAngle(startAngle);
    sweep = span;
    return true;
}

}  // namespace geometry_detail
}  // namespace vexa
