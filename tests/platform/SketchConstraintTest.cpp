// Coincident ends and alignments of sketch and path curves, solved: a moved end carries the ends
// joined to it, a moved plane the curves aligned to it, and a solve that fails changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PointText.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"

using namespace vexa;
using namespace tfam;

namespace {

// Solved positions are computed numbers, so they are compared within 1e-6 and not exactly.
bool Near(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, 1e-6); }

class SketchConstraintTest : public fixtures::HostFolderTest {
public:
    // Leaves a transaction open that covers the drawing and solving of most tests. The table test
    // also calls this by hand for each case, so it must set up all it needs again.
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"constraints");
        m_op = IUserTransaction::Create(Doc(), L"constraints");
        // A horizontal sketch plane 100 above the level, its X along world Y.
        FamSketchPlane* pPlane =
            FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 100), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)), f.level);
        m_plane = pPlane->GetElementId();
        m_sketch = FamSketch::Create(Doc(), m_plane)->GetElementId();
        // The path belongs to no sketch and its lines are free in space, whereas the sketch's
        // lines lie in the plane at height 100.
        m_path = FamPath3d::Create(Doc())->GetElementId();
    }
    void TearDown() override {
        // A test that has committed the step itself leaves m_op empty, so there is nothing to roll
        // back. The transaction is released before the base class tears down what it works on.
        if (m_op) m_op->Rollback();
        m_op.Reset();
        HostFolderTest::TearDown();
    }
    IDocument* Doc() const { return f.pDocument; }
    // The id must name an existing element, as the result of GetElement is used unchecked.
    FamSketchCurve* Curve(const ElementId& id) const { return Doc()->GetElement(id)->QueryObject<FamSketchCurve>(); }
    // Takes world coordinates, so the points need z = 100 to lie in the sketch plane. If no line
    // can be created, the caller gets an invalid id.
    ElementId Line(const Vector3d& a, const Vector3d& b) {
        Fam2DSketchLine* p = Fam2DSketchLine::Create(Doc(), m_sketch, m_plane, a, b, 0);
        return p ? p->GetElementId() : ElementId();
    }
    ElementId PathLine(const Vector3d& a, const Vector3d& b) {
        Fam3DSketchLine* p = Fam3DSketchLine::Create(Doc(), m_path, a, b, 0);
        return p ? p->GetElementId() : ElementId();
    }
    ElementId Plane(const Vector3d& origin, const Vector3d& normal) {
        auto* pPlane = fixtures::Add<IReferencePlane>(Doc(), L"面");
        pPlane->SetNormal(normal);
        // The direction is perpendicular to both world Z and the normal: a normal of (1, 0, 0)
        // gives (0, 1, 0). A vertical normal would give a zero vector, so this helper suits
        // upright planes only.
        pPlane->SetDirection(Vector3d(0, 0, 1).Cross(normal));
        pPlane->SetOrigin(origin);
        return pPlane->GetElementId();
    }
    // Kind 12 between one end (1 start, 2 end) of each curve, on curve node 1.
    bool Join(const ElementId& a, int endA, const ElementId& b, int endB, bool inSketch = true) {
        OwnerPtr<IGraphicsNodeReference> opA = IGraphicsNodeReference::Create(a, GraphicsNodeId(1), endA);
        OwnerPtr<IGraphicsNodeReference> opB = IGraphicsNodeReference::Create(b, GraphicsNodeId(1), endB);
        // Read from the sketch plane even for a path joint. There the plane and sketch ids are
        // left invalid, and that is what sets the two kinds of joint apart.
        const Coordinate3d cs = Doc()->GetElement(m_plane)->QueryObject<FamSketchPlane>()->GetPlane();
        return ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Coincident, opA.get(), opB.get(),
                                                        inSketch ? m_plane : ElementId(), inSketch ? m_sketch : ElementId(),
                                                        cs) != nullptr;
    }
    // Kind 20 between a whole curve (point type 0) and a plane.
    bool Align(const ElementId& curve, const ElementId& plane) {
        OwnerPtr<IGraphicsNodeReference> opCurve = IGraphicsNodeReference::Create(curve, GraphicsNodeId(1), 0);
        // The plane is referenced as a whole element, without a node. It goes first into the
        // constraint and the curve second, with no sketch given.
        OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(plane);
        return ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Alignment, opPlane.get(), opCurve.get(), ElementId(),
                                                        ElementId(), Coordinate3d()) != nullptr;
    }
    // Puts one end of a straight curve somewhere else, as a tool dragging it does.
    void MoveEnd(const ElementId& id, int end, const Vector3d& to) {
        // Replaces the curve by a new line through the moved end and the untouched one. It moves
        // nothing else, so joined curves stay behind until a solve. An arc passed in would become
        // a line.
        FamSketchCurve* pCurve = Curve(id);
        const Vector3d start = end == EDRT_StartPoint ? to : pCurve->GetStartPoint();
        const Vector3d finish = end == EDRT_EndPoint ? to : pCurve->GetEndPoint();
        // A sketch curve carries a 2D curve in the axes of its plane, so world points must be
        // converted first. With the fixture's plane, (-20, -10, 100) becomes (-10, 20). A path
        // curve has no 2D curve and takes the world points directly.
        if (pCurve->GetCurve2d()) {
            Coordinate3d cs;
            ASSERT_TRUE(pCurve->GetCurve().GetPlaneCoordinate(Doc(), cs));
            ASSERT_TRUE(pCurve->SetCurve2d(ILine2d::Create(cs.GetLocalPointXY(start), cs.GetLocalPointXY(finish))));
        } else {
            ASSERT_TRUE(pCurve->SetCurve(ElementCurve(ILine3d::Create(start, finish))));
        }
    }
    // The held references are the points the solver may not move. The second part of a reference
    // picks the point: 0 the whole element, 1 the start, 2 the end. The result is the solver's
    // code.
    int SolveHolding(const std::vector<SolverReference>& held) {
        return SolverHelper::SolveSketchOrDocument(Doc(), nullptr, nullptr, &held);
    }
    EnSketchState State() const {
        // GetPolygons needs somewhere to put its polygons, but only the state it returns matters
        // here.
        std::vector<SketchPolygon> polygons;
        return Doc()->GetElement(m_sketch)->QueryObject<FamSketch>()->GetPolygons(polygons);
    }

    fixtures::SampleFamily f;
    OwnerPtr<IUserTransaction> m_op;
    ElementId m_plane, m_sketch, m_path;
    ElementId m_probe;  // what a case's check looks at
};

