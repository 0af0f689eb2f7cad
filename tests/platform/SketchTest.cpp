// Sketches: their curves chain into loops (closed 7, open 0), the sketch mode names the current
// sketch and what may be edited in it, and a sketch goes with its plane, its curves with it.
#include <gtest/gtest.h>

#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/EditMode.h"
#include "vexa/Testing.h"

using namespace vexa;
using namespace tfam;

namespace {

// The fixture gives each test a sample family with one sketch plane and one empty sketch, both
// committed before the test body runs. Tests draw into it inside a transaction of their own,
// commit, and then read the result back through the document: the loops, the curves' points, the
// edit mode's answers or the whole model as XML. What the members share is the pair of ids m_plane
// and m_sketch, which Line() and Sketch() read at each call, so a new SetUp() redirects them to
// the new document.
class SketchTest : public fixtures::HostFolderTest {
public:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"sketch");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"sketch");
        // A plane 100 above the level, its X along world Y: plane (u, v) is world (-v, u, 100).
        FamSketchPlane* pPlane =
            FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 100), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)), f.level);
        // Ids are kept instead of the pointers from Create, so later code finds the elements
        // through whichever document f holds at that time.
        m_plane = pPlane->GetElementId();
        m_sketch = FamSketch::Create(Doc(), m_plane)->GetElementId();
        op->Commit();
    }
    IDocument* Doc() const { return f.pDocument; }
    // Looks the sketch up afresh on each call and does not test for null, so call it only while
    // the sketch exists in the document.
    FamSketch* Sketch() const { return Doc()->GetElement(m_sketch)->QueryObject<FamSketch>(); }
    // Takes world points, not plane coordinates. When Create refuses the line, the result is a
    // default ElementId, which the caller can test with IsValid() instead of meeting a null
    // pointer here.
    ElementId Line(const Vector3d& a, const Vector3d& b) {
        Fam2DSketchLine* p = Fam2DSketchLine::Create(Doc(), m_sketch, m_plane, a, b, 0);
        return p ? p->GetElementId() : ElementId();
    }

    fixtures::SampleFamily f;
    ElementId m_plane, m_sketch;
};

