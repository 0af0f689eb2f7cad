// The alignment, mirror and linear-array services: what each kind becomes, the alignment kept in
// a family and followed by later solves, the refusals that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Matrix4d.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Testing.h"

using namespace vexa;
using namespace tfam;

namespace {

// Narrow text for failure messages, which are streamed as narrow strings.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }
// The mirrored arc is checked against values computed with a square root, so points are compared
// within 1e-6 and not exactly.
bool Near(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, 1e-6); }

// Each test gets a fresh family in f. Tests that run many cases on it either undo an accepted edit
// or prove by the XML that a refused one left nothing, so every case starts from the same model.
class EditingTransformsTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"transforms");
    }
    IDocument* Doc() const { return f.pDocument; }
    template <class T>
    T* Get(const ElementId& id) const {
        IElement* p = Doc()->GetElement(id);
        return p ? p->QueryObject<T>() : nullptr;
    }
    // Commits when the work answers true and rolls back when it answers false. The tests rely on
    // the rollback when they compare the XML after a refusal. If no transaction can be opened, the
    // work is not run.
    bool InTransaction(const std::function<bool()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"edit");
        if (!op) return false;
        if (!work()) {
            op->Rollback();
            return false;
        }
        return op->Commit();
    }
    // Takes 3D points for convenience but uses only x and y: the line lies on the level whatever z
    // is passed.
    ElementId AddLevelLine(const Vector3d& a, const Vector3d& b) {
        ElementId id;
        InTransaction([&] {
            id = IModelLine::Create(Doc(), f.level, ILine2d::Create(Vector2d(a.X(), a.Y()), Vector2d(b.X(), b.Y())), 0)
                     ->GetElementId();
            return true;
        });
        return id;
    }
    // The id must name a curve element, since the cast is used unchecked. The curve is fetched
    // again on each call, so call it after the edit whose result is wanted.
    OwnerPtr<ICurve3d> CurveOf(const ElementId& id) const {
        return dynamic_cast<const ICurveElement*>(Doc()->GetElement(id))->GetCurve().GetCurve3d(Doc());
    }
    // The whole line, as a pick of its curve names it.
    static OwnerPtr<IGraphicsNodeReference> CurveReference(const ElementId& id) {
        return IGraphicsNodeReference::Create(id, ElementCurve::CurveNodeId, GNRT_Node);
    }
    // A plane is named by its element id alone, without a node inside it as a line needs.
    static OwnerPtr<IGraphicsNodeReference> PlaneReference(const ElementId& id) { return IGraphicsNodeReference::Create(id); }

    fixtures::SampleFamily f;
};

}  // namespace

