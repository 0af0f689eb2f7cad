// 3D paths: a named element whose curves (lines and arcs in space) name it; the creators refuse
// what makes no curve, the arc's flag picks the way round, and paths are saved and undone whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PointText.h"
#include "tfam/Sketch.h"
#include "vexa/Curve3d.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using namespace tfam;

namespace {

// Keeps ids instead of element pointers, because the save test closes the document and opens it
// again. Each test starts with an empty path and an empty ordinary sketch already committed.
class Path3dTest : public fixtures::HostFolderTest {
public:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"path");
        // The path and the sketch are committed on their own, so a test's first Undo takes back
        // only what the test did and ThePath() still finds its element.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"path");
        FamPath3d* pPath = FamPath3d::Create(Doc());
        pPath->SetName(L"路径 1");
        m_path = pPath->GetElementId();
        FamSketchPlane* pPlane = FamSketchPlane::Create(Doc(), Coordinate3d());
        // The sketch is there for contrast: a target the 3D creators must refuse, and a place
        // where a path's curves must not turn up.
        m_sketch = FamSketch::Create(Doc(), pPlane->GetElementId())->GetElementId();
        op->Commit();
    }
    // Reads the pointer in f each time, so after a reopen that assigns f.pDocument every helper
    // works on the new document.
    IDocument* Doc() const { return f.pDocument; }
    // Dereferences the lookup unchecked: call it only while the path exists, not between deleting
    // the path and undoing that.
    FamPath3d* ThePath() const { return Doc()->GetElement(m_path)->QueryObject<FamPath3d>(); }
    // Gives null both for a null curve and for one whose space curve is no arc, so callers assert
    // on the result before reading it.
    const IArc3d* Arc(const FamSketchCurve* pCurve) const {
        return pCurve ? dynamic_cast<const IArc3d*>(pCurve->GetCurve().GetFreeCurve3d()) : nullptr;
    }

    fixtures::SampleFamily f;
    ElementId m_path, m_sketch;
};

TEST_F(Path3dTest, CurvesNameTheirPathAndKeepTheirEndsInSpace) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    Fam3DSketchLine* pLine = Fam3DSketchLine::Create(Doc(), m_path, {0, 0, 0}, {0, 0, 300}, 0);
    // The arguments run centre, start, end. The start is 100 beside the centre and the end 100
    // above it, so both lie on one circle of radius 100, and the arc begins where the line stops.
    Fam3DSketchArc* pArc = Fam3DSketchArc::Create(Doc(), m_path, {100, 0, 300}, {0, 0, 300}, {100, 0, 400}, true, 0);
    op->Commit();
    ASSERT_NE(pLine, nullptr);
    ASSERT_NE(pArc, nullptr);
    EXPECT_EQ(pLine->GetSketchId(), m_path);
    EXPECT_FALSE(pLine->GetSketchPlaneId().IsValid()) << "a path curve lies on no plane";
    EXPECT_EQ(pLine->GetCurve2d(), nullptr);
    EXPECT_EQ(pArc->GetStartPoint(), Vector3d(0, 0, 300));
    // The start must come back exactly; the end is compared within 1e-9.
    EXPECT_TRUE(Vector3dUtils::IsEqual(pArc->GetEndPoint(), Vector3d(100, 0, 400), 1e-9)) << fixtures::Fmt(pArc->GetEndPoint());
    ASSERT_EQ(ThePath()->GetCurves().size(), 2u);
    // The path lists its curves in the order they were made, and the list holds the very objects
    // the creators returned.
    EXPECT_EQ(ThePath()->GetCurves()[0], pLine);
    EXPECT_TRUE(Doc()->GetElement(m_sketch)->QueryObject<FamSketch>()->GetCurves().empty())
        << "a path's curves are no sketch's";

    // The node ids of model lines: curve 1, start 2, end 3, centre 4.
    const IGraphicsElementShape* pShape = pArc->GetElementModelShape();
    ASSERT_NE(pShape, nullptr);
    const GraphicsNodeId nodes[] = {ElementCurve::CurveNodeId, ElementCurve::StartNodeId, ElementCurve::EndNodeId,
                                    ElementCurve::CenterNodeId};
    for (const GraphicsNodeId& node : nodes) EXPECT_NE(pShape->FindNodeById(node), nullptr) << node.AsInt64();

    // Both curves were made in one transaction, so one Undo removes the two together. From here on
    // the curves are reached through the path again, not through pLine and pArc.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_TRUE(ThePath()->GetCurves().empty());
    ASSERT_TRUE(Doc()->Redo());
    EXPECT_EQ(ThePath()->GetCurves().size(), 2u);
}

