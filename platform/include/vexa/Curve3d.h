// Curves of the geometry library, as graphics curves, edges and free model curves carry them
// (angles in radians).
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class ICurve3d : public IObject {
public:
    ~ICurve3d() override = default;
    virtual Vector3d GetStartPoint() const = 0;
    virtual Vector3d GetEndPoint() const = 0;
    virtual OwnerPtr<ICurve3d> Clone() const = 0;
};

/*! A bounded straight segment. */
class ILine3d : public ICurve3d {
public:
    // Null when the ends coincide or are no numbers.
    static OwnerPtr<ILine3d> Create(const Vector3d& start, const Vector3d& end);
    ILine3d(const Vector3d& start, const Vector3d& end) : m_start(start), m_end(end) {}

    Vector3d GetStartPoint() const override { return m_start; }
    Vector3d GetEndPoint() const override { return m_end; }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<ILine3d>(*this); }
    double GetLength() const { return (m_end - m_start).Length(); }
    // Unit direction from start to end.
    Vector3d GetDirection() const { return (m_end - m_start).Normalized(); }

private:
    Vector3d m_start;
    Vector3d m_end;
};

/*! A circular arc in space: the point at angle t is center + radius·(cos t·xAxis + sin t·yAxis),
    yAxis = normal × xAxis; it runs from its start angle by its sweep, counter-clockwise about the
    normal or clockwise. A sweep of a full turn is a circle. */
class IArc3d : public ICurve3d {
public:
    // The arc from start through pointOnArc to end, counter-clockwise about its normal; null when
    // two points coincide or all three are collinear.
    static OwnerPtr<IArc3d> Create(const Vector3d& start, const Vector3d& end, const Vector3d& pointOnArc);
    // xAxis is made perpendicular to the normal. Null for a zero normal, an xAxis along it, a radius
    // that is not positive or a turn of zero; a turn of 2π or more either way is a full circle.
    static OwnerPtr<IArc3d> Create(const Vector3d& center, const Vector3d& normal, const Vector3d& xAxis,
                                   double radius, double startAngle, double endAngle, bool counterClockwise);

    IArc3d(const Vector3d& center, const Vector3d& normal, const Vector3d& xAxis, double radius, double startAngle,
           double sweep, bool counterClockwise)
        : m_center(center), m_normal(normal), m_xAxis(xAxis), m_radius(radius), m_startAngle(startAngle),
          m_sweep(sweep), m_ccw(counterClockwise) {}

    Vector3d GetStartPoint() const override { return GetPointAtAngle(m_startAngle); }
    Vector3d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<IArc3d>(*this); }

    const Vector3d& GetCenter() const { return m_center; }
    // Unit vectors.
    const Vector3d& GetNormal() const { return m_normal; }
    const Vector3d& GetXAxis() const { return m_xAxis; }
    Vector3d GetYAxis() const { return m_normal.Cross(m_xAxis); }
    double GetRadius() const { return m_radius; }
    // In [0, 2π).
    double GetStartAngle() const { return m_startAngle; }
    // The start angle plus or minus the sweep, not reduced to one turn.
    double GetEndAngle() const { return m_ccw ? m_startAngle + m_sweep : m_startAngle - m_sweep; }
    // In (0, 2π].
    double GetSweepAngle() const { return m_sweep; }
    bool IsCounterClockwise() const { return m_ccw; }
    Vector3d GetPointAtAngle(double angle) const;
    Vector3d GetMiddlePoint() const;

private:
    Vector3d m_center;
    Vector3d m_normal;
    Vector3d m_xAxis;
    double m_radius;
    double m_startAngle;
    double m_sweep;
    bool m_ccw;
};

/*! An elliptical arc in space: the point at parameter angle t is
    center + major·cos t·majorAxis + minor·sin t·(normal × majorAxis). */
class IEllipse3d : public ICurve3d {
public:
    // majorAxis is made perpendicular to the normal. Null for a zero normal, a major axis along it, a
    // radius that is not positive or a turn of zero; a turn of 2π or more either way is the whole ellipse.
    static OwnerPtr<IEllipse3d> Create(const Vector3d& center, const Vector3d& normal, const Vector3d& majorAxis,
                                       double majorRadius, double minorRadius, double startAngle, double endAngle,
                                       bool counterClockwise);

    IEllipse3d(const Vector3d& center, const Vector3d& normal, const Vector3d& majorAxis, double majorRadius,
               double minorRadius, double startAngle, double sweep, bool counterClockwise)
        : m_center(center), m_normal(normal), m_axis(majorAxis), m_major(majorRadius), m_minor(minorRadius),
          m_startAngle(startAngle), m_sweep(sweep), m_ccw(counterClockwise) {}

    Vector3d GetStartPoint() const override { return GetPointAtAngle(m_startAngle); }
    Vector3d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<IEllipse3d>(*this); }

    const Vector3d& GetCenter() const { return m_center; }
    const Vector3d& GetNormal() const { return m_normal; }
    const Vector3d& GetMajorAxis() const { return m_axis; }
    Vector3d GetMinorAxis() const { return m_normal.Cross(m_axis); }
    double GetMajorRadius() const { return m_major; }
    double GetMinorRadius() const { return m_minor; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_ccw ? m_startAngle + m_sweep : m_startAngle - m_sweep; }
    double GetSweepAngle() const { return m_sweep; }
    bool IsCounterClockwise() const { return m_ccw; }
    Vector3d GetPointAtAngle(double angle) const;

private:
    Vector3d m_center;
    Vector3d m_normal;
    Vector3d m_axis;
    double m_major;
    double m_minor;
    double m_startAngle;
    double m_sweep;
    bool m_ccw;
};

}  // namespace vexa