TEST_F(SketchConstraintTest, ARectangleStaysClosedWhenACornerMoves) {
    // Four separate lines drawn end to start. Equal coordinates alone do not tie them together;
    // the four joints below do.
    const ElementId a = Line({0, 0, 100}, {100, 0, 100});
    const ElementId b = Line({100, 0, 100}, {100, 50, 100});
    const ElementId c = Line({100, 50, 100}, {0, 50, 100});
    const ElementId d = Line({0, 50, 100}, {0, 0, 100});
    ASSERT_TRUE(Join(a, EDRT_EndPoint, b, EDRT_StartPoint));
    ASSERT_TRUE(Join(b, EDRT_EndPoint, c, EDRT_StartPoint));
    ASSERT_TRUE(Join(c, EDRT_EndPoint, d, EDRT_StartPoint));
    ASSERT_TRUE(Join(d, EDRT_EndPoint, a, EDRT_StartPoint));
    ASSERT_EQ(State(), ESS_Closed);

    // Moves only the start of the first line. The fourth line still ends at (0, 0, 100), so the
    // loop has a gap until the solve.
    MoveEnd(a, EDRT_StartPoint, {-20, -10, 100});
    EXPECT_EQ(State(), ESS_Open) << "the corner was pulled apart";
    // Without holding the dragged end, the solver could just as well close the gap by moving it
    // back.
    ASSERT_EQ(SolveHolding({SolverReference(a, EDRT_StartPoint)}), SolveResult_Success);
    EXPECT_EQ(State(), ESS_Closed);
    EXPECT_TRUE(Near(Curve(a)->GetStartPoint(), {-20, -10, 100})) << "the dragged corner stays where it was put";
    EXPECT_TRUE(Near(Curve(d)->GetEndPoint(), {-20, -10, 100})) << fixtures::Fmt(Curve(d)->GetEndPoint());
    EXPECT_TRUE(Near(Curve(b)->GetEndPoint(), {100, 50, 100})) << "the far corner has no reason to move";
    const SolveReport* pReport = SolverHelper::GetLastSolveReport(Doc());
    ASSERT_NE(pReport, nullptr);
    // Only the fourth line counts as moved by the solver. The first was moved by the drag before
    // the solve began and is not listed.
    EXPECT_EQ(pReport->moved, std::vector<ElementId>{d});
}