TEST_F(Path3dTest, CreatorsRefuseWhatMakesNoCurve) {
    using Make = std::function<FamSketchCurve*(Path3dTest&)>;
    struct Case {
        const char* name;
        Make make;
    };
    // Each row spoils one thing, the owner or the geometry. Start and end on opposite sides of the
    // centre, as (1,0,0) and (-1,0,0) are, fit endlessly many planes, so no single arc follows
    // from them.
    const Case cases[] = {
        {"a line into no element", [](Path3dTest& t) { return Fam3DSketchLine::Create(t.Doc(), ElementId(99), {0, 0, 0}, {1, 0, 0}, 0); }},
        {"a line into a sketch", [](Path3dTest& t) { return Fam3DSketchLine::Create(t.Doc(), t.m_sketch, {0, 0, 0}, {1, 0, 0}, 0); }},
        {"a line into an invalid id", [](Path3dTest& t) { return Fam3DSketchLine::Create(t.Doc(), ElementId(), {0, 0, 0}, {1, 0, 0}, 0); }},
        {"a line whose ends meet", [](Path3dTest& t) { return Fam3DSketchLine::Create(t.Doc(), t.m_path, {1, 2, 3}, {1, 2, 3}, 0); }},
        {"a line to no number", [](Path3dTest& t) { return Fam3DSketchLine::Create(t.Doc(), t.m_path, {0, 0, 0}, {NAN, 0, 0}, 0); }},
        {"an arc into a sketch",
         [](Path3dTest& t) { return Fam3DSketchArc::Create(t.Doc(), t.m_sketch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, 0); }},
        {"an arc starting on its centre",
         [](Path3dTest& t) { return Fam3DSketchArc::Create(t.Doc(), t.m_path, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, true, 0); }},
        {"an arc whose points lie on one line with the centre",
         [](Path3dTest& t) { return Fam3DSketchArc::Create(t.Doc(), t.m_path, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, true, 0); }},
        {"a circle of axes along one line",
         [](Path3dTest& t) {
             // The axes form takes centre, two axes, radius, start and end angle, then the flag.
             // (1,0,0) and (2,0,0) are parallel, so they span no plane.
             return Fam3DSketchArc::Create(t.Doc(), t.m_path, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 5, 0, Constants::MATH_2PI, true, 0);
         }},
        {"a circle of no radius",
         [](Path3dTest& t) {
             return Fam3DSketchArc::Create(t.Doc(), t.m_path, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, Constants::MATH_2PI, true, 0);
         }},
        {"a circle into no element",
         [](Path3dTest& t) {
             // The geometry here is good; the owner's id alone must cause the refusal.
             return Fam3DSketchArc::Create(t.Doc(), ElementId(99), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5, 0, Constants::MATH_2PI, true, 0);
         }},
    };
    // Counted before the transaction opens, to be compared once it is committed.
    const size_t before = Doc()->GetElementCount();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"refused");
    for (const Case& c : cases) EXPECT_EQ(c.make(*this), nullptr) << c.name;
    // Committed and not dropped, so that an element left behind by a refused creator would stay
    // and show in the count.
    op->Commit();
    EXPECT_EQ(Doc()->GetElementCount(), before);
    EXPECT_TRUE(ThePath()->GetCurves().empty());
}

