// The trim, offset and radial-array services: lines and arcs trimmed and extended to a boundary,
// walls to a corner, a trim the family's constraints refuse, offsets of every kind they take, and
// radial copies with the refusals that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/FamilyManager.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }
// Coordinates are compared within 1e-6, because intersections and rotations do not give exact
// decimals.
bool Near(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, 1e-6); }
double Degrees(double d) { return d * Constants::MATH_PI / 180; }

class TrimOffsetArrayTest : public fixtures::HostFolderTest {
protected:
    // The base class prepares the host before the sample family is created in it. The work plane
    // has the default frame, so the curves drawn on the level at height 0 lie in it.
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"trim");
        m_opPlan = ReferencePlaneUtils::CreateUnboundedPlane(Coordinate3d());
    }
    IDocument* Doc() const { return f.pDocument; }
    // Runs the work as one edit. If the work returns false, everything is rolled back; otherwise
    // the result of Commit counts, so false covers both a refused operation and a refused commit.
    // The document is a parameter because the wall tests edit a project of their own.
    bool InTransaction(IDocument* pDocument, const std::function<bool()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"edit");
        if (!work()) {
            op->Rollback();
            return false;
        }
        return op->Commit();
    }
    ElementId Line(const Vector2d& a, const Vector2d& b) {
        ElementId id;
        // The id is stored and tested in one expression, so an invalid one makes the work return
        // false and rolls the creation back.
        InTransaction(Doc(), [&] { return (id = IModelLine::Create(Doc(), f.level, ILine2d::Create(a, b), 0)->GetElementId()).IsValid(); });
        return id;
    }
    // A counter-clockwise arc on the level, angles in degrees.
    ElementId Arc(const Vector2d& centre, double radius, double from, double to) {
        ElementId id;
        InTransaction(Doc(), [&] {
            return (id = IModelLine::Create(Doc(), f.level, IArc2d::Create(centre, radius, Degrees(from), Degrees(to), true), 0)
                             ->GetElementId())
                .IsValid();
        });
        return id;
    }
    // Reads the curve as the document holds it now, whatever the kind: a curve element gives its
    // own curve, and a wall gives a line built from the two ends of its location line. Other
    // elements give null. The id must belong to an element of the document.
    OwnerPtr<ICurve3d> CurveOf(const IDocument* pDocument, const ElementId& id) const {
        const IElement* p = pDocument->GetElement(id);
        if (const auto* pCurve = dynamic_cast<const ICurveElement*>(p)) return pCurve->GetCurve().GetCurve3d(pDocument);
        Vector3d s, e;
        if (ProjectUtils::GetWallLocationLine(p->QueryObject<IInstance>(), s, e)) return OwnerPtr<ICurve3d>(ILine3d::Create(s, e));
        return nullptr;
    }
    static OwnerPtr<IGraphicsNodeReference> Ref(const ElementId& id) { return IGraphicsNodeReference::Create(id); }

    fixtures::SampleFamily f;
    OwnerPtr<IPlane> m_opPlan;
};

