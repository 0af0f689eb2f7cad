// The classic offset: what its pick filter takes (document kind × element × copy × edit mode ×
// blend sketch; the dynamic-panel family behaviour's filter alike), its option bar and input
// events, and offsets through the command manager and journals, a refusal shown once and leaving
// nothing in the history.
#include <gtest/gtest.h>

#include <functional>

#include "Modify/OffsetPickFilter.h"
#include "Ryx/RyxZmActionOffsetBehavior.h"
#include "OpenFamilyFixture.h"
#include "Screenshots.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/ActionClassicEditing.h"
#include "vexa/ActionManager.h"
#include "vexa/UndoRedo.h"
#include "vexa/ViewInput.h"
#include "vexa/Command.h"
#include "vexa/GraphicsElements.h"
#include "vexa/InputDialog.h"
#include "vexa/Instance.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Narrows wide text so that it can be compared with the plain string literals in the tests and
// streamed into their failure messages.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// MakeFamily or MakeProject has to run first, since the helpers reach their elements through
// m_pDoc and the ids those two store. Show comes next wherever a command, a pick or a click is
// used, because View asks for the current view.
class ClassicOffsetToolTest : public OpenFamilyTest {
public:
    // A family with a sketch of a line, an arc and a NURBS curve, a second sketch owned by a blend,
    // a reference plane, a reference line, a model line and generic elements standing for a plane
    // and for a text; or a project with a wall, a level, a model line, a plane and a reference line.
    void MakeFamily() {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"offset");
        m_pDoc = f.pDocument;
        // All the elements are created inside this one transaction and committed together at the
        // end, so the tests compare the history only after the set-up has gone into it.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        const ElementId plane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();
        m_sketch = tfam::FamSketch::Create(m_pDoc, plane)->GetElementId();
        m_sketchLine = tfam::Fam2DSketchLine::Create(m_pDoc, m_sketch, plane, {0, 0, 0}, {1000, 0, 0}, 0)->GetElementId();
        // A quarter circle of radius 500 about the origin, from (500, 0, 0) to (0, 500, 0). The
        // offset test counts on that radius when it expects the copy to start at x = 1500.
        m_sketchArc = tfam::Fam2DSketchArc::Create(m_pDoc, m_sketch, plane, {0, 0, 0}, {500, 0, 0}, {0, 500, 0}, true, 0)
                          ->GetElementId();
        // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The ends repeated three
        // times make the curve start and end on its outer control points.
        m_sketchNurbs = tfam::Fam2DSketchNurbs::CreateByControlPoints(m_pDoc, m_sketch, plane, 2,
                                                                      {{0, 0, 0}, {500, 800, 0}, {1000, 0, 0}}, {1, 1, 1},
                                                                      {0, 0, 0, 1, 1, 1}, 0)
                            ->GetElementId();
        const ElementId blendPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d({0, 0, 500}, {1, 0, 0}, {0, 1, 0}))->GetElementId();
        tfam::FamSketch* pBlendSketch = tfam::FamSketch::Create(m_pDoc, blendPlane);
        m_blendSketch = pBlendSketch->GetElementId();
        // Naming the blend as owner is what tells this sketch from the first one. The filter rows
        // about editing a blend's sketch depend on it.
        pBlendSketch->SetOwnerFormId(m_pDoc->AddElementOf(NewOwnerPtr<tfam::FamBlend>())->GetElementId());
        // The normal is y and the distance 500, so the origin lies at (0, 500, 0), and an offset
        // by 1000 towards larger y puts the copy at (0, 1500, 0).
        m_plane = fixtures::AddPlaneAt(m_pDoc, L"p", {0, 1, 0}, 500)->GetElementId();
        m_centre = f.plane;
        m_referenceLine = ReferenceLine::CreateAsStraightLine(m_pDoc, f.level, {0, 300, 0}, {1000, 300, 0}, 0)->GetElementId();
        m_modelLine = IModelLine::Create(m_pDoc, f.level, ILine2d::Create({0, 700}, {1000, 700}), 0)->GetElementId();
        // This element and the text below are of the same class and differ only in their external
        // object, so the filter can tell "11" from "00" only by looking into that object.
        IGenericElement* pGenericPlane = m_pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        pGenericPlane->SetExternalObject(std::make_shared<IReferencePlane>());
        m_genericPlane = pGenericPlane->GetElementId();
        IGenericElement* pText = m_pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        pText->SetExternalObject(std::make_shared<IDrawingAnnotationText>(L"注释"));
        m_genericText = pText->GetElementId();
        m_level = f.level;
        op->Commit();
    }
    // Sets just the level, wall, model line, plane and reference line. The sketch and generic ids
    // keep whatever an earlier MakeFamily gave them, so a project row in a table must not ask for
    // those.
    void MakeProject() {
        m_pDoc = ProjectUtils::CreateProjectDocument(L"p");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        m_level = m_pDoc->GetFirstElementOf<Level_Deprecated>()->GetElementId();
        m_wall = ProjectUtils::CreateWall(m_pDoc, m_level, {0, 0}, {3000, 0}, 200, 3000)->GetElementId();
        m_modelLine = IModelLine::Create(m_pDoc, m_level, ILine2d::Create({0, 1000}, {3000, 1000}), 0)->GetElementId();
        m_plane = fixtures::AddPlaneAt(m_pDoc, L"p", {0, 1, 0}, 500)->GetElementId();
        m_referenceLine = ReferenceLine::CreateAsStraightLine(m_pDoc, m_level, {0, 2000, 0}, {3000, 2000, 0}, 0)->GetElementId();
        op->Commit();
    }

    // The document shown in its plan (a project's first view), the classic UI on.
    void Show() {
        // The UI kind is settled before the document's UI is prepared, and again on each call,
        // because the tests reset the host state between their cases.
        Testing::SetNewUiEnabled(false);
        // ASSERT_TRUE ends in a plain return, so Show has to stay a void function.
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        if (!m_pDoc->IsFamilyDocument()) return;
        IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
        // A family is switched to its plan explicitly. If it had several plan views, each would be
        // activated in turn and the last would stay current.
        for (IModelView* pView : IModelView::GetAllModelViews(m_pDoc))
            if (pView->GetViewKind() == ModelViewKind_Plan) IUiDocumentViewManager::Get()->ActivateUiView(pUiDoc->CreateUiView(pView));
    }
    static IUiView* View() { return IUiDocumentViewManager::Get()->GetCurrentUiView(); }
    // The curve (or, for none, the whole element) picked for the running tool.
    bool Pick(const ElementId& id) {
        const IElement* p = m_pDoc->GetElement(id);
        const bool curve = dynamic_cast<const ICurveElement*>(p) != nullptr;
        // A curve is named by the path {0}, the first node below the shape, and anything else by
        // the empty path, the shape as a whole. A wall or a plane therefore goes in unsplit.
        OwnerPtr<IGraphicsNodeReference> op = IGraphicsNodeReference::CreateInShape(*p->GetElementModelShape(), curve ? GraphicsNodePath{0} : GraphicsNodePath{});
        // Without a reference the pick counts as failed and no input is sent, so the caller's
        // ASSERT_TRUE stops the case there.
        return op && ViewInput::Pick(View(), *op);
    }
    // Curve elements answer with their own curve and a wall with its location line. Other
    // instances give null, so a plane has to be checked by its origin instead.
    OwnerPtr<ICurve3d> CurveOf(const ElementId& id) const {
        const IElement* p = m_pDoc->GetElement(id);
        if (const auto* pCurve = dynamic_cast<const ICurveElement*>(p)) return pCurve->GetCurve().GetCurve3d(m_pDoc);
        Vector3d s, e;
        if (ProjectUtils::GetWallLocationLine(p->QueryObject<IInstance>(), s, e)) return OwnerPtr<ICurve3d>(ILine3d::Create(s, e));
        return nullptr;
    }
    // The id the last element of the document has.
    ElementId LastId() const {
        ElementId last;
        // Takes the highest id for the newest element, which holds as long as new elements get
        // higher ids than the existing ones.
        for (const ElementId& id : m_pDoc->GetElementIds()) last = std::max(last, id);
        return last;
    }

    // A plain pointer that this class does not own. Each MakeFamily or MakeProject replaces it, so
    // ids read before such a call do not belong to the document after it.
    IDocument* m_pDoc = nullptr;
    ElementId m_sketch, m_sketchLine, m_sketchArc, m_sketchNurbs, m_blendSketch, m_plane, m_centre, m_referenceLine;
    ElementId m_modelLine, m_genericPlane, m_genericText, m_level, m_wall;
};

