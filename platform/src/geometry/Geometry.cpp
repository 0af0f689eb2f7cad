#include <cmath>

#include "vexa/Geometry.h"

namespace vexa {
namespace {

// One world coordinate of a local point; a zero axis component adds nothing, even for an infinite
// local coordinate (0 times infinity would give no number).
double WorldCoordinate(double origin, const double axisComponents[3], const double local[3]) {
    double value = origin;
    for (int j = 0; j < 3; ++j)
        if (axisComponents[j] != 0) value += axisComponents[j] * local[j];
    return value;
}

// An angle in [0, 2π).
double ReduceAngle(double angle) {
    double reduced = std::fmod(angle, Constants::MATH_2PI);
    if (reduced < 0) reduced += Constants::MATH_2PI;
    // fmod of a value just below a whole turn can round up to the turn itself.
    return reduced >= Constants::MATH_2PI ? 0.0 : reduced;
}

}  // namespace

bool ArcSweep::Make(double startAngle, double endAngle, bool counterClockwise, ArcSweep& sweep) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
    const double turn = counterClockwise ? endAngle - startAngle : startAngle - endAngle;
    const bool full = std::fabs(turn) >= Constants::MATH_2PI - Constants::ANGLE_EPS;
    const double span = full ? Constants::MATH_2PI : ReduceAngle(turn);
    // A turn just short of zero reduces to just short of a full one: it is no turn either.
    if (!full && (span < Constants::ANGLE_EPS || span > Constants::MATH_2PI - Constants::ANGLE_EPS)) return false;
    sweep = ArcSweep(ReduceAngle(startAngle), span, counterClockwise);
    return true;
}

bool ArcSweep::IsFullTurn() const { return m_sweep >= Constants::MATH_2PI - Constants::ANGLE_EPS; }

Box3d TiltBox3d::BoundingBox() const {
    Box3d box;
    if (m_localBox.IsEmpty()) return box;
    const Vector3d& lo = m_localBox.GetMinPoint();
    const Vector3d& hi = m_localBox.GetMaxPoint();
    const double xs[3] = {m_axes[0].X(), m_axes[1].X(), m_axes[2].X()};
    const double ys[3] = {m_axes[0].Y(), m_axes[1].Y(), m_axes[2].Y()};
    const double zs[3] = {m_axes[0].Z(), m_axes[1].Z(), m_axes[2].Z()};
    for (int corner = 0; corner < 8; ++corner) {
        const double local[3] = {(corner & 1) ? hi.X() : lo.X(), (corner & 2) ? hi.Y() : lo.Y(),
                                 (corner & 4) ? hi.Z() : lo.Z()};
        box.MergePoint({WorldCoordinate(m_origin.X(), xs, local), WorldCoordinate(m_origin.Y(), ys, local),
                        WorldCoordinate(m_origin.Z(), zs, local)});
    }
    return box;
}

}  // namespace vexa