TEST_F(TrimOffsetArrayTest, LinesAndArcsAreTrimmedAndExtendedToTheBoundaryKeepingThePickedSide) {
    const ElementId boundary = Line({1000, -3000}, {1000, 3000});
    // Height at which the circle of radius 1500 about the origin meets x = 1000: the angle is
    // acos(2/3), about 48.19 degrees, and y about 1118.03.
    const double y = 1500 * std::sin(std::acos(1000.0 / 1500));
    // The kept point is picked on the part that stays, and one end moves to the boundary. The
    // first two lines run alike from 0 to 2000: picked at 500 the piece 0 to 1000 remains, picked
    // at 1500 the piece 1000 to 2000. The arc from -60 to 60 degrees, picked at 10, ends at 48.19
    // and keeps its start, although the circle meets the boundary at -48.19 as well.
    struct Case {
        const char* name;
        std::function<ElementId()> make;
        Vector3d kept, start, end;
    } cases[] = {
        {"a line kept before the boundary", [&] { return Line({0, 0}, {2000, 0}); }, {500, 0, 0}, {0, 0, 0}, {1000, 0, 0}},
        {"a line kept beyond it", [&] { return Line({0, 100}, {2000, 100}); }, {1500, 100, 0}, {1000, 100, 0}, {2000, 100, 0}},
        {"a short line extended at its end", [&] { return Line({0, 500}, {600, 500}); }, {300, 500, 0}, {0, 500, 0}, {1000, 500, 0}},
        {"a line extended at its start", [&] { return Line({1500, -300}, {3000, -300}); }, {2000, -300, 0}, {1000, -300, 0}, {3000, -300, 0}},
        {"an arc trimmed", [&] { return Arc({0, 0}, 1500, -60, 60); }, {1500 * std::cos(Degrees(10)), 1500 * std::sin(Degrees(10)), 0},
         {750, -1299.0381056766580, 0}, {1000, y, 0}},
        {"an arc extended at its start", [&] { return Arc({0, 0}, 1500, 100, 170); }, {-1060.66, 1060.66, 0}, {1000, y, 0},
         {1500 * std::cos(Degrees(170)), 1500 * std::sin(Degrees(170)), 0}},
    };
    for (const Case& c : cases) {
        const ElementId id = c.make();
        OwnerPtr<IGraphicsNodeReference> opBoundary = Ref(boundary);
        OwnerPtr<IGraphicsNode> opNode = TrimUtils::calcNodeRefBoundary(Doc(), m_opPlan.get(), *opBoundary);
        ASSERT_TRUE(opNode) << c.name;
        // The test takes its node over, so it gets a clone; the original is still needed for the
        // trim itself.
        EXPECT_TRUE(TrimUtils::CanBeTrimOrExtend(Doc(), m_opPlan.get(), opNode->Clone(), Ref(id), Vector3d())) << c.name;
        std::wstring error;
        ASSERT_TRUE(InTransaction(Doc(), [&] { return TrimUtils::TrimOrExtend(Doc(), m_opPlan.get(), *opNode, *Ref(id), c.kept, &error); }))
            << c.name << ": " << Text(error);
        OwnerPtr<ICurve3d> opCurve = CurveOf(Doc(), id);
        // Both ends are compared, because the one that was not trimmed must stay exactly where it
        // was.
        EXPECT_TRUE(Near(opCurve->GetStartPoint(), c.start) && Near(opCurve->GetEndPoint(), c.end))
            << c.name << ": " << opCurve->GetStartPoint().X() << "," << opCurve->GetStartPoint().Y() << " "
            << opCurve->GetEndPoint().X() << "," << opCurve->GetEndPoint().Y();
    }
}

TEST_F(TrimOffsetArrayTest, TheTrimTestsAnswerWhetherAnEditWouldChangeTheCurve) {
    const ElementId boundary = Line({1000, -3000}, {1000, 3000});
    const ElementId plane = f.plane;  // "中心(左/右)": the plane x = 0, across the level
    // The two questions differ in the last case. A line ending on the boundary would not change by
    // trimming, so the answer is no, but a corner would still cut the boundary, which runs on from
    // -3000 to 3000. Parallel lines do not meet and answer no to both.
    struct Case {
        const char* name;
        Vector2d a, b;
        bool trims, corner;
    } cases[] = {
        {"crossing", {0, 0}, {2000, 0}, true, true},
        {"short of it", {0, 200}, {500, 200}, true, true},
        {"parallel", {2000, -500}, {2000, 500}, false, false},
        {"ending on it", {0, 400}, {1000, 400}, false, true},
    };
    for (const Case& c : cases) {
        const ElementId id = Line(c.a, c.b);
        // Worked out anew for every line, since the call below moves the node away.
        OwnerPtr<IGraphicsNode> opNode = TrimUtils::calcNodeRefBoundary(Doc(), m_opPlan.get(), *Ref(boundary));
        EXPECT_EQ(TrimUtils::CanBeTrimOrExtend(Doc(), m_opPlan.get(), std::move(opNode), Ref(id), Vector3d()), c.trims) << c.name;
        EXPECT_EQ(TrimUtils::CanBeTrimOrExtendToCorner(Doc(), m_opPlan.get(), Ref(boundary), Ref(id)), c.corner) << c.name;
    }
    // A curve makes no corner with itself.
    EXPECT_FALSE(TrimUtils::CanBeTrimOrExtendToCorner(Doc(), m_opPlan.get(), Ref(boundary), Ref(boundary)));
    // A plane across the work plane bounds by its trace; the level, lying in it, by nothing.
    OwnerPtr<IGraphicsNode> opTrace = TrimUtils::calcNodeRefBoundary(Doc(), m_opPlan.get(), *Ref(plane));
    const auto* pTrace = opTrace ? opTrace->QueryObject<IGraphicsLine>() : nullptr;
    ASSERT_NE(pTrace, nullptr);
    // The plane x = 0 cuts the work plane along the Y axis, so both ends of the trace must have x
    // = 0; how far it reaches is left open.
    EXPECT_NEAR(pTrace->GetStartPoint().X(), 0, 1e-9);
    EXPECT_NEAR(pTrace->GetEndPoint().X(), 0, 1e-9);
    EXPECT_FALSE(TrimUtils::calcNodeRefBoundary(Doc(), m_opPlan.get(), *Ref(f.level)));
}