// Every case is run twice, first as a copy and then in place, with an undo after each run so that
// the listed starting points stay true.
TEST_F(EditingTransformsTest, AMirrorReflectsEachKindAndACopyLeavesTheOriginal) {
    ElementId plane, line, arc, sketchPlane, sketchLine;
    ASSERT_TRUE(InTransaction([&] {
        plane = fixtures::AddPlaneAt(Doc(), L"p", Vector3d(1, 0, 0), 100)->GetElementId();
        line = IModelLine::Create(Doc(), f.level, ILine2d::Create(Vector2d(100, 0), Vector2d(200, 50)), 0)->GetElementId();
        // A quarter arc about (300, 0) with radius 100. Its middle lies at 45 degrees, at about
        // (370.71, 70.71), and the mirror takes it to (-370.71, 70.71).
        arc = IModelLine::Create(Doc(), f.level, IArc2d::Create(Vector2d(300, 0), 100, 0, Constants::MATH_PI / 2, true), 0)
                  ->GetElementId();
        // Raised to z = 500 so that the plane does not coincide with the level. The curve's points
        // need the same z to lie in it.
        FamSketchPlane* pSketchPlane = FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 500), Vector3d::UnitZ()));
        sketchPlane = pSketchPlane->GetElementId();
        const ElementId sketch = FamSketch::Create(Doc(), sketchPlane)->GetElementId();
        sketchLine = Fam2DSketchLine::Create(Doc(), sketch, sketchPlane, Vector3d(50, 10, 500), Vector3d(150, 10, 500), 0)
                         ->GetElementId();
        return true;
    }));
    // The mirror in the plane x = 0.
    const Matrix4d mirror = Matrix4d::MakeMirror(Vector3d(), Vector3d(1, 0, 0));
    // A reflection reverses handedness, so its determinant is negative, while that of a rotation
    // is positive.
    EXPECT_LT(mirror.Determinant(), 0);
    // The function takes an id so that the same reading can be applied to the original and to the
    // result. For a copy the original must still be at before, and the result at after.
    struct Case {
        const char* name;
        ElementId id;
        std::function<Vector3d(const ElementId&)> where;
        Vector3d before, after;
    };
    // The arc is read at its middle because that point does not depend on the direction in which
    // the mirrored arc runs.
    const Case cases[] = {
        {"a reference plane", plane, [&](const ElementId& id) { return Get<IReferencePlane>(id)->GetOrigin(); },
         {100, 0, 0}, {-100, 0, 0}},
        {"a line's end", line, [&](const ElementId& id) { return CurveOf(id)->GetEndPoint(); }, {200, 50, 0}, {-200, 50, 0}},
        {"an arc's end, on the mirrored arc", arc, [&](const ElementId& id) { return CurveOf(id)->GetMiddlePoint(); },
         {300 + 100 / std::sqrt(2.0), 100 / std::sqrt(2.0), 0}, {-300 - 100 / std::sqrt(2.0), 100 / std::sqrt(2.0), 0}},
        {"a sketch plane carries its curve", sketchPlane, [&](const ElementId&) { return CurveOf(sketchLine)->GetEndPoint(); },
         {150, 10, 500}, {-150, 10, 500}},
    };
    for (bool copy : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (copy ? ", copied" : ", moved");
            std::vector<ElementId> results;
            std::wstring error;
            // The id is passed twice on purpose. The element must be mirrored once: a second
            // mirroring in place would put it back where it started.
            ASSERT_TRUE(InTransaction([&] { return MirrorUtils::MirrorElements(Doc(), {c.id, c.id}, mirror, copy, results, &error); }))
                << name << ": " << Text(error);
            ASSERT_EQ(results.size(), 1u) << name << ": mirrored once";
            // In place the result is the element itself; for a copy it must be a different id.
            EXPECT_EQ(results[0] == c.id, !copy) << name;
            // The sketch plane's reading ignores the id it is given and always looks at the
            // original's curve. For a copy that curve does not move, so comparing it with after
            // would fail.
            if (c.id != sketchPlane) {
                EXPECT_TRUE(Near(c.where(results[0]), c.after)) << name;
            }
            EXPECT_TRUE(Near(c.where(c.id), copy ? c.before : c.after)) << name << ": the original";
            if (c.id == sketchPlane && !copy) {
                // Its normal is mirrored, so what stands on it stays on its side.
                EXPECT_TRUE(Near(Get<FamSketchPlane>(sketchPlane)->GetPlane().GetZ(), Vector3d::UnitZ())) << name;
            }
            ASSERT_TRUE(Doc()->Undo()) << name;
        }
    }
}

// Moving a fixed plane is refused, while copying it is allowed, because the original stays where
// it is.
TEST_F(EditingTransformsTest, AMirrorRefusesPinnedViewsAndMissingElementsAndChangesNothing) {
    const ElementId line = AddLevelLine({0, 0, 0}, {100, 0, 0});
    const Matrix4d mirror = Matrix4d::MakeMirror(Vector3d(500, 0, 0), Vector3d(1, 0, 0));
    // The list with a missing element also holds a valid line, so the whole call must be refused
    // and not just the bad id. An empty list is refused as well.
    struct Case {
        const char* name;
        std::vector<ElementId> ids;
        bool copy;
        bool mirrored;
    } cases[] = {
        {"a fixed centre plane, moved", {f.plane}, false, false},
        {"a fixed centre plane, copied", {f.plane}, true, true},
        {"a view", {f.plan}, true, false},
        {"a missing element", {line, ElementId(9999)}, false, false},
        {"nothing", {}, true, false},
    };
    for (const Case& c : cases) {
        const std::string before = Doc()->GetModelDataXml();
        std::vector<ElementId> results;
        std::wstring error;
        EXPECT_EQ(InTransaction([&] { return MirrorUtils::MirrorElements(Doc(), c.ids, mirror, c.copy, results, &error); }),
                  c.mirrored)
            << c.name;
        // An accepted mirror is undone before the next case takes its snapshot.
        if (c.mirrored) {
            ASSERT_TRUE(Doc()->Undo()) << c.name;
            continue;
        }
        // A refusal must say why, but the exact words are left open here.
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
    }
}

