// Solid forms: real bodies per kind (faces, volume, validity), face ids that follow what made each
// face through changes, saves, opens and undo, and the creators' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"

using namespace vexa;
using namespace tfam;

namespace {

constexpr double kPi = Constants::MATH_PI;

// Fixture with a fresh sample family for each test. The helpers draw sketches and curves through
// the document and hand back element ids instead of pointers, since the tests go on to commit,
// undo and reopen, then look the element up again with Get. Changes to the document run inside
// InTransaction; the form's body is read once it has committed.
class FormTest : public fixtures::HostFolderTest {
public:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"forms");
    }
    IDocument* Doc() const { return f.pDocument; }
    template <class T>
    T* Get(const ElementId& id) const {
        // An id with no element behind it gives null. Several tests use the result without
        // checking it, so they must pass ids that are still in the document.
        IElement* p = Doc()->GetElement(id);
        return p ? p->QueryObject<T>() : nullptr;
    }

    // A sketch on a plane through the origin point with the given axes.
    ElementId Sketch(const Vector3d& origin = Vector3d(), const Vector3d& x = Vector3d::UnitX(),
                     const Vector3d& y = Vector3d::UnitY()) {
        // Each call makes a new plane and overwrites m_plane, so m_plane is the plane of the
        // latest sketch. Code that needs it, such as the axis of a revolution, must run before the
        // next call to Sketch.
        FamSketchPlane* pPlane = FamSketchPlane::Create(Doc(), Coordinate3d(origin, x, y));
        m_plane = pPlane->GetElementId();
        return FamSketch::Create(Doc(), m_plane)->GetElementId();
    }
    // The end points are world coordinates, also on a tilted plane. The sketch must exist, as its
    // plane is read without a check; a line the document refuses comes back as an empty id.
    ElementId Line(const ElementId& sketch, const Vector3d& a, const Vector3d& b) {
        const FamSketch* pSketch = Get<FamSketch>(sketch);
        Fam2DSketchLine* p = Fam2DSketchLine::Create(Doc(), sketch, pSketch->GetSketchPlaneId(), a, b, 0);
        return p ? p->GetElementId() : ElementId();
    }
    ElementId Circle(const ElementId& sketch, const Vector3d& centre, double radius) {
        const FamSketch* pSketch = Get<FamSketch>(sketch);
        // The circle takes its axes from the sketch's own plane, so the sweep from 0 to 2π stays
        // in that plane even when it is not horizontal. The sweep case relies on this with a
        // profile in the YZ plane.
        const Coordinate3d& cs = pSketch->GetSketchPlane()->GetPlane();
        Fam2DSketchArc* p = Fam2DSketchArc::Create(Doc(), sketch, pSketch->GetSketchPlaneId(), centre, cs.GetX(),
                                                   cs.GetY(), radius, 0, Constants::MATH_2PI, true, 0);
        return p ? p->GetElementId() : ElementId();
    }
    // The four sides of the rectangle [x0, x1] × [y0, y1] of the plane z = 0, in the order
    // bottom, right, top, left.
    std::vector<ElementId> Rectangle(const ElementId& sketch, double x0, double y0, double x1, double y1) {
        // Each side starts where the one before ends, so the loop closes. A braced list is
        // evaluated left to right, so the lines are also created in that order and the index of an
        // id tells its side.
        return {Line(sketch, {x0, y0, 0}, {x1, y0, 0}), Line(sketch, {x1, y0, 0}, {x1, y1, 0}),
                Line(sketch, {x1, y1, 0}, {x0, y1, 0}), Line(sketch, {x0, y1, 0}, {x0, y0, 0})};
    }
    // The box 600 × 400 × 300 on the plane z = 0, in a step of its own; null when it fails.
    FamExtrusion* Box(std::vector<ElementId>& sides, ElementId& sketch) {
        FamExtrusion* pForm = nullptr;
        InTransaction([&] {
            sketch = Sketch();
            // The ids go out in Rectangle's order: sides[1] is the side at x = 600, sides[2] the
            // one at y = 400 and sides[3] the one at x = 0. The face id tests index them this way.
            sides = Rectangle(sketch, 0, 0, 600, 400);
            pForm = FamExtrusion::Create(Doc(), sketch, 0, 300);
        });
        return pForm;
    }
    // Runs the work between opening and committing one undo step. False means either that no step
    // could be opened, in which case the work never ran, or that the commit failed.
    bool InTransaction(const std::function<void()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"form");
        if (!op) return false;
        work();
        return op->Commit();
    }
    // The face ids of a body by their names.
    static std::map<std::wstring, int64_t> IdsByName(const FamForm* pForm) {
        std::map<std::wstring, int64_t> ids;
        // The named pointer keeps the body alive while its faces are walked. A form without a body
        // gives an empty map, and two faces of one name would leave one entry, so comparing two
        // maps compares both names and ids.
        if (std::shared_ptr<const FormBody> pBody = pForm->GetFormBody())
            for (const FormBody::Face& face : pBody->GetFaces()) ids[face.name] = face.id.AsInt64();
        return ids;
    }
    IDocument* SaveAndReopen(const std::wstring& name) {
        const std::wstring path = Path(name);
        // When saving fails the document stays open and in use, and null tells the caller.
        if (!fixtures::SaveFamily(Doc(), path)) return nullptr;
        IDocumentManager::Get()->CloseDocument(f.pDocument);
        // Closing ends the old document, so Doc() must not go on returning it while the file is
        // opened. Element pointers taken earlier are dead too; fetch them again by id.
        f.pDocument = nullptr;
        DocumentOpenError error;
        f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        return f.pDocument;
    }

    // Joins the pending debug messages into one line. It is streamed into assertions, which
    // evaluate it when they fail, to show why a creator returned null.
    static std::string Warnings() {
        std::string text;
        for (const std::wstring& w : DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts()) text += StringUtil::ToString(w) + "; ";
        return text;
    }

    fixtures::SampleFamily f;
    ElementId m_plane;
};