TEST_F(TrimOffsetArrayTest, WallsMeetAtTheirCornerAndAnswerTheirTwoEndFrames) {
    IDocument* pProject = ProjectUtils::CreateProjectDocument(L"p");
    const ElementId level = pProject->GetFirstElementOf<Level_Deprecated>()->GetElementId();
    ElementId a, b;
    // Neither wall reaches the other. Their lines meet at (4000, 0), so the first must grow by
    // 1000 at its end and the second by 1000 at its start.
    ASSERT_TRUE(InTransaction(pProject, [&] {
        a = ProjectUtils::CreateWall(pProject, level, {0, 0}, {3000, 0}, 200, 3000)->GetElementId();
        b = ProjectUtils::CreateWall(pProject, level, {4000, 1000}, {4000, 3000}, 200, 3000)->GetElementId();
        return true;
    }));
    IInstance* pWall = pProject->GetElement(a)->QueryObject<IInstance>();
    OwnerPtr<IParameter> opFrames = pWall->GetElementParameters()->GetParameterByUid(GetParamDef_CoordinateSystemBuiltInParameter());
    ASSERT_TRUE(opFrames);
    const std::vector<Coordinate3d> frames = opFrames->GetValueAsCoordinate();
    // One frame for each end of the location line, in order, so the second one has its origin at
    // the wall's end.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(Near(frames[1].GetOrigin(), {3000, 0, 0}));
    ASSERT_TRUE(TrimUtils::CanBeTrimOrExtendToCorner(pProject, m_opPlan.get(), Ref(a), Ref(b)));
    std::wstring error;
    ASSERT_TRUE(InTransaction(pProject, [&] {
        // Each wall comes with a point picked on it that tells which part to keep.
        return TrimUtils::TrimOrExtendToCorner(pProject, m_opPlan.get(), *Ref(a), {1000, 0, 0}, *Ref(b), {4000, 2000, 0}, &error);
    })) << Text(error);
    EXPECT_TRUE(Near(CurveOf(pProject, a)->GetEndPoint(), {4000, 0, 0}));
    EXPECT_TRUE(Near(CurveOf(pProject, b)->GetStartPoint(), {4000, 0, 0}));
    // The far end of the second wall is not part of the corner and has to stay.
    EXPECT_TRUE(Near(CurveOf(pProject, b)->GetEndPoint(), {4000, 3000, 0}));
    // The wall's shape follows its new length and is still a plain box of six faces.
    EXPECT_EQ(pProject->GetElement(a)->GetElementModelShape()->CollectNodesOf<IGraphicsBRepFace>().size(), 6u);
}

TEST_F(TrimOffsetArrayTest, ATrimTheConstraintsCannotHoldIsRefusedAndRolledBack) {
    ElementId line;
    ASSERT_TRUE(InTransaction(Doc(), [&] {
        const fixtures::ParametricFamily p = fixtures::AddParametricFixture(Doc());
        // The line is tied to the parametric fixture, so its ends are not free to move as those in
        // the tests above are.
        line = fixtures::AddSnappedLine(Doc(), p, f.level)->GetElementId();
        return true;
    }));
    const ElementId boundary = Line({100, -3000}, {100, 3000});
    // Read before the attempt, as the measure for what the rollback must restore.
    const OwnerPtr<ICurve3d> opBefore = CurveOf(Doc(), line);
    OwnerPtr<IGraphicsNode> opNode = TrimUtils::calcNodeRefBoundary(Doc(), m_opPlan.get(), *Ref(boundary));
    std::wstring error;
    // A refusal by the trim or by the commit both come out as false here, and in either case the
    // curve must be as before. The message is kept, because it lies in a local variable outside
    // the document.
    EXPECT_FALSE(InTransaction(Doc(), [&] { return TrimUtils::TrimOrExtend(Doc(), m_opPlan.get(), *opNode, *Ref(line), {-300, 0, 0}, &error); }));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Near(CurveOf(Doc(), line)->GetEndPoint(), opBefore->GetEndPoint()));
}

