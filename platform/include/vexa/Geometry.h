// Geometry values of the host: vectors, boxes, intervals (angles in radians).
#pragma once

#include <cmath>
#include <limits>

namespace vexa {

class Matrix4d;

namespace Constants {
constexpr double DOUBLE_EPS = 1e-9;
constexpr double LENGTH_EPS = 1e-6;
// Angles, and sines of angles between directions.
constexpr double ANGLE_EPS = 1e-9;
constexpr double MATH_PI = 3.14159265358979323846;
constexpr double MATH_2PI = 2 * MATH_PI;
constexpr double MATH_PI_6 = MATH_PI / 6;
// Squared lengths below this are too small to model.
constexpr double MIN_MODEL_SIZE = 1e-2;
// Lengths beyond this are no model (millimetres: a hundred kilometres).
constexpr double MAX_MODEL_SIZE = 1e8;
// The bounds of an open extent, as view boxes open on a side use them.
constexpr double MATH_INFINITY = std::numeric_limits<double>::infinity();
constexpr double MATH_NEGINFINITY = -std::numeric_limits<double>::infinity();
}  // namespace Constants

namespace MathUtils {
// The value held inside [low, high]; low when the bounds are reversed.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : (high < value ? (low < high ? high : low) : value);
}
inline bool IsEqual(double a, double b, double eps = Constants::DOUBLE_EPS) { return std::fabs(a - b) <= eps; }
// Less by more than the tolerance.
inline bool IsLessThan(double a, double b, double eps = Constants::DOUBLE_EPS) { return a < b - eps; }
inline double AngleToRadians(double degrees) { return degrees * Constants::MATH_PI / 180.0; }
}  // namespace MathUtils

