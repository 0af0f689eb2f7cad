// Curves in a plane's own coordinates, as curves drawn on a plane keep them (angles in radians).
#pragma once

#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class ICurve2d : public IObject {
public:
    ~ICurve2d() override = default;
    virtual Vector2d GetStartPoint() const = 0;
    virtual Vector2d GetEndPoint() const = 0;
    virtual OwnerPtr<ICurve2d> Clone() const = 0;
};

/*! A bounded straight segment. */
class ILine2d : public ICurve2d {
public:
    // Null when the ends coincide or are no numbers.
    static OwnerPtr<ILine2d> Create(const Vector2d& start, const Vector2d& end);
    ILine2d(const Vector2d& start, const Vector2d& end) : m_start(start), m_end(end) {}

    Vector2d GetStartPoint() const override { return m_start; }
    Vector2d GetEndPoint() const override { return m_end; }
    OwnerPtr<ICurve2d> Clone() const override { return NewOwnerPtr<ILine2d>(*this); }
    double GetLength() const { return (m_end - m_start).Length(); }
    Vector2d GetDirection() const { return (m_end - m_start).Normalized(); }

private:
    Vector2d m_start;
    Vector2d m_end;
};

/*! A circular arc from its start angle turning by its sweep, counter-clockwise or clockwise; a
    sweep of a full turn is a circle. */
class IArc2d : public ICurve2d, public ArcSweep {
public:
    // The arc from start through pointOnArc to end; null when two points coincide or all three are
    // collinear.
    static OwnerPtr<IArc2d> Create(const Vector2d& start, const Vector2d& end, const Vector2d& pointOnArc);
    // From startAngle turning to endAngle (ArcSweep::Make). Null for a radius that is not positive
    // or a turn of zero.
    static OwnerPtr<IArc2d> Create(const Vector2d& center, double radius, double startAngle, double endAngle,
                                   bool counterClockwise);
    // Radius |start − center|, from start turning until the ray from the centre towards end. Null
    // when start or end lies on the centre, or end lies on the ray through start.
    static OwnerPtr<IArc2d> Create(const Vector2d& center, const Vector2d& start, const Vector2d& end,
                                   bool counterClockwise);

    IArc2d(const Vector2d& center, double radius, const ArcSweep& sweep)
        : ArcSweep(sweep), m_center(center), m_radius(radius) {}

    Vector2d GetStartPoint() const override { return GetPointAtAngle(GetStartAngle()); }
    Vector2d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve2d> Clone() const override { return NewOwnerPtr<IArc2d>(*this); }

    const Vector2d& GetCenter() const { return m_center; }
    double GetRadius() const { return m_radius; }
    bool IsCircle() const { return IsFullTurn(); }
    Vector2d GetPointAtAngle(double angle) const;
    Vector2d GetMiddlePoint() const { return GetPointAtAngle(GetAngleAt(0.5)); }

private:
    Vector2d m_center;
    double m_radius;
};

/*! An elliptical arc: the point at parameter angle t is center + major·cos t·axis + minor·sin t·axis⊥
    (axis⊥ the axis turned counter-clockwise); it runs from its start angle by its sweep. */
class IEllipse2d : public ICurve2d, public ArcSweep {
public:
    // From startAngle turning to endAngle (ArcSweep::Make). Null for a zero axis, a radius that is
    // not positive or a turn of zero.
    static OwnerPtr<IEllipse2d> Create(const Vector2d& center, const Vector2d& majorAxis, double majorRadius,
                                       double minorRadius, double startAngle, double endAngle, bool counterClockwise);

    IEllipse2d(const Vector2d& center, const Vector2d& majorAxis, double majorRadius, double minorRadius,
               const ArcSweep& sweep)
        : ArcSweep(sweep), m_center(center), m_axis(majorAxis), m_major(majorRadius), m_minor(minorRadius) {}

    Vector2d GetStartPoint() const override { return GetPointAtAngle(GetStartAngle()); }
    Vector2d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve2d> Clone() const override { return NewOwnerPtr<IEllipse2d>(*this); }

    const Vector2d& GetCenter() const { return m_center; }
    // Unit direction of the major radius.
    const Vector2d& GetMajorAxis() const { return m_axis; }
    double GetMajorRadius() const { return m_major; }
    double GetMinorRadius() const { return m_minor; }
    Vector2d GetPointAtAngle(double angle) const;

private:
    Vector2d m_center;
    Vector2d m_axis;
    double m_major;
    double m_minor;
};

/*! A NURBS curve: degree p, control points P0…Pn with one weight each, and n + p + 2 knots that do
    not decrease; it runs over the knots from the p-th to the (n+1)-th. */
class INurbs2d : public ICurve2d {
public:
    /*! Null for a degree below 1, fewer than degree + 1 points, weights that are not one positive
        number per point, knots that are not n + p + 2 in order with a span to run over, or
        anything that is no number. */
    static OwnerPtr<INurbs2d> Create(int degree, const std::vector<Vector2d>& points, const std::vector<double>& weights,
                                     const std::vector<double>& knots);
    INurbs2d(int degree, const std::vector<Vector2d>& points, const std::vector<double>& weights,
             const std::vector<double>& knots)
        : m_degree(degree), m_points(points), m_weights(weights), m_knots(knots) {}

    Vector2d GetStartPoint() const override { return GetPointAt(m_knots[m_degree]); }
    Vector2d GetEndPoint() const override { return GetPointAt(m_knots[m_points.size()]); }
    OwnerPtr<ICurve2d> Clone() const override { return NewOwnerPtr<INurbs2d>(*this); }

    int GetDegree() const { return m_degree; }
    const std::vector<Vector2d>& GetControlPoints() const { return m_points; }
    const std::vector<double>& GetWeights() const { return m_weights; }
    const std::vector<double>& GetKnots() const { return m_knots; }
    // The point at a knot parameter, clamped to the curve's range.
    Vector2d GetPointAt(double parameter) const;

private:
    int m_degree;
    std::vector<Vector2d> m_points;
    std::vector<double> m_weights;
    std::vector<double> m_knots;
};

}  // namespace vexa