// Runs a table of cases in one document, each in its own step, with the forms of earlier cases
// left in place. Expected volumes come from closed formulas, so the solid is checked against
// geometry and not against an earlier result.
TEST_F(FormTest, EachKindMakesItsSolid) {
    // One row: how to build the form, how many faces it must have, and its exact volume, from
    // which the check may differ by one part in a million.
    struct Case {
        const char* name;
        std::function<FamForm*(FormTest&)> make;
        size_t faces;
        double volume;
    };
    const Case cases[] = {
        {"a rectangle 600 × 400 from 0 to 300",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 600, 400);
             return FamExtrusion::Create(t.Doc(), s, 0, 300);
         },
         6, 600.0 * 400 * 300},
        {"the same drawn from 300 down to -200",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 600, 400);
             // The start lies above the end; the solid is the span between them, 300 - (-200) =
             // 500 thick, and its volume must come out positive.
             return FamExtrusion::Create(t.Doc(), s, 300, -200);
         },
         6, 600.0 * 400 * 500},
        {"a circle of radius 50, 200 high",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Circle(s, {0, 0, 0}, 50);
             // Three faces: one round side, as the circle is a single curve, and two caps.
             return FamExtrusion::Create(t.Doc(), s, 0, 200);
         },
         3, kPi * 50 * 50 * 200},
        {"a square with a round hole",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, -100, -100, 100, 100);
             t.Circle(s, {0, 0, 0}, 40);
             // The inner loop becomes a hole: four flat sides, one round side and two caps make
             // seven faces. The volume is the square's 40000 less the circle's 1600π, times 10.
             return FamExtrusion::Create(t.Doc(), s, 0, 10);
         },
         7, (200.0 * 200 - kPi * 40 * 40) * 10},
        {"two squares side by side on a tilted plane",
         [](FormTest& t) {
             // The extrusion runs along the plane's normal, Y × Z, which is world X. The squares
             // cover u from 0 to 10 and from 20 to 30, so they do not touch, and one form holds
             // two separate blocks of six faces each.
             const ElementId s = t.Sketch(Vector3d(5, 5, 5), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
             // Plane (u, v) is world (5, 5 + u, 5 + v).
             t.Line(s, {5, 5, 5}, {5, 15, 5});
             t.Line(s, {5, 15, 5}, {5, 15, 15});
             t.Line(s, {5, 15, 15}, {5, 5, 15});
             t.Line(s, {5, 5, 15}, {5, 5, 5});
             t.Line(s, {5, 25, 5}, {5, 35, 5});
             t.Line(s, {5, 35, 5}, {5, 35, 15});
             t.Line(s, {5, 35, 15}, {5, 25, 15});
             t.Line(s, {5, 25, 15}, {5, 25, 5});
             return FamExtrusion::Create(t.Doc(), s, 0, 4);
         },
         12, 2 * 10.0 * 10 * 4},
        {"a blend from a square of 200 to one of 100, 300 up (a frustum)",
         [](FormTest& t) {
             const ElementId bottom = t.Sketch(), top = t.Sketch();
             t.Rectangle(bottom, -100, -100, 100, 100);
             t.Rectangle(top, -50, -50, 50, 50);
             // The top sketch is passed before the bottom one. Both lie on z = 0 and the offsets 0
             // and 300 set them apart. A frustum is h / 3 × (A + B + √(AB)): 100 × (40000 + 10000
             // + 20000) = 7,000,000.
             return FamBlend::Create(t.Doc(), top, bottom, 0, 300);
         },
         6, 300.0 / 3 * (40000 + 10000 + 20000)},
        {"a blend from a circle of 100 to one of 50 (a cone's frustum)",
         [](FormTest& t) {
             const ElementId bottom = t.Sketch(), top = t.Sketch();
             t.Circle(bottom, {0, 0, 0}, 100);
             t.Circle(top, {0, 0, 0}, 50);
             // The same formula with circles: 100π × (10000 + 2500 + 5000). One round side and two
             // caps give three faces.
             return FamBlend::Create(t.Doc(), top, bottom, 0, 300);
         },
         3, kPi * 300 / 3 * (100.0 * 100 + 50 * 50 + 100 * 50)},
        {"a rectangle turned a full turn about the Y axis (Pappus)",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 100, 0, 200, 50);
             // The axis goes on t.m_plane, which still belongs to the sketch made just above. The
             // profile starts at x = 100, so it stays clear of the axis and the solid is a ring.
             Fam2DSketchLine::CreateAsAxis(t.Doc(), s, t.m_plane, {0, 0, 0}, {0, 1, 0});
             // A full turn closes on itself and has no caps, hence four faces. Pappus gives the
             // same volume: area 5000 times the centroid's way 2π × 150 is 1,500,000π.
             return FamRevolution::Create(t.Doc(), s, 0, 2 * kPi);
         },
         4, kPi * (200.0 * 200 - 100 * 100) * 50},
        {"the same a quarter turn",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 100, 0, 200, 50);
             Fam2DSketchLine::CreateAsAxis(t.Doc(), s, t.m_plane, {0, 0, 0}, {0, 1, 0});
             // From π/4 to 3π/4 is a quarter turn that does not start at zero, so both angles
             // matter. The two open ends add caps, which makes six faces.
             return FamRevolution::Create(t.Doc(), s, kPi / 4, 3 * kPi / 4);
         },
         6, kPi * (200.0 * 200 - 100 * 100) * 50 / 4},
        {"two overlapping boxes joined",
         [](FormTest& t) {
             const ElementId a = t.Sketch(), b = t.Sketch();
             t.Rectangle(a, 0, 0, 100, 100);
             t.Rectangle(b, 50, 50, 150, 150);
             FamForm* pA = FamExtrusion::Create(t.Doc(), a, 0, 100);
             FamForm* pB = FamExtrusion::Create(t.Doc(), b, 0, 100);
             // The boxes share the heights 0 and 100, so their caps must merge into one at each
             // end. The joined outline has eight sides, giving ten faces, and the shared 50 × 50 ×
             // 100 counts once: 1,750,000.
             return FamCombinationForm::Create(t.Doc(), pA->GetElementId(), pB->GetElementId(), 1);
         },
         10, 2 * 100.0 * 100 * 100 - 50 * 50 * 100},
        {"a box with a square hole cut through",
         [](FormTest& t) {
             const ElementId a = t.Sketch(), b = t.Sketch();
             t.Rectangle(a, 0, 0, 100, 100);
             t.Rectangle(b, 25, 25, 75, 75);
             FamForm* pA = FamExtrusion::Create(t.Doc(), a, 0, 100);
             // The cutter runs from -10 to 110, past both caps of the box, so no cutter face
             // coincides with a cap. What stays is six outer faces and four walls of the hole.
             FamForm* pB = FamExtrusion::Create(t.Doc(), b, -10, 110);
             // The second form is marked as a void before the two are combined.
             pB->SetIsSubstraction(true);
             return FamCombinationForm::Create(t.Doc(), pA->GetElementId(), pB->GetElementId(), 2);
         },
         10, 100.0 * 100 * 100 - 50 * 50 * 100},
        {"a circle of 50 swept along a line of 1000 and a quarter arc of 500 (πr²L)",
         [](FormTest& t) {
             const ElementId path = t.Sketch();
             t.Line(path, {0, 0, 0}, {1000, 0, 0});
             const FamSketch* pPath = t.Get<FamSketch>(path);
             // The arc about (1000, 500) starts at the line's end, straight below its centre, so
             // it leaves along +X and the path has no kink. It ends at (1500, 500), a quarter turn
             // later.
             Fam2DSketchArc::Create(t.Doc(), path, pPath->GetSketchPlaneId(), {1000, 500, 0}, {1000, 0, 0}, {1500, 500, 0},
                                    true, 0);
             // This plane is spanned by world Y and Z, so the circle stands across the path's
             // first line. With its centre on the path, the volume is the area times the path's
             // length, about 1785.4. Two path curves give two side faces, plus the caps.
             const ElementId profile = t.Sketch(Vector3d(), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
             t.Circle(profile, {0, 0, 0}, 50);
             return FamSweep::Create(t.Doc(), path, profile, 0, SweepProfilePlaneLocationTypes::AtCurveMiddle);
         },
         4, kPi * 50 * 50 * (1000 + kPi * 500 / 2)},
        {"a square of 100 swept up a 3D path of 800",
         [](FormTest& t) {
             FamPath3d* pPath = FamPath3d::Create(t.Doc());
             // The curve belongs to the path element, not to a sketch, and it is the path's id
             // that the sweep gets.
             Fam3DSketchLine::Create(t.Doc(), pPath->GetElementId(), {0, 0, 0}, {0, 0, 800}, 0);
             const ElementId profile = t.Sketch();
             t.Rectangle(profile, -50, -50, 50, 50);
             return FamSweep::Create(t.Doc(), pPath->GetElementId(), profile, 0, SweepProfilePlaneLocationTypes::AtCurveMiddle);
         },
         6, 100.0 * 100 * 800},
        {"a swept blend up a 3D path of 600 from a square of 200 to one of 100",
         [](FormTest& t) {
             FamPath3d* pPath = FamPath3d::Create(t.Doc());
             Fam3DSketchLine::Create(t.Doc(), pPath->GetElementId(), {0, 0, 0}, {0, 0, 600}, 0);
             // The top sketch stands at the path's end, on z = 600. Rectangle draws at z = 0, so
             // the four lines of the top are drawn one by one.
             const ElementId bottom = t.Sketch(), top = t.Sketch(Vector3d(0, 0, 600));
             t.Rectangle(bottom, -100, -100, 100, 100);
             t.Line(top, {-50, -50, 600}, {50, -50, 600});
             t.Line(top, {50, -50, 600}, {50, 50, 600});
             t.Line(top, {50, 50, 600}, {-50, 50, 600});
             t.Line(top, {-50, 50, 600}, {-50, -50, 600});
             // Here the bottom sketch comes first, unlike in FamBlend::Create. The solid is the
             // same kind of frustum: 200 × 70000 = 14,000,000.
             return FamSweptLoft::Create(t.Doc(), bottom, top, pPath->GetElementId());
         },
         6, 600.0 / 3 * (40000 + 10000 + 20000)},
    };
    for (const Case& c : cases) {
        FamForm* pForm = nullptr;
        ASSERT_TRUE(InTransaction([&] { pForm = c.make(*this); })) << c.name;
        ASSERT_NE(pForm, nullptr) << c.name << ": " << Warnings();
        std::shared_ptr<const FormBody> pBody = pForm->GetFormBody();
        ASSERT_TRUE(pBody) << c.name << ": " << StringUtil::ToString(pForm->GetErrorText());
        EXPECT_EQ(pBody->GetFaces().size(), c.faces) << c.name;
        EXPECT_NEAR(pBody->GetVolume(), c.volume, c.volume * 1e-6) << c.name;
        ASSERT_NE(pForm->GetGraphicsBRepBody(), nullptr) << c.name;
        // The graphics body is held apart from the form body, so the count is checked on both.
        EXPECT_EQ(pForm->GetGraphicsBRepBody()->GetFaceCount(), static_cast<int>(c.faces)) << c.name;
        // Triangles are made on demand. Building the form and reading faces, volume and graphics
        // body must not trigger it.
        EXPECT_FALSE(pBody->IsMeshed()) << c.name << ": meshed before anything drew it";
    }
}

