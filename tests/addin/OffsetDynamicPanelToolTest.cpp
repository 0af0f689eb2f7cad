// The new UI's offset tool as the user reaches it: the creator and input, the value item's rule in
// both orders the host may deliver a change in, fixed and two-point cycles, the mode toggle, Tab
// chains, the filters of both behaviours, the three last values, a refusal and the projection
// onto the work plane; and the reference pick's candidates under the cursor.
#include <functional>

#include "DynamicPanelScreenshot.h"
#include "OpenFamilyFixture.h"
#include "Ryx/OffsetPickFilter.h"
#include "Ryx/RyxActionOffsetBehavior.h"
#include "Ryx/RyxActionOffsetElement.h"
#include "Ryx/RyxZmActionOffsetBehavior.h"
#include "Ryx/ZmOffsetPickFilter.h"
#include "Screenshots.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "Modify/ZmActionOffsetBehavior.h"
#include "tfam/FamilyUi.h"
#include "tfam/Sketch.h"
#include "vexa/ActionManager.h"
#include "vexa/Canvas.h"
#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/UndoRedo.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

// Drives the offset tool inside a small family document, mostly by playing text journals, and
// checks the printed output, the document and the undo names afterwards. The fixture builds its
// document in Make, which also records the element ids and the number of undo steps to leave out
// of later counts. Journals name elements by word, and Play swaps in the ids of the current
// document before the host sees them. A test that loops over cases calls ResetHostState and then
// Make before it runs the command, because ids, view and undo baseline belong to one document.
// Checks on the running tool find it anew among the running actions, so a tool that has ended
// shows up as null.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// A family in its plan: a reference plane across y = 500, a rectangle of reference lines from
// (0, 2000) to (1000, 3000) with a model line going on from its corner, a model line across
// y = -1000, a sketch NURBS curve and a text.
class OffsetToolTest : public OpenFamilyTest {
protected:
    // The base set-up has to run first. Make is kept apart so that a test can build the document
    // again after ResetHostState without going through the base again.
    void SetUp() override {
        OpenFamilyTest::SetUp();
        Make();
    }
    // Turns the new UI on itself, so a caller needs nothing more after a reset. It has to stay a
    // void function, because ASSERT_TRUE returns without a value.
    void Make() {
        Testing::SetNewUiEnabled(true);
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"offset");
        m_pDoc = f.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        m_plane = fixtures::AddPlaneAt(m_pDoc, L"p", {0, 1, 0}, 500)->GetElementId();
        const Vector3d corners[] = {{0, 2000, 0}, {1000, 2000, 0}, {1000, 3000, 0}, {0, 3000, 0}};
        // Make can run several times on one fixture object. Without the clear, indices 0 to 3
        // would go on naming the lines of an earlier document.
        m_rectangle.clear();
        for (int i = 0; i < 4; ++i)
            m_rectangle.push_back(
                ReferenceLine::CreateAsStraightLine(m_pDoc, f.level, corners[i], corners[(i + 1) % 4], 0)->GetElementId());
        // Starts exactly at the rectangle's third corner, so it touches the chain. The Tab test
        // depends on that contact to show that the chain stops at reference lines.
        m_tail = IModelLine::Create(m_pDoc, f.level, ILine2d::Create({1000, 3000}, {2000, 3000}), 0)->GetElementId();
        m_modelLine = IModelLine::Create(m_pDoc, f.level, ILine2d::Create({0, -1000}, {1000, -1000}), 0)->GetElementId();
        const ElementId sketchPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();
        const ElementId sketch = tfam::FamSketch::Create(m_pDoc, sketchPlane)->GetElementId();
        // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The repeated end knots
        // make the curve start and end on its outer control points, and equal weights leave it an
        // ordinary quadratic arc.
        m_nurbs = tfam::Fam2DSketchNurbs::CreateByControlPoints(m_pDoc, sketch, sketchPlane, 2,
                                                                {{0, -3000, 0}, {500, -2500, 0}, {1000, -3000, 0}},
                                                                {1, 1, 1}, {0, 0, 0, 1, 1, 1}, 0)
                      ->GetElementId();
        // What makes this element a text is the object attached to it, not its own class, which is
        // a plain generic element.
        IGenericElement* pText = m_pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        pText->SetExternalObject(std::make_shared<IDrawingAnnotationText>(L"注释"));
        m_text = pText->GetElementId();
        op->Commit();
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        pManager->ActivateUiView(tfam::UiDocUtils::CreateUiView(pManager->GetCurrentUiDocument(), f.plan, L"", nullptr),
                                 true);
        // The mode test expects exactly two running actions, so nothing else may be left running
        // when a test begins.
        IActionManager::Get()->PopAllActions();
        // Taken last, after the commit and the opening of the view, so that Undo leaves out
        // whatever the set-up itself recorded.
        m_setUpSteps = UndoRedoUtils::GetUndoNames(m_pDoc).size();
    }
    static IUiView* View() { return IUiDocumentViewManager::Get()->GetCurrentUiView(); }
    // Searches the whole list because the current action is the tool's pick, not the tool. Null
    // means the tool has ended, which the Escape tests check for.
    static tfam::RyxActionOffsetElement* Tool() {
        for (const auto& running : IActionManager::Get()->GetRunningActions())
            if (auto* p = dynamic_cast<tfam::RyxActionOffsetElement*>(running.pAction)) return p;
        return nullptr;
    }
    // Needs a running tool, as the result of Tool() is used unchecked. Callers assert that it is
    // not null beforehand.
    static double Value() {
        double value = 0;
        Tool()->GetOffsetActionBehavior()->GetOffsetValue(value);
        return value;
    }
    // The journal with PLANE, LINE0..LINE3, TAIL, MODEL and NURBS standing for their ids.
    fixtures::Replay Play(std::wstring journal) const {
        const std::pair<std::wstring, ElementId> names[] = {
            {L"PLANE", m_plane},         {L"LINE0", m_rectangle[0]}, {L"LINE1", m_rectangle[1]},
            {L"LINE2", m_rectangle[2]},  {L"LINE3", m_rectangle[3]}, {L"TAIL", m_tail},
            {L"MODEL", m_modelLine},     {L"NURBS", m_nurbs}};
        // Each search starts again at the beginning of the journal and still ends, because the
        // digits put in never contain a name. The names must not occur in a journal in another
        // sense, since a match inside a longer word would be replaced too.
        for (const auto& name : names)
            for (size_t at = journal.find(name.first); at != std::wstring::npos; at = journal.find(name.first))
                journal.replace(at, name.first.size(), std::to_wstring(name.second.AsInt64()));
        return fixtures::PlayJournal(journal, L".");
    }
    // The undo steps since the set-up, newest first.
    std::vector<std::wstring> Undo() const {
        // The newest names come first, so cutting the tail drops the set-up steps: one offset
        // after one set-up step leaves just the offset. At least m_setUpSteps names must remain,
        // as the subtraction is unsigned. The journal's own "print undo" lists the steps the other
        // way round, oldest first.
        std::vector<std::wstring> names = UndoRedoUtils::GetUndoNames(m_pDoc);
        names.resize(names.size() - m_setUpSteps);
        return names;
    }
    // Accepts a normal along +Y or -Y, so a copy counts whichever way it faces. The position is
    // taken from the plane's origin, to within 1e-6.
    std::vector<const IReferencePlane*> PlanesAt(double y) const {
        std::vector<const IReferencePlane*> planes;
        for (const IReferencePlane* p : m_pDoc->GetElementsOf<IReferencePlane>())
            if (std::fabs(p->GetNormal().Y()) > 0.99 && std::fabs(p->GetOrigin().Y() - y) < 1e-6) planes.push_back(p);
        return planes;
    }
    size_t ReferenceLineCount() const { return m_pDoc->GetElementsOf<ReferenceLine>().size(); }

    // Make sets this pointer and the ids below together, and they are valid only for the document
    // of its latest run.
    IDocument* m_pDoc = nullptr;
    size_t m_setUpSteps = 0;
    ElementId m_plane, m_tail, m_modelLine, m_nurbs, m_text;
    std::vector<ElementId> m_rectangle;
};

