/*
 * Builds 3D lines, arcs, ellipses and NURBS curves from caller input and computes points on the
 * curved ones. The Create functions do the checking and return null for input that gives no proper
 * curve, so GetPointAtAngle can use the stored frame and radii without testing them. Arcs and
 * ellipses share one scheme: a unit normal with a perpendicular unit axis as the zero direction,
 * and an ArcSweep made by ArcSweep::Make for the angular range.
 */
#include "vexa/Curve3d.h"

#include <cmath>

#include "Nurbs.h"

namespace vexa {
namespace {

using Constants::ANGLE_EPS;

// NaN and infinity fail here as well as zero, negative and tiny values.
bool IsPositiveLength(double value) { return std::isfinite(value) && value > Constants::LENGTH_EPS; }

// A unit normal and a unit axis perpendicular to it; false when either cannot be made.
bool MakeFrame(const Vector3d& normal, const Vector3d& axis, Vector3d& unitNormal, Vector3d& unitAxis) {
    if (!normal.IsFinite() || !axis.IsFinite()) return false;
    unitNormal = normal;
    if (!unitNormal.Normalize()) return false;
    // What is left of the axis after removing its part along the normal, divided by this length,
    // is the sine of the angle between the two. Comparing against ANGLE_EPS * length therefore
    // tests the angle, however long the caller's axis is.
    const double length = axis.Length();
    unitAxis = axis - unitNormal * axis.Dot(unitNormal);
    if (unitAxis.Length() <= ANGLE_EPS * length) return false;
    return unitAxis.Normalize();
}

}  // namespace

OwnerPtr<ILine3d> ILine3d::Create(const Vector3d& start, const Vector3d& end) {
    if (!start.IsFinite() || !end.IsFinite()) return nullptr;
    if ((end - start).Length() <= Constants::LENGTH_EPS) return nullptr;
    return NewOwnerPtr<ILine3d>(start, end);
}

OwnerPtr<IArc3d> IArc3d::Create(const Vector3d& start, const Vector3d& end, const Vector3d& pointOnArc) {
    if (!start.IsFinite() || !end.IsFinite() || !pointOnArc.IsFinite()) return nullptr;
    const Vector3d toMiddle = pointOnArc - start;
    const Vector3d toEnd = end - start;
    const double lm = toMiddle.Length();
    const double le = toEnd.Length();
    if (lm <= Constants::LENGTH_EPS || le <= Constants::LENGTH_EPS ||
        (end - pointOnArc).Length() <= Constants::LENGTH_EPS)
        return nullptr;
    // start, pointOnArc, end run counter-clockwise about this normal.
    const Vector3d n = toMiddle.Cross(toEnd);
    const double nn = n.SqrLength();
    // Nearly collinear points are refused before the division by nn below, which would otherwise
    // throw the centre very far away.
    if (std::sqrt(nn) <= ANGLE_EPS * lm * le) return nullptr;
    // Circumcentre of the three points. With start (0,0,0), pointOnArc (1,1,0) and end (2,0,0), n
    // is (0,0,-2) and nn is 4; the bracket is (0,-4,0), its cross product with n is (8,0,0), and
    // dividing by 8 gives the centre (1,0,0).
    const Vector3d center = start + (toEnd * toMiddle.SqrLength() - toMiddle * toEnd.SqrLength()).Cross(n) / (2 * nn);
    const Vector3d normal = n.Normalized();
    const Vector3d toStart = start - center;
    const double radius = toStart.Length();
    const Vector3d xAxis = toStart / radius;
    const Vector3d yAxis = normal.Cross(xAxis);
    const Vector3d toArcEnd = end - center;
    ArcSweep sweep(0, 0, true);
    // The x axis points at the start, so the arc starts at angle 0. atan2 may give a negative end
    // angle, which Make brings into one turn: -π/2 becomes a sweep of 3π/2.
    if (!ArcSweep::Make(0, std::atan2(toArcEnd.Dot(yAxis), toArcEnd.Dot(xAxis)), true, sweep))
        return nullptr;
    return NewOwnerPtr<IArc3d>(center, normal, xAxis, radius, sweep);
}

OwnerPtr<IArc3d> IArc3d::Create(const Vector3d& center, const Vector3d& normal, const Vector3d& xAxis, double radius,
                                double startAngle, double endAngle, bool counterClockwise) {
    Vector3d unitNormal;
    Vector3d unitAxis;
    if (!center.IsFinite() || !MakeFrame(normal, xAxis, unitNormal, unitAxis) || !IsPositiveLength(radius))
        return nullptr;
    ArcSweep sweep(0, 0, true);
    if (!ArcSweep::Make(startAngle, endAngle, counterClockwise, sweep)) return nullptr;
    return NewOwnerPtr<IArc3d>(center, unitNormal, unitAxis, radius, sweep);
}

Vector3d IArc3d::GetPointAtAngle(double angle) const {
    return m_center + (m_xAxis * std::cos(angle) + GetYAxis() * std::sin(angle)) * m_radius;
}

OwnerPtr<IEllipse3d> IEllipse3d::Create(const Vector3d& center, const Vector3d& normal, const Vector3d& majorAxis,
                                        double majorRadius, double minorRadius, double startAngle, double endAngle,
                                        bool counterClockwise) {
    Vector3d unitNormal;
    Vector3d unitAxis;
    if (!center.IsFinite() || !MakeFrame(normal, majorAxis, unitNormal, unitAxis)) return nullptr;
    if (!IsPositiveLength(majorRadius) || !IsPositiveLength(minorRadius)) return nullptr;
    ArcSweep sweep(0, 0, true);
    if (!ArcSweep::Make(startAngle, endAngle, counterClockwise, sweep)) return nullptr;
    return NewOwnerPtr<IEllipse3d>(center, unitNormal, unitAxis, majorRadius, minorRadius, sweep);
}

Vector3d IEllipse3d::GetPointAtAngle(double angle) const {
    // The angle is the ellipse parameter, not the direction seen from the centre: with radii 2 and
    // 1, π/4 gives about (1.41, 0.71) along the two axes.
    return m_center + m_axis * (m_major * std::cos(angle)) + GetMinorAxis() * (m_minor * std::sin(angle));
}

OwnerPtr<INurbs3d> INurbs3d::Create(int degree, const std::vector<Vector3d>& points, const std::vector<double>& weights,
                                    const std::vector<double>& knots) {
    if (!nurbs::IsValid(degree, points.size(), weights, knots)) return nullptr;
    // nurbs::IsValid receives just the number of points, so their coordinates are checked here.
    for (const Vector3d& p : points)
        if (!p.IsFinite()) return nullptr;
    return NewOwnerPtr<INurbs3d>(degree, points, weights, knots);
}

Vector3d INurbs3d::GetPointAt(double parameter) const {
    return nurbs::Evaluate(m_degree, m_points, m_weights, m_knots, parameter);
}

}  // namespace vexa