TEST_F(TrimOffsetArrayTest, OffsetsMoveOrCopyEachKindAcrossItselfTowardsTheSide) {
    IReferencePlane* pPlane = nullptr;
    InTransaction(Doc(), [&] { return (pPlane = fixtures::AddPlaneAt(Doc(), L"p", {0, 1, 0}, 500)) != nullptr; });
    const ElementId plane = pPlane->GetElementId();
    const ElementId line = Line({0, 0}, {2000, 0});
    const ElementId arc = Arc({0, 0}, 1000, 0, 90);
    // Spans X and Z. The level lies in the plan's work plane and shows as a line in an elevation
    // alone, so its offset needs this plane.
    OwnerPtr<IPlane> opFront = IPlane::Create({}, {1, 0, 0}, {0, 0, 1}, Intervald(-1e9, 1e9), Intervald(-1e9, 1e9));
    // The side point gives the direction and the distance gives the amount. The arc of radius 1000
    // moved 300 outwards starts at (1300, 0), and the plane at y = 500 moved 200 towards the
    // origin comes to y = 300.
    struct Case {
        const char* name;
        ElementId id;
        const IPlane* pWorkPlane;
        double distance;
        Vector3d side;
        bool copy;
        std::function<bool(const IElement*)> check;
    } cases[] = {
        {"a line copied to its left", line, m_opPlan.get(), 300, {0, 1000, 0}, true,
         [&](const IElement* p) { return Near(CurveOf(Doc(), p->GetElementId())->GetStartPoint(), {0, 300, 0}); }},
        {"an arc moved outwards", arc, m_opPlan.get(), 300, {2000, 2000, 0}, false,
         [&](const IElement* p) { return Near(CurveOf(Doc(), p->GetElementId())->GetStartPoint(), {1300, 0, 0}); }},
        {"a plane moved by its trace", plane, m_opPlan.get(), 200, {0, 0, 0}, false,
         [&](const IElement* p) { return Near(p->QueryObject<IReferencePlane>()->GetOrigin(), {0, 300, 0}); }},
        {"a level copied up in an elevation", f.level, opFront.get(), 250, {0, 0, 1000}, true,
         [&](const IElement* p) { return p->QueryObject<Level_Deprecated>()->GetLevelHeight() == 250; }},
    };
    for (const Case& c : cases) {
        std::vector<OwnerPtr<IGraphicsNodeReference>> refs;
        refs.push_back(Ref(c.id));
        OffsetCurves curves;
        // Working out the curves needs no transaction and changes nothing; the edit happens in
        // OffsetElements, which takes them as input.
        ASSERT_TRUE(OffsetUtils::CreateOffsetCurvesByFixedValue(Doc(), c.pWorkPlane, refs, c.distance, c.side, curves)) << c.name;
        std::vector<ElementId> results;
        std::wstring error;
        const size_t before = Doc()->GetElementCount();
        ASSERT_TRUE(InTransaction(Doc(), [&] { return OffsetUtils::OffsetElements(Doc(), c.pWorkPlane, c.copy, curves, results, &error); }))
            << c.name << ": " << Text(error);
        ASSERT_EQ(results.size(), 1u) << c.name;
        // A move returns the element it was given, a copy returns a new id and raises the element
        // count.
        EXPECT_EQ(results[0] != c.id, c.copy) << c.name;
        EXPECT_EQ(Doc()->GetElementCount() > before, c.copy) << c.name;
        EXPECT_TRUE(c.check(Doc()->GetElement(results[0]))) << c.name;
    }
    // An arc of radius 1000 moved inwards by as much leaves no curve; two points give the distance.
    std::vector<OwnerPtr<IGraphicsNodeReference>> refs;
    refs.push_back(Ref(arc));
    OffsetCurves none;
    // The loop has already moved this arc outwards to radius 1300, so 1300 towards the centre
    // leaves a radius of 0.
    EXPECT_FALSE(OffsetUtils::CreateOffsetCurvesByFixedValue(Doc(), m_opPlan.get(), refs, 1300, {0, 0, 0}, none));
    EXPECT_TRUE(none.empty());
    refs[0] = Ref(line);
    OffsetCurves two;
    // Of the step from (500, 100) to (800, -400) only the part across the line counts: 500 in the
    // direction of -Y. The 300 along the line is ignored.
    ASSERT_TRUE(OffsetUtils::CreateOffsetCurvesByTwoPoint(Doc(), m_opPlan.get(), refs, {500, 100, 0}, {800, -400, 0}, two));
    EXPECT_TRUE(Near(two[0].second[0]->GetStartPoint(), {0, -500, 0}));
    // The fixed centre plane moves not, and its refusal changes nothing.
    refs[0] = Ref(f.plane);
    OffsetCurves pinned;
    // Curves can be worked out for the pinned plane as well; the refusal comes when they are to be
    // applied.
    ASSERT_TRUE(OffsetUtils::CreateOffsetCurvesByFixedValue(Doc(), m_opPlan.get(), refs, 100, {500, 0, 0}, pinned));
    std::vector<ElementId> results;
    EXPECT_FALSE(InTransaction(Doc(), [&] { return OffsetUtils::OffsetElements(Doc(), m_opPlan.get(), false, pinned, results); }));
    EXPECT_TRUE(Near(Doc()->GetElement(f.plane)->QueryObject<IReferencePlane>()->GetOrigin(), {0, 0, 0}));
}