// Each case draws its curves in build and returns what is to be held. The lambdas capture nothing
// and take the test as a parameter, since the table is filled before any case has its fixture.
TEST_F(SketchConstraintTest, SolvedCases) {
    using Build = std::function<std::vector<SolverReference>(SketchConstraintTest&)>;
    using Check = std::function<void(SketchConstraintTest&, const char*)>;
    struct Case {
        const char* name;
        Build build;
        int code;
        Check check;
    };
    const Case cases[] = {
        {"a loop drawn open closes on its joints",
         [](SketchConstraintTest& t) {
             // The joints start with gaps: the first line ends at x = 100 and the second starts at
             // 105, the second ends at y = 80 and the third starts at 85. Both ends of the first
             // line are held, so the other two must do the closing.
             const ElementId a = t.Line({0, 0, 100}, {100, 0, 100});
             const ElementId b = t.Line({105, 0, 100}, {50, 80, 100});
             const ElementId c = t.Line({50, 85, 100}, {0, 3, 100});
             t.Join(a, EDRT_EndPoint, b, EDRT_StartPoint);
             t.Join(b, EDRT_EndPoint, c, EDRT_StartPoint);
             t.Join(c, EDRT_EndPoint, a, EDRT_StartPoint);
             return std::vector<SolverReference>{SolverReference(a, EDRT_StartPoint), SolverReference(a, EDRT_EndPoint)};
         },
         SolveResult_Success, [](SketchConstraintTest& t, const char* name) { EXPECT_EQ(t.State(), ESS_Closed) << name; }},
        {"a moved plane carries the line aligned to it",
         [](SketchConstraintTest& t) {
             const ElementId plane = t.Plane({100, 0, 0}, {1, 0, 0});
             const ElementId line = t.Line({100, 0, 100}, {100, 60, 100});
             // The second line runs from the same corner to the origin, so the aligned line moves
             // while its start is joined to something.
             t.Join(line, EDRT_StartPoint, t.Line({100, 0, 100}, {0, 0, 100}), EDRT_StartPoint);
             t.Align(line, plane);
             std::wstring error;
             // An EXPECT and not an ASSERT, because ASSERT returns without a value and this lambda
             // has to return the held references.
             EXPECT_TRUE(MoveUtils::MoveElement(t.Doc()->GetElement(plane), {50, 0, 0}, &error));
             t.m_probe = line;
             return std::vector<SolverReference>{SolverReference(plane, 0)};
         },
         SolveResult_Success,
         [](SketchConstraintTest& t, const char* name) {
             // The plane went from x = 100 to 150, and both ends of the line follow it. Their y
             // values of 0 and 60 are not touched by the alignment.
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetStartPoint(), {150, 0, 100})) << name << ": " << fixtures::Fmt(t.Curve(t.m_probe)->GetStartPoint());
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetEndPoint(), {150, 60, 100})) << name << ": " << fixtures::Fmt(t.Curve(t.m_probe)->GetEndPoint());
             EXPECT_EQ(t.State(), ESS_Open) << name;
         }},
        {"an arc's end follows the line joined to it and the arc stays round",
         [](SketchConstraintTest& t) {
             const ElementId line = t.Line({0, 0, 100}, {50, 0, 100});
             Fam2DSketchArc* pArc =
                 Fam2DSketchArc::Create(t.Doc(), t.m_sketch, t.m_plane, {50, 20, 100}, {50, 0, 100}, {70, 20, 100}, true, 0);
             t.Join(line, EDRT_EndPoint, pArc->GetElementId(), EDRT_StartPoint);
             t.MoveEnd(line, EDRT_EndPoint, {45, -5, 100});
             t.m_probe = pArc->GetElementId();
             // Two things are held, the dragged end of the line and the arc's centre (point 3).
             // The joint can then be met only by a new start and radius of the arc.
             return std::vector<SolverReference>{SolverReference(line, EDRT_EndPoint), SolverReference(pArc->GetElementId(), 3)};
         },
         SolveResult_Success,
         [](SketchConstraintTest& t, const char* name) {
             const FamSketchCurve* pArc = t.Curve(t.m_probe);
             EXPECT_TRUE(Near(pArc->GetStartPoint(), {45, -5, 100})) << name << ": " << fixtures::Fmt(pArc->GetStartPoint());
             const auto* pCurve = dynamic_cast<const IArc2d*>(pArc->GetCurve2d());
             // The arc must still be an arc after the solve. The ASSERT leaves the check before
             // the null pointer could be used.
             ASSERT_NE(pCurve, nullptr) << name;
             // The centre is (50, 20) and the new start (45, -5), so the offsets are 5 and 25 and
             // the radius grows from 20 to about 25.5.
             EXPECT_NEAR(pCurve->GetRadius(), std::sqrt(25.0 * 25 + 5 * 5), 1e-6) << name << ": about the held centre";
             EXPECT_TRUE(pCurve->IsCounterClockwise()) << name;
         }},
        {"joined path lines move together",
         [](SketchConstraintTest& t) {
             const ElementId a = t.PathLine({0, 0, 0}, {0, 0, 300});
             const ElementId b = t.PathLine({0, 0, 300}, {200, 0, 300});
             // Joined without plane and sketch, so the shared point may move in all three
             // directions.
             t.Join(a, EDRT_EndPoint, b, EDRT_StartPoint, false);
             t.MoveEnd(a, EDRT_EndPoint, {0, 40, 350});
             t.m_probe = b;
             return std::vector<SolverReference>{SolverReference(a, EDRT_EndPoint)};
         },
         SolveResult_Success,
         [](SketchConstraintTest& t, const char* name) {
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetStartPoint(), {0, 40, 350})) << name;
             // The far end is neither joined nor held, and it has no reason to follow: the line
             // changes its length and slope.
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetEndPoint(), {200, 0, 300})) << name;
         }},
        {"a line locked at a distance from a moved plane moves with it whole",
         [](SketchConstraintTest& t) {
             const ElementId plane = t.Plane({100, 0, 0}, {1, 0, 0});
             const ElementId line = t.Line({120, 0, 100}, {120, 60, 100});
             // Measures from the plane at x = 100 to the line at x = 120, a distance of 20.
             FamMultiDistanceDimension* pChain = FamMultiDistanceDimension::CreateOnReferences(
                 t.Doc(), {{plane, {}, GNRT_Node}, {line, {GraphicsNodeId(1)}, GNRT_Node}});
             EXPECT_NE(pChain, nullptr);
             if (pChain) {
                 for (FamDistanceConstraint* pSegment : pChain->GetSegments()) {
                     // It is the lock that makes the measured distance something the solver has to
                     // keep.
                     EXPECT_TRUE(pSegment->SetIsLocked(true));
                 }
             }
             std::wstring error;
             EXPECT_TRUE(MoveUtils::MoveElement(t.Doc()->GetElement(plane), {-50, 0, 0}, &error));
             t.m_probe = line;
             return std::vector<SolverReference>{SolverReference(plane, 0)};
         },
         SolveResult_Success,
         [](SketchConstraintTest& t, const char* name) {
             // The plane moved from x = 100 to 50, so the line goes to 50 + 20 = 70. Both ends
             // move by the same amount and its length of 60 remains.
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetStartPoint(), {70, 0, 100})) << name << ": " << fixtures::Fmt(t.Curve(t.m_probe)->GetStartPoint());
             EXPECT_TRUE(Near(t.Curve(t.m_probe)->GetEndPoint(), {70, 60, 100})) << name << ": " << fixtures::Fmt(t.Curve(t.m_probe)->GetEndPoint());
         }},
        {"a line aligned to two parallel planes held apart is a conflict",
         [](SketchConstraintTest& t) {
             const ElementId line = t.Line({100, 0, 100}, {100, 60, 100});
             const ElementId near = t.Plane({100, 0, 0}, {1, 0, 0});
             const ElementId far = t.Plane({200, 0, 0}, {1, 0, 0});
             t.Align(line, near);
             t.Align(line, far);
             // With both planes held, the line would have to be at x = 100 and x = 200 at once.
             return std::vector<SolverReference>{SolverReference(near, 0), SolverReference(far, 0)};
         },
         SolveResult_Inconsistent, nullptr},
        {"an end held away from the fixed NURBS end it is joined to is a conflict",
         [](SketchConstraintTest& t) {
             // Degree 2 with three end knots on each side makes the curve end exactly on its last
             // control point, (100, 0, 100), where the line below starts.
             Fam2DSketchNurbs* pNurbs = Fam2DSketchNurbs::CreateByControlPoints(
                 t.Doc(), t.m_sketch, t.m_plane, 2, {{0, 0, 100}, {50, 50, 100}, {100, 0, 100}}, {1, 1, 1},
                 {0, 0, 0, 1, 1, 1}, 0);
             const ElementId line = t.Line({100, 0, 100}, {100, -80, 100});
             t.Join(pNurbs->GetElementId(), EDRT_EndPoint, line, EDRT_StartPoint);
             // Puts the line's start 10 away from the curve's end. As that start is then held and
             // the curve is fixed, neither side can close the gap.
             t.MoveEnd(line, EDRT_StartPoint, {110, 0, 100});
             return std::vector<SolverReference>{SolverReference(line, EDRT_StartPoint)};
         },
         SolveResult_Inconsistent, nullptr},
        {"a held reference to no element no longer resolves",
         [](SketchConstraintTest& t) {
             const ElementId a = t.Line({0, 0, 100}, {100, 0, 100});
             // The line is the last element drawn, so an id 50 above its own belongs to no
             // element.
             return std::vector<SolverReference>{SolverReference(ElementId(a.AsInt64() + 50), EDRT_StartPoint)};
         },
         SolveResult_LostReference, nullptr},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once, so each case first tears that down and
        // builds anew. The last case's fixture is left for the framework's own TearDown.
        TearDown();
        SetUp();
        const std::vector<SolverReference> held = c.build(*this);
        // Taken after build, so it contains the drawing and any move made there, and a later
        // difference can come only from the solve.
        const std::string before = Doc()->GetModelDataXml();
        EXPECT_EQ(SolveHolding(held), c.code) << c.name;
        if (c.code != SolveResult_Success) {
            // Comparing the whole model catches a partly applied solve in any element, not just in
            // the curves of the case.
            EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name << ": a failed solve changes nothing";
            EXPECT_TRUE(SolverHelper::GetLastSolveReport(Doc())->moved.empty()) << c.name;
        }
        // The failing cases have no check of their own; the unchanged model is their result.
        if (c.check) c.check(*this, c.name);
    }
}

