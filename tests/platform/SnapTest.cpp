// A point pick snaps a click to the nearest curve end, to where two reference planes seen edge-on
// cross, or onto one such plane, within the snap distance and as the snap settings allow; what it
// hit comes back with the point.
#include <typeinfo>

#include "ActionFixture.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Snap.h"
#include "vexa/SnapSettings.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Picks one point with the host's point pick and keeps what it gave back.
class PointTool : public ActionBase {
public:
    // The preprocessor is kept as a plain pointer and not owned, so it has to outlive the tool.
    // Null means a pick without one.
    explicit PointTool(const ISnapCandidatesPreprocessor* pPreprocessor) : m_pPreprocessor(pPreprocessor) {}
    // The child action writes its results through these pointers into the tool's own members, so
    // the tool has to stay alive as long as the pick does.
    void InitAction(IUiView*) override {
        OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create({&m_point, &m_cancelled, nullptr, &m_opSnap});
        opPick->SetSnapCandidatesPreprocessor(m_pPreprocessor);
        StartChildAction(std::move(opPick));
    }
    // Stays after its pick, to be read; Escape ends it.
    void OnChildActionFinished(IUiView*) override {}

    const ISnapCandidatesPreprocessor* m_pPreprocessor;
    Vector3d m_point;
    bool m_cancelled = false;
    // Stays null when the pick hit nothing; m_point then holds the clicked point unchanged.
    OwnerPtr<ISnap> m_opSnap;
};

// The fixture lays out planes and lines at known distances and clicks near them with a real point
// pick. A test calls ClickWith(), which starts a PointTool and clicks, then reads the point and
// the snap from the tool, and presses Escape before the next click. The snap settings are global
// to the process, so SetUp() resets them and a test that changes them per case does the same.
class SnapTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        IDocument* pDoc = m_view.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"geometry");
        // The planes x = 0 and y = 500 are both seen edge-on in the plan and cross at (0, 500),
        // the point expected for the intersection snap.
        m_planeX = AddPlane(Vector3d(0, 0, 0), Vector3d(1, 0, 0));
        m_planeY = AddPlane(Vector3d(0, 500, 0), Vector3d(0, 1, 0));
        AddPlane(Vector3d(0, 0, 0), Vector3d(0, 0, 1));  // seen face-on in a plan: never snapped onto
        m_line = IModelLine::Create(pDoc, ILine3d::Create({100, 100, 0}, {300, 100, 0}), 0)->GetElementId();
        m_high = IModelLine::Create(pDoc, ILine3d::Create({400, 400, 0}, {500, 400, 0}), 0)->GetElementId();
        const ElementId level = pDoc->AddElementOf(NewOwnerPtr<Level_Deprecated>())->GetElementId();
        m_reference = ReferenceLine::Create(pDoc, level, ILine2d::Create({100, 300}, {200, 300}))->GetElementId();
        // Its start (406, 400) is 6 away from the start of m_high at (400, 400), so a cursor
        // between the two has both ends in reach and the choice between them can be tested.
        m_near = ReferenceLine::Create(pDoc, level, ILine2d::Create({406, 400}, {406, 300}))->GetElementId();
        op->Commit();
        ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
    }

    ElementId AddPlane(const Vector3d& origin, const Vector3d& normal) {
        OwnerPtr<IReferencePlane> op = NewOwnerPtr<IReferencePlane>();
        op->SetOrigin(origin);
        op->SetNormal(normal);
        // The direction has to lie in the plane, so it is the normal crossed with Z: (1, 0, 0)
        // gives (0, -1, 0). For a normal along Z that product is zero, and X is taken instead.
        op->SetDirection(normal.Cross(Vector3d(0, 0, 1)).IsZero() ? Vector3d(1, 0, 0) : normal.Cross(Vector3d(0, 0, 1)));
        return m_view.pDocument->AddElementOf(std::move(op))->GetElementId();
    }

    // Clicks the point in a fresh point pick; the tool stays to be read.
    PointTool* ClickWith(const Vector3d& p, const ISnapCandidatesPreprocessor* pPreprocessor = nullptr) {
        auto op = NewOwnerPtr<PointTool>(pPreprocessor);
        // The pointer is taken before ownership moves to the action manager. It may be read until
        // Escape ends the tool, not after.
        PointTool* pTool = op.get();
        Actions()->StartAction(std::move(op));
        Click(p.X(), p.Y(), p.Z());
        return pTool;
    }

    ElementId m_planeX, m_planeY, m_line, m_high, m_reference, m_near;
};