// Each case hands the creator a different input and then compares the last warning with the
// expected one. The reset at the top of the loop keeps one case's host state out of the next.
TEST_F(OffsetToolTest, TheCreatorRefusesWhatItCannotBuildAndReplacesTheDefaultBehaviour) {
    struct Case {
        const char* name;
        bool withInput;
        bool withBehaviour;
        bool newUi;
        const wchar_t* warning;
        bool built;
    };
    const Case cases[] = {
        {"no input", false, false, true, L"opInput is null", false},
        {"the classic UI", true, true, false, L"", false},
        {"a behaviour taken out", true, false, true, L"opOffsetBehavior is null", false},
        {"an input with its behaviour", true, true, true, L"", true},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(c.newUi);
        OwnerPtr<tfam::RyxActionOffsetInput> opInput;
        tfam::IRyxActionOffsetBehavior* pBehavior = nullptr;
        if (c.withInput) {
            OwnerPtr<tfam::IRyxActionOffsetBehavior> opBehavior(NewOwnerPtr<tfam::RyxZmActionOffsetBehavior>());
            // Kept as a bare pointer because ownership moves on to the input and then to the tool.
            // It is compared and never followed, so it shows that the tool holds the very object
            // passed in.
            pBehavior = opBehavior.get();
            opInput = NewOwnerPtr<tfam::RyxActionOffsetInput>(std::move(opBehavior));
            if (!c.withBehaviour) {
                // Reading the behaviour hands over its ownership. The first call's temporary
                // destroys it and the second call finds nothing, so the creator receives an input
                // that is present but has no behaviour.
                EXPECT_TRUE(opInput->GetOffsetBehavior()) << c.name;
                EXPECT_FALSE(opInput->GetOffsetBehavior()) << c.name << ": out once";
            }
        }
        OwnerPtr<IAction> opTool = tfam::RyxActionOffsetCreator::Create(std::move(opInput));
        const std::vector<std::wstring> warnings = Warnings();
        EXPECT_EQ(Text(warnings.empty() ? L"" : warnings.back()), Text(c.warning)) << c.name;
        auto* pTool = dynamic_cast<tfam::RyxActionOffsetElement*>(opTool.get());
        ASSERT_EQ(pTool != nullptr, c.built) << c.name;
        if (pTool) {
            EXPECT_EQ(pTool->GetOffsetActionBehavior(), pBehavior) << c.name;
        }
    }
    // The tool always holds a behaviour: its own default until another one comes; none is ignored.
    tfam::RyxActionOffsetElement tool;
    EXPECT_NE(dynamic_cast<tfam::RyxActionOffsetBehavior*>(tool.GetOffsetActionBehavior()), nullptr);
    tfam::IRyxActionOffsetBehavior* pDefault = tool.GetOffsetActionBehavior();
    // Passing null must leave the default in place. The comparison by address also rules out a
    // freshly made default.
    tool.SetOffsetActionBehavior(nullptr);
    EXPECT_EQ(tool.GetOffsetActionBehavior(), pDefault);
}