TEST_F(FormTest, AnExtrusionNamesItsFacesAfterItsCurvesAndCaps) {
    std::vector<ElementId> sides;
    ElementId sketch;
    FamExtrusion* pForm = Box(sides, sketch);
    ASSERT_NE(pForm, nullptr);
    std::shared_ptr<const FormBody> pBody = pForm->GetFormBody();
    // What a face of the box must look like. The rows keep a fixed order, two caps and then the
    // sides in the order of Rectangle, because the loop below works out a side's curve from its
    // row.
    struct Expected {
        std::wstring name;
        Vector3d centre, normal;
        bool isSide;
    };
    const Expected expected[] = {
        {L"start", {300, 200, 0}, {0, 0, -1}, false},
        {L"end", {300, 200, 300}, {0, 0, 1}, false},
        {L"side:" + std::to_wstring(sides[0].AsInt64()), {300, 0, 150}, {0, -1, 0}, true},
        {L"side:" + std::to_wstring(sides[1].AsInt64()), {600, 200, 150}, {1, 0, 0}, true},
        {L"side:" + std::to_wstring(sides[2].AsInt64()), {300, 400, 150}, {0, 1, 0}, true},
        {L"side:" + std::to_wstring(sides[3].AsInt64()), {0, 200, 150}, {-1, 0, 0}, true},
    };
    // Starting from the body's own node id and asking for a strict rise also shows that no two
    // faces share an id and that none takes the body's.
    int64_t previous = TopologyNames::BodyNodeId.AsInt64();
    for (const FormBody::Face& face : pBody->GetFaces()) {
        EXPECT_GT(face.id.AsInt64(), previous) << "faces in node-id order";
        previous = face.id.AsInt64();
    }
    for (const Expected& e : expected) {
        const std::string name = StringUtil::ToString(e.name);
        const FormBody::Face* pFace = pBody->FindFaceByName(e.name);
        ASSERT_NE(pFace, nullptr) << name;
        EXPECT_TRUE(pFace->IsPlanar()) << name;
        EXPECT_TRUE((pFace->centroid - e.centre).Length() < 1e-6) << name;
        EXPECT_TRUE((pFace->normal - e.normal).Length() < 1e-9) << name;
        EXPECT_EQ(pFace->edgeIds.size(), 4u) << name;
        // The face is a node of the body, its edges below it, both reached by their ids.
        const IGraphicsElementShape* pShape = pForm->GetElementModelShape();
        ASSERT_NE(pShape, nullptr);
        // The path starts at the body node and goes down to the face, which proves that the face
        // id in the form body and the node id in the graphics are the same.
        const IGraphicsNode* pNode = pShape->FindNodeByIdPath({TopologyNames::BodyNodeId, pFace->id});
        ASSERT_NE(pNode, nullptr) << name;
        const auto* pGraphicsFace = pNode->QueryObject<IGraphicsBRepFace>();
        ASSERT_NE(pGraphicsFace, nullptr) << name;
        EXPECT_TRUE((pGraphicsFace->GetNormal(Vector2d(0.5, 0.5)) - e.normal).Length() < 1e-9) << name;
        EXPECT_EQ(pGraphicsFace->GetOwnerElementId(), pForm->GetElementId()) << name;
        for (const GraphicsNodeId& edge : pFace->edgeIds) {
            // An edge is found below its face and straight below the body, so references may use
            // either path.
            EXPECT_NE(pShape->FindNodeByIdPath({pFace->id, edge}), nullptr) << name << ": [face, edge]";
            EXPECT_NE(pShape->FindNodeByIdPath({TopologyNames::BodyNodeId, edge}), nullptr) << name << ": [body, edge]";
        }
        // A side face stands for its curve and names the sketch; a cap stands for itself.
        EXPECT_EQ(pForm->GetSketchIdOfFace(pFace->id), e.isSide ? sketch : ElementId()) << name;
        OwnerPtr<IGraphicsNodeReference> opOrigin = FamFormUtility::GetOriginNodeReference(pForm, pFace->id);
        ASSERT_TRUE(opOrigin) << name;
        // The row's place in the table gives the curve: the +X side is row 3, so 3 - 2 = 1 picks
        // sides[1]. The index is evaluated for side rows alone, so the caps never reach below
        // zero.
        EXPECT_EQ(opOrigin->GetElementId(), e.isSide ? sides[&e - expected - 2] : pForm->GetElementId()) << name;
    }
    // Edges are lines with their middles, owned by the form.
    for (const IGraphicsBRepEdge* pEdge : pForm->GetGraphicsBRepBody()->GetEdges()) {
        ASSERT_NE(pEdge->GetCurve(), nullptr);
        EXPECT_EQ(pEdge->GetCurve()->GetCurveType(), CT_Line);
        EXPECT_EQ(pEdge->GetOwnerElementId(), pForm->GetElementId());
    }
    // Six faces list four edges each, 24 in all, and every edge is shared by two faces, which
    // leaves 12.
    EXPECT_EQ(pForm->GetGraphicsBRepBody()->GetEdges().size(), 12u);
    // The mesh comes when a face is first asked for it.
    const FormBody::Mesh* pMesh = pBody->GetFaceMesh(pBody->GetFaces().front().id);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_GE(pMesh->triangles.size(), 6u);
    EXPECT_TRUE(pBody->IsMeshed());
}