TEST_F(Path3dTest, TheArcsFlagPicksTheWayRound) {
    // Centre at the origin, start on X, end towards Y: the short way is a quarter turn about +Z.
    struct Case {
        const char* name;
        bool circle;  // the axes form, from 0 to the end angle
        // With points, true takes the short way and false the long one; with axes, true runs
        // counter-clockwise and false clockwise.
        bool flag;
        // Read by the axes form only; the rows with points leave it at 0.
        double endAngle;
        // A size without a sign: the clockwise row expects 1.5 pi, not -1.5 pi.
        double sweep;
        Vector3d middle;
        // Stays +Z for the clockwise arcs too, so the way round is not told by turning the normal
        // over.
        Vector3d normal;
    };
    // A coordinate of the point at 45 degrees on a circle of radius 10, about 7.07.
    const double h = std::sqrt(0.5) * 10;
    // The middle point shows which way the arc went. Clockwise from 0 to the quarter is 270
    // degrees, so halfway is at -135 degrees, which is (-h, -h, 0); a full circle has its middle
    // at 180 degrees, (-10, 0, 0).
    const Case cases[] = {
        {"points, the short way", false, true, 0, Constants::MATH_PI / 2, {h, h, 0}, {0, 0, 1}},
        {"points, the long way", false, false, 0, 1.5 * Constants::MATH_PI, {-h, -h, 0}, {0, 0, 1}},
        {"axes, a quarter counter-clockwise", true, true, Constants::MATH_PI / 2, Constants::MATH_PI / 2, {h, h, 0}, {0, 0, 1}},
        {"axes, clockwise to the quarter", true, false, Constants::MATH_PI / 2, 1.5 * Constants::MATH_PI, {-h, -h, 0}, {0, 0, 1}},
        {"axes, a full circle", true, true, Constants::MATH_2PI, Constants::MATH_2PI, {-10, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"arc");
        // The end point (0,3,0) is not on the circle: it gives only the direction in which the arc
        // ends, while the start's distance from the centre sets the radius of 10.
        Fam3DSketchArc* pArc =
            c.circle ? Fam3DSketchArc::Create(Doc(), m_path, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10, 0, c.endAngle, c.flag, 0)
                     : Fam3DSketchArc::Create(Doc(), m_path, {0, 0, 0}, {10, 0, 0}, {0, 3, 0}, c.flag, 0);
        op->Commit();
        const IArc3d* pCurve = Arc(pArc);
        ASSERT_NE(pCurve, nullptr) << c.name;
        EXPECT_NEAR(pCurve->GetSweepAngle(), c.sweep, 1e-12) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pCurve->GetMiddlePoint(), c.middle, 1e-9)) << c.name << ": " << fixtures::Fmt(pCurve->GetMiddlePoint());
        EXPECT_EQ(pCurve->GetNormal(), c.normal) << c.name;
        EXPECT_EQ(pCurve->GetRadius(), 10) << c.name;
    }
}

TEST_F(Path3dTest, APathIsSavedUndoneAndDeletedWithItsCurves) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"curves");
    Fam3DSketchLine::Create(Doc(), m_path, {0, 0, 0}, {0, 0, 300}, 0);
    // Half a circle in the XZ plane, from (50,0,300) to (-50,0,300). Clockwise it passes below the
    // centre.
    Fam3DSketchArc::Create(Doc(), m_path, {0, 0, 300}, {1, 0, 0}, {0, 0, 1}, 50, 0, Constants::MATH_PI, false, 0);
    ThePath()->SetSwitchedOn(false);
    op->Commit();

    const std::wstring file = Path(L"path.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(Doc(), file));
    // Taken before the document closes; both the reopened document and the undone deletion must
    // match it.
    const std::string drawn = Doc()->GetModelDataXml();
    // Pointers into the old document end here, so Doc() may not be used until the next assignment
    // to f.pDocument.
    IDocumentManager::Get()->CloseDocument(Doc());
    DocumentOpenError error;
    f.pDocument = IDocumentManager::Get()->OpenDocument(file, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(Doc(), nullptr) << error.errorCode;
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
    ASSERT_EQ(ThePath()->GetCurves().size(), 2u);
    EXPECT_EQ(ThePath()->GetName(), L"路径 1");
    EXPECT_FALSE(ThePath()->IsSwitchedOn());
    const IArc3d* pArc = Arc(ThePath()->GetCurves()[1]);
    ASSERT_NE(pArc, nullptr);
    // A half circle ends at the same point either way round, so the end point alone would not
    // reveal a lost flag.
    EXPECT_FALSE(pArc->IsCounterClockwise());
    EXPECT_TRUE(Vector3dUtils::IsEqual(pArc->GetEndPoint(), Vector3d(-50, 0, 300), 1e-9)) << fixtures::Fmt(pArc->GetEndPoint());

    const size_t before = Doc()->GetElementCount();
    OwnerPtr<IUserTransaction> opDelete = IUserTransaction::Create(Doc(), L"删除");
    // Only the path is named, yet its curves must go with it.
    ASSERT_TRUE(Doc()->DeleteElement(m_path));
    opDelete->Commit();
    EXPECT_EQ(Doc()->GetElementCount(), before - 3) << "the path and its two curves";
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
}

}  // namespace