// Each row gets a fresh document, enters its edit mode if it has one, and asks two filters about
// the same element, first with copy off and then with copy on. The answers are collected as two
// digits and compared with one expected text, so a failure shows both at once.
TEST_F(ClassicOffsetToolTest, TheFilterTakesTheJudgedKindsOfEachDocumentWithTheCopyAndEditModeRules) {
    // Allowed with copy off, then on.
    enum Mode { NoEditMode, SketchMode, BlendSketchMode };
    struct Case {
        const char* name;
        bool family;
        Mode mode;
        // A function rather than an id, because the table is filled before a document exists. Ids
        // read here directly would still be the unset members.
        std::function<ElementId(ClassicOffsetToolTest&)> element;
        // "01" means refused without copy and taken with it. The fixed centre plane shows why the
        // two differ: without copy the plane itself would have to move, while a copy leaves it
        // where it is.
        const char* allowed;
    } cases[] = {
        {"a sketch line", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_sketchLine; }, "11"},
        {"a sketch arc", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_sketchArc; }, "11"},
        {"a sketch NURBS curve", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_sketchNurbs; }, "11"},
        {"a reference plane", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_plane; }, "11"},
        {"the fixed centre plane", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_centre; }, "01"},
        {"a reference line", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_referenceLine; }, "11"},
        {"a model line in a family", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_modelLine; }, "00"},
        {"a level in a family", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_level; }, "00"},
        {"a generic element for a plane", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_genericPlane; }, "11"},
        {"a generic element for a text", true, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_genericText; }, "00"},
        {"an id without an element", true, NoEditMode, [](ClassicOffsetToolTest&) { return ElementId(9999); }, "11"},
        {"the edited sketch's line", true, SketchMode, [](ClassicOffsetToolTest& t) { return t.m_sketchLine; }, "11"},
        {"a plane outside the edited sketch", true, SketchMode, [](ClassicOffsetToolTest& t) { return t.m_plane; }, "00"},
        {"another sketch's line while a blend's is edited", true, BlendSketchMode,
         [](ClassicOffsetToolTest& t) { return t.m_sketchLine; }, "01"},
        {"a plane while a blend's sketch is edited", true, BlendSketchMode, [](ClassicOffsetToolTest& t) { return t.m_plane; }, "00"},
        {"a wall", false, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_wall; }, "11"},
        {"a level", false, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_level; }, "11"},
        {"a model line", false, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_modelLine; }, "11"},
        {"a plane in a project", false, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_plane; }, "11"},
        {"a reference line in a project", false, NoEditMode, [](ClassicOffsetToolTest& t) { return t.m_referenceLine; }, "00"},
    };
    for (const Case& c : cases) {
        // Clears the previous row's document and sketch editing, which would otherwise decide this
        // row's answers too.
        Testing::ResetHostState();
        if (c.family) MakeFamily();
        else MakeProject();
        if (c.mode != NoEditMode) {
            // Edit mode is entered only after the document is built, since it needs the sketch ids
            // that MakeFamily has just stored.
            ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, c.mode == SketchMode ? m_sketch : m_blendSketch));
        }
        const ElementId id = c.element(*this);
        std::string got;
        for (const bool copy : {false, true}) {
            // A new filter for each copy setting, so that the second answer cannot depend on the
            // first. The judgers have to be added before asking, because a filter without them
            // lets everything through.
            OffsetPickFilter filter(m_pDoc);
            filter.AddJudgersForDocument(m_pDoc);
            filter.SetCopyMode(copy);
            got += filter.AllowElement(id) ? '1' : '0';
        }
        EXPECT_EQ(got, c.allowed) << c.name;
        // The dynamic-panel family behaviour's filter: the same rules, its copy check deciding.
        std::string fromBehaviour;
        for (const bool copy : {false, true}) {
            tfam::RyxZmActionOffsetBehavior behaviour;
            ryx::BoolValueInput item(2, L"复制", copy, nullptr);
            ryx::ValueInputChangeEventArgs args(&item);
            // The event is the only way the test hands the copy setting to the behaviour, so it
            // must come before the filter is fetched. The input item is a local that outlives this
            // call.
            behaviour.onEvent(&args);
            OwnerPtr<IPickFilter> opFilter = behaviour.GetOffsetPickFilter(m_pDoc);
            // A missing filter is written as '0', so a row expecting "11" fails with its name
            // instead of crashing on a null pointer.
            fromBehaviour += opFilter && opFilter->AllowElement(id) ? '1' : '0';
        }
        EXPECT_EQ(fromBehaviour, c.allowed) << c.name << " (the dynamic-panel family behaviour)";
    }
    // Without judgers everything passes.
    OffsetPickFilter bare(m_pDoc);
    // The document and the reference line are those of the last row, where the filter with judgers
    // answered "00". That the same element passes here shows that the refusal came from the
    // judgers.
    EXPECT_TRUE(bare.AllowElement(m_referenceLine));
}