TEST_F(TrimOffsetArrayTest, AWallIsOffsetBesideItselfAndNurbsAreRefusedByTheManager) {
    IDocument* pProject = ProjectUtils::CreateProjectDocument(L"p");
    const ElementId level = pProject->GetFirstElementOf<Level_Deprecated>()->GetElementId();
    ElementId wall;
    InTransaction(pProject, [&] { return (wall = ProjectUtils::CreateWall(pProject, level, {0, 0}, {4000, 0}, 200, 3000)->GetElementId()).IsValid(); });
    std::vector<OwnerPtr<IGraphicsNodeReference>> refs;
    refs.push_back(Ref(wall));
    OffsetCurves curves;
    // The side point lies below the wall, so the copy runs at y = -500, parallel to the first,
    // which stays in place.
    ASSERT_TRUE(OffsetUtils::CreateOffsetCurvesByFixedValue(pProject, m_opPlan.get(), refs, 500, {0, -1000, 0}, curves));
    std::vector<ElementId> results;
    ASSERT_TRUE(InTransaction(pProject, [&] { return OffsetUtils::OffsetElements(pProject, m_opPlan.get(), true, curves, results); }));
    EXPECT_TRUE(Near(CurveOf(pProject, results[0])->GetStartPoint(), {0, -500, 0}));
    EXPECT_TRUE(Near(CurveOf(pProject, wall)->GetStartPoint(), {0, 0, 0}));

    ElementId nurbs;
    InTransaction(Doc(), [&] {
        // Degree 2 with three control points needs six knots, 3 + 2 + 1; the triple knots at both
        // ends make the curve start and end on its outer points.
        OwnerPtr<ICurve3d> op(INurbs3d::Create(2, {{0, 0, 0}, {500, 800, 0}, {1000, 0, 0}}, {1, 1, 1}, {0, 0, 0, 1, 1, 1}));
        return (nurbs = IModelLine::Create(Doc(), std::move(op), 0)->GetElementId()).IsValid();
    });
    const ICommonEditOffsetManager* pManager = ICommonEditOffsetManager::Get();
    const IElement* pNurbs = Doc()->GetElement(nurbs);
    // The element's kind does have a handler. It is the handler that turns this curve down, unlike
    // the type below, for which none exists.
    ASSERT_NE(pManager->GetOffsetHandler(pNurbs), nullptr);
    EXPECT_FALSE(pManager->GetOffsetHandler(pNurbs)->CanBeOffset(pNurbs, L""));
    EXPECT_TRUE(pManager->GetOffsetHandler(Doc()->GetElement(f.plane))->CanBeOffset(Doc()->GetElement(f.plane), L""));
    EXPECT_EQ(pManager->GetOffsetHandler(Doc()->GetElement(f.type)), nullptr);
}