// Moving the +X side keeps every id; a face that vanishes keeps its id unused and a reference
// to it fails; a new face takes a new id.
TEST_F(FormTest, IdsFollowWhatMadeEachFace) {
    std::vector<ElementId> sides;
    ElementId sketch;
    FamExtrusion* pForm = Box(sides, sketch);
    ASSERT_NE(pForm, nullptr);
    const ElementId formId = pForm->GetElementId();
    const std::map<std::wstring, int64_t> before = IdsByName(pForm);
    const std::wstring plusX = L"side:" + std::to_wstring(sides[1].AsInt64());
    // Replaces the geometry and keeps the curve element, so its id stays, and with it the face
    // name built from that id. The points are in the sketch's plane coordinates, here the same as
    // world x and y.
    auto setLine = [this](const ElementId& id, const Vector2d& a, const Vector2d& b) {
        Get<FamSketchCurve>(id)->SetCurve2d(ILine2d::Create(a, b));
    };
    // The three lines change in one step, as moving one alone would open the loop at a corner. The
    // left side keeps its end points and needs no change.
    ASSERT_TRUE(InTransaction([&] {
        setLine(sides[0], {0, 0}, {900, 0});
        setLine(sides[1], {900, 0}, {900, 400});
        setLine(sides[2], {900, 400}, {0, 400});
    }));
    pForm = Get<FamExtrusion>(formId);
    // Names and ids must match the first body exactly; only the geometry has moved.
    EXPECT_EQ(IdsByName(pForm), before);
    EXPECT_NEAR(pForm->GetFormBody()->FindFaceByName(plusX)->centroid.X(), 900, 1e-6);
    EXPECT_NEAR(pForm->GetFormBody()->GetVolume(), 900.0 * 400 * 300, 1e-3);

    // The rectangle becomes a triangle: the top side goes.
    const std::wstring top = L"side:" + std::to_wstring(sides[2].AsInt64());
    const int64_t topId = before.at(top);
    ASSERT_TRUE(InTransaction([&] {
        Doc()->DeleteElement(sides[2]);
        // The left side becomes the slant from (0, 0) to (900, 400). It now runs against the
        // direction of the other two lines, so the loop must close whichever way a curve was
        // drawn. Three sides and two caps leave five faces.
        setLine(sides[3], {0, 0}, {900, 400});
    }));
    pForm = Get<FamExtrusion>(formId);
    ASSERT_TRUE(pForm->GetFormBody()) << StringUtil::ToString(pForm->GetErrorText());
    EXPECT_EQ(pForm->GetFormBody()->GetFaces().size(), 5u);
    // The number of the vanished face must not pass to one of the remaining faces, or a stored
    // reference would silently point at the wrong one.
    EXPECT_EQ(pForm->GetFormBody()->FindFace(GraphicsNodeId(topId)), nullptr);
    EXPECT_FALSE(IGraphicsNodeReference::CreateInShapeByIds(*pForm->GetElementModelShape(),
                                                            {TopologyNames::BodyNodeId, GraphicsNodeId(topId)}));
    // A new curve's face takes an id no face had before.
    ElementId fresh;
    ASSERT_TRUE(InTransaction([&] {
        setLine(sides[3], {0, 0}, {0, 400});
        // The new line lies exactly where the deleted one was but is another element. Its face
        // therefore gets a new name and a new id, although the box looks as it did before.
        fresh = Line(sketch, {0, 400, 0}, {900, 400, 0});
    }));
    pForm = Get<FamExtrusion>(formId);
    const std::map<std::wstring, int64_t> after = IdsByName(pForm);
    const int64_t freshId = after.at(L"side:" + std::to_wstring(fresh.AsInt64()));
    for (const auto& [name, id] : before) EXPECT_NE(id, freshId) << StringUtil::ToString(name);
    // The name table remembers names that have no face at present, which is what keeps their ids
    // from being handed out again.
    EXPECT_EQ(pForm->GetTopologyNames().Find(top).AsInt64(), topId) << "a vanished name keeps its id";
}

