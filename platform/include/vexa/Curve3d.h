// Curves of the geometry library, as graphics curves, edges and free model curves carry them
// (angles in radians).
#pragma once

#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

// What a curve is, as callers that match curves by their points test it.
enum CurveType : int { CT_None = -1, CT_Line = 0, CT_Arc = 1, CT_Ellipse = 2, CT_Other = 9 };

class ICurve3d : public IObject {
public:
    ~ICurve3d() override = default;
    virtual Vector3d GetStartPoint() const = 0;
    virtual Vector3d GetEndPoint() const = 0;
    virtual OwnerPtr<ICurve3d> Clone() const = 0;
    virtual int GetCurveType() const { return CT_Other; }
    // The point halfway along the curve's parameter; the chord's middle unless a kind knows better.
    virtual Vector3d GetMiddlePoint() const { return (GetStartPoint() + GetEndPoint()) * 0.5; }
};

class Matrix4d;
// The curve moved by a rigid transform; null for a kind that cannot be moved.
OwnerPtr<ICurve3d> TransformCurve3d(const ICurve3d& curve, const Matrix4d& matrix);

/*! A bounded straight segment. */
class ILine3d : public ICurve3d {
public:
    // Null when the ends coincide or are no numbers.
    static OwnerPtr<ILine3d> Create(const Vector3d& start, const Vector3d& end);
    ILine3d(const Vector3d& start, const Vector3d& end) : m_start(start), m_end(end) {}

    Vector3d GetStartPoint() const override { return m_start; }
    Vector3d GetEndPoint() const override { return m_end; }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<ILine3d>(*this); }
    int GetCurveType() const override { return CT_Line; }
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
class IArc3d : public ICurve3d, public ArcSweep {
public:
    // The arc from start through pointOnArc to end, counter-clockwise about its normal; null when
    // two points coincide or all three are collinear.
    static OwnerPtr<IArc3d> Create(const Vector3d& start, const Vector3d& end, const Vector3d& pointOnArc);
    // xAxis is made perpendicular to the normal; the turn as ArcSweep::Make. Null for a zero normal,
    // an xAxis along it, a radius that is not positive or a turn of zero.
    static OwnerPtr<IArc3d> Create(const Vector3d& center, const Vector3d& normal, const Vector3d& xAxis,
                                   double radius, double startAngle, double endAngle, bool counterClockwise);

    IArc3d(const Vector3d& center, const Vector3d& normal, const Vector3d& xAxis, double radius,
           const ArcSweep& sweep)
        : ArcSweep(sweep), m_center(center), m_normal(normal), m_xAxis(xAxis), m_radius(radius) {}

    Vector3d GetStartPoint() const override { return GetPointAtAngle(GetStartAngle()); }
    Vector3d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<IArc3d>(*this); }
    int GetCurveType() const override { return CT_Arc; }

    const Vector3d& GetCenter() const { return m_center; }
    // Unit vectors.
    const Vector3d& GetNormal() const { return m_normal; }
    const Vector3d& GetXAxis() const { return m_xAxis; }
    Vector3d GetYAxis() const { return m_normal.Cross(m_xAxis); }
    double GetRadius() const { return m_radius; }
    bool IsCircle() const { return IsFullTurn(); }
    Vector3d GetPointAtAngle(double angle) const;
    Vector3d GetMiddlePoint() const override { return GetPointAtAngle(GetAngleAt(0.5)); }

private:
    Vector3d m_center;
    Vector3d m_normal;
    Vector3d m_xAxis;
    double m_radius;
};

/*! An elliptical arc in space: the point at parameter angle t is
    center + major·cos t·majorAxis + minor·sin t·(normal × majorAxis). */
class IEllipse3d : public ICurve3d, public ArcSweep {
public:
    // majorAxis is made perpendicular to the normal; the turn as ArcSweep::Make. Null for a zero
    // normal, a major axis along it, a radius that is not positive or a turn of zero.
    static OwnerPtr<IEllipse3d> Create(const Vector3d& center, const Vector3d& normal, const Vector3d& majorAxis,
                                       double majorRadius, double minorRadius, double startAngle, double endAngle,
                                       bool counterClockwise);

    IEllipse3d(const Vector3d& center, const Vector3d& normal, const Vector3d& majorAxis, double majorRadius,
               double minorRadius, const ArcSweep& sweep)
        : ArcSweep(sweep), m_center(center), m_normal(normal), m_axis(majorAxis), m_major(majorRadius),
          m_minor(minorRadius) {}

    Vector3d GetStartPoint() const override { return GetPointAtAngle(GetStartAngle()); }
    Vector3d GetEndPoint() const override { return GetPointAtAngle(GetEndAngle()); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<IEllipse3d>(*this); }
    int GetCurveType() const override { return CT_Ellipse; }
    Vector3d GetMiddlePoint() const override { return GetPointAtAngle(GetAngleAt(0.5)); }

    const Vector3d& GetCenter() const { return m_center; }
    const Vector3d& GetNormal() const { return m_normal; }
    const Vector3d& GetMajorAxis() const { return m_axis; }
    Vector3d GetMinorAxis() const { return m_normal.Cross(m_axis); }
    double GetMajorRadius() const { return m_major; }
    double GetMinorRadius() const { return m_minor; }
    Vector3d GetPointAtAngle(double angle) const;

private:
    Vector3d m_center;
    Vector3d m_normal;
    Vector3d m_axis;
    double m_major;
    double m_minor;
};

/*! A NURBS curve in space, as INurbs2d (whose rules Create keeps) with points in space. */
class INurbs3d : public ICurve3d {
public:
    static OwnerPtr<INurbs3d> Create(int degree, const std::vector<Vector3d>& points, const std::vector<double>& weights,
                                     const std::vector<double>& knots);
    INurbs3d(int degree, const std::vector<Vector3d>& points, const std::vector<double>& weights,
             const std::vector<double>& knots)
        : m_degree(degree), m_points(points), m_weights(weights), m_knots(knots) {}

    Vector3d GetStartPoint() const override { return GetPointAt(m_knots[m_degree]); }
    Vector3d GetEndPoint() const override { return GetPointAt(m_knots[m_points.size()]); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<INurbs3d>(*this); }

    int GetDegree() const { return m_degree; }
    const std::vector<Vector3d>& GetControlPoints() const { return m_points; }
    const std::vector<double>& GetWeights() const { return m_weights; }
    const std::vector<double>& GetKnots() const { return m_knots; }
    Vector3d GetPointAt(double parameter) const;

private:
    int m_degree;
    std::vector<Vector3d> m_points;
    std::vector<double> m_weights;
    std::vector<double> m_knots;
};

}  // namespace vexa
