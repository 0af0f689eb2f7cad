/*
 * Builds planes from an origin, two perpendicular unit directions and a range along each, both as
 * a geometric plane and as its graphics counterpart. The factories test their input and return
 * null for a degenerate frame, so callers must check the result. When only a normal is given, an
 * in-plane direction is derived from it and the geometric factory does the remaining checks before
 * the graphics plane copies the frame. The graphics plane makes a new geometric plane from its
 * stored frame and ranges whenever one is asked for.
 */
#include "vexa/Plane.h"

#include <cmath>

namespace vexa {

// directionV only chooses the side: V is rebuilt as normal x U, so U (1,0,0) with directionV
// (1,1,0) gives V (0,1,0). Parallel directions have a zero cross product and give null.
OwnerPtr<IGraphicsPlane> IGraphicsPlane::CreateByDirections(const Vector3d& origin, const Vector3d& directionU,
                                                            const Vector3d& directionV) {
    const Vector3d u = directionU.Normalized();
    const Vector3d normal = u.Cross(directionV).Normalized();
    if (u.IsZero() || normal.IsZero() || !origin.IsFinite()) return nullptr;
    return NewOwnerPtr<IGraphicsPlane>(origin, u, normal.Cross(u));
}

OwnerPtr<IGraphicsPlane> IGraphicsPlane::Create(const Vector3d& origin, const Vector3d& normal, const Intervald& uRange,
                                                const Intervald& vRange) {
    const Vector3d n = normal.Normalized();
    if (!normal.IsFinite() || n.IsZero()) return nullptr;
    // Crossing n with an axis almost parallel to it would give a near-zero vector, hence the
    // switch at 0.9. For n = (0,0,1) the X axis is used, which gives u = (0,1,0) and n x u =
    // (-1,0,0), and u x v is n again.
    const Vector3d u = n.Cross(std::fabs(n.Z()) < 0.9 ? Vector3d::UnitZ() : Vector3d::UnitX()).Normalized();
    OwnerPtr<IPlane> opPlane = IPlane::Create(origin, u, n.Cross(u), uRange, vRange);
    if (!opPlane) return nullptr;
    return NewOwnerPtr<IGraphicsPlane>(opPlane->GetOrigin(), opPlane->GetDirectionU(), opPlane->GetDirectionV(), uRange,
                                       vRange);
}

OwnerPtr<IGraphicsPlane> IGraphicsPlane::CreateByNormal(const Vector3d& origin, const Vector3d& normal) {
    const Intervald open(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    return Create(origin, normal, open, open);
}

OwnerPtr<IPlane> IGraphicsPlane::GetPlane() const { return IPlane::Create(m_origin, m_u, m_v, m_uRange, m_vRange); }
namespace {

// Bounds may be infinite, never NaN, and the range holds something.
bool IsUsableRange(const Intervald& range) {
    return !std::isnan(range.GetMin()) && !std::isnan(range.GetMax()) && range.GetMin() <= range.GetMax();
}

// Both ends are widened by LENGTH_EPS, so a point on the border passes despite rounding; an
// infinite bound stays infinite.
bool IsWithin(double value, const Intervald& range) {
    return value >= range.GetMin() - Constants::LENGTH_EPS && value <= range.GetMax() + Constants::LENGTH_EPS;
}

}  // namespace

OwnerPtr<IPlane> IPlane::Create(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis,
                                const Intervald& uRange, const Intervald& vRange) {
    if (!origin.IsFinite() || !xAxis.IsFinite() || !yAxis.IsFinite()) return nullptr;
    if (!IsUsableRange(uRange) || !IsUsableRange(vRange)) return nullptr;
    // Two parallel axes span no plane, and the cross product below would have no direction to
    // normalize.
    if (xAxis.IsZero() || yAxis.IsZero() || Vector3dUtils::IsParallel(xAxis, yAxis)) return nullptr;
    const Vector3d u = xAxis.Normalized();
    const Vector3d normal = u.Cross(yAxis).Normalized();
    return NewOwnerPtr<IPlane>(origin, u, normal.Cross(u), uRange, vRange);
}

bool IPlane::IsInRange(const Vector2d& uv) const { return IsWithin(uv.X(), m_uRange) && IsWithin(uv.Y(), m_vRange); }

}  // namespace vexa