TEST_F(OffsetToolTest, TheValueItemsRuleInBothDeliveryOrders) {
    struct Case {
        std::wstring text;
        const char* shown;
        double value;
    };
    // The shown text and the stored value are separate: "1.234" is shown as 1.23 but stays 1.234.
    // ".5" is accepted while "3." and "1,5" are not. A refused text falls back to the starting
    // 1000, and so does a 1 followed by 400 zeros, which is beyond the range of a double.
    const Case cases[] = {
        {L".5", "0.50", 0.5},     {L"7", "7.00", 7},         {L"12", "12", 12},
        {L"100", "100", 100},     {L"-2.25", "-2.25", -2.25}, {L"1.234", "1.23", 1.234},
        {L"1,5", "1000.00", 1000}, {L"3.", "1000.00", 1000},   {L"", "1000.00", 1000},
        {L"abc", "1000.00", 1000}, {L"1" + std::wstring(400, L'0'), "1000.00", 1000},
    };
    for (const bool eventFirst : {false, true})
        for (const Case& c : cases) {
            // The reset comes before the delivery order is chosen so that it cannot undo that
            // choice. A new document and tool for each text mean that a fallback to 1000 is not a
            // leftover from the case before.
            Testing::ResetHostState();
            Testing::SetDynamicPanelEventFirst(eventFirst);
            Make();
            // Cut to eight characters because one of the texts is 401 characters long.
            const std::string name = Text(c.text.substr(0, 8)) + (eventFirst ? " (event first)" : "");
            ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd")) << name;
            ASSERT_NE(Tool(), nullptr) << name;
            const fixtures::Replay replay = Play(L"dynamic-panel \"偏移值:=" + c.text + L"\"\nprint dynamic-panel\n");
            ASSERT_EQ(replay.failedLine, 0) << name << ": " << replay.error;
            EXPECT_NE(replay.out.find("item 1 text \"偏移值:\": \"" + std::string(c.shown) + "\"\n"), std::string::npos)
                << name << ": " << replay.out;
            EXPECT_DOUBLE_EQ(Value(), c.value) << name;
        }
}