// No control of the bar is touched, so the tool works with its starting values: a fixed offset of
// 1000 and copy on. Each expected position therefore lies exactly 1000 from the source.
TEST_F(ClassicOffsetToolTest, EachKindIsCopiedByTheValueTowardsTheClickedSideInOneUndoStep) {
    struct Case {
        const char* name;
        bool family;
        std::function<ElementId(ClassicOffsetToolTest&)> element;
        // Only the side of this point counts, not its distance. The line at y = 0 is clicked at y
        // = -2000 and its copy still lands at y = -1000.
        Vector3d side;
        // Receives the id of the new element. The arc is clicked outside its circle, so its radius
        // grows from 500 to 1500 and its start moves to (1500, 0, 0); the wall on y = 0 is clicked
        // above and goes to y = 1000.
        std::function<bool(ClassicOffsetToolTest&, const ElementId&)> check;
    } cases[] = {
        {"a sketch line", true, [](ClassicOffsetToolTest& t) { return t.m_sketchLine; }, {500, -2000, 0},
         [](ClassicOffsetToolTest& t, const ElementId& id) { return Vector3dUtils::IsEqual(t.CurveOf(id)->GetStartPoint(), {0, -1000, 0}, 1e-6); }},
        {"an arc", true, [](ClassicOffsetToolTest& t) { return t.m_sketchArc; }, {3000, 3000, 0},
         [](ClassicOffsetToolTest& t, const ElementId& id) { return Vector3dUtils::IsEqual(t.CurveOf(id)->GetStartPoint(), {1500, 0, 0}, 1e-6); }},
        {"a plane", true, [](ClassicOffsetToolTest& t) { return t.m_plane; }, {0, 2000, 0},
         [](ClassicOffsetToolTest& t, const ElementId& id) {
             return Vector3dUtils::IsEqual(t.m_pDoc->GetElement(id)->QueryObject<IReferencePlane>()->GetOrigin(), {0, 1500, 0}, 1e-6);
         }},
        {"a wall", false, [](ClassicOffsetToolTest& t) { return t.m_wall; }, {0, 3000, 0},
         [](ClassicOffsetToolTest& t, const ElementId& id) { return Vector3dUtils::IsEqual(t.CurveOf(id)->GetStartPoint(), {0, 1000, 0}, 1e-6); }},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        if (c.family) MakeFamily();
        else MakeProject();
        Show();
        const ElementId id = c.element(*this);
        // Counted after the document is shown and before the command starts, so that the
        // difference measured later belongs to the offset alone.
        const size_t undoBefore = UndoRedoUtils::GetUndoNames(m_pDoc).size();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd")) << c.name;
        ASSERT_TRUE(Pick(id)) << c.name;
        // The move has to come before the click, as the temporary graphics checked next are the
        // preview that follows the pointer.
        ViewInput::MovePoint(View(), c.side);
        EXPECT_FALSE(IActionManager::Get()->GetAllTempGraphics().empty()) << c.name;
        ViewInput::Click(View(), c.side);
        const ElementId copy = LastId();
        EXPECT_NE(copy, id) << c.name;
        EXPECT_TRUE(c.check(*this, copy)) << c.name;
        const std::vector<std::wstring> undo = UndoRedoUtils::GetUndoNames(m_pDoc);
        // An ASSERT, because front() below may not be called on an empty list. The newest name
        // stands at the front.
        ASSERT_EQ(undo.size(), undoBefore + 1) << c.name;
        EXPECT_EQ(undo.front(), L"偏移") << c.name;
        bool running = false;
        // Looks through all the running actions, since the offset tool need not be the current one
        // while it waits for a pick.
        for (const auto& action : IActionManager::Get()->GetRunningActions())
            running = running || dynamic_cast<const ActionOffset*>(action.pAction);
        EXPECT_TRUE(running) << c.name << ": the tool picks the next element";
    }
}

