// The 2D sketch-curve creators: what they refuse, which way arcs and ellipses turn, NURBS curves,
// and curves saved, reopened and undone; with the small host calls around them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PointText.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/Element.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/Regenerator.h"

using namespace vexa;
using namespace tfam;

namespace {

constexpr double kPi = Constants::MATH_PI;

// Points computed through square roots, sines and projections are compared with a tolerance of
// 1e-9. The reopening test uses exact equality instead, because saved numbers must come back
// unchanged.
bool Near(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, 1e-9); }

// The fixture gives every test a sample family holding one sketch plane and one empty sketch on
// it. Tests open their own transactions and reach elements through ids kept here, so the same
// lookups work after the document has been closed and loaded again.
class SketchCurvesTest : public fixtures::HostFolderTest {
public:
    // The base class must be set up first. The plane is created before the sketch because the
    // sketch takes the plane's id. Both are committed here, so a single Undo in a test takes back
    // that test's own transaction and leaves the plane and sketch standing.
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"curves");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"sketch");
        // A plane 100 above the level, its X along world Y: plane (u, v) is world (-v, u, 100).
        m_plane = FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 100), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)))
                      ->GetElementId();
        m_sketch = FamSketch::Create(Doc(), m_plane)->GetElementId();
        op->Commit();
    }
    // Reads the pointer from the family on every call, so it follows the document that the
    // reopening test puts there.
    IDocument* Doc() const { return f.pDocument; }
    // Looks the sketch up again on each call rather than keeping a pointer, which would dangle
    // once its document is closed.
    FamSketch* Sketch() const { return Doc()->GetElement(m_sketch)->QueryObject<FamSketch>(); }
    // The world point of the curve at a fraction of the way along it (arcs and ellipses).
    Vector3d At(const FamSketchCurve* pCurve, double fraction) const {
        // The owner must outlive the casts below, which only look into the curve it holds.
        // GetAngleAt turns the fraction into an angle, so the result respects the direction of
        // travel: on a clockwise arc from 0 to π/2, fraction 0.5 lies at -3π/4.
        OwnerPtr<ICurve3d> opCurve = pCurve->GetCurve().GetCurve3d(Doc());
        if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get())) return pArc->GetPointAtAngle(pArc->GetAngleAt(fraction));
        if (const auto* pEllipse = dynamic_cast<const IEllipse3d*>(opCurve.get()))
            return pEllipse->GetPointAtAngle(pEllipse->GetAngleAt(fraction));
        // Any other kind of curve, a line or a NURBS curve for instance, gives not-a-number
        // coordinates instead of a point that could pass for a result. NURBS curves are evaluated
        // by knot parameter in their own test.
        return Vector3d(NAN, NAN, NAN);
    }
    // Centres the ellipse on the plane's origin, so a test varies only its shape. It returns what
    // the creator returns, null when refused, and the tests call it with a transaction open.
    Fam2DSketchEllipse* Ellipse(const Vector3d& normal, const Vector3d& axis, double major, double minor, double start,
                                double end, bool ccw) {
        return Fam2DSketchEllipse::Create(Doc(), m_sketch, m_plane, {0, 0, 100}, normal, axis, major, minor, start, end,
                                          ccw, 0);
    }
    // Passes the points, weights and knots on unchecked, so the refusal cases reach the creator
    // exactly as written. The result is null when the creator refuses them.
    Fam2DSketchNurbs* Nurbs(int degree, const std::vector<Vector3d>& points, const std::vector<double>& weights,
                            const std::vector<double>& knots) {
        return Fam2DSketchNurbs::CreateByControlPoints(Doc(), m_sketch, m_plane, degree, points, weights, knots, 0);
    }

    // The reopening test replaces the document pointer inside this, after which element pointers
    // taken earlier must not be used.
    fixtures::SampleFamily f;
    ElementId m_plane, m_sketch;
};

