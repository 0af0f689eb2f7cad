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
    const Vector3d u = onArc - start;
    const Vector3d v = end - start;
    const Vector3d n = u.Cross(v);
    const double nn = n.SqrLength();
    if (nn < Constants::DOUBLE_EPS * Constants::DOUBLE_EPS) return nullptr;
    // Circumcentre of the triangle start, onArc, end.
    const Vector3d center = start + (v * u.SqrLength() - u * v.SqrLength()).Cross(n) / (2 * nn);
    const Vector3d normal = n.Normalized();
    // start, onArc, end run counter-clockwise about n, so the counter-clockwise sweep to end passes onArc.
    const Vector3d rs = start - center;
    const Vector3d re = end - center;
    double sweep = std::atan2(normal.Dot(rs.Cross(re)), rs.Dot(re));
    if (sweep <= 0) sweep += 2 * Constants::MATH_PI;
    return NewOwnerPtr<IGraphicsArc>(center, normal, start, sweep);
}

OwnerPtr<IGraphicsArc> GCurveCreator::CreateGCircle(const Vector3d& center, const Vector3d& normal, double radius) {
    if (normal.IsZero() || !(radius > Constants::DOUBLE_EPS)) return nullptr;
    const Vector3d unitNormal = normal.Normalized();
    return NewOwnerPtr<IGraphicsArc>(center, unitNormal, center + Perpendicular(unitNormal) * radius,
                                     2 * Constants::MATH_PI);
}

}  // namespace vexa