TEST_F(FormTest, OpenAndUndoRebuildTheSameBody) {
    std::vector<ElementId> sides;
    ElementId sketch;
    FamExtrusion* pForm = Box(sides, sketch);
    ASSERT_NE(pForm, nullptr);
    const ElementId formId = pForm->GetElementId();
    const std::map<std::wstring, int64_t> ids = IdsByName(pForm);
    // The model as text from before the change. Undo must bring back exactly this, not just a body
    // of the same volume.
    const std::string xmlBefore = Doc()->GetModelDataXml();

    ASSERT_TRUE(InTransaction([&] { Get<FamExtrusion>(formId)->SetEndOffset(500); }));
    EXPECT_NEAR(Get<FamExtrusion>(formId)->GetFormBody()->GetVolume(), 600.0 * 400 * 500, 1e-3);
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), xmlBefore);
    EXPECT_NEAR(Get<FamExtrusion>(formId)->GetFormBody()->GetVolume(), 600.0 * 400 * 300, 1e-3);
    // Redo leaves the end offset at 500, and this is the state that is saved below.
    ASSERT_TRUE(Doc()->Redo());
    EXPECT_NEAR(Get<FamExtrusion>(formId)->GetFormBody()->GetVolume(), 600.0 * 400 * 500, 1e-3);

    // From here on pForm belongs to a closed document; the form is looked up anew by its id.
    ASSERT_NE(SaveAndReopen(L"forms.fmx"), nullptr);
    const FamExtrusion* pOpened = Get<FamExtrusion>(formId);
    ASSERT_NE(pOpened, nullptr);
    // The ids from before the save must come back with the same names, so references stored
    // against faces still hold after opening.
    EXPECT_EQ(IdsByName(pOpened), ids);
    EXPECT_NEAR(pOpened->GetFormBody()->GetVolume(), 600.0 * 400 * 500, 1e-3);
}

