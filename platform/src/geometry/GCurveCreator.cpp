#include <cmath>

#include "vexa/GCurveCreator.h"

namespace vexa {
namespace {

// Any unit vector perpendicular to n (n is a unit vector).
Vector3d Perpendicular(const Vector3d& n) {
    const Vector3d axis = std::fabs(n.X()) < 0.9 ? Vector3d::UnitX() : Vector3d::UnitY();
    return n.Cross(axis).Normalized();
}

}  // namespace

OwnerPtr<IGraphicsLine> GCurveCreator::CreateGLine(const Vector3d& start, const Vector3d& end) {
    if (Vector3dUtils::IsEqual(start, end)) return nullptr;
    return IGraphicsLine::Create(start, end);
}

OwnerPtr<IGraphicsArc> GCurveCreator::CreateGArcBy3Points(const Vector3d& start, const Vector3d& onArc,
                                                          const Vector3d& end) {
    OwnerPtr<IArc3d> opArc = IArc3d::Create(start, end, onArc);
    if (!opArc) return nullptr;
    // The three-point arc turns counter-clockwise about its normal from the start, as graphics arcs do.
    return NewOwnerPtr<IGraphicsArc>(opArc->GetCenter(), opArc->GetNormal(), start, opArc->GetSweepAngle());
}

OwnerPtr<IGraphicsArc> GCurveCreator::CreateGCircle(const Vector3d& center, const Vector3d& normal, double radius) {
    if (normal.IsZero() || !(radius > Constants::DOUBLE_EPS)) return nullptr;
    const Vector3d unitNormal = normal.Normalized();
    return NewOwnerPtr<IGraphicsArc>(center, unitNormal, center + Perpendicular(unitNormal) * radius,
                                     2 * Constants::MATH_PI);
}

}  // namespace vexa