// The count includes the original, so four members mean three copies at 1, 2 and 3 steps from it.
TEST_F(EditingTransformsTest, ALinearArrayMakesCountMinusOneCopiesAlongTheStepAndRefusesWhatHasNoStep) {
    const ElementId line = AddLevelLine({0, 0, 0}, {0, 500, 0});
    struct Case {
        const char* name;
        Vector3d direction;
        double spacing;
        int count;
        std::vector<double> xs;  // the copies' start x, in order; empty: refused
    };
    // Every ordered comparison with a NaN is false, so a simple test for values that are too small
    // would let it pass. The cases therefore put it in both the spacing and the direction.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The direction gives only the way to go and the spacing gives the length. With (1, 0, 0), a
    // spacing of 250 and three members, the copies start at 250 and 500, not at 1 and 2. A
    // negative direction simply runs the other way.
    const Case cases[] = {
        {"four members 1000 apart", {1000, 0, 0}, 1000, 4, {1000, 2000, 3000}},
        {"the direction's length does not count", {1, 0, 0}, 250, 3, {250, 500}},
        {"two members", {-300, 0, 0}, 300, 2, {-300}},
        {"one member", {1000, 0, 0}, 1000, 1, {}},
        {"no member", {1000, 0, 0}, 1000, 0, {}},
        {"a negative count", {1000, 0, 0}, 1000, -3, {}},
        {"a zero direction", {0, 0, 0}, 1000, 3, {}},
        {"a zero spacing", {1, 0, 0}, 0, 3, {}},
        {"a spacing that is no number", {1, 0, 0}, nan, 3, {}},
        {"a direction that is no number", {nan, 0, 0}, 100, 3, {}},
    };
    for (const Case& c : cases) {
        const std::string before = Doc()->GetModelDataXml();
        std::vector<ElementId> copies;
        std::vector<std::vector<ElementId>> members;
        // The line is passed twice and must still be copied once per step, which the size checks
        // below would reveal.
        const bool made = InTransaction(
            [&] { return LinearArrayUtils::LinearArray(Doc(), {line, line}, c.direction, c.spacing, c.count, &copies, &members); });
        // Asserted, because the checks that follow index the results and would make no sense with
        // the wrong outcome.
        ASSERT_EQ(made, !c.xs.empty()) << c.name;
        if (!made) {
            EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name << ": nothing made";
            continue;
        }
        ASSERT_EQ(copies.size(), c.xs.size()) << c.name;
        ASSERT_EQ(members.size(), c.xs.size()) << c.name;
        for (size_t i = 0; i < copies.size(); ++i) {
            // There is one inner list for each copied step, without the original. With a single
            // source line each list holds just that step's copy.
            EXPECT_EQ(members[i], std::vector<ElementId>{copies[i]}) << c.name;
            EXPECT_TRUE(Near(CurveOf(copies[i])->GetStartPoint(), Vector3d(c.xs[i], 0, 0))) << c.name << " copy " << i;
        }
        // Removes the copies, so that the next case starts with the source line alone.
        ASSERT_TRUE(Doc()->Undo()) << c.name;
    }
}

// Aligns one line onto the plane and another at a distance from it, then changes the width to see
// that both keep their place relative to the plane.
TEST_F(EditingTransformsTest, ALineAlignedOntoAPlaneIsKeptThereAndFollowsTheWidth) {
    fixtures::ParametricFamily p;
    ASSERT_TRUE(InTransaction([&] {
        p = fixtures::AddParametricFixture(Doc());
        return true;
    }));
    const ElementId line = AddLevelLine({-200, -100, 0}, {-200, 100, 0});
    const ElementId spaced = AddLevelLine({-300, -100, 0}, {-300, 100, 0});
    OwnerPtr<IPlane> opWorkPlane = ReferencePlaneUtils::CreateUnboundedPlane(Coordinate3d());
    struct Case {
        ElementId id;
        double distance;
        double x;  // after the alignment
    };
    // The plane "左" is at x = -600. The first line goes from -200 onto it. The second goes from
    // -300 to -500, which is 100 from the plane on the side where the line already was.
    for (const Case& c : {Case{line, 0, -600}, Case{spaced, 100, -500}}) {
        EnAlignmentOperationErrors error = AOE_Perpendicular;
        ASSERT_TRUE(InTransaction([&] {
            return AlignmentUtils::AlignGraphicsNodeReference(Doc(), opWorkPlane.get(), *PlaneReference(p.left),
                                                              *CurveReference(c.id), c.distance, error, Constants::DOUBLE_EPS);
        })) << c.distance;
        EXPECT_NEAR(CurveOf(c.id)->GetStartPoint().X(), c.x, 1e-6) << c.distance;
        // Only the alignment at distance 0 shows up as a constraint on the line. The spaced one
        // has none, yet the last check requires it to follow the plane too.
        EXPECT_EQ(ConstraintUtility::GetConstraintsOfElement(Doc(), c.id).size(), c.distance == 0 ? 1u : 0u) << c.distance;
    }
    // A wider family carries both: the aligned line on "左", the other 100 off it.
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(Doc());
    // The new width and the solve share one transaction, so a solve that does not succeed also
    // takes the new value back.
    ASSERT_TRUE(InTransaction([&] {
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"宽度"), 2000);
        return SolverHelper::SolveSketchOrDocument(Doc(), nullptr, nullptr, nullptr) == SolveResult_Success;
    }));
    // The planes lie symmetrically about the centre, so a width of 2000 puts "左" at -1000. The
    // aligned line follows to -1000 and the spaced one to -1000 + 100 = -900.
    EXPECT_NEAR(CurveOf(line)->GetStartPoint().X(), -1000, 1e-6);
    EXPECT_NEAR(CurveOf(spaced)->GetStartPoint().X(), -900, 1e-6);
}