// Each case must return null and leave no element behind. The calls are wrapped in functions so
// that the table can be built first and the creators run later, inside the transaction.
TEST_F(SketchCurvesTest, CreatorsRefuseWhatMakesNoCurve) {
    using Make = std::function<FamSketchCurve*(SketchCurvesTest&)>;
    struct Case {
        const char* name;
        Make make;
    };
    const Vector3d z(0, 0, 1);
    const std::vector<Vector3d> three = {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}};
    // Most NURBS cases break one rule and keep the others. A curve needs points + degree + 1
    // knots: three points of degree 2 need 6, so five is one short. The degree 0 case has its 4
    // knots and the degree 3 case its 7, so there only the degree or the number of points is at
    // fault. The axis case differs in height alone: both ends fall on (1, 1, 100) in the plane.
    const Case cases[] = {
        {"a line into no sketch", [](SketchCurvesTest& t) { return Fam2DSketchLine::Create(t.Doc(), ElementId(99), t.m_plane, {0, 0, 0}, {1, 0, 0}, 0); }},
        {"an axis whose ends meet in the plane",
         [](SketchCurvesTest& t) { return Fam2DSketchLine::CreateAsAxis(t.Doc(), t.m_sketch, t.m_plane, {1, 1, 0}, {1, 1, 50}); }},
        {"an arc starting on its centre",
         [](SketchCurvesTest& t) { return Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {0, 0, 0}, {0, 0, 0}, {0, 5, 0}, true, 0); }},
        {"an arc on a plane that is not the sketch's",
         [](SketchCurvesTest& t) { return Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.f.plane, {0, 0, 0}, {5, 0, 0}, {0, 5, 0}, true, 0); }},
        {"a circle of no radius",
         [](SketchCurvesTest& t) {
             // This overload takes centre, X axis, Y axis, radius, start and end angle. The axes
             // and the full turn are usable here, so the zero radius is the reason for refusal.
             return Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 2 * kPi, true, 0);
         }},
        {"a circle whose axes stand across the plane",
         [](SketchCurvesTest& t) {
             // Only the first axis is unusable: it runs along the plane's normal and has no
             // direction within the plane. The second lies in the plane.
             return Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5, 0, 2 * kPi, true, 0);
         }},
        {"an ellipse whose normal lies in the plane",
         [](SketchCurvesTest& t) { return t.Ellipse({1, 0, 0}, {0, 1, 0}, 5, 2, 0, kPi, true); }},
        {"an ellipse whose axis is the normal", [z](SketchCurvesTest& t) { return t.Ellipse(z, z, 5, 2, 0, kPi, true); }},
        {"an ellipse of no minor radius", [z](SketchCurvesTest& t) { return t.Ellipse(z, {1, 0, 0}, 5, 0, 0, kPi, true); }},
        {"an ellipse of a negative radius", [z](SketchCurvesTest& t) { return t.Ellipse(z, {1, 0, 0}, -5, 2, 0, kPi, true); }},
        {"an ellipse of no turn", [z](SketchCurvesTest& t) { return t.Ellipse(z, {1, 0, 0}, 5, 2, 1, 1, true); }},
        {"an ellipse into no sketch",
         [z](SketchCurvesTest& t) {
             // Calls the creator directly because the Ellipse helper passes the fixture's own
             // sketch. A default-constructed id stands for no sketch.
             return Fam2DSketchEllipse::Create(t.Doc(), ElementId(), t.m_plane, {0, 0, 0}, z, {1, 0, 0}, 5, 2, 0, kPi, true, 0);
         }},
        {"NURBS of degree 0", [three](SketchCurvesTest& t) { return t.Nurbs(0, three, {1, 1, 1}, {0, 1, 2, 3}); }},
        {"NURBS of too few points", [three](SketchCurvesTest& t) { return t.Nurbs(3, three, {1, 1, 1}, {0, 0, 0, 0, 1, 1, 1}); }},
        {"NURBS short of a weight", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 1}, {0, 0, 0, 1, 1, 1}); }},
        {"NURBS without weights", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {}, {0, 0, 0, 1, 1, 1}); }},
        {"NURBS of a zero weight", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 0, 1}, {0, 0, 0, 1, 1, 1}); }},
        {"NURBS short of a knot", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 1, 1}, {0, 0, 1, 1, 1}); }},
        {"NURBS of falling knots", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 1, 1}, {0, 0, 0, 1, 0.5, 1}); }},
        {"NURBS of no span", [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 1, 1}, {1, 1, 1, 1, 1, 1}); }},
        {"NURBS of a knot that is no number",
         [three](SketchCurvesTest& t) { return t.Nurbs(2, three, {1, 1, 1}, {0, 0, 0, NAN, 1, 1}); }},
        {"NURBS of a point that is no number",
         [](SketchCurvesTest& t) { return t.Nurbs(1, {{0, 0, 0}, {NAN, 0, 0}}, {1, 1}, {0, 0, 1, 1}); }},
    };
    // Counted before the transaction opens and again after it commits, so an element that a
    // refusing creator had already added would show up even though null was returned.
    const size_t before = Doc()->GetElementCount();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"refused");
    // EXPECT rather than ASSERT lets the remaining cases run after one fails, and the name tells
    // which it was.
    for (const Case& c : cases) EXPECT_EQ(c.make(*this), nullptr) << c.name;
    op->Commit();
    EXPECT_EQ(Doc()->GetElementCount(), before);
}