TEST_F(OffsetToolTest, AFixedCycleOffsetsTowardsTheCursorAndAPickWithoutAMoveOffsetsNothing) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    // The plane lies at y = 500 and the distance is 250. A cursor at y = 540 therefore gives a
    // preview at 750, and one at y = 460 gives 250. The first pick carries a point at 540, while
    // the second has no point and no move before it.
    const fixtures::Replay replay = Play(
        L"print dynamic-panel\n"
        L"dynamic-panel 偏移值:=250\n"
        L"print actions\n"
        L"move 500 540 0\n"
        L"print actions\n"
        L"print preview\n"
        L"move 500 460 0\n"
        L"print preview\n"
        L"pick PLANE node 1 at 500 540 0\n"
        L"print actions\n"
        L"pick PLANE node 1\n"
        L"print undo\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // A new panel shows 1000 with one decimal, unlike the two decimals that follow a refused text
    // in the value test.
    EXPECT_NE(replay.out.find("dynamic panel:\n  item 0 check \"固定值偏移\": true\n  item 1 text \"偏移值:\": \"1000.0\"\n"
                              "  item 2 check \"复制\": true\n"),
              std::string::npos)
        << replay.out;
    // The prompt changes once the cursor has found a candidate: the first wording belongs to the
    // print before the move, the second to the one after it.
    EXPECT_NE(replay.out.find("action 1: 偏移操作：请捕捉对象\n"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("action 1: 偏移操作：请点取对象\n"), std::string::npos) << replay.out;
    // The preview on the cursor's side, at the panel's distance.
    EXPECT_NE(replay.out.find(", 750, 0)\n"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find(", 250, 0)\n"), std::string::npos) << replay.out;
    // The last preview was at 250, but the pick's own point at 540 decides the side, so the copy
    // stands at 750 and nothing at 250.
    EXPECT_EQ(PlanesAt(750).size(), 1u);
    EXPECT_EQ(PlanesAt(250).size(), 0u);
    // The line break after the name is part of the match. A second offset step would add another
    // name before it and the search would fail.
    EXPECT_NE(replay.out.find("set up, 偏移\n"), std::string::npos) << "the pick without a move changes nothing\n"
                                                                   << replay.out;
    ASSERT_NE(Tool(), nullptr) << "the tool waits for the next curve";
    // State 1 is the fixed mode waiting for a curve with no candidate yet, so a finished cycle
    // leads back to its start.
    EXPECT_EQ(Tool()->GetState(), 1);
    Play(L"key Escape\n");
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(Undo(), std::vector<std::wstring>({L"偏移"}));
}

TEST_F(OffsetToolTest, ATwoPointCyclePreviewsOnlyForTheSecondPointAndAnyCancelEndsTheTool) {
    // Cancelled at each of the three picks: the tool ends, the selection and highlights cleared.
    const wchar_t* cancels[] = {L"", L"pick PLANE node 1 at 500 500 0\n",
                                L"pick PLANE node 1 at 500 500 0\npoint 500 500 0\n"};
    for (const wchar_t* before : cancels) {
        Testing::ResetHostState();
        Make();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
        const fixtures::Replay replay =
            Play(std::wstring(L"dynamic-panel 固定值偏移=false\n") + before + L"key Escape\nprint selection\n");
        ASSERT_EQ(replay.failedLine, 0) << Text(before) << replay.error;
        EXPECT_EQ(Tool(), nullptr) << Text(before);
        EXPECT_NE(replay.out.find("selected: none"), std::string::npos) << Text(before);
        EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty()) << Text(before);
        EXPECT_TRUE(Undo().empty()) << Text(before);
    }
    Testing::ResetHostState();
    Make();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    // The two points are 400 apart, from y = 500 to y = 900, so the plane at 500 is copied to 900.
    // The same move is made before and after the starting point, and only the later one may show a
    // preview.
    const fixtures::Replay replay = Play(
        L"dynamic-panel 固定值偏移=false\n"
        L"print actions\n"
        L"pick PLANE node 1 at 500 500 0\n"
        L"print actions\n"
        L"move 500 900 0\n"
        L"print preview\n"
        L"point 500 500 0\n"
        L"print actions\n"
        L"move 500 900 0\n"
        L"print preview\n"
        L"point 500 900 0\n"
        L"print actions\n"
        L"print undo\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    const std::string out = replay.out;
    const size_t firstPreview = out.find("no preview\n");
    EXPECT_NE(firstPreview, std::string::npos) << "no preview before the second point\n" << out;
    EXPECT_NE(out.find("action 1: 偏移操作：请点击设置起点值\n"), std::string::npos) << out;
    // Searching from the first "no preview" onwards proves the order as well: the preview at 900
    // has to be printed after the empty one.
    EXPECT_NE(out.find(", 900, 0)\n", firstPreview), std::string::npos) << out;
    EXPECT_NE(out.find("set up, 偏移\n"), std::string::npos) << out;
    EXPECT_EQ(PlanesAt(900).size(), 1u);
    ASSERT_NE(Tool(), nullptr);
    // State 2 is the two-point mode waiting for curves, the counterpart of state 1 in the fixed
    // mode.
    EXPECT_EQ(Tool()->GetState(), 2) << "the curves are asked for again";
}

TEST_F(OffsetToolTest, TheModeCheckRestartsTheCycleInTheOtherModeInBothDeliveryOrders) {
    for (const bool eventFirst : {false, true}) {
        Testing::ResetHostState();
        Testing::SetDynamicPanelEventFirst(eventFirst);
        Make();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
        struct Step {
            const wchar_t* record;
            int state;
        };
        // The steps run on one tool and build on each other, so their order matters. State 3 is
        // the fixed mode with a candidate under the cursor. Switching the mode goes back to the
        // start of a cycle, 2 or 1, while changing the copy check leaves state 1 as it is.
        const Step steps[] = {{L"move 500 540 0", 3},
                              {L"dynamic-panel 固定值偏移=false", 2},
                              {L"dynamic-panel 固定值偏移=true", 1},
                              {L"dynamic-panel 复制=false", 1},
                              {L"move 500 540 0", 3}};
        for (const Step& s : steps) {
            const fixtures::Replay replay = Play(std::wstring(s.record) + L"\n");
            ASSERT_EQ(replay.failedLine, 0) << Text(s.record) << ": " << replay.error;
            ASSERT_NE(Tool(), nullptr) << Text(s.record);
            EXPECT_EQ(Tool()->GetState(), s.state) << Text(s.record) << (eventFirst ? " (event first)" : "");
            // The two are the tool and its pick. A restart that left the old pick running would
            // make three.
            EXPECT_EQ(IActionManager::Get()->GetRunningActions().size(), 2u) << Text(s.record) << ": one pick runs";
        }
    }
}

TEST_F(OffsetToolTest, TabWidensTheCandidateToTheChainTheFilterAllowsAndAClickOffsetsItWhole) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    const size_t lines = ReferenceLineCount();
    const fixtures::Replay replay = Play(
        L"dynamic-panel 偏移值:=100\n"
        L"move 500 2040 0\n"
        L"key Tab\n"
        L"point 500 2040 0\n"
        L"print undo\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The four lines of the rectangle, not the model line joined at its corner.
    EXPECT_EQ(ReferenceLineCount(), lines + 4);
    // The two are those made in the set-up, the tail and the line at y = -1000, so none was
    // copied.
    EXPECT_EQ(m_pDoc->GetElementsOf<IModelLine>().size(), 2u);
    EXPECT_NE(replay.out.find("set up, 偏移\n"), std::string::npos) << replay.out;
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetState(), 1);
    // Without Tab the click takes the one line.
    Play(L"move 500 2040 0\npoint 500 2040 0\n");
    // Four from the chain and one from this click. The widening by Tab therefore does not carry
    // over into the next cycle.
    EXPECT_EQ(ReferenceLineCount(), lines + 5);
}

TEST_F(OffsetToolTest, TheCandidateIsTheNearestAllowedReferenceWithinTenPixels) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    // The plan's camera spans 10000 over 1000 pixels: ten pixels are 100.
    struct Case {
        const char* name;
        Vector3d cursor;
        ElementId candidate;
    };
    const Case cases[] = {
        {"on the plane's trace", {500, 500, 0}, m_plane},
        {"99 off it", {500, 599, 0}, m_plane},
        {"101 off it", {500, 601, 0}, ElementId()},
        {"inside a reference line's face", {500, 2300, 0}, m_rectangle[0]},
        {"a model line the family filter refuses", {500, -1000, 0}, ElementId()},
    };
    for (const Case& c : cases) {
        ViewInput::MovePoint(View(), c.cursor);
        const auto& candidate = PickCandidate::GetReferences();
        EXPECT_EQ(candidate.empty() ? ElementId() : candidate.front()->GetElementId(), c.candidate) << c.name;
        // The temporary graphics must agree with the candidate: present when there is one and gone
        // when there is none, so no preview outlives a move away.
        EXPECT_EQ(IActionManager::Get()->GetAllTempGraphics().empty(), !c.candidate.IsValid()) << c.name;
    }
    // A pick the filter refuses is no failure: the tool goes on picking.
    const fixtures::Replay replay = Play(L"pick MODEL 0 at 500 -1000 0\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_NE(dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction()), nullptr);
    EXPECT_TRUE(Undo().empty());
}

TEST_F(OffsetToolTest, TheFiltersOfTheDefaultAndTheFamilyBehaviours) {
    // The pick of the default behaviour has no filter, the family behaviour's the judged one.
    for (const bool family : {false, true}) {
        OwnerPtr<tfam::IRyxActionOffsetBehavior> opBehavior =
            family ? OwnerPtr<tfam::IRyxActionOffsetBehavior>(NewOwnerPtr<tfam::RyxZmActionOffsetBehavior>())
                   : OwnerPtr<tfam::IRyxActionOffsetBehavior>(NewOwnerPtr<tfam::RyxActionOffsetBehavior>());
        EXPECT_EQ(bool(opBehavior->GetOffsetPickFilter(m_pDoc)), family);
        // Started through the creator and not by the command, so that either behaviour can be put
        // into the tool.
        IActionManager::Get()->StartAction(
            tfam::RyxActionOffsetCreator::Create(NewOwnerPtr<tfam::RyxActionOffsetInput>(std::move(opBehavior))));
        auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
        ASSERT_NE(pPick, nullptr);
        EXPECT_EQ(dynamic_cast<tfam::ZmOffsetPickFilter*>(pPick->GetPickFilter()) != nullptr, family);
        // Checked apart from the type above, since a failed cast would also pass for a filter of
        // some other class. The default behaviour must give no filter at all.
        EXPECT_EQ(pPick->GetPickFilter() == nullptr, !family);
        // Any element, the model line too, without a filter.
        ViewInput::MovePoint(View(), {500, -1000, 0});
        EXPECT_EQ(PickCandidate::GetReferences().empty(), family);
        // Ends this tool before the next behaviour is tried, so that the current action is the new
        // tool's pick.
        IActionManager::Get()->PopAllActions();
    }
    // The tool's own filter: everything but a text.
    tfam::OffsetPickFilter filter;
    struct Case {
        const char* name;
        ElementId id;
        bool allowed;
    };
    // An id without an element is allowed, so the filter refuses what it recognises as a text and
    // does not demand that the element exists.
    const Case cases[] = {{"a plane", m_plane, true},
                          {"a model line", m_modelLine, true},
                          {"a text", m_text, false},
                          {"an id without an element", ElementId(99999), true}};
    for (const Case& c : cases) EXPECT_EQ(filter.AllowElement(c.id), c.allowed) << c.name;
    // The text's own node passes here although its element was refused above, so the refusal rests
    // on AllowElement alone.
    EXPECT_TRUE(filter.AllowGraphicsNode(IGraphicsNodeReference(m_text, {})));
}

TEST_F(OffsetToolTest, EachBehaviourKeepsItsOwnLastValueOnlyForTheExactTextTrue) {
    struct Case {
        const wchar_t* record;
        bool kept;
    };
    // A capital letter or a trailing blank is enough to switch keeping off, and the null case
    // removes the record altogether. The kept case runs first, so the later ones also show that
    // values stored earlier are not brought back.
    const Case cases[] = {{L"true", true}, {L"True", false}, {L"true ", false}, {nullptr, false}};
    for (const Case& c : cases) {
        const std::string name = c.record ? Text(c.record) : "none";
        if (c.record) IBehaviorConfig::Get()->SetConfigRecord(BehaviorConfigRecordNames::KeepPreEditValue, c.record);
        else IBehaviorConfig::Get()->RemoveConfigRecord(BehaviorConfigRecordNames::KeepPreEditValue);
        // Each one used with its own value, in turn.
        auto set = [](tfam::RyxActionOffsetBehavior& behaviour, const wchar_t* text) {
            // The arguments refer to the item by pointer, so both are locals that live until the
            // event has been handled.
            ryx::TextValueInput item(1, L"偏移值:", text, nullptr);
            ryx::ValueInputChangeEventArgs args(&item);
            behaviour.onEvent(&args);
        };
        {
            // Each behaviour is destroyed at the end of its block, so a kept value must outlive
            // the object. The three different numbers reveal a shared store, which would hand 333
            // to all of them.
            tfam::RyxActionOffsetBehavior defaultBehaviour;
            set(defaultBehaviour, L"111");
        }
        {
            tfam::RyxZmActionOffsetBehavior familyBehaviour;
            set(familyBehaviour, L"222");
        }
        {
            ZmActionOffsetBehavior classic;
            // The classic behaviour takes its value as a number through an action input event, not
            // as text from a panel item.
            ActionInputEventArgs args(L"zmEditOffset", Any(333.0));
            classic.OnActionInputEvent(&args);
        }
        double value = 0;
        tfam::RyxActionOffsetBehavior defaultBehaviour;
        defaultBehaviour.GetOffsetValue(value);
        EXPECT_EQ(value, c.kept ? 111 : 1000) << name;
        tfam::RyxZmActionOffsetBehavior familyBehaviour;
        familyBehaviour.GetOffsetValue(value);
        EXPECT_EQ(value, c.kept ? 222 : 1000) << name;
        ZmActionOffsetBehavior classic;
        classic.GetOffsetValue(value);
        EXPECT_EQ(value, c.kept ? 333 : 1000) << name;
    }
}

TEST_F(OffsetToolTest, ARefusedOffsetIsRolledBackAndACurveThatCannotBeOffsetIsRefusedOnTheClick) {
    ElementId left;
    {
        // Committed as a step of its own before the undo names are noted, so the later comparisons
        // show exactly what the offset itself leaves behind.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"planes");
        left = fixtures::AddParametricFixture(m_pDoc).left;
        op->Commit();
    }
    const std::vector<std::wstring> before = Undo();
    const Vector3d origin = m_pDoc->GetElement(left)->QueryObject<IReferencePlane>()->GetOrigin();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    // Without copy "左" itself would move, which the width held about the fixed centre forbids.
    const std::wstring at = L" at " + std::to_wstring(origin.X() - 50) + L" 0 0\n";
    fixtures::Replay replay = Play(L"dynamic-panel 复制=false\npick " + std::to_wstring(left.AsInt64()) + L" node 1" + at);
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().title), "偏移");
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().text), "偏移操作不满足约束条件！");
    EXPECT_EQ(Testing::GetMessageBoxes().back().buttons, 1);
    // After the rollback there must be no undo step, and the plane must stand at its old origin
    // again.
    EXPECT_EQ(Undo(), before);
    EXPECT_TRUE(Vector3dUtils::IsEqual(m_pDoc->GetElement(left)->QueryObject<IReferencePlane>()->GetOrigin(), origin));
    // A NURBS curve has no offset: an empty preview, then the box on the click, and no transaction.
    replay = Play(L"move 500 -3000 0\nprint preview\npick NURBS 0 at 500 -3000 0\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_NE(replay.out.find("no preview"), std::string::npos) << replay.out;
    // One box from the refused move and one from the curve. The undo names still match those noted
    // at the start, and the tool goes on running after both.
    EXPECT_EQ(Testing::GetMessageBoxes().size(), 2u);
    EXPECT_EQ(Undo(), before);
    EXPECT_NE(Tool(), nullptr);
}