TEST_F(SketchTest, CurvesChainIntoLoops) {
    // World points of the plane z = 100; curve ends meet whatever their direction.
    using Build = std::function<std::vector<ElementId>(SketchTest&)>;
    // loopSizes and closed run in parallel: entry i of both describes polygon i. build takes the
    // test as an argument so that it reads m_sketch and m_plane when it is called, after the case
    // has had its own SetUp().
    struct Case {
        const char* name;
        Build build;
        EnSketchState state;
        std::vector<size_t> loopSizes;
        std::vector<bool> closed;
    };
    // The state covers the sketch as a whole: it is closed when there is at least one loop and
    // every loop is closed. No curves at all therefore count as open, with no polygons.
    const Case cases[] = {
        {"no curve", [](SketchTest&) { return std::vector<ElementId>(); }, ESS_Open, {}, {}},
        {"a square drawn every way round",
         [](SketchTest& t) {
             // Going round from (0, 0) over (10, 0), (10, 10) and (0, 10), the second and third
             // lines are drawn against the way round and the other two along it. Chaining must
             // therefore match either end of a curve, not just an end to the next start.
             return std::vector<ElementId>{t.Line({0, 0, 100}, {10, 0, 100}), t.Line({10, 10, 100}, {10, 0, 100}),
                                           t.Line({0, 10, 100}, {10, 10, 100}), t.Line({0, 10, 100}, {0, 0, 100})};
         },
         ESS_Closed, {4}, {true}},
        {"three sides", [](SketchTest& t) {
             // The corners (0, 0) and (0, 10) are each touched by one line, so the chain has two
             // free ends: one polygon of three curves, not closed.
             return std::vector<ElementId>{t.Line({0, 0, 100}, {10, 0, 100}), t.Line({10, 0, 100}, {10, 10, 100}),
                                           t.Line({10, 10, 100}, {0, 10, 100})};
         },
         ESS_Open, {3}, {false}},
        {"a circle and a triangle",
         [](SketchTest& t) {
             // A full turn from 0 to 2 pi has no free end, so the circle makes a closed loop by
             // itself, with a size of 1. The sizes are compared in order, which puts the circle,
             // drawn first, before the triangle.
             Fam2DSketchArc* pCircle = Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {50, 50, 100}, {1, 0, 0},
                                                              {0, 1, 0}, 5, 0, Constants::MATH_2PI, true, 0);
             return std::vector<ElementId>{pCircle->GetElementId(), t.Line({0, 0, 100}, {10, 0, 100}),
                                           t.Line({10, 0, 100}, {0, 10, 100}), t.Line({0, 10, 100}, {0, 0, 100})};
         },
         ESS_Closed, {1, 3}, {true, true}},
        {"a closed loop beside an open one",
         [](SketchTest& t) {
             // The line from (40, 0) to (50, 0) touches nothing and becomes a polygon of its own
             // with one curve. That one open chain makes the whole sketch open, though the
             // triangle's polygon still reports closed.
             return std::vector<ElementId>{t.Line({0, 0, 100}, {10, 0, 100}), t.Line({10, 0, 100}, {0, 10, 100}),
                                           t.Line({0, 10, 100}, {0, 0, 100}), t.Line({40, 0, 100}, {50, 0, 100})};
         },
         ESS_Open, {3, 1}, {true, false}},
        {"a half circle closed by its diameter",
         [](SketchTest& t) {
             // The arc runs from (5, 0) to (-5, 0) about the origin and the line runs back between
             // the same two points. Two curves are enough for a loop when they share both ends.
             Fam2DSketchArc* pArc = Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {0, 0, 100}, {5, 0, 100},
                                                           {-5, 0, 100}, true, 0);
             return std::vector<ElementId>{pArc->GetElementId(), t.Line({-5, 0, 100}, {5, 0, 100})};
         },
         ESS_Closed, {2}, {true}},
        {"an axis takes no part",
         [](SketchTest& t) {
             // The axis starts at the triangle's corner (0, 0), so if it were chained, three
             // curves would meet there. Its id is left out of the returned ones, as it must not
             // show up in any polygon.
             Fam2DSketchLine::CreateAsAxis(t.Doc(), t.m_sketch, t.m_plane, {0, 0, 100}, {0, 9, 100});
             return std::vector<ElementId>{t.Line({0, 0, 100}, {10, 0, 100}), t.Line({10, 0, 100}, {0, 10, 100}),
                                           t.Line({0, 10, 100}, {0, 0, 100})};
         },
         ESS_Closed, {3}, {true}},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run SetUp() once for this test. Running it again for every case
        // replaces f, m_plane and m_sketch, so the curves of one case cannot join those of the
        // next.
        SetUp();
        std::vector<ElementId> made;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
        made = c.build(*this);
        op->Commit();
        // A refused line would otherwise show up further down as a wrong loop count. Stopping here
        // names the case whose curve was not made.
        for (const ElementId& id : made) ASSERT_TRUE(id.IsValid()) << c.name;
        std::vector<SketchPolygon> polygons;
        // One call gives both results: the overall state as the return value and the polygons
        // through the argument.
        EXPECT_EQ(Sketch()->GetPolygons(polygons), c.state) << c.name;
        std::vector<size_t> sizes;
        std::vector<bool> closed;
        // Sizes and flags are copied into plain vectors, so one comparison each covers the number
        // of polygons, their order and their contents.
        for (const SketchPolygon& p : polygons) {
            sizes.push_back(p.curveIds.size());
            closed.push_back(p.closed);
        }
        EXPECT_EQ(sizes, c.loopSizes) << c.name;
        EXPECT_EQ(closed, c.closed) << c.name;
    }
}

TEST_F(SketchTest, CurvesKeepThePlanesCoordinatesAndTheirEnds) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    // The start lies 70 above the plane at z = 170 and the end lies on it, so one line tests both
    // a point that has to be projected and one that does not.
    const ElementId id = Line({3, 4, 170}, {-2, 1, 100});
    op->Commit();
    const auto* pCurve = Doc()->GetElement(id)->QueryObject<FamSketchCurve>();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetSketchId(), m_sketch);
    // With X along world Y and Y along world -X, u is the world y and v is minus the world x: (3,
    // 4) gives (4, -3).
    EXPECT_EQ(pCurve->GetCurve2d()->GetStartPoint(), Vector2d(4, -3)) << "plane (u, v) of world (3, 4)";
    EXPECT_EQ(pCurve->GetStartPoint(), Vector3d(3, 4, 100)) << "taken onto the plane";
    EXPECT_EQ(pCurve->GetEndPoint(), Vector3d(-2, 1, 100));
    EXPECT_EQ(Sketch()->GetCurves().size(), 1u);
    const IGraphicsElementShape* pShape = pCurve->GetElementModelShape();
    ASSERT_NE(pShape, nullptr);
    // References address a curve by node id, as the coincidence constraint further down does with
    // GetGraphicsNodeId(), so the shape has to carry these nodes for them to resolve.
    EXPECT_NE(pShape->FindNodeById(FamSketchCurve::GetGraphicsNodeId()), nullptr);
    EXPECT_NE(pShape->FindNodeById(ElementCurve::EndNodeId), nullptr);
}