// Both overloads, by points and by angles, are held to the same results. The two ends are the same
// for either flag, so the flag decides only between the quarter turn and the three-quarter turn
// that join them.
TEST_F(SketchCurvesTest, TheArcsFlagPicksTheWayRoundTheSketchPlanesNormal) {
    // Plane normal +Z. From world (10, 0) to the ray towards world (0, 10): a quarter counter-clockwise.
    struct Case {
        const char* name;
        bool byAngles;
        bool flag;
        Vector3d middle;
    };
    // The middle of the quarter lies at 45°, which is (7.071, 7.071) for radius 10. The clockwise
    // way covers 270°, so its middle is 135° back from the start, at (-7.071, -7.071).
    const double h = std::sqrt(0.5) * 10;
    const Case cases[] = {
        {"points, counter-clockwise", false, true, {h, h, 100}},
        {"points, clockwise", false, false, {-h, -h, 100}},
        {"angles, counter-clockwise", true, true, {h, h, 100}},
        {"angles, clockwise", true, false, {-h, -h, 100}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"arc");
        // The angles are measured from world X towards world Y, whatever the plane's own X.
        Fam2DSketchArc* pArc = c.byAngles ? Fam2DSketchArc::Create(Doc(), m_sketch, m_plane, {0, 0, 100}, {1, 0, 0}, {0, 1, 0},
                                                                   10, 0, kPi / 2, c.flag, 0)
                                          : Fam2DSketchArc::Create(Doc(), m_sketch, m_plane, {0, 0, 100}, {10, 0, 100},
                                                                   {0, 3, 100}, c.flag, 0);
        // Committed before the assertions, since a failed ASSERT leaves the test at once and would
        // skip the commit.
        op->Commit();
        ASSERT_NE(pArc, nullptr) << c.name;
        EXPECT_TRUE(Near(pArc->GetStartPoint(), {10, 0, 100})) << c.name << ": " << fixtures::Fmt(pArc->GetStartPoint());
        // The point overload is given (0, 3, 100) as its end, only 3 from the centre. The start
        // point fixes the radius at 10 and the end point supplies just a direction, so the arc
        // ends at (0, 10, 100).
        EXPECT_TRUE(Near(pArc->GetEndPoint(), {0, 10, 100})) << c.name << ": " << fixtures::Fmt(pArc->GetEndPoint());
        // The ends cannot tell the two directions apart; this is the check that does.
        EXPECT_TRUE(Near(At(pArc, 0.5), c.middle)) << c.name << ": " << fixtures::Fmt(At(pArc, 0.5));
    }
}

