/*
 * Keeps a right-handed frame of an origin and three unit axes, and converts points between it and
 * world coordinates. The constructors make the axes perpendicular, and the conversions depend on
 * that: they use plain dot products instead of inverting a matrix.
 */
#include "vexa/Geometry.h"
#include "vexa/Matrix4d.h"

#include <cmath>

namespace vexa {

// The x direction is kept and yAxis just shows the side: x = (1, 0, 0) with y = (1, 1, 0) gives z
// = (0, 0, 1) and y = (0, 1, 0).
Coordinate3d::Coordinate3d(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis)
    : m_origin(origin), m_x(xAxis.Normalized()) {
    m_z = m_x.Cross(yAxis).Normalized();
    m_y = m_z.Cross(m_x);
}

Coordinate3d::Coordinate3d(const Vector3d& origin, const Vector3d& normal) : m_origin(origin) {
    const Vector3d n = normal.Normalized();
    if (n.IsZero()) return;
    // Starts from an axis well away from the normal, as projecting a nearly parallel one would
    // leave almost nothing to normalize.
    const Vector3d axis = std::fabs(n.X()) < 0.9 ? Vector3d::UnitX() : Vector3d::UnitY();
    m_z = n;
    m_x = (axis - n * axis.Dot(n)).Normalized();
    m_y = m_z.Cross(m_x);
}

// The first clearly different number decides. The z axis is left out because it follows from x and
// y.
bool Coordinate3d::operator<(const Coordinate3d& other) const {
    const double mine[9] = {m_origin.X(), m_origin.Y(), m_origin.Z(), m_x.X(), m_x.Y(), m_x.Z(), m_y.X(), m_y.Y(), m_y.Z()};
    const Vector3d& o = other.m_origin;
    const double theirs[9] = {o.X(), o.Y(), o.Z(), other.m_x.X(), other.m_x.Y(), other.m_x.Z(),
                              other.m_y.X(), other.m_y.Y(), other.m_y.Z()};
    for (int i = 0; i < 9; ++i) {
        if (mine[i] < theirs[i] - Constants::DOUBLE_EPS) return true;
        if (mine[i] > theirs[i] + Constants::DOUBLE_EPS) return false;
    }
    return false;
}

Vector3d Coordinate3d::GetLocalPoint(const Vector3d& world) const {
    const Vector3d d = world - m_origin;
    return {d.Dot(m_x), d.Dot(m_y), d.Dot(m_z)};
}

Vector2d Coordinate3d::GetLocalPointXY(const Vector3d& world) const {
    const Vector3d d = world - m_origin;
    return {d.Dot(m_x), d.Dot(m_y)};
}

Vector3d Coordinate3d::GetWorldPoint(const Vector3d& local) const {
    return m_origin + m_x * local.X() + m_y * local.Y() + m_z * local.Z();
}

Vector3d Coordinate3d::ProjectOntoXYPlane(const Vector3d& world) const {
    return world - m_z * (world - m_origin).Dot(m_z);
}

Matrix4d Coordinate3d::GetLocalMatrix() const { return Matrix4d::MakeFromCoordinate(*this); }

bool Coordinate3d::Transform(const Matrix4d& matrix) {
    const Vector3d origin = matrix.TransformPoint(m_origin);
    const Vector3d x = matrix.TransformVector(m_x);
    const Vector3d y = matrix.TransformVector(m_y);
    // Tested before assigning, so a matrix that flattens the axes leaves the frame unchanged.
    if (!origin.IsFinite() || !x.IsFinite() || !y.IsFinite() || x.Cross(y).IsZero()) return false;
    *this = Coordinate3d(origin, x, y);
    return true;
}

}  // namespace vexa