// "type element:pointType element:pointType" for a snap, "none" without one.
std::string Describe(const ISnap* pSnap) {
    if (!pSnap) return "none";
    std::string text = std::to_string(pSnap->GetSnapType());
    // References are written in the order the snap lists them, so the expected text for a crossing
    // fixes that order as well: the plane at x = 0 comes before the one at y = 500.
    for (const IGraphicsNodeReference* pRef : pSnap->GetSnapReferences()) {
        text += " " + std::to_string(pRef->GetElementId().AsInt64()) + ":" +
                std::to_string(pRef->GetGraphicsNodeReferenceType());
        // The first id of the node path is added when there is one. For an element with id 7, a
        // line's end reads "1 7:2@1", while a plane has an empty path and reads "2 7:0".
        if (!pRef->GetGraphicsNodeIdPath().empty())
            text += "@" + std::to_string(pRef->GetGraphicsNodeIdPath().front().AsInt64());
    }
    return text;
}

TEST_F(SnapTest, AClickSnapsToWhatLiesNearAsTheSettingsAllow) {
    // All distances in the table rest on this scale: 10 pixels are 100 world units. If the view's
    // zoom changed, cases would fail for a reason that has nothing to do with snapping.
    ASSERT_DOUBLE_EQ(UiViewUtility::ComputeWorldWidthFromPixel(m_view.pUiView, 10), 100) << "the snap distance";
    auto id = [](const ElementId& e) { return std::to_string(e.AsInt64()); };
    const SnapEndPointPriorityTypesPreprocessor modelLinesFirst({typeid(IModelLine).hash_code()});
    // A null settings function means the defaults. Without a snap, point is the cursor itself.
    struct Case {
        const char* name;
        std::function<void(ISnapSettings*)> settings;
        Vector3d cursor;
        const ISnapCandidatesPreprocessor* pPreprocessor;
        std::string snap;
        Vector3d point;
    };
    // At (10, 490) each plane is 10 away and their crossing about 14.1, yet the crossing wins.
    // With crossings off, at (8, 490), the plane 8 away beats the one 10 away. With the distance
    // set to 1, the reach is 10 units, so the line end 20 away is missed. At (404, 401) the
    // reference line's end is about 2.2 away and the model line's about 4.1; the preprocessor
    // turns that order round.
    const Case cases[] = {
        {"the end of a model line", nullptr, {305, 102, 0}, nullptr, "1 " + id(m_line) + ":2@1", {300, 100, 0}},
        {"the start of a model line", nullptr, {98, 97, 0}, nullptr, "1 " + id(m_line) + ":1@1", {100, 100, 0}},
        {"the end of a reference line", nullptr, {205, 298, 0}, nullptr, "1 " + id(m_reference) + ":2@1", {200, 300, 0}},
        {"an end above the work plane", nullptr, {305, 102, 80}, nullptr, "1 " + id(m_line) + ":2@1", {300, 100, 0}},
        {"onto one plane", nullptr, {10, 200, 0}, nullptr, "2 " + id(m_planeX) + ":0", {0, 200, 0}},
        {"where two planes cross", nullptr, {10, 490, 0}, nullptr,
         "3 " + id(m_planeX) + ":0 " + id(m_planeY) + ":0", {0, 500, 0}},
        {"crossings off: the nearer plane", [](ISnapSettings* p) { p->SetIntersectionSnap(false); }, {8, 490, 0},
         nullptr, "2 " + id(m_planeX) + ":0", {0, 490, 0}},
        {"an end before a plane", nullptr, {60, 100, 0}, nullptr, "1 " + id(m_line) + ":1@1", {100, 100, 0}},
        {"end points off", [](ISnapSettings* p) { p->SetEndPointSnap(false); }, {305, 102, 0}, nullptr, "none",
         {305, 102, 0}},
        {"snapping off", [](ISnapSettings* p) { p->SetSnapDisabled(true); }, {10, 490, 0}, nullptr, "none",
         {10, 490, 0}},
        {"out of the distance", nullptr, {700, 800, 0}, nullptr, "none", {700, 800, 0}},
        {"a smaller distance", [](ISnapSettings* p) { p->SetSnapDistance(1); }, {320, 100, 0}, nullptr, "none",
         {320, 100, 0}},
        {"the nearest end", nullptr, {404, 401, 0}, nullptr, "1 " + id(m_near) + ":1@1", {406, 400, 0}},
        {"model lines first", nullptr, {404, 401, 0}, &modelLinesFirst, "1 " + id(m_high) + ":1@1", {400, 400, 0}},
    };
    for (const Case& c : cases) {
        // Cases change the global settings, so without this the one that switches snapping off
        // would silence all those after it.
        ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
        if (c.settings) c.settings(ISnapSettings::GetGlobalSnapSettings());
        PointTool* pTool = ClickWith(c.cursor, c.pPreprocessor);
        EXPECT_EQ(Describe(pTool->m_opSnap.get()), c.snap) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pTool->m_point, c.point, 1e-9)) << c.name << ": " << Fmt(pTool->m_point);
        // The snap carries its own copy of the point, which has to agree with the one the pick
        // returned.
        if (pTool->m_opSnap) {
            EXPECT_TRUE(Vector3dUtils::IsEqual(pTool->m_opSnap->GetSnappedPoint(), c.point, 1e-9)) << c.name;
        }
        // Ends the tool that stayed after its pick, so the next case does not start on top of it.
        // pTool must not be used from here on.
        Key(KeyCode::Escape);
    }
}