// For each kind of bad input the creator must return null and leave no form behind, while the step
// around it can still commit.
TEST_F(FormTest, CreatorsRefuseWhatMakesNoSolid) {
    struct Case {
        const char* name;
        std::function<FamForm*(FormTest&)> make;
    };
    const Case cases[] = {
        {"an id that is no sketch", [](FormTest& t) { return FamExtrusion::Create(t.Doc(), t.f.level, 0, 10); }},
        {"an open loop",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Line(s, {0, 0, 0}, {10, 0, 0});
             t.Line(s, {10, 0, 0}, {10, 10, 0});
             return FamExtrusion::Create(t.Doc(), s, 0, 10);
         }},
        {"an empty sketch", [](FormTest& t) { return FamExtrusion::Create(t.Doc(), t.Sketch(), 0, 10); }},
        {"zero thickness",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 10, 10);
             // Start and end are both 5, so there is nothing between the caps.
             return FamExtrusion::Create(t.Doc(), s, 5, 5);
         }},
        {"an offset that is no number",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 10, 10);
             // Comparisons with a NaN are false, so a plain test for too large or too small would
             // let it through; it needs a check of its own.
             return FamExtrusion::Create(t.Doc(), s, 0, std::nan(""));
         }},
        {"an offset beyond the model's size",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 10, 10);
             return FamExtrusion::Create(t.Doc(), s, 0, Constants::MAX_MODEL_SIZE * 2);
         }},
        {"two crossing squares",
         [](FormTest& t) {
             const ElementId s = t.Sketch();
             t.Rectangle(s, 0, 0, 10, 10);
             // The outlines cross at (10, 5) and (5, 10), so neither square is a hole in the other
             // nor lies apart from it.
             t.Rectangle(s, 5, 5, 15, 15);
             return FamExtrusion::Create(t.Doc(), s, 0, 10);
         }},
    };
    for (const Case& c : cases) {
        const size_t formsBefore = FamFormUtility::GetForms(Doc()).size();
        // A marker that is not null and is never followed. The null expected below can then only
        // come from the creator, not from a call that never happened.
        FamForm* pForm = reinterpret_cast<FamForm*>(1);
        ASSERT_TRUE(InTransaction([&] { pForm = c.make(*this); })) << c.name;
        EXPECT_EQ(pForm, nullptr) << c.name;
        // Only forms are counted, since the sketches drawn for the refused form may stay. The
        // count is taken anew for each case.
        EXPECT_EQ(FamFormUtility::GetForms(Doc()).size(), formsBefore) << c.name << ": a refused form stays";
    }
}