TEST_F(SketchConstraintTest, ASolvedJointIsUndoneWithItsStep) {
    const ElementId a = Line({0, 0, 100}, {100, 0, 100});
    const ElementId b = Line({100, 0, 100}, {100, 50, 100});
    ASSERT_TRUE(Join(a, EDRT_EndPoint, b, EDRT_StartPoint));
    // Committed as a step of its own, so that the later undo takes back only the drag and the
    // solve and not the drawing. The pointer is emptied so that TearDown does not roll back a
    // finished transaction.
    ASSERT_TRUE(m_op->Commit());
    m_op.Reset();
    const std::string drawn = Doc()->GetModelDataXml();

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"拖动");
    MoveEnd(a, EDRT_EndPoint, {120, 10, 100});
    // Runs inside the same transaction as the drag, which is what makes the solver's move of the
    // second line part of that one step.
    ASSERT_EQ(SolveHolding({SolverReference(a, EDRT_EndPoint)}), SolveResult_Success);
    ASSERT_TRUE(op->Commit());
    EXPECT_TRUE(Near(Curve(b)->GetStartPoint(), {120, 10, 100}));
    ASSERT_TRUE(Doc()->Undo());
    // A single undo must restore both lines, the one dragged and the one the solver moved, so the
    // whole model is compared with the drawn one.
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
}

}  // namespace