TEST_F(EditingTransformsTest, AlignmentsThatCannotBeMadeGiveTheirErrorAndChangeNothing) {
    fixtures::ParametricFamily p;
    ElementId slanted, sketchLine;
    ASSERT_TRUE(InTransaction([&] {
        p = fixtures::AddParametricFixture(Doc());
        // The normal is halfway between x and z, so the plane is not perpendicular to the sketch
        // at z = 0. It does contain the y axis, on which the sketch line lies, so the two are
        // parallel and only the slant to the sketch stands in the way.
        slanted = fixtures::AddPlaneAt(Doc(), L"斜", Vector3d(1, 0, 1).Normalized(), 0)->GetElementId();
        FamSketchPlane* pPlane = FamSketchPlane::Create(Doc(), Coordinate3d());
        const ElementId sketch = FamSketch::Create(Doc(), pPlane->GetElementId())->GetElementId();
        sketchLine = Fam2DSketchLine::Create(Doc(), sketch, pPlane->GetElementId(), Vector3d(0, -50, 0), Vector3d(0, 50, 0), 0)
                         ->GetElementId();
        return true;
    }));
    // Three directions to combine: this line runs along x, the next along y and the last at 45
    // degrees. The plane "左" faces along x, so the first meets it at a right angle and the last
    // obliquely.
    const ElementId across = AddLevelLine({-200, 0, 0}, {200, 0, 0});
    const ElementId along = AddLevelLine({-200, -100, 0}, {-200, 100, 0});
    const ElementId oblique = AddLevelLine({0, 0, 0}, {100, 100, 0});
    struct Case {
        const char* name;
        // The first reference stays and the second is the one to be moved, so a fixed centre plane
        // is refused when it comes second. Each case owns its references.
        OwnerPtr<IGraphicsNodeReference> opFirst, opSecond;
        int error;
    };
    Case cases[] = {
        {"a line across the plane", PlaneReference(p.left), CurveReference(across), AOE_Perpendicular},
        {"a line oblique to the plane", PlaneReference(p.left), CurveReference(oblique), AOE_Unsupported},
        {"perpendicular lines", CurveReference(along), CurveReference(across), AOE_Perpendicular},
        {"oblique lines", CurveReference(along), CurveReference(oblique), AOE_Unsupported},
        {"a sketch line to a plane slanted to its sketch", PlaneReference(slanted), CurveReference(sketchLine),
         AOE_NotPerpendicularToSketchPlane},
        {"a fixed centre plane to move", PlaneReference(p.left), PlaneReference(f.plane), AOE_Unsupported},
    };
    for (const Case& c : cases) {
        // Taken for each case, as a failed alignment must leave neither a moved element nor a new
        // constraint behind.
        const std::string before = Doc()->GetModelDataXml();
        EnAlignmentOperationErrors error = AOE_Unsupported;
        EXPECT_FALSE(InTransaction([&] {
            return AlignmentUtils::AlignGraphicsNodeReference(Doc(), nullptr, *c.opFirst, *c.opSecond, 0, error,
                                                              Constants::DOUBLE_EPS);
        })) << c.name;
        // The reason is part of the contract: a right angle, an oblique angle and a slanted sketch
        // are told apart by the code handed back.
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
    }
}