// Moving a form moves what it is made of, through the same call as planes; the body follows.
TEST_F(FormTest, MovingAFormMovesItsSketchesPathsAndMembers) {
    // Ids, not pointers, as each move below is a step of its own. Here path is the line inside the
    // 3D path, not the path element, so that its start point can be read at the end.
    ElementId box, swept, joined, path;
    ASSERT_TRUE(InTransaction([&] {
        const ElementId a = Sketch(), b = Sketch();
        Rectangle(a, 0, 0, 100, 100);
        Rectangle(b, 200, 0, 300, 100);
        box = FamExtrusion::Create(Doc(), a, 0, 100)->GetElementId();
        const ElementId other = FamExtrusion::Create(Doc(), b, 0, 100)->GetElementId();
        // The two boxes lie 100 apart, so the joined body spans x from 0 to 300 and its box shows
        // whether both members moved.
        joined = FamCombinationForm::Create(Doc(), box, other, 1)->GetElementId();
        FamPath3d* pPath = FamPath3d::Create(Doc());
        path = Fam3DSketchLine::Create(Doc(), pPath->GetElementId(), {500, 0, 0}, {500, 0, 400}, 0)->GetElementId();
        const ElementId profile = Sketch(Vector3d(500, 0, 0));
        Rectangle(profile, -10, -10, 10, 10);
        swept = FamSweep::Create(Doc(), pPath->GetElementId(), profile, 0, SweepProfilePlaneLocationTypes::AtCurveMiddle)
                    ->GetElementId();
    }));
    struct Case {
        const char* name;
        ElementId form;
        Vector3d by;
    };
    const Case cases[] = {
        {"an extrusion", box, {0, 0, 50}},
        {"a sweep along a 3D path", swept, {10, 20, 0}},
        {"a combination, with both members", joined, {-5, 0, 0}},
    };
    for (const Case& c : cases) {
        // A copy, taken just before each move. The moves add up: the first box has already risen
        // by 50 when the combination it belongs to is moved.
        const Box3d before = Get<FamForm>(c.form)->GetFormBody()->GetBox();
        std::wstring error;
        ASSERT_TRUE(InTransaction([&] { EXPECT_TRUE(MoveUtils::MoveElement(Doc()->GetElement(c.form), c.by, &error)) << c.name; }));
        const Box3d after = Get<FamForm>(c.form)->GetFormBody()->GetBox();
        // Both corners must shift by the same vector, so a body that was stretched, or moved in
        // one member alone, fails.
        EXPECT_TRUE((after.GetMinPoint() - before.GetMinPoint() - c.by).Length() < 1e-6) << c.name;
        EXPECT_TRUE((after.GetMaxPoint() - before.GetMaxPoint() - c.by).Length() < 1e-6) << c.name;
    }
    // The path started at (500, 0, 0) and the sweep moved by (10, 20, 0). The line itself must
    // have moved, not just the body built from it.
    EXPECT_TRUE((Get<FamSketchCurve>(path)->GetStartPoint() - Vector3d(510, 20, 0)).Length() < 1e-9);
}