TEST_F(ClassicOffsetToolTest, TheOptionBarDefinesThreeControlsAndItsEventsSetTheValues) {
    MakeFamily();
    Show();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    ActionInputDialog* pBar = ActionInputDialog::GetCurrent();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Text(pBar->GetTitle()), "偏移");
    const std::vector<std::wstring> shown = pBar->Describe();
    // The lines are joined into one text so that the comparison also fixes the order of the
    // controls and fails on an extra one. It shows the starting values too: fixed on, 1000, copy
    // on.
    std::string lines;
    for (const std::wstring& line : shown) lines += Text(line) + "\n";
    EXPECT_EQ(lines, "check zmCheckFixedOffsetGroup_zmCheckFixedOffset \"固定值偏移\" [x]\n"
                     "edit zmEditOffset \"偏移值:\" = 1000.000\n"
                     "check zmCheckCopyGroup_zmCheckCopy \"复制\" [x]\n");
    ActionOffset* pTool = nullptr;
    for (const auto& action : IActionManager::Get()->GetRunningActions())
        if (auto* p = dynamic_cast<ActionOffset*>(action.pAction)) pTool = p;
    ASSERT_NE(pTool, nullptr);
    IActionOffsetBehavior* pBehavior = pTool->GetBehavior();
    // Each event, then what the behaviour answers: fixed, value, copy, fixed changed.
    struct Case {
        const wchar_t* id;
        Any value;
        // The rows build on each other: each expects the state left by the rows before it plus its
        // own event. After the first row turns fixed off, the second still expects false and
        // changes only the value to 250, so rows cannot be reordered or dropped alone.
        bool fixed;
        double offset;
        // The changed flag is true only straight after an event of the fixed check. Row one sets
        // it, the value event in row two clears it, and row three sets it again. The fifth row's
        // id lacks the group prefix and changes nothing, like the unknown id in the last.
        bool copy, changed;
    } cases[] = {
        {L"zmCheckFixedOffsetGroup_zmCheckFixedOffset", Any(false), false, 1000, true, true},
        {L"zmEditOffset", Any(250.0), false, 250, true, false},
        {L"zmCheckFixedOffsetGroup_zmCheckFixedOffset", Any(true), true, 250, true, true},
        {L"zmCheckCopyGroup_zmCheckCopy", Any(false), true, 250, false, false},
        {L"zmCheckFixedOffset", Any(false), true, 250, false, false},
        {L"zmOther", Any(7.0), true, 250, false, false},
    };
    for (const Case& c : cases) {
        ActionInputEventArgs args(c.id, c.value);
        // The handler answers true even for the ids it does not act on, so the return value says
        // nothing about whether a value was set.
        EXPECT_TRUE(pBehavior->OnActionInputEvent(&args)) << Text(c.id);
        // The variables start with the opposite of what is expected, and the offset with 0, which
        // no row expects. A getter that returned true without writing its result would then be
        // caught.
        bool fixed = !c.fixed, copy = !c.copy;
        double offset = 0;
        EXPECT_TRUE(pBehavior->IsFixedOffset(fixed) && pBehavior->GetOffsetValue(offset) && pBehavior->IsCopy(copy));
        EXPECT_EQ(fixed, c.fixed) << Text(c.id);
        EXPECT_EQ(offset, c.offset) << Text(c.id);
        EXPECT_EQ(copy, c.copy) << Text(c.id);
        EXPECT_EQ(pBehavior->IsFixedOffsetChanged(), c.changed) << Text(c.id);
    }
    // The bar's own fields send only whole numbers.
    std::wstring error;
    // This goes through the bar's text input instead of a ready-made event. "12x" is turned down,
    // "125" is taken, and reading 125 back from the behaviour proves that the bar feeds the same
    // object the events above reached.
    EXPECT_FALSE(pBar->Input(L"zmEditOffset", L"12x", error));
    EXPECT_TRUE(pBar->Input(L"zmEditOffset", L"125", error)) << Text(error);
    double offset = 0;
    pBehavior->GetOffsetValue(offset);
    EXPECT_EQ(offset, 125);
}