TEST_F(SketchTest, CreationRefusesAMissingSketchOrAForeignPlane) {
    ElementId otherPlane;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"refused");
    // A real sketch plane, but not the one m_sketch lies on. It separates the check for the right
    // plane from the check for the right kind of element, which f.plane covers.
    otherPlane = FamSketchPlane::Create(Doc(), Coordinate3d())->GetElementId();
    struct Case {
        const char* name;
        ElementId sketch, plane;
        Vector3d start, end;
    };
    // In the last case the two ends are 500 apart in the world but differ in z alone. Both fall on
    // (u, v) = (1, -1), which leaves a line of no length, so the check has to come after
    // projection.
    const Case cases[] = {
        {"a sketch of no element", ElementId(90), m_plane, {0, 0, 0}, {1, 0, 0}},
        {"a plane that is not the sketch's", m_sketch, otherPlane, {0, 0, 0}, {1, 0, 0}},
        {"a plane that is no sketch plane", m_sketch, f.plane, {0, 0, 0}, {1, 0, 0}},
        {"ends that meet in the plane", m_sketch, m_plane, {1, 1, 0}, {1, 1, 500}},
    };
    // A refusal is a null result and leaves the transaction usable: all cases share this one, and
    // it is committed afterwards.
    for (const Case& c : cases) EXPECT_EQ(Fam2DSketchLine::Create(Doc(), c.sketch, c.plane, c.start, c.end, 0), nullptr) << c.name;
    EXPECT_EQ(FamSketch::Create(Doc(), f.plane), nullptr) << "a sketch on a reference plane";
    EXPECT_EQ(FamSketchPlane::Create(Doc(), Coordinate3d(), f.type), nullptr) << "a host that is no plane";
    op->Commit();
    // The good sketch was named in three of the refused calls, so this also shows that none of
    // them left a curve behind in it.
    EXPECT_TRUE(Sketch()->GetCurves().empty());
}

TEST_F(SketchTest, TheSketchModeNamesTheCurrentSketchAndWhatItMayEdit) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    const ElementId curve = Line({0, 0, 100}, {10, 0, 100});
    const ElementId other = FamSketch::Create(Doc(), m_plane)->GetElementId();
    // This curve lies in the same plane as the first sketch but belongs to the second one. Its
    // rejection below therefore turns on which sketch owns it, not on where it lies.
    const ElementId foreign = Fam2DSketchLine::Create(Doc(), other, m_plane, {0, 0, 0}, {0, 5, 0}, 0)->GetElementId();
    op->Commit();

    // The object is there before any mode is entered and is fetched just once. Entering and
    // leaving the mode change what this same pointer reports.
    FamCurrentSketch* pCurrent = FamCurrentSketch::Get(Doc());
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_EQ(pCurrent->GetCurSketch(), nullptr);
    EXPECT_EQ(IEditMode::GetTopActiveEditMode(Doc()), nullptr);
    // A failed entry returns false, and the real entry that follows works without any clean-up in
    // between.
    EXPECT_FALSE(Testing::EnterSketchEditMode(Doc(), f.plane)) << "a reference plane is no sketch";

    ASSERT_TRUE(Testing::EnterSketchEditMode(Doc(), m_sketch));
    EXPECT_EQ(pCurrent->GetCurSketch(), Sketch());
    EXPECT_EQ(pCurrent->GetCurSketchPlane()->GetElementId(), m_plane);
    // The normal is X cross Y of the plane: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), so the turned axes
    // still face up.
    EXPECT_EQ(pCurrent->GetCurSketchPlaneFW()->GetPlane().GetZ(), Vector3d(0, 0, 1));
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(Doc());
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetEditModeType(), FamEditModeTypes::SketchModeType);
    struct Case {
        const char* name;
        ElementId id;
        bool allowed;
    };
    // Allowed are the sketch, its plane and its own curves. Everything else in the table is turned
    // down, including elements of the same document that are visible next to it, such as the
    // reference plane.
    const Case cases[] = {{"its curve", curve, true},           {"the sketch", m_sketch, true},
                          {"its plane", m_plane, true},         {"another sketch's curve", foreign, false},
                          {"a reference plane", f.plane, false}, {"a view", f.plan, false}};
    for (const Case& c : cases) EXPECT_EQ(pMode->IsElementAllowed(Doc()->GetElement(c.id)), c.allowed) << c.name;

    ASSERT_TRUE(Testing::LeaveEditMode(Doc()));
    EXPECT_EQ(pCurrent->GetCurSketch(), nullptr);
    // The first call has ended the one active mode, so a second finds nothing to leave and returns
    // false.
    EXPECT_FALSE(Testing::LeaveEditMode(Doc()));
}

