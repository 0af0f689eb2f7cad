// A plane surface: an origin, two unit in-plane directions and their parameter ranges.
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

/*! The point at (u, v) is origin + u·U + v·V; U and V are perpendicular unit vectors, the normal is
    U × V. A range from MATH_NEGINFINITY to MATH_INFINITY leaves the plane open on that side. */
class IPlane : public IObject {
public:
    // U is xAxis, V is yAxis made perpendicular to it. Null for a zero axis, axes that are parallel,
    // points or ranges that are no numbers, or an empty range.
    static OwnerPtr<IPlane> Create(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis,
                                   const Intervald& uRange, const Intervald& vRange);

    IPlane(const Vector3d& origin, const Vector3d& u, const Vector3d& v, const Intervald& uRange,
           const Intervald& vRange)
        : m_origin(origin), m_u(u), m_v(v), m_uRange(uRange), m_vRange(vRange) {}

    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetDirectionU() const { return m_u; }
    const Vector3d& GetDirectionV() const { return m_v; }
    Vector3d GetNormal() const { return m_u.Cross(m_v); }
    const Intervald& GetURange() const { return m_uRange; }
    const Intervald& GetVRange() const { return m_vRange; }
    // False, unchanged, for an empty range or one whose ends are NaN.
    bool SetURange(const Intervald& range) { return SetRange(m_uRange, range); }
    bool SetVRange(const Intervald& range) { return SetRange(m_vRange, range); }
    // Coordinates whose XY plane is this plane.
    Coordinate3d GetCoordinate() const { return Coordinate3d(m_origin, m_u, m_v); }
    Vector3d GetPoint(const Vector2d& uv) const { return m_origin + m_u * uv.X() + m_v * uv.Y(); }
    // Within both ranges, up to LENGTH_EPS.
    bool IsInRange(const Vector2d& uv) const;
    OwnerPtr<IPlane> Clone() const { return NewOwnerPtr<IPlane>(*this); }

private:
    static bool SetRange(Intervald& field, const Intervald& range) {
        if (range.IsEmpty() || range.GetMin() != range.GetMin() || range.GetMax() != range.GetMax()) return false;
        field = range;
        return true;
    }

    Vector3d m_origin;
    Vector3d m_u;
    Vector3d m_v;
    Intervald m_uRange;
    Intervald m_vRange;
};

/*! A plane as graphics hand it out: an origin, two in-plane directions and their parameter
    ranges (unbounded unless given). */
class IGraphicsPlane : public IObject {
public:
    // Null for a zero direction or directions that are parallel.
    static OwnerPtr<IGraphicsPlane> CreateByDirections(const Vector3d& origin, const Vector3d& directionU,
                                                       const Vector3d& directionV);
    /*! Through the origin with the normal, U any unit direction across it; null for a zero normal,
        values that are no numbers or an empty range (IPlane::Create's rules). */
    static OwnerPtr<IGraphicsPlane> Create(const Vector3d& origin, const Vector3d& normal, const Intervald& uRange,
                                           const Intervald& vRange);
    // Create's unbounded plane.
    static OwnerPtr<IGraphicsPlane> CreateByNormal(const Vector3d& origin, const Vector3d& normal);

    IGraphicsPlane(const Vector3d& origin, const Vector3d& u, const Vector3d& v) : m_origin(origin), m_u(u), m_v(v) {}
    IGraphicsPlane(const Vector3d& origin, const Vector3d& u, const Vector3d& v, const Intervald& uRange,
                   const Intervald& vRange)
        : m_origin(origin), m_u(u), m_v(v), m_uRange(uRange), m_vRange(vRange) {}

    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetDirectionU() const { return m_u; }
    const Vector3d& GetDirectionV() const { return m_v; }
    Vector3d GetNormal() const { return m_u.Cross(m_v); }
    Coordinate3d GetCoordinate() const { return Coordinate3d(m_origin, m_u, m_v); }
    const Intervald& GetURange() const { return m_uRange; }
    const Intervald& GetVRange() const { return m_vRange; }
    // The plane with its ranges.
    OwnerPtr<IPlane> GetPlane() const;

private:
    Vector3d m_origin;
    Vector3d m_u;
    Vector3d m_v;
    Intervald m_uRange{Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY};
    Intervald m_vRange{Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY};
};

}  // namespace vexa
