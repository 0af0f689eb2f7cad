/*
 * Creates 2D lines, arcs, ellipses and NURBS curves, and computes points on them. The Create
 * functions check their input and return null for values that are not finite or shapes that are
 * degenerate, so the evaluation methods do no checking of their own. Arcs and ellipses hand their
 * angles to ArcSweep::Make, which can refuse them too.
 */
#include "vexa/Curve2d.h"

#include <cmath>

#include "Nurbs.h"

namespace vexa {
namespace {

using Constants::ANGLE_EPS;

double AngleOf(const Vector2d& v) { return std::atan2(v.Y(), v.X()); }

// The finite test is needed besides the comparison, since infinity is greater than the tolerance.
bool IsPositiveLength(double value) { return std::isfinite(value) && value > Constants::LENGTH_EPS; }

}  // namespace

OwnerPtr<ILine2d> ILine2d::Create(const Vector2d& start, const Vector2d& end) {
    if (!start.IsFinite() || !end.IsFinite()) return nullptr;
    if (Vector2dUtils::Distance(start, end) <= Constants::LENGTH_EPS) return nullptr;
    return NewOwnerPtr<ILine2d>(start, end);
}

OwnerPtr<IArc2d> IArc2d::Create(const Vector2d& start, const Vector2d& end, const Vector2d& pointOnArc) {
    if (!start.IsFinite() || !end.IsFinite() || !pointOnArc.IsFinite()) return nullptr;
    const Vector2d toMiddle = pointOnArc - start;
    const Vector2d toEnd = end - start;
    const double lm = toMiddle.Length();
    const double le = toEnd.Length();
    // The three points must differ pairwise, otherwise they do not fix a circle.
    if (lm <= Constants::LENGTH_EPS || le <= Constants::LENGTH_EPS ||
        Vector2dUtils::Distance(pointOnArc, end) <= Constants::LENGTH_EPS)
        return nullptr;
    const double cross = toMiddle.Cross(toEnd);
    // The cross product is lm * le times the sine of the angle between the two chords, so scaling
    // the tolerance by both lengths makes this a test of angle that works alike for small and
    // large arcs. Points in a line have no circle.
    if (std::fabs(cross) <= ANGLE_EPS * lm * le) return nullptr;
    // Circumcentre of start, pointOnArc, end, relative to start.
    const double d = 2 * cross;
    // For start (0, 0), middle (1, 1) and end (2, 0), cross is -2 and d is -4, giving offset (1,
    // 0): centre (1, 0), radius 1, run clockwise.
    const Vector2d offset((toEnd.Y() * toMiddle.SqrLength() - toMiddle.Y() * toEnd.SqrLength()) / d,
                          (toMiddle.X() * toEnd.SqrLength() - toEnd.X() * toMiddle.SqrLength()) / d);
    const Vector2d center = start + offset;
    // start, pointOnArc, end counter-clockwise: so runs the arc through pointOnArc.
    const bool ccw = cross > 0;
    // The initial values are replaced by Make and go no further if it fails.
    ArcSweep sweep(0, 0, true);
    if (!ArcSweep::Make(AngleOf(start - center), AngleOf(end - center), ccw, sweep)) return nullptr;
    return NewOwnerPtr<IArc2d>(center, offset.Length(), sweep);
}

OwnerPtr<IArc2d> IArc2d::Create(const Vector2d& center, double radius, double startAngle, double endAngle,
                                bool counterClockwise) {
    if (!center.IsFinite() || !IsPositiveLength(radius)) return nullptr;
    ArcSweep sweep(0, 0, true);
    if (!ArcSweep::Make(startAngle, endAngle, counterClockwise, sweep)) return nullptr;
    return NewOwnerPtr<IArc2d>(center, radius, sweep);
}

OwnerPtr<IArc2d> IArc2d::Create(const Vector2d& center, const Vector2d& start, const Vector2d& end,
                                bool counterClockwise) {
    if (!center.IsFinite() || !start.IsFinite() || !end.IsFinite()) return nullptr;
    const Vector2d toStart = start - center;
    const Vector2d toEnd = end - center;
    if (toStart.Length() <= Constants::LENGTH_EPS || toEnd.Length() <= Constants::LENGTH_EPS) return nullptr;
    // The radius comes from the start point and the end gives just an angle: with centre (0, 0),
    // start (5, 0) and end (0, 8), the arc ends at (0, 5).
    return Create(center, toStart.Length(), AngleOf(toStart), AngleOf(toEnd), counterClockwise);
}

Vector2d IArc2d::GetPointAtAngle(double angle) const {
    return m_center + Vector2d(std::cos(angle), std::sin(angle)) * m_radius;
}

OwnerPtr<IEllipse2d> IEllipse2d::Create(const Vector2d& center, const Vector2d& majorAxis, double majorRadius,
                                        double minorRadius, double startAngle, double endAngle,
                                        bool counterClockwise) {
    if (!center.IsFinite() || !majorAxis.IsFinite()) return nullptr;
    if (!IsPositiveLength(majorRadius) || !IsPositiveLength(minorRadius)) return nullptr;
    Vector2d axis = majorAxis;
    // A zero axis has no direction and is refused; otherwise the unit axis is stored, so its
    // length does not scale the radii.
    if (!axis.Normalize()) return nullptr;
    ArcSweep sweep(0, 0, true);
    if (!ArcSweep::Make(startAngle, endAngle, counterClockwise, sweep)) return nullptr;
    return NewOwnerPtr<IEllipse2d>(center, axis, majorRadius, minorRadius, sweep);
}

Vector2d IEllipse2d::GetPointAtAngle(double angle) const {
    // The angle is the ellipse's parameter, not the direction seen from the centre: with radii 4
    // and 2, an angle of 45 degrees gives about (2.83, 1.41) along the axes, which lies at about
    // 27 degrees.
    return m_center + m_axis * (m_major * std::cos(angle)) + m_axis.Perpendicular() * (m_minor * std::sin(angle));
}

OwnerPtr<INurbs2d> INurbs2d::Create(int degree, const std::vector<Vector2d>& points, const std::vector<double>& weights,
                                    const std::vector<double>& knots) {
    // Degree, weights and knots are checked against the number of points first, then the points
    // themselves, so GetPointAt can evaluate without checking again.
    if (!nurbs::IsValid(degree, points.size(), weights, knots)) return nullptr;
    for (const Vector2d& p : points)
        if (!p.IsFinite()) return nullptr;
    return NewOwnerPtr<INurbs2d>(degree, points, weights, knots);
}

Vector2d INurbs2d::GetPointAt(double parameter) const {
    return nurbs::Evaluate(m_degree, m_points, m_weights, m_knots, parameter);
}

}  // namespace vexa