class Vector2d {
public:
    constexpr Vector2d() = default;
    constexpr Vector2d(double x, double y) : m_x(x), m_y(y) {}
    constexpr double X() const { return m_x; }
    constexpr double Y() const { return m_y; }
    void SetX(double v) { m_x = v; }
    void SetY(double v) { m_y = v; }
    void Set(double x, double y) { m_x = x; m_y = y; }
    double Dot(const Vector2d& o) const { return m_x * o.m_x + m_y * o.m_y; }
    // The z of the 3D cross product: positive when o lies counter-clockwise of this vector.
    double Cross(const Vector2d& o) const { return m_x * o.m_y - m_y * o.m_x; }
    double Length() const { return std::sqrt(m_x * m_x + m_y * m_y); }
    double SqrLength() const { return Dot(*this); }
    // Normalises in place; a zero vector stays zero and the call answers false.
    bool Normalize() {
        const double len = Length();
        if (!(len >= Constants::DOUBLE_EPS)) return false;
        m_x /= len; m_y /= len;
        return true;
    }
    Vector2d Normalized() const { Vector2d v = *this; v.Normalize(); return v; }
    // Turned a quarter counter-clockwise.
    Vector2d Perpendicular() const { return {-m_y, m_x}; }
    bool IsZero(double eps = Constants::DOUBLE_EPS) const { return Length() < eps; }
    // No part is NaN or infinite.
    bool IsFinite() const { return std::isfinite(m_x) && std::isfinite(m_y); }
    Vector2d operator+(const Vector2d& o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    Vector2d operator-(const Vector2d& o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    Vector2d operator-() const { return {-m_x, -m_y}; }
    Vector2d operator*(double s) const { return {m_x * s, m_y * s}; }
    bool operator==(const Vector2d& o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const Vector2d& o) const { return !(*this == o); }

    static constexpr Vector2d Zero() { return {0, 0}; }

private:
    double m_x = 0;
    double m_y = 0;
};

namespace Vector2dUtils {
inline double Distance(const Vector2d& a, const Vector2d& b) { return (a - b).Length(); }
inline bool IsEqual(const Vector2d& a, const Vector2d& b, double eps = Constants::DOUBLE_EPS) {
    return (a - b).Length() <= eps;
}
}  // namespace Vector2dUtils

class Vector3d {
public:
    constexpr Vector3d() = default;
    constexpr Vector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    constexpr double X() const { return m_x; }
    constexpr double Y() const { return m_y; }
    constexpr double Z() const { return m_z; }
    void SetX(double v) { m_x = v; }
    void SetY(double v) { m_y = v; }
    void SetZ(double v) { m_z = v; }
    void Set(double x, double y, double z) { m_x = x; m_y = y; m_z = z; }

    double Dot(const Vector3d& o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    Vector3d Cross(const Vector3d& o) const {
        return {m_y * o.m_z - m_z * o.m_y, m_z * o.m_x - m_x * o.m_z, m_x * o.m_y - m_y * o.m_x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    double SqrLength() const { return Dot(*this); }
    // Normalises in place; a zero vector stays zero and the call answers false.
    bool Normalize() {
        const double len = Length();
        if (len < Constants::DOUBLE_EPS) return false;
        m_x /= len; m_y /= len; m_z /= len;
        return true;
    }
    Vector3d Normalized() const { Vector3d v = *this; v.Normalize(); return v; }
    bool IsZero(double eps = Constants::DOUBLE_EPS) const { return Length() < eps; }
    // No part is NaN or infinite.
    bool IsFinite() const { return std::isfinite(m_x) && std::isfinite(m_y) && std::isfinite(m_z); }

    Vector3d operator+(const Vector3d& o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    Vector3d operator-(const Vector3d& o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    Vector3d operator-() const { return {-m_x, -m_y, -m_z}; }
    Vector3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    Vector3d operator/(double s) const { return {m_x / s, m_y / s, m_z / s}; }
    Vector3d& operator+=(const Vector3d& o) { m_x += o.m_x; m_y += o.m_y; m_z += o.m_z; return *this; }
    Vector3d& operator-=(const Vector3d& o) { m_x -= o.m_x; m_y -= o.m_y; m_z -= o.m_z; return *this; }
    bool operator==(const Vector3d& o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const Vector3d& o) const { return !(*this == o); }

    static constexpr Vector3d UnitX() { return {1, 0, 0}; }
    static constexpr Vector3d UnitY() { return {0, 1, 0}; }
    static constexpr Vector3d UnitZ() { return {0, 0, 1}; }
    static constexpr Vector3d Zero() { return {0, 0, 0}; }

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};

namespace Vector3dUtils {
inline bool IsEqual(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS) {
    return (a - b).Length() <= eps;
}
inline double SqrDistance(const Vector3d& a, const Vector3d& b) { return (a - b).SqrLength(); }
// Same or opposite directions; a zero vector is parallel to none.
inline bool IsParallel(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS) {
    const double la = a.Length();
    const double lb = b.Length();
    if (la < Constants::DOUBLE_EPS || lb < Constants::DOUBLE_EPS) return false;
    return a.Cross(b).Length() / (la * lb) <= eps;
}
// At a right angle; a zero vector is perpendicular to none.
inline bool IsPerpendicular(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS) {
    const double la = a.Length();
    const double lb = b.Length();
    if (la < Constants::DOUBLE_EPS || lb < Constants::DOUBLE_EPS) return false;
    return std::abs(a.Dot(b)) / (la * lb) <= eps;
}
/*! The point turned by the angle (radians, counter-clockwise looking against the direction)
    about the axis through axisPoint; the point itself for a zero direction. */
inline Vector3d RotatePointAroundAxis(const Vector3d& point, const Vector3d& axisPoint, const Vector3d& direction,
                                      double angle) {
    if (direction.Length() < Constants::DOUBLE_EPS) return point;
    const Vector3d k = direction.Normalized();
    const Vector3d v = point - axisPoint;
    const double c = std::cos(angle), s = std::sin(angle);
    return axisPoint + v * c + k.Cross(v) * s + k * (k.Dot(v) * (1 - c));
}
// The angle between two directions, from 0 to pi; 0 when either is zero.
inline double GetAngle(const Vector3d& a, const Vector3d& b) {
    const double la = a.Length();
    const double lb = b.Length();
    if (la < Constants::DOUBLE_EPS || lb < Constants::DOUBLE_EPS) return 0;
    return std::atan2(a.Cross(b).Length(), a.Dot(b));
}
}  // namespace Vector3dUtils

/*! A right-handed coordinate system: an origin and three unit axes. */
class Coordinate3d {
public:
    // The world system.
    Coordinate3d() = default;
    // Z is X cross Y; Y is made perpendicular to X.
    Coordinate3d(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis);
    /*! Z along the normal; X the world X taken into the plane (the world Y when the normal lies
        near X), Y = Z x X. A zero normal gives the world axes. */
    Coordinate3d(const Vector3d& origin, const Vector3d& normal);

    // As the constructor makes it.
    void Set(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis) {
        *this = Coordinate3d(origin, xAxis, yAxis);
    }
    // Takes points of this system's local frame to the world.
    Matrix4d GetLocalMatrix() const;
    // Carried by the transform; false, unchanged, when the axes it gives are parallel or no numbers.
    bool Transform(const Matrix4d& matrix);

    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetX() const { return m_x; }
    const Vector3d& GetY() const { return m_y; }
    const Vector3d& GetZ() const { return m_z; }

    Vector3d GetLocalPoint(const Vector3d& world) const;
    // The local X and Y of a point: a point off the XY plane is taken perpendicularly onto it.
    Vector2d GetLocalPointXY(const Vector3d& world) const;
    Vector3d GetWorldPoint(const Vector3d& local) const;
    // The point moved along Z onto the XY plane.
    Vector3d ProjectOntoXYPlane(const Vector3d& world) const;

    /*! Orders by origin, then X, then Y axis, coordinate by coordinate; coordinates within
        DOUBLE_EPS count as equal, so two systems are the same when neither is less. */
    bool operator<(const Coordinate3d& other) const;

private:
    Vector3d m_origin;
    Vector3d m_x = Vector3d::UnitX();
    Vector3d m_y = Vector3d::UnitY();
    Vector3d m_z = Vector3d::UnitZ();
};

class Coordinate3dUtils {
public:
    // The distance of the point from the system's XY plane, whichever side it lies.
    static double DistanceToXOY(const Coordinate3d& cs, const Vector3d& point) {
        return std::fabs((point - cs.GetOrigin()).Dot(cs.GetZ()));
    }
};

class Intervald {
public:
    Intervald() = default;
    Intervald(double min, double max) : m_min(min), m_max(max) {}
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    bool IsEmpty() const { return m_min > m_max; }
    double Length() const { return IsEmpty() ? 0 : m_max - m_min; }

private:
    double m_min = std::numeric_limits<double>::infinity();
    double m_max = -std::numeric_limits<double>::infinity();
};

/*! The turn of an arc or elliptical arc: a start angle in [0, 2π) and a sweep in (0, 2π], turning
    counter-clockwise (angles growing) or clockwise. */
class ArcSweep {
public:
    ArcSweep(double startAngle, double sweep, bool counterClockwise)
        : m_startAngle(startAngle), m_sweep(sweep), m_ccw(counterClockwise) {}
    // The turn from startAngle to endAngle the given way; a turn of 2π or more either way is a full
    // one. False for a turn of zero or angles that are no numbers.
    static bool Make(double startAngle, double endAngle, bool counterClockwise, ArcSweep& sweep);

    double GetStartAngle() const { return m_startAngle; }
    // The start angle plus or minus the sweep, not reduced to one turn.
    double GetEndAngle() const { return GetAngleAt(1); }
    double GetSweepAngle() const { return m_sweep; }
    bool IsCounterClockwise() const { return m_ccw; }
    bool IsFullTurn() const;
    // The angle a fraction of the way from start to end.
    double GetAngleAt(double fraction) const {
        return m_ccw ? m_startAngle + m_sweep * fraction : m_startAngle - m_sweep * fraction;
    }

private:
    double m_startAngle;
    double m_sweep;
    bool m_ccw;
};

class Box3d {
public:
    Box3d() = default;
    Box3d(const Vector3d& min, const Vector3d& max) : m_min(min), m_max(max), m_empty(false) {}

    const Vector3d& GetMinPoint() const { return m_min; }
    const Vector3d& GetMaxPoint() const { return m_max; }
    void Set(const Vector3d& min, const Vector3d& max) { m_min = min; m_max = max; m_empty = false; }
    bool IsEmpty() const { return m_empty; }
    void MakeEmpty() { *this = Box3d(); }
    void MergePoint(const Vector3d& p) {
        if (m_empty) { m_min = m_max = p; m_empty = false; return; }
        m_min.Set(std::fmin(m_min.X(), p.X()), std::fmin(m_min.Y(), p.Y()), std::fmin(m_min.Z(), p.Z()));
        m_max.Set(std::fmax(m_max.X(), p.X()), std::fmax(m_max.Y(), p.Y()), std::fmax(m_max.Z(), p.Z()));
    }
    void MergeBox(const Box3d& b) {
        if (b.m_empty) return;
        MergePoint(b.m_min);
        MergePoint(b.m_max);
    }
    Vector3d GetCenter() const { return (m_min + m_max) * 0.5; }
    Vector3d GetSize() const { return m_empty ? Vector3d() : m_max - m_min; }
    // Whether the point lies in the box grown by the tolerance on every side.
    bool Contain(const Vector3d& p, double tolerance = 0) const {
        return !m_empty && p.X() >= m_min.X() - tolerance && p.X() <= m_max.X() + tolerance &&
               p.Y() >= m_min.Y() - tolerance && p.Y() <= m_max.Y() + tolerance && p.Z() >= m_min.Z() - tolerance &&
               p.Z() <= m_max.Z() + tolerance;
    }

private:
    Vector3d m_min;
    Vector3d m_max;
    bool m_empty = true;
};

/*! A box in its own frame: the local box placed by an origin and three axes. */
class TiltBox3d {
public:
    TiltBox3d() = default;
    TiltBox3d(const Box3d& localBox, const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis,
              const Vector3d& zAxis)
        : m_localBox(localBox), m_origin(origin), m_axes{xAxis, yAxis, zAxis} {}

    const Box3d& GetLocalBox() const { return m_localBox; }
    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetAxis(int i) const { return m_axes[i]; }
    bool IsEmpty() const { return m_localBox.IsEmpty(); }
    // The axis-aligned box around the eight corners; infinite sides stay infinite.
    Box3d BoundingBox() const;

private:
    Box3d m_localBox;
    Vector3d m_origin;
    Vector3d m_axes[3] = {Vector3d::UnitX(), Vector3d::UnitY(), Vector3d::UnitZ()};
};

}  // namespace vexa