TEST_F(TrimOffsetArrayTest, RadialCopiesTurnByTheirIndexAndRefusalsMakeNothing) {
    const ElementId line = Line({1000, 0}, {2000, 0});
    std::vector<ElementId> created;
    std::wstring error;
    ASSERT_TRUE(InTransaction(Doc(), [&] {
        // The count includes the original, so 4 at 90 degrees gives three copies, turned by 90,
        // 180 and 270. The start (1000, 0) goes to (0, 1000), (-1000, 0) and (0, -1000).
        return RadialArrayUtils::CreateRadialArrayElements(Doc(), {line}, {0, 0, 0}, {0, 0, 1}, 4, Degrees(90), created, &error);
    })) << Text(error);
    ASSERT_EQ(created.size(), 3u);
    const Vector3d starts[] = {{0, 1000, 0}, {-1000, 0, 0}, {0, -1000, 0}};
    for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(Near(CurveOf(Doc(), created[k])->GetStartPoint(), starts[k])) << "copy " << k + 1;

    // Each row spoils one argument and keeps the others valid, so it is clear which one caused the
    // refusal. One level in the list is enough to refuse the whole call, the line included.
    struct Case {
        const char* name;
        std::vector<ElementId> ids;
        Vector3d axis;
        int count;
        double step;
    } refusals[] = {
        {"a zero axis", {line}, {0, 0, 0}, 3, 1},
        {"a step that is no number", {line}, {0, 0, 1}, 3, std::nan("")},
        {"a count below 2", {line}, {0, 0, 1}, 1, 1},
        {"a level among the elements", {line, f.level}, {0, 0, 1}, 3, 1},
    };
    for (const Case& c : refusals) {
        const size_t before = Doc()->GetElementCount();
        // Filled with an id beforehand, so that an empty list afterwards shows the call cleared it
        // and did not merely leave it alone.
        std::vector<ElementId> ids = {ElementId(99)};
        EXPECT_FALSE(InTransaction(Doc(), [&] { return RadialArrayUtils::CreateRadialArrayElements(Doc(), c.ids, {}, c.axis, c.count, c.step, ids); }))
            << c.name;
        EXPECT_TRUE(ids.empty()) << c.name;
        EXPECT_EQ(Doc()->GetElementCount(), before) << c.name;
    }
    // Elements that can be drawn and turned on the plane may be arrayed; levels, views, types and
    // the family manager may not.
    struct Kind {
        const char* name;
        const IElement* pElement;
        bool arrayable;
    } kinds[] = {
        {"a model line", Doc()->GetElement(line), true},
        {"a reference plane", Doc()->GetElement(f.plane), true},
        {"a level", Doc()->GetElement(f.level), false},
        {"a view", Doc()->GetElement(f.plan), false},
        {"a type", Doc()->GetElement(f.type), false},
        {"the family manager", tfam::FamFamilyManager::GetFamilyManagerFW(Doc()), false},
    };
    for (const Kind& k : kinds) EXPECT_EQ(RadialArrayUtils::IsElementArrayable(k.pElement, L""), k.arrayable) << k.name;
}

TEST_F(TrimOffsetArrayTest, TheTrimManagerHoldsOnlyTheHandlersRegistered) {
    // A small handler that accepts option 0, enough to see that the manager hands back the one
    // registered.
    class Handler : public ICommonEditTrimHandler {
    public:
        bool CanBeTrimmed(const IElement*, int option) const override { return option == 0; }
    };
    const IElement* pPlane = Doc()->GetElement(f.plane);
    EXPECT_EQ(ICommonEditTrimManager::Get()->GetTrimHandler(pPlane), nullptr);
    // Handlers are found by the kind name of the element and are owned by the manager once
    // registered.
    ICommonEditTrimManager::Get()->RegisterHandler(IReferencePlane::KindName, NewOwnerPtr<Handler>());
    ASSERT_NE(ICommonEditTrimManager::Get()->GetTrimHandler(pPlane), nullptr);
    EXPECT_TRUE(ICommonEditTrimManager::Get()->GetTrimHandler(pPlane)->CanBeTrimmed(pPlane, 0));
    // Registering null removes the handler. The manager is shared, so a handler left in it would
    // also answer for planes in later tests.
    ICommonEditTrimManager::Get()->RegisterHandler(IReferencePlane::KindName, nullptr);
    EXPECT_EQ(ICommonEditTrimManager::Get()->GetTrimHandler(pPlane), nullptr);
}

}  // namespace