// Covers the exchange of radii given in the wrong order, and the two ways of reversing the turn:
// through the flag and through the normal.
TEST_F(SketchCurvesTest, EllipsesTakeTheirRadiiAndTurnAboutTheirNormal) {
    // Points at parameter t: centre + major·cos t·axis + minor·sin t·(normal × axis).
    struct Case {
        const char* name;
        Vector3d normal, axis;
        double radiusA, radiusB, start, end;
        bool flag;
        Vector3d startPoint, quarter, endPoint;  // at 0, 1/4 and 1 of the way
        // The radii expected from the finished curve. They differ from radiusA and radiusB where
        // the minor radius was given as the larger one.
        double major, minor;
    };
    const Vector3d up(0, 0, 1), down(0, 0, -1), x(1, 0, 0), y(0, 1, 0);
    // In the flipped case the axis is -X and t starts at π, so the start is 5·cos π·(-X) = (5, 0).
    // Going clockwise by a quarter of π reaches t = 3π/4: x = 5·(-0.7071)·(-1) = 3.5355 and y =
    // 2·0.7071·(-1) = -1.4142, the same point as about the downward normal. In the swapped case
    // the axis turns to Y, yet the start stays at (2, 0).
    const Case cases[] = {
        {"along X, counter-clockwise", up, x, 5, 2, 0, kPi, true, {5, 0, 100}, {3.5355339059327378, 1.4142135623730951, 100}, {-5, 0, 100}, 5, 2},
        {"along X, clockwise", up, x, 5, 2, 0, kPi, false, {5, 0, 100}, {3.5355339059327378, -1.4142135623730951, 100}, {-5, 0, 100}, 5, 2},
        {"minor above major: swapped, the axis a quarter on", up, x, 2, 5, 0, kPi, true, {2, 0, 100},
         {1.4142135623730951, 3.5355339059327378, 100}, {-2, 0, 100}, 5, 2},
        {"about the opposite normal, counter-clockwise", down, x, 5, 2, 0, kPi, true, {5, 0, 100},
         {3.5355339059327378, -1.4142135623730951, 100}, {-5, 0, 100}, 5, 2},
        // The importer's form of the line above: axis reversed, normal turned up, π added, flag off.
        {"the same ellipse flipped up", up, x * -1, 5, 2, kPi, 2 * kPi, false, {5, 0, 100},
         {3.5355339059327378, -1.4142135623730951, 100}, {-5, 0, 100}, 5, 2},
        {"a full turn", up, y, 5, 2, 0, 2 * kPi, true, {0, 5, 100}, {-2, 0, 100}, {0, 5, 100}, 5, 2},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"ellipse");
        Fam2DSketchEllipse* pEllipse = Ellipse(c.normal, c.axis, c.radiusA, c.radiusB, c.start, c.end, c.flag);
        op->Commit();
        ASSERT_NE(pEllipse, nullptr) << c.name;
        const auto* pCurve = dynamic_cast<const IEllipse2d*>(pEllipse->GetCurve2d());
        ASSERT_NE(pCurve, nullptr) << c.name;
        // Exact equality is right here, as the radii are at most exchanged and not recomputed.
        EXPECT_EQ(pCurve->GetMajorRadius(), c.major) << c.name;
        EXPECT_EQ(pCurve->GetMinorRadius(), c.minor) << c.name;
        EXPECT_TRUE(Near(pEllipse->GetStartPoint(), c.startPoint)) << c.name << ": " << fixtures::Fmt(pEllipse->GetStartPoint());
        // On the half ellipses a quarter of the way is 45° from the start, where both radii
        // contribute and the sign of y shows the direction. The start and end points lie on the X
        // axis and would be the same for either direction.
        EXPECT_TRUE(Near(At(pEllipse, 0.25), c.quarter)) << c.name << ": " << fixtures::Fmt(At(pEllipse, 0.25));
        EXPECT_TRUE(Near(pEllipse->GetEndPoint(), c.endPoint)) << c.name << ": " << fixtures::Fmt(pEllipse->GetEndPoint());
    }
}