// The history and the plane's position are recorded before the tool runs and compared afterwards,
// so the test sees a half-done move as well as a stray undo step.
TEST_F(ClassicOffsetToolTest, ARefusedMoveIsShownOnceAndLeavesNothingInTheHistory) {
    MakeFamily();
    ElementId left;
    {
        // The planes get a transaction of their own, committed before the history is recorded, so
        // that their step is part of both lists compared at the end.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"planes");
        left = fixtures::AddParametricFixture(m_pDoc).left;
        op->Commit();
    }
    Show();
    const std::vector<std::wstring> before = UndoRedoUtils::GetUndoNames(m_pDoc);
    const Vector3d origin = m_pDoc->GetElement(left)->QueryObject<IReferencePlane>()->GetOrigin();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    std::wstring error;
    // Without copy "左" itself would move, which the width held about the fixed centre forbids.
    ASSERT_TRUE(ActionInputDialog::GetCurrent()->Input(L"zmCheckCopyGroup_zmCheckCopy", L"false", error)) << Text(error);
    ASSERT_TRUE(Pick(left));
    ViewInput::Click(View(), {-3000, 0, 0});
    // Exactly one box is required, which rules out a second report of the same refusal, and it has
    // to be an ASSERT because back() needs a box to exist.
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().title), "偏移");
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().text), "偏移操作不满足约束条件！");
    EXPECT_EQ(Testing::GetMessageBoxes().back().buttons, 1);
    // Compares the whole list of names and not just its length, so a step swapped for another
    // would be noticed too.
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc), before);
    EXPECT_TRUE(Vector3dUtils::IsEqual(m_pDoc->GetElement(left)->QueryObject<IReferencePlane>()->GetOrigin(), origin));
}