// The checks the importer turns into its log lines: 5 one loop, 8 open, 9 several, 10 crossing;
// 1 a good path, 2 no sketch plane, 3 not one chain, 4 no pipe.
TEST_F(FormTest, TheSweepChecksNameWhatIsWrong) {
    // One row pairs a profile with a path and gives the code expected from each of the two checks.
    // Apart from the first row, one of the two is at fault, so each check must be untouched by the
    // other's problem.
    struct Case {
        const char* name;
        std::function<void(FormTest&, ElementId profile)> drawProfile;
        std::function<ElementId(FormTest&)> makePath;
        int profileCode;
        int pathCode;
    };
    auto square = [](FormTest& t, ElementId profile) { t.Rectangle(profile, -10, -10, 10, 10); };
    auto straight = [](FormTest& t) {
        // The plane is spanned by world Y and Z, so the vertical line lies in it and stands across
        // the profile, which is drawn on z = 0.
        const ElementId path = t.Sketch(Vector3d(), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
        t.Line(path, {0, 0, 0}, {0, 0, 500});
        return path;
    };
    const Case cases[] = {
        {"a square along a line", square, straight, FamSweep::ESPPE_ProfileValid, FamSweep::ESPPE_PathValid},
        {"an open profile",
         [](FormTest& t, ElementId profile) {
             t.Line(profile, {0, 0, 0}, {10, 0, 0});
             t.Line(profile, {10, 0, 0}, {10, 10, 0});
         },
         straight, FamSweep::ESPPE_ProfileOpen, FamSweep::ESPPE_PathValid},
        {"two loops",
         [](FormTest& t, ElementId profile) {
             t.Rectangle(profile, 0, 0, 10, 10);
             t.Rectangle(profile, 20, 0, 30, 10);
         },
         straight, FamSweep::ESPPE_ProfileSeveralLoops, FamSweep::ESPPE_PathValid},
        {"a loop that crosses itself",
         [](FormTest& t, ElementId profile) {
             // The loop closes, but its two slanting lines cross at (5, 5), so it must be told
             // apart from an open one.
             t.Line(profile, {0, 0, 0}, {10, 10, 0});
             t.Line(profile, {10, 10, 0}, {10, 0, 0});
             t.Line(profile, {10, 0, 0}, {0, 10, 0});
             t.Line(profile, {0, 10, 0}, {0, 0, 0});
         },
         straight, FamSweep::ESPPE_ProfileSelfCrossing, FamSweep::ESPPE_PathValid},
        {"a 3D path", square,
         [](FormTest& t) {
             // A 3D path has no sketch plane for the 2D check to work on. The code says just that;
             // such a path can still carry a sweep, as the cases of EachKindMakesItsSolid show.
             FamPath3d* pPath = FamPath3d::Create(t.Doc());
             Fam3DSketchLine::Create(t.Doc(), pPath->GetElementId(), {0, 0, 0}, {0, 0, 500}, 0);
             return pPath->GetElementId();
         },
         FamSweep::ESPPE_ProfileValid, FamSweep::ESPPE_PathNoSketchPlane},
        {"a path in two pieces", square,
         [](FormTest& t) {
             const ElementId path = t.Sketch(Vector3d(), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
             t.Line(path, {0, 0, 0}, {0, 0, 500});
             // The lines run side by side, 100 apart, and share no end point.
             t.Line(path, {0, 100, 0}, {0, 100, 500});
             return path;
         },
         FamSweep::ESPPE_ProfileValid, FamSweep::ESPPE_PathNotOneChain},
    };
    for (const Case& c : cases) {
        FamSweep* pSweep = nullptr;
        ASSERT_TRUE(InTransaction([&] {
            const ElementId path = c.makePath(*this);
            // A sweep may be created before it has a profile; it exists without a body until one
            // is set. Giving the profile afterwards keeps the sweep in the document even when the
            // profile is faulty, so the checks have something to examine.
            pSweep = FamSweep::Create(Doc(), path, ElementId(), 0, SweepProfilePlaneLocationTypes::AtCurveMiddle);
            ASSERT_NE(pSweep, nullptr) << c.name;
            EXPECT_FALSE(pSweep->GetFormBody()) << c.name << ": a body without a profile";
            const ElementId profile = Sketch();
            c.drawProfile(*this, profile);
            pSweep->SetProfileSketchId(profile);
        })) << c.name;
        std::vector<ElementId> faulty;
        EXPECT_EQ(pSweep->CheckProfileIsValid(faulty), c.profileCode) << c.name;
        EXPECT_EQ(pSweep->CheckSweepPath2d(), c.pathCode) << c.name;
    }
}

// The profile plane stands normal to the path at the middle of the indexed curve.
TEST_F(FormTest, TheSweepsProfilePlaneIsNormalToThePath) {
    FamSweep* pSweep = nullptr;
    ASSERT_TRUE(InTransaction([&] {
        const ElementId path = Sketch();
        Line(path, {0, 0, 0}, {1000, 0, 0});
        Fam2DSketchArc::Create(Doc(), path, Get<FamSketch>(path)->GetSketchPlaneId(), {1000, 500, 0}, {1000, 0, 0},
                               {1500, 500, 0}, true, 0);
        // Index 1 picks the arc, the second curve of the path. No profile is given, as the plane
        // depends on the path alone.
        pSweep = FamSweep::Create(Doc(), path, ElementId(), 1, SweepProfilePlaneLocationTypes::AtCurveMiddle);
    }));
    ASSERT_NE(pSweep, nullptr);
    Coordinate3d plane;
    ASSERT_TRUE(pSweep->ComputeProfilePlane(plane));
    // The arc's middle lies at 45° below its centre (1000, 500): 500 / √2 is about 353.55, which
    // gives the point (1353.55, 146.45).
    const double r = 500 / std::sqrt(2.0);
    EXPECT_TRUE((plane.GetOrigin() - Vector3d(1000 + r, 500 - r, 0)).Length() < 1e-6);
    // The plane's Z follows the path. The arc turns from +X to +Y, so halfway its direction is (1,
    // 1, 0) made unit length.
    EXPECT_TRUE((plane.GetZ() - Vector3d(1, 1, 0).Normalized()).Length() < 1e-9);
    // The plane's Y is world up, which fixes the turn about the path and so which way up a profile
    // is drawn.
    EXPECT_TRUE((plane.GetY() - Vector3d(0, 0, 1)).Length() < 1e-9);
}

}  // namespace