// The expected points can be worked out by hand. For the Bézier at 0.5 the points count 1/4, 1/2
// and 1/4, giving (10, 5). With middle weight 0.7071 the quarter circle gives x = (2.5 + 3.5355) /
// (0.5 + 0.35355) = 7.071, which is on the circle of radius 10.
TEST_F(SketchCurvesTest, NurbsCurvesRunThroughTheirEndsAndWeighTheirPoints) {
    struct Case {
        const char* name;
        int degree;
        std::vector<Vector3d> points;
        std::vector<double> weights, knots;
        // A value in the range of the knots, not a fraction of the curve. With knots 2, 2, 4, 6, 6
        // the second span runs from 4 to 6, so 5 is halfway along it, at (10, 5).
        double parameter;
        Vector3d start, at, end;
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {"a quadratic Bézier", 2, {{0, 0, 100}, {10, 10, 100}, {20, 0, 100}}, {1, 1, 1}, {0, 0, 0, 1, 1, 1}, 0.5,
         {0, 0, 100}, {10, 5, 100}, {20, 0, 100}},
        {"a quarter circle, weighted", 2, {{10, 0, 100}, {10, 10, 100}, {0, 10, 100}}, {1, r, 1}, {0, 0, 0, 1, 1, 1}, 0.5,
         {10, 0, 100}, {10 * r, 10 * r, 100}, {0, 10, 100}},
        {"two linear spans over knots 2 to 6", 1, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}}, {1, 1, 1}, {2, 2, 4, 6, 6}, 5,
         {0, 0, 100}, {10, 5, 100}, {10, 10, 100}},
        {"points off the plane are taken onto it", 1, {{0, 0, 0}, {10, 0, 500}}, {1, 1}, {0, 0, 1, 1}, 0.5,
         {0, 0, 100}, {5, 0, 100}, {10, 0, 100}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"nurbs");
        Fam2DSketchNurbs* pNurbs = Nurbs(c.degree, c.points, c.weights, c.knots);
        op->Commit();
        ASSERT_NE(pNurbs, nullptr) << c.name;
        EXPECT_TRUE(Near(pNurbs->GetStartPoint(), c.start)) << c.name << ": " << fixtures::Fmt(pNurbs->GetStartPoint());
        EXPECT_TRUE(Near(pNurbs->GetEndPoint(), c.end)) << c.name << ": " << fixtures::Fmt(pNurbs->GetEndPoint());
        // Held for the rest of the loop body, because pCurve points into it.
        OwnerPtr<ICurve3d> opCurve = pNurbs->GetCurve().GetCurve3d(Doc());
        const auto* pCurve = dynamic_cast<const INurbs3d*>(opCurve.get());
        ASSERT_NE(pCurve, nullptr) << c.name;
        EXPECT_TRUE(Near(pCurve->GetPointAt(c.parameter), c.at)) << c.name << ": " << fixtures::Fmt(pCurve->GetPointAt(c.parameter));
    }
}