// Two separate checks share this test: one journal offsets a level twice, and a loop of short
// journals looks at the value carried from one run to the next.
TEST_F(ClassicOffsetToolTest, JournalsOffsetALevelInAnElevationByTwoPointsAndKeepTheValueOnlyForTrue) {
    const fixtures::Replay level = fixtures::PlayJournal(
        L"ui classic\n"
        L"new-project p\n"
        L"command zmCreateElevationViewCmd\npoint 0 -5000 0\npoint 0 0 0\n"
        L"command zmOffsetSelectionCmd\n"
        L"pick 1 node 1\n"
        L"point 0 0 2500\n"
        L"input zmCheckFixedOffsetGroup_zmCheckFixedOffset false\n"
        L"pick 1 node 1\n"
        L"point 0 0 100\n"
        L"move 0 0 600\n"
        L"print preview\n"
        L"point 0 0 600\n"
        L"key Escape\n"
        L"print elements\n"
        L"print undo\n",
        L"");
    ASSERT_EQ(level.failedLine, 0) << level.error;
    // From the first pick, with the value still fixed. The point at z = 2500 only gives the side,
    // so the copy stands 1000 above the level at 0.
    EXPECT_NE(level.out.find("Level \"标高 1\": elevation 1000\n"), std::string::npos) << level.out;
    // From the second pick, with the fixed value off. The two points at z = 100 and z = 600 give
    // the distance, 600 - 100 = 500.
    EXPECT_NE(level.out.find("Level \"标高 1\": elevation 500\n"), std::string::npos) << level.out;
    // Each offset is one step of its own, while switching the check and moving for the preview add
    // none.
    EXPECT_NE(level.out.find("undo: 创建立面视图, 偏移, 偏移\n"), std::string::npos) << level.out;

    // The value of one run is the next one's start only while the record is exactly "true".
    struct Case {
        // The text has to match exactly: a capital letter or a trailing blank inside quotes
        // already counts as not set, and the second run starts at 1000 again.
        const wchar_t* record;
        const char* second;
    } cases[] = {{L"true", "250.000"}, {L"True", "1000.000"}, {L"\"true \"", "1000.000"}, {L"none", "1000.000"}};
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // The record is set before the first run. That run types 250 and is left with Escape
        // without picking anything, so the value is carried over even when no offset was made.
        const fixtures::Replay replay = fixtures::PlayJournal(std::wstring(L"ui classic\nnew-project p\nconfig KeepPreEditValue ") +
                                                                  c.record + L"\n"
                                                                  L"command zmOffsetSelectionCmd\n"
                                                                  L"input zmEditOffset 250\n"
                                                                  L"key Escape\n"
                                                                  L"command zmOffsetSelectionCmd\n"
                                                                  L"print input-dialog\n"
                                                                  L"key Escape\n",
                                                              L"");
        ASSERT_EQ(replay.failedLine, 0) << Text(c.record) << ": " << replay.error;
        EXPECT_NE(replay.out.find(std::string("edit zmEditOffset \"偏移值:\" = ") + c.second), std::string::npos)
            << Text(c.record) << "\n" << replay.out;
    }
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(ClassicOffsetToolTest, TheOptionBarScreenshot) {
    // Created before the bar and alive to the end of the test, so it covers both the layout and
    // the picture.
    const fixtures::ScreenshotFont font;
    MakeFamily();
    Show();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    ActionInputDialog* pDialog = ActionInputDialog::GetCurrent();
    ASSERT_TRUE(pDialog && pDialog->GetWidget());
    // The bar takes the size its layout asks for before the picture is made, so the image does not
    // depend on a size left from showing it.
    pDialog->GetWidget()->resize(pDialog->GetWidget()->sizeHint());
    fixtures::Screenshot(pDialog->GetWidget(), "offset-option-bar.png");
}

}  // namespace
