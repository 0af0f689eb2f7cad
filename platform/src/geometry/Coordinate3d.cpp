#include "vexa/Geometry.h"

namespace vexa {

Coordinate3d::Coordinate3d(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis)
    : m_origin(origin), m_x(xAxis.Normalized()) {
    m_z = m_x.Cross(yAxis).Normalized();
    m_y = m_z.Cross(m_x);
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

}  // namespace vexa