TEST_F(SketchCurvesTest, CurvesAreSavedReopenedAndUndone) {
    // Taken before the transaction opens; Undo must bring the model back to exactly this text.
    const std::string empty = Doc()->GetModelDataXml();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    const ElementId axis = Fam2DSketchLine::CreateAsAxis(Doc(), m_sketch, m_plane, {0, -5, 100}, {0, 5, 100})->GetElementId();
    // The slanted axis and uneven angles give an end point without short decimals, which makes the
    // exact comparison after reopening a real test of how precisely numbers are written.
    const ElementId ellipse = Ellipse({0, 0, 1}, {1, 1, 0}, 5, 2, 0.25, 4, false)->GetElementId();
    const ElementId nurbs = Nurbs(2, {{0, 0, 100}, {10, 10, 100}, {20, 0, 100}}, {1, 0.5, 1}, {0, 0, 0, 1.5, 1.5, 1.5})
                                ->GetElementId();
    // Done in the same transaction as the curves, so one Undo must also take back the plane's link
    // to its sketch.
    Doc()->GetElement(m_plane)->QueryObject<FamSketchPlane>()->SetSketchId(m_sketch);
    op->Commit();
    const Vector3d ellipseEnd = Doc()->GetElement(ellipse)->QueryObject<FamSketchCurve>()->GetEndPoint();
    const Vector3d nurbsEnd = Doc()->GetElement(nurbs)->QueryObject<FamSketchCurve>()->GetEndPoint();

    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), empty);
    // The curves have to be back before saving, or the file would hold the empty sketch.
    ASSERT_TRUE(Doc()->Redo());
    const std::wstring file = Path(L"curves.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(Doc(), file));
    const std::string drawn = Doc()->GetModelDataXml();
    // From here until the pointer is assigned below, Doc() refers to a closed document and must
    // not be used. The ids and the end points were copied out beforehand for this reason.
    IDocumentManager::Get()->CloseDocument(Doc());
    DocumentOpenError error;
    f.pDocument = IDocumentManager::Get()->OpenDocument(file, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(Doc(), nullptr) << error.errorCode;
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
    EXPECT_TRUE(Doc()->GetElement(axis)->QueryObject<FamSketchCurve>()->IsAxis());
    EXPECT_FALSE(Doc()->GetElement(ellipse)->QueryObject<FamSketchCurve>()->IsAxis()) << "its axis vector is no flag";
    // Compared without tolerance: writing and reading must give back the same doubles.
    EXPECT_EQ(Doc()->GetElement(ellipse)->QueryObject<FamSketchCurve>()->GetEndPoint(), ellipseEnd);
    EXPECT_EQ(Doc()->GetElement(nurbs)->QueryObject<FamSketchCurve>()->GetEndPoint(), nurbsEnd);
    EXPECT_EQ(Doc()->GetElement(m_plane)->QueryObject<FamSketchPlane>()->GetSketchId(), m_sketch);
    std::vector<SketchPolygon> polygons;
    // The ellipse is only part of a turn and the NURBS curve runs from (0, 0) to (20, 0). Neither
    // closes on itself and they share no end, so they stay two separate open chains.
    EXPECT_EQ(Sketch()->GetPolygons(polygons), ESS_Open);
    EXPECT_EQ(polygons.size(), 2u) << "the ellipse and the NURBS curve; the axis takes no part";
}

// Reads elements straight from XML text. The attribute name "axis" has two meanings: a flag on a
// line and a direction on an ellipse, and the ellipse's vector must not turn it into an axis line.
TEST_F(SketchCurvesTest, AnAxisFlagOfAnEarlierFileStillReads) {
    struct Case {
        const char* name;
        const char* xml;
        bool axis;
    };
    const Case cases[] = {
        {"an axis written as \"axis\"",
         R"(<Element kind="Fam2DSketchLine" sketch="9" plane="8" curve="line2d" start="0 0 0" end="1 0 0" axis="true" />)", true},
        {"an axis written as \"isAxis\"",
         R"(<Element kind="Fam2DSketchLine" sketch="9" plane="8" curve="line2d" start="0 0 0" end="1 0 0" isAxis="true" />)", true},
        {"an ellipse's axis vector",
         R"(<Element kind="Fam2DSketchEllipse" sketch="9" plane="8" curve="ellipse2d" center="0 0 0" axis="1 0 0" majorRadius="5" minorRadius="2" startAngle="0" sweep="1" counterClockwise="true" />)",
         false},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml)) << c.name;
        // The reader works on a node of the document, so the document must stay alive while fields
        // are read.
        const ElementXml::Reader reader(document.first_child());
        // The kind attribute chooses the class to create; ReadFields then fills the new element
        // from the same node.
        OwnerPtr<IElement> opElement =
            ElementKindRegistry::Create(StringUtil::ToWString(document.first_child().attribute("kind").value()));
        ASSERT_TRUE(opElement->ReadFields(reader)) << c.name;
        EXPECT_EQ(opElement->QueryObject<FamSketchCurve>()->IsAxis(), c.axis) << c.name;
    }
}

TEST_F(SketchCurvesTest, LinesGiveTheirDirectionAndThePlaneItsSketch) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"lines");
    // The ends differ by (3, 4) in the plane and by 70 in height. The height is dropped when they
    // are taken onto the plane, leaving length 5 and direction (0.6, 0.8, 0).
    Fam2DSketchLine* pLine = Fam2DSketchLine::Create(Doc(), m_sketch, m_plane, {3, 4, 100}, {6, 8, 170}, 0);
    FamSketchPlane* pPlane = Doc()->GetElement(m_plane)->QueryObject<FamSketchPlane>();
    // Creating the sketch on this plane during set-up did not record it on the plane; the link
    // exists only once SetSketchId is called.
    EXPECT_FALSE(pPlane->GetSketchId().IsValid()) << "a plane is given its sketch";
    pPlane->SetSketchId(m_sketch);
    op->Commit();
    EXPECT_TRUE(Near(pLine->GetDirection(), {0.6, 0.8, 0})) << fixtures::Fmt(pLine->GetDirection());
    EXPECT_EQ(pPlane->GetPlane().GetZ(), Vector3d(0, 0, 1));
    EXPECT_EQ(pPlane->GetSketchId(), m_sketch);
    OwnerPtr<IUserTransaction> opDelete = IUserTransaction::Create(Doc(), L"删除");
    ASSERT_TRUE(Doc()->DeleteElement(m_sketch));
    opDelete->Commit();
    // The plane outlives its sketch and must then report an invalid id instead of the deleted one.
    EXPECT_FALSE(pPlane->GetSketchId().IsValid()) << "its sketch is gone";
}