TEST_F(OffsetToolTest, TheCursorIsTakenOntoTheWorkPlaneAlongTheCameraOrStraightWhenItLooksAlongIt) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    ICamera* pCamera = View()->GetCanvas()->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    struct Case {
        const char* name;
        Vector3d direction;
        Vector3d up;
        Vector3d expected;
    };
    // The slanting case tells a projection from simply dropping z: from (100, 200, 300) along (0,
    // 1, -1) it takes 300 steps to reach z = 0, which moves y to 500. Along (1, 0, 0) z never
    // changes and the plane is never reached, so the point drops straight down.
    const Case cases[] = {
        {"straight down", {0, 0, -1}, {0, 1, 0}, {100, 200, 0}},
        {"slanting", {0, 1, -1}, {0, 1, 1}, {100, 500, 0}},
        {"along the work plane", {1, 0, 0}, {0, 0, 1}, {100, 200, 0}},
    };
    for (const Case& c : cases) {
        // The position is the same in each case and does not enter the expected points: the cursor
        // travels along the camera's direction, not along a ray from the camera.
        ASSERT_TRUE(pCamera->Set({0, 0, 5000}, c.direction, c.up)) << c.name;
        const Vector3d got = Tool()->GetMousePointOnWorkPlane(View(), {100, 200, 300});
        EXPECT_TRUE(Vector3dUtils::IsEqual(got, c.expected, 1e-6))
            << c.name << ": " << got.X() << " " << got.Y() << " " << got.Z();
    }
}