TEST_F(SketchTest, ASketchGoesWithItsPlaneAndTakesItsCurvesAndConstraints) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    const ElementId a = Line({0, 0, 100}, {10, 0, 100});
    const ElementId b = Line({10, 0, 100}, {10, 10, 100});
    // The end of a and the start of b are both (10, 0, 100), so the constraint already holds as
    // drawn and no curve has to move for it.
    OwnerPtr<IGraphicsNodeReference> opA =
        IGraphicsNodeReference::Create(a, FamSketchCurve::GetGraphicsNodeId(), EDRT_EndPoint);
    OwnerPtr<IGraphicsNodeReference> opB =
        IGraphicsNodeReference::Create(b, FamSketchCurve::GetGraphicsNodeId(), EDRT_StartPoint);
    ASSERT_NE(ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Coincident, opA.get(), opB.get(), m_plane, m_sketch,
                                                       Sketch()->GetSketchPlane()->GetPlane()),
              nullptr);
    op->Commit();
    // Both snapshots are taken after the commit and before the deletion, so they hold the
    // constraint too and describe exactly the state that Undo() must bring back.
    const std::string drawn = Doc()->GetModelDataXml();
    const size_t before = Doc()->GetElementCount();

    OwnerPtr<IUserTransaction> opDelete = IUserTransaction::Create(Doc(), L"删除");
    ASSERT_TRUE(Doc()->DeleteElement(m_plane));
    opDelete->Commit();
    // One plane, one sketch, two curves and one constraint make 5. DeleteElement() was given the
    // plane alone, so the other four went through their dependence on it.
    EXPECT_EQ(Doc()->GetElementCount(), before - 5) << "the plane, the sketch, two curves and the constraint";
    // The cascade belongs to one transaction, so a single undo step restores all five elements;
    // comparing the XML also covers their ids and data.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
}

}  // namespace

namespace {

// Parameters run over a line's length and an arc's angles, the tangent along the curve's way.
TEST_F(SketchTest, CurvesGiveLimitsPointsAndTangents) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    // Plane (u, v) is world (-v, u, 100).
    const ElementId line = Line({0, 0, 100}, {0, 10, 100});
    // The arc starts at (0, 5, 100) on its own X axis. At -90 degrees it reaches (5, 0, 100),
    // since its Y axis points along world -X. Halfway, at -45 degrees, both coordinates are 5 *
    // sqrt(0.5), about 3.54.
    Fam2DSketchArc* pArc = Fam2DSketchArc::Create(Doc(), m_sketch, m_plane, {0, 0, 100}, {0, 1, 0}, {-1, 0, 0}, 5, 0,
                                                  -Constants::MATH_PI / 2, false, 0);
    op->Commit();
    const FamSketchCurve* pLine = Doc()->GetElement(line)->QueryObject<FamSketchCurve>();
    struct Case {
        const char* name;
        const FamSketchCurve* pCurve;
        double start, end;
        Vector3d middle, tangentAtStart;
    };
    // For the arc the end limit is negative and parameters fall along the curve. Its tangent at
    // the start is (1, 0, 0), the way the arc is run; the derivative by a growing angle would be
    // (-1, 0, 0).
    const Case cases[] = {
        {"a line of 10", pLine, 0, 10, {0, 5, 100}, {0, 1, 0}},
        {"a clockwise quarter arc of 5", pArc, 0, -Constants::MATH_PI / 2,
         {5 * std::sqrt(0.5), 5 * std::sqrt(0.5), 100}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.pCurve->GetStartLimit(), c.start, 1e-12) << c.name;
        EXPECT_NEAR(c.pCurve->GetEndLimit(), c.end, 1e-12) << c.name;
        EXPECT_TRUE((c.pCurve->GetMiddlePoint() - c.middle).Length() < 1e-9) << c.name;
        EXPECT_TRUE((c.pCurve->GetTangentAt(c.start) - c.tangentAtStart).Length() < 1e-9) << c.name;
        // Ties the limits to the points: evaluating at the end limit must land on the stored end,
        // for the arc as well, where that limit is -pi / 2.
        EXPECT_TRUE((c.pCurve->GetPointAt(c.end) - c.pCurve->GetEndPoint()).Length() < 1e-9) << c.name;
    }
    EXPECT_EQ(Sketch()->GetAll2DCurvesNormal().size(), 2u);
    EXPECT_EQ(Sketch()->GetSketchPlaneFW()->GetElementId(), m_plane);
    // The point is 10 below the plane at z = 100, whose normal points up, and the distance still
    // comes out as +10.
    EXPECT_NEAR(Coordinate3dUtils::DistanceToXOY(Sketch()->GetSketchPlane()->GetPlane(), {3, 4, 90}), 10, 1e-12);
    // x = 1 and z = 0 lie exactly on faces of the box, so the bounds count as inside; x = 1.1 does
    // not.
    EXPECT_TRUE(Box3d(Vector3d(0, 0, 0), Vector3d(1, 1, 1)).Contain({1, 0.5, 0}));
    EXPECT_FALSE(Box3d(Vector3d(0, 0, 0), Vector3d(1, 1, 1)).Contain({1.1, 0.5, 0}));
}

}  // namespace
