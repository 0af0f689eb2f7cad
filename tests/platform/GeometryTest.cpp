/*
 * Exercises creation of lines, arcs, ellipses and planes, the projection of points and curves onto
 * planes, and the meeting of lines with planes. The tests walk tables of independent named rows,
 * and the name is printed with a failure. A shape that cannot be made is expected as a null
 * pointer, so the tests compare creation with the row first and skip the measurements of refused
 * shapes. Queries return a flag and fill output arguments, which start at values no row expects so
 * that leftovers are noticed. Shared helpers compare points within a tolerance and find matching
 * points on different kinds of curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/PointText.h"
#include "vexa/GeometryAlgorithms.h"

using namespace vexa;
using fixtures::Fmt;

namespace {

constexpr double kPi = Constants::MATH_PI;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// An unbounded plane range. It differs from a default Intervald, which counts as empty and makes
// plane creation fail.
const Intervald kOpen(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);

// Lifts the point to Z = 0 so that the 3D formatter serves the failure messages of 2D checks as
// well.
std::string Fmt2(const Vector2d& p) { return Fmt(Vector3d(p.X(), p.Y(), 0)); }

// The default tolerance suits directly built shapes; the curve projection test passes a wider one.
bool Near(const Vector2d& a, const Vector2d& b, double eps = 1e-9) { return Vector2dUtils::IsEqual(a, b, eps); }
bool Near(const Vector3d& a, const Vector3d& b, double eps = 1e-9) { return Vector3dUtils::IsEqual(a, b, eps); }

// Takes degrees and measures from the origin, so callers add their own centre: Polar(2, 30) + (5,
// 5) is about (6.73, 6).
Vector2d Polar(double radius, double degrees) {
    return {radius * std::cos(degrees * kPi / 180), radius * std::sin(degrees * kPi / 180)};
}

// The point a fraction of the way along a curve, by its own parameter.
template <class Arc, class Ellipse, class Curve>
auto AlongCurve(const Curve& curve, double f) -> decltype(curve.GetStartPoint()) {
    // For arcs and ellipses the fraction divides the sweep angle, not the length travelled. On an
    // ellipse the halfway point is therefore halfway in angle, which need not be halfway in
    // distance.
    if (const auto* pArc = curve.template QueryObject<Arc>()) return pArc->GetPointAtAngle(pArc->GetAngleAt(f));
    if (const auto* pEllipse = curve.template QueryObject<Ellipse>())
        return pEllipse->GetPointAtAngle(pEllipse->GetAngleAt(f));
    // Whatever is neither arc nor ellipse is treated as straight and interpolated between its
    // ends.
    return curve.GetStartPoint() + (curve.GetEndPoint() - curve.GetStartPoint()) * f;
}
// The two overloads choose the matching 2D or 3D interfaces, so callers need not name them.
Vector2d Along(const ICurve2d& curve, double f) { return AlongCurve<IArc2d, IEllipse2d>(curve, f); }
Vector3d Along(const ICurve3d& curve, double f) { return AlongCurve<IArc3d, IEllipse3d>(curve, f); }

// Every value an arc reports is a number.
bool AllFinite(const IArc2d& arc) {
    // Covers values that a row may not compare itself, such as the centre or start angle of an arc
    // made from angles.
    return arc.GetCenter().IsFinite() && std::isfinite(arc.GetRadius()) && std::isfinite(arc.GetStartAngle()) &&
           std::isfinite(arc.GetSweepAngle()) && arc.GetStartPoint().IsFinite() && arc.GetEndPoint().IsFinite();
}

}  // namespace

TEST(Geometry, LinesRefuseZeroLengthAndNoNumbers) {
    struct Case {
        const char* name;
        Vector3d start;
        Vector3d end;
        bool made;
    };
    // The length tolerance lies between the two short rows: a length of 1e-3 is accepted and 1e-8
    // is refused.
    const Case cases[] = {
        {"a segment", {0, 0, 0}, {3, 4, 0}, true},
        {"a very short segment", {0, 0, 0}, {1e-3, 0, 0}, true},
        {"coincident ends", {1, 2, 3}, {1, 2, 3}, false},
        {"ends closer than the length tolerance", {1, 2, 3}, {1, 2, 3 + 1e-8}, false},
        {"a NaN end", {0, 0, 0}, {kNaN, 0, 0}, false},
        {"an infinite end", {0, 0, 0}, {Constants::MATH_INFINITY, 0, 0}, false},
    };
    for (const Case& c : cases) {
        OwnerPtr<ILine3d> opLine3 = ILine3d::Create(c.start, c.end);
        // Adding Z to Y lets one row serve both dimensions: (1, 2, 3) becomes (1, 5), and the end
        // 1e-8 higher stays 1e-8 away, so the 2D line is refused for the same reason.
        OwnerPtr<ILine2d> opLine2 = ILine2d::Create({c.start.X(), c.start.Y() + c.start.Z()},
                                                    {c.end.X(), c.end.Y() + c.end.Z()});
        EXPECT_EQ(bool(opLine3), c.made) << c.name;
        EXPECT_EQ(bool(opLine2), c.made) << c.name;
        // A refused line has no direction to ask for. For the first row the direction is (3, 4, 0)
        // / 5 = (0.6, 0.8, 0).
        if (opLine3) {
            EXPECT_TRUE(Near(opLine3->GetDirection(), (c.end - c.start).Normalized())) << c.name;
        }
    }
}

TEST(Geometry, ArcByThreePointsKeepsTheTurnThroughTheMiddlePoint) {
    // The point (h, h) lies on the unit circle at 45°, halfway along the quarter between the axes.
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        Vector2d start, end, onArc;
        // When this is false the remaining fields are placeholders and are not read.
        bool made;
        Vector2d center;
        double radius;
        bool ccw;
        double sweepDegrees;
    };
    // The middle point decides the turn. From (1, 0) to (0, 1) through (-1, 0) the arc must go
    // clockwise, past 270° and 180° to 90°, which is 270°. The half circle starts at 180° and
    // passes 270°, so it is counter-clockwise. Three points on a line, or two that coincide, fix
    // no circle and are refused.
    const Case cases[] = {
        {"quarter counter-clockwise", {1, 0}, {0, 1}, {h, h}, true, {0, 0}, 1, true, 90},
        {"quarter clockwise", {0, 1}, {1, 0}, {h, h}, true, {0, 0}, 1, false, 90},
        {"the long way round", {1, 0}, {0, 1}, {-1, 0}, true, {0, 0}, 1, false, 270},
        {"across angle 0", Polar(2, -30) + Vector2d(5, 5), Polar(2, 30) + Vector2d(5, 5), Vector2d(7, 5), true,
         {5, 5}, 2, true, 60},
        {"across angle 0 clockwise", Polar(2, 30), Polar(2, -30), Vector2d(2, 0), true, {0, 0}, 2, false, 60},
        {"a half circle", {-3, 0}, {3, 0}, {0, -3}, true, {0, 0}, 3, true, 180},
        {"collinear", {0, 0}, {2, 2}, {1, 1}, false, {}, 0, false, 0},
        {"middle beyond the ends, collinear", {0, 0}, {1, 0}, {5, 0}, false, {}, 0, false, 0},
        {"start and end coincide", {1, 0}, {1, 0}, {0, 1}, false, {}, 0, false, 0},
        {"middle on the start", {1, 0}, {0, 1}, {1, 0}, false, {}, 0, false, 0},
        {"middle on the end", {1, 0}, {0, 1}, {0, 1}, false, {}, 0, false, 0},
        {"a NaN point", {1, 0}, {0, 1}, {kNaN, 0}, false, {}, 0, false, 0},
    };
    for (const Case& c : cases) {
        OwnerPtr<IArc2d> opArc = IArc2d::Create(c.start, c.end, c.onArc);
        ASSERT_EQ(bool(opArc), c.made) << c.name;
        // Leaves refused rows before the pointer is used below.
        if (!opArc) continue;
        EXPECT_TRUE(AllFinite(*opArc)) << c.name;
        EXPECT_TRUE(Near(opArc->GetCenter(), c.center)) << c.name << ": " << Fmt2(opArc->GetCenter());
        EXPECT_NEAR(opArc->GetRadius(), c.radius, 1e-9) << c.name;
        EXPECT_EQ(opArc->IsCounterClockwise(), c.ccw) << c.name;
        EXPECT_NEAR(opArc->GetSweepAngle(), c.sweepDegrees * kPi / 180, 1e-9) << c.name;
        // The start angle is reported within one turn from 0, so the arc starting at -30° must
        // give 330°.
        EXPECT_GE(opArc->GetStartAngle(), 0) << c.name;
        EXPECT_LT(opArc->GetStartAngle(), Constants::MATH_2PI) << c.name;
        EXPECT_TRUE(Near(opArc->GetStartPoint(), c.start)) << c.name;
        EXPECT_TRUE(Near(opArc->GetEndPoint(), c.end)) << c.name << ": " << Fmt2(opArc->GetEndPoint());
        // The middle point lies on the arc, not on the rest of its circle.
        const double toMiddle = std::fmod(
            (c.ccw ? 1 : -1) * (std::atan2(c.onArc.Y() - c.center.Y(), c.onArc.X() - c.center.X()) -
                                opArc->GetStartAngle()) + 4 * Constants::MATH_2PI,
            Constants::MATH_2PI);
        // The left side is the turn from the start to the middle point in the arc's own direction.
        // Four whole turns are added because fmod keeps the sign of its argument and the raw
        // difference can be negative. For "the long way round" it is -180° + 1440°, which reduces
        // to 180°, less than the sweep of 270°.
        EXPECT_LT(toMiddle, opArc->GetSweepAngle()) << c.name;
    }
}

// With angles given, the turning direction is a separate argument, so the same pair of angles can
// describe two different arcs.
TEST(Geometry, ArcByAnglesTurnsTheGivenWay) {
    struct Case {
        const char* name;
        double radius, startDegrees, endDegrees;
        bool ccw;
        bool made;
        double sweepDegrees;
        Vector2d end;  // the centre is (1, 1)
    };
    // The sweep is the angle difference brought into the given direction: 350° to 10°
    // counter-clockwise is -340° + 360° = 20°, and 0° to 90° clockwise is 270°. A difference of a
    // whole turn makes a full circle in either direction, while equal angles make nothing. Radii
    // of zero or below and values that are not finite are refused.
    const Case cases[] = {
        {"full circle from 0 to 2π", 2, 0, 360, true, true, 360, {3, 1}},
        {"full circle clockwise", 2, 360, 0, false, true, 360, {3, 1}},
        {"0 to 2π clockwise is a full turn too", 2, 0, 360, false, true, 360, {3, 1}},
        {"quarter counter-clockwise", 2, 0, 90, true, true, 90, {1, 3}},
        {"three quarters clockwise", 2, 0, 90, false, true, 270, {1, 3}},
        {"across angle 0", 2, 350, 10, true, true, 20, Vector2d(1, 1) + Polar(2, 10)},
        {"negative start", 2, -45, 45, true, true, 90, Vector2d(1, 1) + Polar(2, 45)},
        {"no turn", 2, 30, 30, true, false, 0, {}},
        {"a whole turn apart is full", 2, 30, 390, true, true, 360, Vector2d(1, 1) + Polar(2, 30)},
        {"zero radius", 0, 0, 90, true, false, 0, {}},
        {"negative radius", -1, 0, 90, true, false, 0, {}},
        {"NaN radius", kNaN, 0, 90, true, false, 0, {}},
        {"NaN angle", 2, kNaN, 90, true, false, 0, {}},
        {"infinite angle", 2, 0, Constants::MATH_INFINITY, true, false, 0, {}},
    };
    for (const Case& c : cases) {
        // The centre is away from the origin, so an end point computed without it would be wrong
        // in every accepted row.
        OwnerPtr<IArc2d> opArc =
            IArc2d::Create({1, 1}, c.radius, c.startDegrees * kPi / 180, c.endDegrees * kPi / 180, c.ccw);
        ASSERT_EQ(bool(opArc), c.made) << c.name;
        if (!opArc) continue;
        EXPECT_TRUE(AllFinite(*opArc)) << c.name;
        EXPECT_NEAR(opArc->GetSweepAngle(), c.sweepDegrees * kPi / 180, 1e-9) << c.name;
        // The exact comparison with 360 is sound because the number comes straight from the table
        // and is not computed.
        EXPECT_EQ(opArc->IsCircle(), c.sweepDegrees == 360) << c.name;
        EXPECT_TRUE(Near(opArc->GetEndPoint(), c.end)) << c.name << ": " << Fmt2(opArc->GetEndPoint());
    }
}

TEST(Geometry, ArcByCenterStartEndTakesTheStartRadiusAndTheEndRay) {
    struct Case {
        const char* name;
        Vector2d start, end;
        bool ccw;
        bool made;
        double sweepDegrees;
        Vector2d arcEnd;  // the centre is (0, 0)
    };
    // The start sets the radius and the end gives just a direction: (0, 5) is drawn back to (0,
    // 1), and (-0.5, 0) is pushed out to (-2, 0) for a start at distance 2. An end on the start's
    // ray leaves no sweep and is refused, not taken as a full circle. A point on the centre gives
    // no direction at all.
    const Case cases[] = {
        {"quarter counter-clockwise, end beyond the circle", {1, 0}, {0, 5}, true, true, 90, {0, 1}},
        {"the same ends clockwise", {1, 0}, {0, 5}, false, true, 270, {0, 1}},
        {"end inside the circle", {0, 2}, {-0.5, 0}, true, true, 90, {-2, 0}},
        {"end opposite the start", {1, 0}, {-3, 0}, true, true, 180, {-1, 0}},
        {"across angle 0", Polar(1, -20), Polar(4, 20), true, true, 40, Polar(1, 20)},
        {"across angle 0 clockwise", Polar(1, 20), Polar(4, -20), false, true, 40, Polar(1, -20)},
        {"end on the ray through the start", {1, 0}, {2, 0}, true, false, 0, {}},
        {"end on the centre", {1, 0}, {0, 0}, true, false, 0, {}},
        {"start on the centre", {0, 0}, {1, 0}, true, false, 0, {}},
        {"a NaN end", {1, 0}, {kNaN, kNaN}, true, false, 0, {}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IArc2d> opArc = IArc2d::Create({0, 0}, c.start, c.end, c.ccw);
        ASSERT_EQ(bool(opArc), c.made) << c.name;
        if (!opArc) continue;
        EXPECT_TRUE(AllFinite(*opArc)) << c.name;
        // The length of the start vector is the radius because the centre is the origin here.
        EXPECT_NEAR(opArc->GetRadius(), c.start.Length(), 1e-12) << c.name;
        EXPECT_EQ(opArc->IsCounterClockwise(), c.ccw) << c.name;
        EXPECT_NEAR(opArc->GetSweepAngle(), c.sweepDegrees * kPi / 180, 1e-9) << c.name;
        EXPECT_TRUE(Near(opArc->GetStartPoint(), c.start)) << c.name;
        // Compared with the point on the circle, which differs from the given end whenever that
        // lies inside or outside it.
        EXPECT_TRUE(Near(opArc->GetEndPoint(), c.arcEnd)) << c.name << ": " << Fmt2(opArc->GetEndPoint());
    }
}

TEST(Geometry, SpaceArcByThreePointsRunsThroughTheMiddlePoint) {
    const Vector3d tiltedX(1, 0, 0);
    // Together with tiltedX this gives two perpendicular unit vectors spanning a plane turned 0.5
    // radians about X, so distances measured in that plane carry over to space unchanged.
    const Vector3d tiltedY(0, std::cos(0.5), std::sin(0.5));
    const Vector3d o(10, -4, 7);
    // Places a polar point in the tilted plane around o, which allows the rows to be stated in
    // plain angles.
    auto onTilted = [&](double r, double degrees) {
        const Vector2d p = Polar(r, degrees);
        return o + tiltedX * p.X() + tiltedY * p.Y();
    };
    struct Case {
        const char* name;
        Vector3d start, end, onArc;
        bool made;
        Vector3d center;
        double radius;
        // The normal carries the turning direction in space: the sweep stays positive and a
        // clockwise arc, as seen from +Z, has its normal along -Z.
        Vector3d normal;
        double sweepDegrees;
    };
    // On the tilted plane, going from 0° to 90° through 200° means turning the other way for 270°,
    // so the expected normal is the reversed cross product. From -40° to 40° through 5° is 80°
    // about the unreversed one.
    const Case cases[] = {
        {"in XY counter-clockwise", {1, 0, 0}, {0, 1, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, true, {0, 0, 0}, 1,
         {0, 0, 1}, 90},
        {"in XY clockwise turns about -Z", {0, 1, 0}, {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, true, {0, 0, 0},
         1, {0, 0, -1}, 90},
        {"the long way on a tilted plane", onTilted(3, 0), onTilted(3, 90), onTilted(3, 200), true, o, 3,
         -tiltedX.Cross(tiltedY), 270},
        {"across angle 0 on a tilted plane", onTilted(2, -40), onTilted(2, 40), onTilted(2, 5), true, o, 2,
         tiltedX.Cross(tiltedY), 80},
        {"collinear", {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, false, {}, 0, {}, 0},
        {"start and end coincide", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, {}, 0, {}, 0},
        // The end pushed onto the start's ray lands on the start itself.
        {"end on the start", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, {}, 0, {}, 0},
        {"middle on the end", {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, false, {}, 0, {}, 0},
        {"a NaN point", {1, 0, 0}, {0, 1, 0}, {0, kNaN, 0}, false, {}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        OwnerPtr<IArc3d> opArc = IArc3d::Create(c.start, c.end, c.onArc);
        ASSERT_EQ(bool(opArc), c.made) << c.name;
        if (!opArc) continue;
        EXPECT_TRUE(Near(opArc->GetCenter(), c.center)) << c.name << ": " << Fmt(opArc->GetCenter());
        EXPECT_NEAR(opArc->GetRadius(), c.radius, 1e-9) << c.name;
        EXPECT_TRUE(Near(opArc->GetNormal(), c.normal)) << c.name << ": " << Fmt(opArc->GetNormal());
        EXPECT_NEAR(opArc->GetSweepAngle(), c.sweepDegrees * kPi / 180, 1e-9) << c.name;
        EXPECT_TRUE(Near(opArc->GetStartPoint(), c.start)) << c.name;
        EXPECT_TRUE(Near(opArc->GetEndPoint(), c.end)) << c.name << ": " << Fmt(opArc->GetEndPoint());
        // The middle of the arc and the given middle point lie on the same side of the chord.
        const Vector3d chordMiddle = (c.start + c.end) * 0.5;
        // An arc that took the wrong way round would have its middle across the chord and make
        // this product negative. For the 270° row a middle at 45° would lie opposite the given
        // point at 200°.
        EXPECT_GT((opArc->GetMiddlePoint() - chordMiddle).Dot(c.onArc - chordMiddle), 0) << c.name;
    }
}

TEST(Geometry, ArcsAndEllipsesByFrameRefuseDegenerateFrames) {
    struct Case {
        const char* name;
        Vector3d normal, axis;  // the 2D ellipse takes the axis' X and Y
        double major, minor;    // the arcs take the smaller radius
        bool made;
        // The 2D ellipse has no normal, so a zero or NaN normal does not stop it, while an axis
        // along Z leaves it the zero vector (0, 0) and does.
        bool madeFlat;
    };
    const Case cases[] = {
        {"a frame", {0, 0, 1}, {2, 0, 0}, 3, 1, true, true},
        {"an axis not perpendicular is straightened", {0, 0, 1}, {1, 0, 1}, 3, 1, true, true},
        {"a zero normal", {0, 0, 0}, {1, 0, 0}, 3, 1, false, true},
        {"an axis along the normal", {0, 0, 1}, {0, 0, 5}, 3, 1, false, false},
        {"a zero axis", {0, 0, 1}, {0, 0, 0}, 3, 1, false, false},
        {"a zero major radius", {0, 0, 1}, {1, 0, 0}, 0, 1, false, false},
        {"a zero minor radius", {0, 0, 1}, {1, 0, 0}, 3, 0, false, false},
        {"a NaN normal", {kNaN, 0, 1}, {1, 0, 0}, 3, 1, false, true},
        {"a NaN axis", {0, 0, 1}, {kNaN, 0, 0}, 3, 1, false, false},
    };
    for (const Case& c : cases) {
        const Vector3d center(1, 2, 3);
        // Taking the smaller radius makes the row with a zero major and the row with a zero minor
        // both give the arc a radius of zero, so arc and ellipse share one expectation.
        const double radius = std::fmin(c.major, c.minor);
        OwnerPtr<IEllipse3d> opEllipse = IEllipse3d::Create(center, c.normal, c.axis, c.major, c.minor, 0, kPi, true);
        EXPECT_EQ(bool(opEllipse), c.made) << c.name;
        OwnerPtr<IArc3d> opArc = IArc3d::Create(center, c.normal, c.axis, radius, 0, kPi, true);
        EXPECT_EQ(bool(opArc), c.made) << c.name;
        OwnerPtr<IEllipse2d> opFlat =
            IEllipse2d::Create({1, 2}, {c.axis.X(), c.axis.Y()}, c.major, c.minor, 0, kPi, true);
        EXPECT_EQ(bool(opFlat), c.madeFlat) << c.name;
        if (opFlat) {
            // Fixes where angles grow from: a quarter turn from the major axis must land at the
            // minor radius along the axis' perpendicular.
            const Vector2d minorEnd = Vector2d(1, 2) + opFlat->GetMajorAxis().Perpendicular() * c.minor;
            EXPECT_TRUE(Near(opFlat->GetPointAtAngle(kPi / 2), minorEnd)) << c.name;
        }
        // Comes after the flat checks on purpose, since some rows are refused in space yet still
        // make a 2D ellipse.
        if (!opEllipse || !opArc) continue;
        // Read back from the ellipse instead of the row, as the given axis may be neither unit nor
        // perpendicular: (1, 0, 1) with normal Z becomes (1, 0, 0).
        const Vector3d axis = opEllipse->GetMajorAxis();
        EXPECT_NEAR(axis.Dot(opEllipse->GetNormal()), 0, 1e-12) << c.name;
        EXPECT_TRUE(Near(opEllipse->GetStartPoint(), center + axis * c.major)) << c.name;
        EXPECT_TRUE(Near(opEllipse->GetPointAtAngle(kPi / 2), center + opEllipse->GetMinorAxis() * c.minor)) << c.name;
        // The arc ends at angle π, directly opposite its start, hence the minus sign.
        EXPECT_TRUE(Near(opArc->GetEndPoint(), center - axis * radius)) << c.name;
    }
}

TEST(Geometry, PlanesKeepPerpendicularUnitDirections) {
    struct Case {
        const char* name;
        Vector3d origin, x, y;
        Intervald u, v;
        bool made;
        Vector3d normal;
    };
    // The first axis keeps its direction and the second loses its part along the first: with (1,
    // 1, 0), (0, 1, 1) turns into (-0.5, 0.5, 1) before being made unit. The normal follows first
    // × second, here (1, -1, 1), so swapping the axes flips it. A zero or parallel pair spans no
    // plane, and an empty or NaN range is refused as well.
    const Case cases[] = {
        {"the XY plane, unbounded", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kOpen, kOpen, true, {0, 0, 1}},
        {"long axes are made unit", {1, 2, 3}, {0, 5, 0}, {0, 0, 7}, kOpen, kOpen, true, {1, 0, 0}},
        {"an oblique second axis is straightened", {0, 0, 0}, {1, 1, 0}, {0, 1, 1}, Intervald(0, 10),
         Intervald(-5, 5), true, Vector3d(1, -1, 1).Normalized()},
        {"a swapped pair turns the normal over", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, kOpen, kOpen, true, {0, 0, -1}},
        {"a zero axis", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, kOpen, kOpen, false, {}},
        {"parallel axes", {0, 0, 0}, {1, 0, 0}, {-2, 0, 0}, kOpen, kOpen, false, {}},
        {"an empty range", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Intervald(), kOpen, false, {}},
        {"a NaN range", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kOpen, Intervald(kNaN, 1), false, {}},
        {"a NaN origin", {kNaN, 0, 0}, {1, 0, 0}, {0, 1, 0}, kOpen, kOpen, false, {}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IPlane> opPlane = IPlane::Create(c.origin, c.x, c.y, c.u, c.v);
        ASSERT_EQ(bool(opPlane), c.made) << c.name;
        if (!opPlane) continue;
        EXPECT_TRUE(Near(opPlane->GetOrigin(), c.origin)) << c.name;
        EXPECT_TRUE(Near(opPlane->GetDirectionU(), c.x.Normalized())) << c.name;
        EXPECT_NEAR(opPlane->GetDirectionV().Length(), 1, 1e-12) << c.name;
        EXPECT_NEAR(opPlane->GetDirectionU().Dot(opPlane->GetDirectionV()), 0, 1e-12) << c.name;
        // Perpendicular and unit would also hold for the opposite direction. The positive product
        // rules that out, so straightening must not turn the second axis round.
        EXPECT_GT(opPlane->GetDirectionV().Dot(c.y), 0) << c.name;
        EXPECT_TRUE(Near(opPlane->GetNormal(), c.normal)) << c.name << ": " << Fmt(opPlane->GetNormal());
        OwnerPtr<IPlane> opCopy = opPlane->Clone();
        // Bounds are compared exactly, since a copy has to carry them over unchanged, infinite
        // ones included.
        EXPECT_EQ(opCopy->GetURange().GetMin(), c.u.GetMin()) << c.name;
        EXPECT_EQ(opCopy->GetVRange().GetMax(), c.v.GetMax()) << c.name;
    }
}

TEST(Geometry, PointsAreTakenOntoPlanesPerpendicularly) {
    // This plane holds the points with Y equal to Z. Its V direction is (0, 1, 1) / √2, so a step
    // of 1 in both Y and Z counts as √2 in V.
    OwnerPtr<IPlane> opOblique = IPlane::Create({1, 1, 1}, {1, 0, 0}, {0, 1, 1}, kOpen, kOpen);
    OwnerPtr<IPlane> opBounded = IPlane::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Intervald(0, 10), Intervald(0, 5));
    struct Case {
        const char* name;
        const IPlane* pPlane;
        Vector3d point;
        bool inside;
        Vector2d uv;
        Vector3d projected;
    };
    // From the origin (1, 1, 1) to (3, 2, 2) is (2, 1, 1), giving U = 2 and V = 2 / √2 = √2, and
    // moving off along the normal changes neither. The ranges include their ends, so (10, 5) is
    // inside. A point beside the bounded plane returns false but still gets its coordinates and
    // foot; without a plane or a finite point both outputs are zero.
    const Case cases[] = {
        {"on the oblique plane", opOblique.get(), {3, 2, 2}, true, {2, std::sqrt(2.0)}, {3, 2, 2}},
        {"off the oblique plane along its normal", opOblique.get(), Vector3d(3, 2, 2) + Vector3d(0, -1, 1) * 4, true,
         {2, std::sqrt(2.0)}, {3, 2, 2}},
        {"behind the oblique origin", opOblique.get(), {1, 0, 0}, true, {0, -std::sqrt(2.0)}, {1, 0, 0}},
        {"above a bounded plane", opBounded.get(), {4, 3, -8}, true, {4, 3}, {4, 3, 0}},
        {"on its edge", opBounded.get(), {10, 5, 1}, true, {10, 5}, {10, 5, 0}},
        {"beside a bounded plane", opBounded.get(), {11, 3, 2}, false, {11, 3}, {11, 3, 0}},
        {"a NaN point", opOblique.get(), {kNaN, 0, 0}, false, {0, 0}, {0, 0, 0}},
        {"no plane", nullptr, {1, 2, 3}, false, {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The outputs start at -1 so that the zeros expected for refused input must really have
        // been written.
        Vector2d uv(-1, -1);
        Vector3d projected(-1, -1, -1);
        EXPECT_EQ(AlgorithmProject::Project(c.point, c.pPlane, uv, projected), c.inside) << c.name;
        EXPECT_TRUE(Near(uv, c.uv)) << c.name << ": " << Fmt2(uv);
        EXPECT_TRUE(Near(projected, c.projected)) << c.name << ": " << Fmt(projected);
        // Without a plane there is no coordinate system to ask, and a NaN point has no local point
        // to compare.
        if (!c.pPlane || !c.point.IsFinite()) continue;
        // The plane's own coordinates give the same 2D point.
        EXPECT_TRUE(Near(c.pPlane->GetCoordinate().GetLocalPointXY(c.point), c.uv)) << c.name;
    }
}

TEST(Geometry, PointsAreTakenOntoPlanesAlongADirection) {
    OwnerPtr<IPlane> opOblique = IPlane::Create({1, 1, 1}, {1, 0, 0}, {0, 1, 1}, kOpen, kOpen);
    OwnerPtr<IPlane> opBounded = IPlane::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Intervald(0, 10), Intervald(0, 5));
    struct Case {
        const char* name;
        const IPlane* pPlane;
        Vector3d point;
        Vector3d direction;
        bool met;
        Vector2d uv;
        Vector3d projected;
    };
    // The direction defines an endless line, so its sign and length do not matter: from height 8
    // along (0, 0, 5) the plane is met at -8 / 5 steps. The slanting row needs 2 steps of (1, 1,
    // -1) to reach (2, 2, 0). A direction within the plane, or of zero length, never meets it.
    const Case cases[] = {
        {"straight down onto the ground", opBounded.get(), {4, 3, 8}, {0, 0, -1}, true, {4, 3}, {4, 3, 0}},
        {"away from the plane still meets it", opBounded.get(), {4, 3, 8}, {0, 0, 5}, true, {4, 3}, {4, 3, 0}},
        {"slanting", opBounded.get(), {0, 0, 2}, {1, 1, -1}, true, {2, 2}, {2, 2, 0}},
        {"slanting past the ranges", opBounded.get(), {0, 0, 20}, {1, 0, -1}, false, {20, 0}, {20, 0, 0}},
        {"down onto the oblique plane", opOblique.get(), {3, 2, 9}, {0, 0, -1}, true, {2, std::sqrt(2.0)}, {3, 2, 2}},
        {"along the plane", opBounded.get(), {4, 3, 8}, {1, 1, 0}, false, {0, 0}, {0, 0, 0}},
        {"a zero direction", opBounded.get(), {4, 3, 8}, {0, 0, 0}, false, {0, 0}, {0, 0, 0}},
        {"a NaN direction", opBounded.get(), {4, 3, 8}, {0, kNaN, -1}, false, {0, 0}, {0, 0, 0}},
        {"a NaN point", opBounded.get(), {kNaN, 3, 8}, {0, 0, -1}, false, {0, 0}, {0, 0, 0}},
        {"no plane", nullptr, {4, 3, 8}, {0, 0, -1}, false, {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector2d uv(-1, -1);
        Vector3d projected(-1, -1, -1);
        // False has two meanings here. Past the ranges the outputs still hold the meeting point,
        // such as (20, 0, 0), while for input with no meeting point they are zero.
        EXPECT_EQ(AlgorithmProject::Project(c.point, c.direction, c.pPlane, uv, projected), c.met) << c.name;
        EXPECT_TRUE(Near(uv, c.uv)) << c.name << ": " << Fmt2(uv);
        EXPECT_TRUE(Near(projected, c.projected)) << c.name << ": " << Fmt(projected);
    }
}

TEST(Geometry, LocalPointXYDropsTheNormalComponent) {
    // The second axis is given with length √2, yet the rows step along it by unit lengths, so the
    // system has to normalise it.
    const Coordinate3d tilted({0, 0, 5}, {0, 1, 0}, {-1, 0, 1});
    struct Case {
        const char* name;
        Coordinate3d cs;
        Vector3d world;
        Vector2d local;
    };
    // The raised system gives (3 - 1, 4 - 1) = (2, 3) and ignores the height difference of -1. In
    // the tilted one, a step of 7 along its own Z leaves the second local coordinate at 0.
    const Case cases[] = {
        {"the world system", Coordinate3d(), {3, 4, 9}, {3, 4}},
        {"a raised system", Coordinate3d({1, 1, 10}, {1, 0, 0}, {0, 1, 0}), {3, 4, 9}, {2, 3}},
        {"a tilted system", tilted, Vector3d(0, 2, 5) + Vector3d(-1, 0, 1).Normalized() * 3, {2, 3}},
        {"off the tilted system along its Z", tilted, Vector3d(0, 2, 5) + tilted.GetZ() * 7, {2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(c.cs.GetLocalPointXY(c.world), c.local))
            << c.name << ": " << Fmt2(c.cs.GetLocalPointXY(c.world));
}

TEST(Geometry, CurvesProjectOntoPlanesAsTheirPointsDo) {
    // The cosine of 60° is one half, so lengths along tiltedY halve when taken onto the XY plane,
    // while lengths along X stay as they are.
    const double tilt = 60 * kPi / 180;
    const Vector3d tiltedY(0, std::cos(tilt), std::sin(tilt));
    OwnerPtr<IPlane> opXY = IPlane::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kOpen, kOpen);
    // V runs along -Y, so the normal points down, and what turns counter-clockwise seen from above
    // turns clockwise in this plane's coordinates.
    OwnerPtr<IPlane> opMirrored = IPlane::Create({5, 5, 2}, {1, 0, 0}, {0, -1, 0}, kOpen, kOpen);
    // The normal is (2, -2, 1) / 3, so a circle of radius 3 lying flat in XY projects with a minor
    // radius of 3 * 1/3 = 1.
    OwnerPtr<IPlane> opOblique = IPlane::Create({1, 2, 3}, {1, 1, 0}, {0, 1, 2}, kOpen, kOpen);
    enum Kind { None, Line, Arc, Ellipse };
    // A row owns its curve but merely borrows its plane, so the planes above have to outlive the
    // table.
    struct Case {
        const char* name;
        OwnerPtr<ICurve3d> opCurve;
        const IPlane* pPlane;
        Kind kind;
        double major;  // radius of an arc, major radius of an ellipse
        double minor;
        // Compared for arcs alone; ellipse rows do not have their turning direction examined
        // directly.
        bool ccw;
    };
    // The kind depends on how the projection squeezes the curve. A tilted circle of radius 4
    // becomes a 4 by 2 ellipse whose major axis lies along X, even when the arc's own first axis
    // is tiltedY. An ellipse with 4 along tiltedY and 2 along X becomes 2 by 2 and is expected as
    // an arc. A line along the normal shrinks to a point and an arc seen edge-on folds onto a
    // line, so both give nothing.
    Case cases[] = {
        {"a line onto an oblique plane", ILine3d::Create({0, 0, 0}, {4, -1, 7}), opOblique.get(), Line, 0, 0, true},
        {"a line along the normal", ILine3d::Create({1, 1, 0}, {1, 1, 9}), opXY.get(), None, 0, 0, true},
        {"an arc on a parallel plane stays an arc",
         IArc3d::Create({0, 0, 4}, {0, 0, 1}, {1, 0, 0}, 2.5, 0.3, 2.0, true), opXY.get(), Arc, 2.5, 2.5, true},
        {"a clockwise arc stays clockwise", IArc3d::Create({0, 0, 4}, {0, 0, 1}, {1, 0, 0}, 2, 1, -0.5, false),
         opXY.get(), Arc, 2, 2, false},
        {"an arc across angle 0", IArc3d::Create({2, 1, 4}, {0, 0, 1}, {1, 0, 0}, 2, -0.4, 0.4, true), opXY.get(), Arc,
         2, 2, true},
        {"a turned-over plane turns the arc the other way",
         IArc3d::Create({0, 0, 4}, {0, 0, 1}, {1, 0, 0}, 2, 0, 1.5, true), opMirrored.get(), Arc, 2, 2, false},
        {"a full circle stays full", IArc3d::Create({0, 0, 4}, {0, 0, 1}, {0, 1, 0}, 3, 0, Constants::MATH_2PI, true),
         opXY.get(), Arc, 3, 3, true},
        {"a tilted arc becomes an ellipse", IArc3d::Create({1, 1, 1}, Vector3d(1, 0, 0).Cross(tiltedY), {1, 0, 0}, 4,
                                                           0.2, 2.5, true),
         opXY.get(), Ellipse, 4, 2, true},
        {"its major axis may run along the arc's second axis",
         IArc3d::Create({1, 1, 1}, Vector3d(1, 0, 0).Cross(tiltedY), tiltedY, 4, -1, 1, true), opXY.get(), Ellipse, 4,
         2, true},
        {"a tilted circle becomes a whole ellipse",
         IArc3d::Create({0, 0, 0}, Vector3d(1, 0, 0).Cross(tiltedY), {1, 0, 0}, 4, 0, Constants::MATH_2PI, true),
         opXY.get(), Ellipse, 4, 2, true},
        {"an arc onto an oblique plane", IArc3d::Create({1, 4, 2}, {0, 0, 1}, {1, 0, 0}, 3, 0.5, 4, false),
         opOblique.get(), Ellipse, 3, 3 * std::fabs(Vector3d(0, 0, 1).Dot(opOblique->GetNormal())), true},
        {"an arc by three points onto an oblique plane", IArc3d::Create({3, 0, 0}, {0, 3, 0}, {-3, 0, 0}),
         opOblique.get(), Ellipse, 3, 3 * std::fabs(Vector3d(0, 0, 1).Dot(opOblique->GetNormal())), true},
        {"an arc seen edge-on", IArc3d::Create({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2, 0, 1, true), opXY.get(), None, 0, 0,
         true},
        {"an ellipse on a parallel plane", IEllipse3d::Create({0, 0, 2}, {0, 0, 1}, {0, 1, 0}, 5, 2, 0, 3, true),
         opXY.get(), Ellipse, 5, 2, true},
        {"a tilted ellipse shrinks its crossing radius",
         IEllipse3d::Create({0, 0, 2}, Vector3d(1, 0, 0).Cross(tiltedY), {1, 0, 0}, 3, 2, 0.5, -1, false), opXY.get(),
         Ellipse, 3, 1, true},
        {"a tilted ellipse can project round",
         IEllipse3d::Create({0, 0, 2}, Vector3d(1, 0, 0).Cross(tiltedY), tiltedY, 4, 2, 0.5, 2, true), opXY.get(), Arc,
         2, 2, true},
        {"no plane", ILine3d::Create({0, 0, 0}, {1, 0, 0}), nullptr, None, 0, 0, true},
    };
    for (Case& c : cases) {
        // A null curve would also project to nothing and let a row expecting None pass for the
        // wrong reason.
        ASSERT_TRUE(c.opCurve) << c.name;
        OwnerPtr<ICurve2d> opFlat = AlgorithmProject::Project(c.opCurve.get(), c.pPlane);
        const Kind kind = !opFlat                                ? None
                          : opFlat->QueryObject<ILine2d>()       ? Line
                          : opFlat->QueryObject<IArc2d>()        ? Arc
                          : opFlat->QueryObject<IEllipse2d>()    ? Ellipse
                                                                 : None;
        ASSERT_EQ(kind, c.kind) << c.name;
        if (!opFlat) continue;
        // Nine samples, both ends included, catch a wrong start, sweep or direction as well as a
        // wrong shape. Equal fractions can be compared because projection is linear: it may shift
        // or reverse the angle parameter of an ellipse but keeps equal steps equal.
        for (int k = 0; k <= 8; ++k) {
            Vector2d expected;
            Vector3d foot;
            // The returned flag is not needed, since all the planes here are unbounded.
            AlgorithmProject::Project(Along(*c.opCurve, k / 8.0), c.pPlane, expected, foot);
            EXPECT_TRUE(Near(Along(*opFlat, k / 8.0), expected, 1e-8))
                << c.name << " at " << k << "/8: " << Fmt2(Along(*opFlat, k / 8.0)) << " for " << Fmt2(expected);
        }
        // Points alone would not show that the reported radius and turning direction agree with
        // the shape, so these are read separately.
        if (const IArc2d* pArc = opFlat->QueryObject<IArc2d>()) {
            EXPECT_NEAR(pArc->GetRadius(), c.major, 1e-9) << c.name;
            EXPECT_EQ(pArc->IsCounterClockwise(), c.ccw) << c.name;
        }
        if (const IEllipse2d* pEllipse = opFlat->QueryObject<IEllipse2d>()) {
            EXPECT_NEAR(pEllipse->GetMajorRadius(), c.major, 1e-9) << c.name;
            EXPECT_NEAR(pEllipse->GetMinorRadius(), c.minor, 1e-9) << c.name;
        }
    }
}

TEST(Geometry, LinesMeetPlanesOnlyWithinTheirInterval) {
    // This plane holds the points with Z = X + 1, whatever their Y.
    OwnerPtr<IPlane> opOblique = IPlane::Create({0, 0, 1}, {1, 0, 1}, {0, 1, 0}, kOpen, kOpen);
    OwnerPtr<IPlane> opBounded = IPlane::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Intervald(-1, 1), Intervald(-1, 1));
    struct Case {
        const char* name;
        const IPlane* pPlane;
        Vector3d start, end;
        bool hit;
        Vector3d point;
    };
    // At X = 2 the oblique plane is at height 3, and the line along the X axis meets it where X +
    // 1 = 0. A line ending exactly on the plane counts as a hit, but one stopping 1e-3 short does
    // not. A line lying in the plane has no single meeting point and is reported as a miss, and so
    // is one that crosses outside the plane's ranges.
    const Case cases[] = {
        {"through an oblique plane", opOblique.get(), {2, 5, -4}, {2, 5, 4}, true, {2, 5, 3}},
        {"an oblique line through it", opOblique.get(), {-4, 0, 0}, {4, 0, 0}, true, {-1, 0, 0}},
        {"ending on the plane", opOblique.get(), {2, 5, -4}, {2, 5, 3}, true, {2, 5, 3}},
        {"stopping just short of the plane", opOblique.get(), {2, 5, -4}, {2, 5, 3 - 1e-3}, false, {}},
        {"starting just past it", opOblique.get(), {2, 5, 3 + 1e-3}, {2, 5, 9}, false, {}},
        {"parallel to the plane", opOblique.get(), {0, 0, 0}, {1, 0, 1}, false, {}},
        {"lying in the plane", opOblique.get(), {0, 0, 1}, {1, 3, 2}, false, {}},
        {"through a bounded plane", opBounded.get(), {0.5, 0.5, -1}, {0.5, 0.5, 1}, true, {0.5, 0.5, 0}},
        {"beside a bounded plane", opBounded.get(), {3, 0, -1}, {3, 0, 1}, false, {}},
        {"no plane", nullptr, {0, 0, -1}, {0, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        OwnerPtr<ILine3d> opLine = ILine3d::Create(c.start, c.end);
        // Makes sure that a miss comes from the geometry and not from a line that was never
        // created.
        ASSERT_TRUE(opLine) << c.name;
        Vector3d point(9, 9, 9);
        EXPECT_EQ(AlgorithmIntersect::Intersect(opLine.get(), c.pPlane, point), c.hit) << c.name;
        // Checked for misses as well: the point is reset even when the line passes beside a
        // bounded plane, unlike point projection, which still reports a foot outside the ranges.
        EXPECT_TRUE(Near(point, c.point)) << c.name << ": " << Fmt(point);
    }
    Vector3d point(9, 9, 9);
    // A missing line is a miss too, and it must clear the 9s from the output like the other
    // misses.
    EXPECT_FALSE(AlgorithmIntersect::Intersect(nullptr, opOblique.get(), point));
    EXPECT_TRUE(Near(point, Vector3d::Zero()));
}