TEST_F(SnapTest, WhatTheViewHidesIsNotSnappedTo) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_view.pDocument, L"hide");
    // Visibility is changed inside a transaction and committed before the clicks, so the picks see
    // the finished state.
    m_view.pModelView->SetElementVisibleByElementId(m_line, false);
    m_view.pModelView->SetElementVisibleByElementId(m_planeX, false);
    op->Commit();
    EXPECT_EQ(Describe(ClickWith({305, 102, 0})->m_opSnap.get()), "none");
    Key(KeyCode::Escape);
    // With the plane x = 0 hidden there is no crossing left at (0, 500), so the same cursor that
    // gave an intersection before now falls back to the plane y = 500 alone.
    EXPECT_EQ(Describe(ClickWith({10, 490, 0})->m_opSnap.get()), "2 " + std::to_string(m_planeY.AsInt64()) + ":0");
    Key(KeyCode::Escape);
}

TEST_F(SnapTest, TheRubberBandRunsToTheSnappedPoint) {
    std::vector<std::string> moves;
    Vector3d point;
    bool cancelled = false;
    // A bare action serves as the parent, since the pick is run as a child action and nothing of
    // the parent's own behaviour matters here.
    auto opTool = NewOwnerPtr<ActionBase>();
    ActionBase* pTool = opTool.get();
    Actions()->StartAction(std::move(opTool));
    // The callback gets the snapped point first and the raw cursor second on each move, which lets
    // the test compare the two without clicking.
    OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create(
        {&point, &cancelled, nullptr},
        [&](IUiView*, const Vector3d& p, const Vector3d& cursor) { moves.push_back(Fmt(p) + " at " + Fmt(cursor)); });
    opPick->SetBasePoint(Vector3d(0, 0, 0));
    pTool->StartChildAction(std::move(opPick));
    Move(303, 99, 0);
    Move(700, 800, 0);
    // The cursor (303, 99) is about 3.2 from the line's end (300, 100) and is drawn there. Nothing
    // is near (700, 800), so point and cursor are the same.
    EXPECT_EQ(Join(moves), "(300 100 0) at (303 99 0), (700 800 0) at (700 800 0)");
}

}  // namespace