TEST_F(OffsetToolTest, KeepPreEditValueCarriesTheValueIntoTheNextRunShownWithOneDecimal) {
    // Escape ends the first run before the command starts the second, so 250.5 has to come from
    // the kept value and not from a live tool. Once the record is removed, the third run must
    // begin at 1000 again.
    const fixtures::Replay replay = Play(
        L"config KeepPreEditValue true\n"
        L"command zmOffsetSelectionCmd\n"
        L"dynamic-panel 偏移值:=250.5\n"
        L"key Escape\n"
        L"command zmOffsetSelectionCmd\n"
        L"print dynamic-panel\n"
        L"key Escape\n"
        L"config KeepPreEditValue none\n"
        L"command zmOffsetSelectionCmd\n"
        L"print dynamic-panel\n"
        L"key Escape\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    const size_t carried = replay.out.find("item 1 text \"偏移值:\": \"250.5\"\n");
    EXPECT_NE(carried, std::string::npos) << replay.out;
    // Searched from the carried value onwards, so that the 1000.0 found belongs to the run after
    // the record was removed.
    EXPECT_NE(replay.out.find("item 1 text \"偏移值:\": \"1000.0\"\n", carried), std::string::npos) << replay.out;
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(OffsetToolTest, TheOffsetPanelScreenshot) {
    const fixtures::ScreenshotFont font;
    // The panel belongs to the running tool, so the command has to succeed before the picture is
    // taken.
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmOffsetSelectionCmd"));
    fixtures::ScreenshotDynamicPanel("offset-dynamic-panel.png");
}

}  // namespace