TEST_F(SketchCurvesTest, ReferenceLinesTellTheirShapeAndTakeThreeReferenceTypes) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"lines");
    ReferenceLine* pLine = ReferenceLine::Create(Doc(), f.plane, ILine2d::Create(Vector2d(0, 0), Vector2d(0, 10)));
    ReferenceLine* pArc = ReferenceLine::Create(Doc(), f.plane, IArc2d::Create(Vector2d(0, 0), 5, 0, 2 * kPi, true));
    EXPECT_TRUE(pLine->IsStraightLine());
    EXPECT_FALSE(pArc->IsStraightLine());
    struct Case {
        // A plain int, so that values outside the enumeration can be tried.
        int type;
        bool taken;
        int after;
    };
    const Case cases[] = {{RLPT_Reference, true, 1}, {RLPT_WeakReference, true, 2}, {3, false, 2},
                          {-1, false, 2},            {RLPT_None, true, 0}};
    // The cases run in order on one line, and each builds on the type left by the one before.
    // After the weak reference sets 2, the refused values 3 and -1 must leave it at 2, and
    // RLPT_None then resets it to 0.
    for (const Case& c : cases) {
        EXPECT_EQ(pLine->SetProjectReferenceType(c.type), c.taken) << c.type;
        EXPECT_EQ(pLine->GetProjectReferenceType(), c.after) << c.type;
    }
    op->Commit();
}

TEST_F(SketchCurvesTest, PlaneToPointDistancesAndTheMarkingScope) {
    // X = (0, 1, 0) and Y = (-1, 0, 0) give the normal +Z, so the signed distance is positive
    // above the plane: height 130 gives 130 - 100 = 30, and height 70 gives -30.
    OwnerPtr<IGraphicsPlane> opPlane = IGraphicsPlane::CreateByDirections({0, 0, 100}, {0, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(opPlane);
    struct Case {
        const char* name;
        Vector3d point;
        bool isSigned;
        double distance;
    };
    const Case cases[] = {
        {"above, signed", {5, 5, 130}, true, 30},
        {"below, signed", {5, 5, 70}, true, -30},
        {"below, unsigned", {5, 5, 70}, false, 30},
        {"in the plane", {-7, 3, 100}, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GGeoDistance::GPlane2PointDistance(opPlane.get(), c.point, c.isSigned), c.distance) << c.name;
    // Without a plane the result is not a number. It needs isnan, as NaN does not equal even
    // itself.
    EXPECT_TRUE(std::isnan(GGeoDistance::GPlane2PointDistance(nullptr, {0, 0, 0}, false)));

    IRegenerator* pRegenerator = Doc()->GetRegenerator();
    {
        // The braces end the scope before the marks are read, so the check sees what was recorded
        // while it was in force.
        DontMarkRegenDataIdScope scope(Doc(), false);
        pRegenerator->RegenerateElement(m_plane);
    }
    EXPECT_EQ(pRegenerator->GetMarkedIds().count(m_plane), 1u) << "a scope told false suspends nothing";
    {
        // Uses the sketch because the plane is already marked by the first half. The final count
        // of 0 also depends on the sketch not having been marked earlier.
        DontMarkRegenDataIdScope scope(Doc(), true);
        pRegenerator->RegenerateElement(m_sketch);
    }
    EXPECT_EQ(pRegenerator->GetMarkedIds().count(m_sketch), 0u);
}

}  // namespace
