// The family UI library's curve tools: the points they report, their previews, the behaviour calls
// of the tools the creators build, the creation-context records.
#include <sstream>

#include "ActionFixture.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Journal.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Drives the curve drawing tools with the fixture's clicks, cursor moves and keys, and checks what
// comes out: the points handed to callbacks, the preview as the journal prints it, the prompt, and
// the order of behaviour calls. The recording behaviours are stubs that push one string per logged
// call into a vector they do not own, so a whole session compares as one joined text. A tool is
// moved into the action manager when it starts, so tests that still need it keep a raw pointer
// taken beforehand. Later tests cover half-ellipse geometry, creation-context records and snaps.
class DrawCurveToolsTest : public ActionTest {
protected:
    // What the journal's "print preview" shows now.
    static std::string Preview() {
        std::ostringstream out;
        std::wstring error;
        JournalPlayer::PlayText(L"print preview\n", L".", out, &error);
        // Only trailing newlines are dropped; those between shapes stay, so a guide line with an
        // arc reads "line ...\narc ...".
        std::string text = out.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    static std::string Prompt() {
        // Reads the first entry of the running list and gives an empty string when no tool runs,
        // so a tool that has ended shows up as a failed comparison instead of a crash.
        const std::vector<IActionManager::RunningAction> running = IActionManager::Get()->GetRunningActions();
        return running.empty() ? std::string() : StringUtil::ToString(running.front().pAction->GetPromptMessage());
    }
};

// Records every call the tool makes of its behaviour, and answers prompts by step.
class RecordingArcBehavior : public tfam::RyxIActionDrawArcByCenterEndPtBehavior {
public:
    // The log is borrowed: the vector must outlive the tool that ends up owning this behaviour.
    explicit RecordingArcBehavior(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    bool DefineInputDialog(std::wstring&, std::vector<tfam::RyxInputDialogItem>&, std::wstring&) override {
        return Note("dialog");
    }
    bool OnActionInputEvent(IActionInputEventArgs* pArgs) override {
        return Note("input " + StringUtil::ToString(pArgs->GetInputId()));
    }
    bool OnPropertyPanelEvent(IActionInputEventArgs*) override { return Note("property"); }
    // Step 3 returns true without touching the text, which lets the test see that the tool then
    // goes on showing "step 2".
    bool DefinePromptMsg(std::wstring& prompt, int step) override {
        if (step != 3) prompt = L"step " + std::to_wstring(step);
        return Note("prompt " + std::to_string(step));
    }
    bool DefineCursorType(int& cursorType) override {
        cursorType = 4;
        return Note("cursor");
    }
    bool OnInitAction(IUiView*) override { return Note("init"); }
    bool OnEnterGettingCenterPointState(IUiView*) override { return Note("centre state"); }
    bool OnEnterGettingStartPointState(IUiView*) override { return Note("start state"); }
    bool OnEnterGettingEndPointState(IUiView*) override { return Note("end state"); }
    bool OnArcFinished(IUiView*, const Vector3d& c, const Vector3d& s, const Vector3d& e) override {
        return Note("finished " + Fmt(c) + Fmt(s) + Fmt(e));
    }
    bool OnActionFinished() override { return Note("ended"); }
    // Logged so that a request for the offset would show: the expected sequence of the centre-end
    // test has no "offset" entry.
    bool GetOffset(double& offset) override {
        offset = 0;
        return Note("offset");
    }
    // Left out of the log, so the expected sequence does not depend on how many cursor moves a
    // test makes.
    bool OnCursorMoved(IUiView*, const std::vector<Vector3d>&, const Vector3d&) override { return true; }
    // Logs how many points the tool has so far, so one arc gives "picked 1", "picked 2", "picked
    // 3".
    bool OnPointPicked(IUiView*, const std::vector<Vector3d>& points) override {
        return Note("picked " + std::to_string(points.size()));
    }

private:
    // Returning true lets an override record its call and accept it in a single statement.
    bool Note(const std::string& call) {
        m_pLog->push_back(call);
        return true;
    }
    std::vector<std::string>* m_pLog;
};

class RecordingRectBehavior : public tfam::RyxIActionDrawRectBehavior {
public:
    // drawsPreview decides whether GetPreviewShape supplies a shape or leaves the preview to the
    // tool.
    RecordingRectBehavior(std::vector<std::string>* pLog, bool drawsPreview)
        : m_pLog(pLog), m_drawsPreview(drawsPreview) {}
    bool DefineInputDialog(std::wstring&, std::vector<tfam::RyxInputDialogItem>&, std::wstring&) override {
        return false;
    }
    bool OnActionInputEvent(IActionInputEventArgs*) override { return true; }
    bool OnCursorMoved(IUiView*, const Vector3d&, const Vector3d&) override { return true; }
    bool DefinePromptMsg(std::wstring& prompt, int step) override {
        prompt = L"corner " + std::to_wstring(step);
        return true;
    }
    bool DefineCursorType(int& cursorType) override {
        cursorType = 8;
        return true;
    }
    bool OnInitAction(IUiView*) override { return Note("init"); }
    bool OnEnterGettingFirstPointState(IUiView*) override { return Note("first state"); }
    bool OnEnterGettingSecondPointState(IUiView*) override { return Note("second state"); }
    bool OnRectFinished(IUiView*, const Vector3d& a, const Vector3d& b, const ISnap*, const ISnap*) override {
        return Note("finished " + Fmt(a) + Fmt(b));
    }
    bool OnActionFinished() override { return Note("ended"); }
    bool GetPreviewShape(IUiView*, const Vector3d& a, const Vector3d& b,
                         OwnerPtr<IGraphicsElementShape>& opShape) override {
        // Answering false leaves opShape unset, and the tool falls back to its own four-sided
        // outline.
        if (!m_drawsPreview) return false;
        opShape = IGraphicsElementShape::Create();
        // A single diagonal from corner to corner cannot be mistaken for the tool's outline, so
        // the preview text shows which side drew it.
        opShape->AddChild(GCurveCreator::CreateGLine(a, b));
        return true;
    }

private:
    bool Note(const std::string& call) {
        m_pLog->push_back(call);
        return true;
    }
    std::vector<std::string>* m_pLog;
    bool m_drawsPreview;
};

class RecordingEllipseBehavior : public tfam::RyxIActionDrawEllipseArcBehavior {
public:
    // starts becomes the answer of OnActionInit; with false the tool ends at once, yet
    // OnActionFinished is still called.
    RecordingEllipseBehavior(std::vector<std::string>* pLog, bool starts) : m_pLog(pLog), m_starts(starts) {}
    bool OnActionInit() override {
        m_pLog->push_back("init");
        return m_starts;
    }
    // Ownership of the arc arrives here and ends with the call, so its end points are written to
    // the log as text first.
    ElementId OnDrawEllipseArcFinished(IUiView*, OwnerPtr<IEllipse3d> opArc) override {
        m_pLog->push_back("finished " + Fmt(opArc->GetStartPoint()) + Fmt(opArc->GetEndPoint()));
        return ElementId(7);
    }
    void OnActionFinished() override { m_pLog->push_back("ended"); }

private:
    std::vector<std::string>* m_pLog;
    bool m_starts;
};

}  // namespace

TEST_F(DrawCurveToolsTest, ThreePointArcsReportStartEndAndPointOnArc) {
    for (bool newUi : {false, true}) {
        // Both branches must have one type, so the derived pointer is converted explicitly. The
        // same steps then run on the base tool and on the derived one, and newUi in the failure
        // message tells which failed.
        OwnerPtr<ActionDrawArcBy3PtsElement> opTool =
            newUi ? OwnerPtr<ActionDrawArcBy3PtsElement>(NewOwnerPtr<tfam::RyxActionDrawArcBy3PtsElement>())
                  : NewOwnerPtr<ActionDrawArcBy3PtsElement>();
        // Taken before the move below empties opTool; it is not used after the second Escape has
        // ended the tool.
        ActionDrawArcBy3PtsElement* pTool = opTool.get();
        std::vector<std::string> calls;
        pTool->SetOnArcFinishedCallback(
            [&calls](IUiView*, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const ISnap*, const ISnap*) {
                calls.push_back(Fmt(p1) + Fmt(p2) + Fmt(p3));
                // The id is the number of calls so far, so the first arc yields ElementId(1),
                // which the tool must list among its created elements.
                return ElementId(calls.size());
            });
        Actions()->StartAction(std::move(opTool));
        EXPECT_EQ(Prompt(), "请输入圆弧起点") << newUi;
        Click(-10, 0, 0);
        Move(5, 5, 0);
        // With one point picked there is no arc yet, so the preview is a straight line from the
        // start to the cursor.
        EXPECT_EQ(Preview(), "line (-10, 0, 0) (5, 5, 0)") << newUi;
        Click(10, 0, 0);
        EXPECT_EQ(Prompt(), "请输入圆弧上的一点") << newUi;
        // The circle through (-10, 0, 0), (10, 0, 0) and (0, 10, 0) has its centre at the origin
        // and radius 10.
        Move(0, 10, 0);
        EXPECT_EQ(Preview(), "arc (-10, 0, 0) (10, 0, 0) centre (0, 0, 0) radius 10") << newUi;
        Click(0, 0, 0);  // on the chord: no arc, picked again
        EXPECT_EQ(pTool->GetStep(), 3) << newUi;
        Click(0, 10, 0);
        // The callback gets the points in picking order: start, end, then the point on the arc.
        // The rejected click on the chord left no call behind.
        EXPECT_EQ(calls, std::vector<std::string>({"(-10 0 0)(10 0 0)(0 10 0)"})) << newUi;
        EXPECT_EQ(pTool->GetCreatedElementIds(), std::vector<ElementId>({ElementId(1)})) << newUi;
        EXPECT_EQ(Preview(), "no preview") << newUi;
        // Escape drops the arc begun, then ends the tool.
        Click(0, 0, 0);
        Key(KeyCode::Escape);
        EXPECT_EQ(pTool->GetStep(), 1) << newUi;
        Key(KeyCode::Escape);
        EXPECT_EQ(Actions()->GetActionCount(), 0u) << newUi;
        // The arc dropped by Escape was never reported, so the count stays at one.
        EXPECT_EQ(calls.size(), 1u) << newUi;
    }
}

TEST_F(DrawCurveToolsTest, CircleRadiusIsMeasuredInTheWorkPlane) {
    auto opTool = NewOwnerPtr<tfam::RyxActionDrawCircleElementBase>();
    std::vector<std::string> calls;
    opTool->SetOnActionFinished([&calls](IUiView*, const Vector3d& centre, const Vector3d& onCircle) {
        calls.push_back(Fmt(centre) + Fmt(onCircle));
        return ElementId::InvalidID;
    });
    Actions()->StartAction(std::move(opTool));
    Click(1, 1, 0);
    Move(4, 5, 9);  // 5 away in the plane, above it
    // The offsets in the plane are 4 - 1 = 3 and 5 - 1 = 4, giving radius 5; the height of 9 does
    // not count.
    EXPECT_EQ(Preview(), "circle centre (1, 1, 0) radius 5");
    Click(1, 1, 6);  // straight above the centre: no radius, picked again
    Click(4, 5, 9);
    // The callback receives the picked point with its height of 9, not its projection into the
    // plane.
    EXPECT_EQ(calls, std::vector<std::string>({"(1 1 0)(4 5 9)"}));
}

TEST_F(DrawCurveToolsTest, HalfEllipsesFromAnAxisAndAPoint) {
    struct Case {
        const char* name;
        // a and b are the ends of the axis, p the point that sets the other radius and the side
        // the arc bulges to.
        Vector3d a, b, p;
        bool made;
        // middle is the arc's point halfway along its angle range; it tells the two possible sides
        // apart.
        Vector3d centre, middle;
        // major is half the length of a-b and minor the distance of p from that axis. For
        // "upright" the axis is 6 long and p lies 2 away from it, giving 3 and 2. The arc need not
        // pass through p: in "flat", p = (3, 4, 0) gives minor 4, reached at (0, 4, 0).
        double major, minor;
    };
    const Case cases[] = {
        {"flat", {-10, 0, 0}, {10, 0, 0}, {3, 4, 0}, true, {0, 0, 0}, {0, 4, 0}, 10, 4},
        {"other side", {-10, 0, 0}, {10, 0, 0}, {3, -4, 0}, true, {0, 0, 0}, {0, -4, 0}, 10, 4},
        {"upright", {0, 0, 0}, {0, 0, 6}, {2, 0, 1}, true, {0, 0, 3}, {2, 0, 3}, 3, 2},
        {"point on the axis", {-10, 0, 0}, {10, 0, 0}, {30, 0, 0}, false, {}, {}, 0, 0},
        {"no axis", {1, 1, 1}, {1, 1, 1}, {3, 4, 0}, false, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        OwnerPtr<IEllipse3d> opArc = tfam::RyxActionDrawEllipseArcCreator::MakeHalfEllipse(c.a, c.b, c.p);
        // A point on the axis line gives minor 0 and equal ends give major 0; in both cases no arc
        // is made. The assertion comes first because the checks below dereference the pointer.
        ASSERT_EQ(opArc.IsValid(), c.made) << c.name;
        if (!opArc) continue;
        // Squared distances are compared, so 1e-12 allows a deviation of 1e-6.
        EXPECT_LT(Vector3dUtils::SqrDistance(opArc->GetStartPoint(), c.a), 1e-12) << c.name;
        EXPECT_LT(Vector3dUtils::SqrDistance(opArc->GetEndPoint(), c.b), 1e-12) << c.name;
        EXPECT_LT(Vector3dUtils::SqrDistance(opArc->GetCenter(), c.centre), 1e-12) << c.name;
        EXPECT_LT(Vector3dUtils::SqrDistance(opArc->GetPointAtAngle(opArc->GetAngleAt(0.5)), c.middle), 1e-12)
            << c.name;
        EXPECT_DOUBLE_EQ(opArc->GetMajorRadius(), c.major) << c.name;
        EXPECT_DOUBLE_EQ(opArc->GetMinorRadius(), c.minor) << c.name;
    }
}

TEST_F(DrawCurveToolsTest, EllipseToolPreviewsAndHandsTheArcToItsBehaviour) {
    // A missing input and an input without a behaviour are both refused with an empty pointer.
    EXPECT_FALSE(tfam::RyxActionDrawEllipseArcCreator::Create(nullptr));
    EXPECT_FALSE(
        tfam::RyxActionDrawEllipseArcCreator::Create(NewOwnerPtr<tfam::RyxActionDrawEllipseArcInput>(nullptr)));

    Actions()->StartAction(tfam::RyxActionDrawEllipseArcCreator::Create(
        NewOwnerPtr<tfam::RyxActionDrawEllipseArcInput>(NewOwnerPtr<RecordingEllipseBehavior>(&m_log, false))));
    EXPECT_EQ(Actions()->GetActionCount(), 0u);  // the behaviour refused to start
    EXPECT_EQ(Log(), "init, ended");

    // The log is shared by both runs, so the entries of the refused start must go first.
    m_log.clear();
    OwnerPtr<ActionBase> opTool = tfam::RyxActionDrawEllipseArcCreator::Create(
        NewOwnerPtr<tfam::RyxActionDrawEllipseArcInput>(NewOwnerPtr<RecordingEllipseBehavior>(&m_log, true)));
    EXPECT_NE(dynamic_cast<tfam::RyxActionBase*>(opTool.get()), nullptr);
    Actions()->StartAction(std::move(opTool));
    Click(-10, 0, 0);
    Click(10, 0, 0);
    Move(0, 4, 0);
    EXPECT_EQ(Preview(), "ellipse (-10, 0, 0) (10, 0, 0) centre (0, 0, 0) radii 10 4");
    Click(5, 0, 0);  // on the axis: picked again
    Click(0, 4, 0);
    Key(KeyCode::Escape);
    // One "finished" entry shows that the click on the axis was not reported. A single Escape ends
    // the tool here because no new arc had been begun.
    EXPECT_EQ(Log(), "init, finished (-10 0 0)(10 0 0), ended");
}

TEST_F(DrawCurveToolsTest, CentreEndArcToolCallsItsBehaviourStepByStep) {
    OwnerPtr<ActionBase> opTool = tfam::RyxActionDrawArcModelLineByCenterEndPtCreator::Create(
        NewOwnerPtr<tfam::RyxActionDrawArcByCenterEndPtInput>(NewOwnerPtr<RecordingArcBehavior>(&m_log)));
    // Stays usable after the move for as long as the tool runs; the checks below read the cursor
    // type and send an input event through it.
    ActionBase* pTool = opTool.get();
    Actions()->StartAction(std::move(opTool));
    EXPECT_EQ(pTool->GetCursorType(), 4);
    EXPECT_EQ(Prompt(), "step 1");
    Click(0, 0, 0);
    EXPECT_EQ(Prompt(), "step 2");
    Move(0, 10, 0);
    EXPECT_EQ(Preview(), "line (0, 0, 0) (0, 10, 0)");
    // This point fixes the radius at 10; from here on the cursor gives only a direction.
    Click(10, 0, 0);
    EXPECT_EQ(Prompt(), "step 2");  // the behaviour left the text of step 3 as it was
    // The shorter turn to the ray towards the cursor; half a circle turns clockwise.
    struct Case {
        Vector3d cursor;
        const char* preview;
    };
    // The guide line runs to the cursor itself, while the arc ends where that ray meets the
    // circle: a cursor at (0, -3, 0) gives an arc end at (0, -10, 0).
    const Case cases[] = {
        {{0, 10, 0}, "line (0, 0, 0) (0, 10, 0)\narc (10, 0, 0) (0, 10, 0) centre (0, 0, 0) radius 10"},
        {{0, -3, 0}, "line (0, 0, 0) (0, -3, 0)\narc (10, 0, 0) (0, -10, 0) centre (0, 0, 0) radius 10"},
        {{-20, 0, 0}, "line (0, 0, 0) (-20, 0, 0)\narc (10, 0, 0) (-10, 0, 0) centre (0, 0, 0) radius 10"},
    };
    for (const Case& c : cases) {
        Move(c.cursor.X(), c.cursor.Y(), c.cursor.Z());
        EXPECT_EQ(Preview(), c.preview) << Fmt(c.cursor);
    }
    // The creator returns an ActionBase, so a dynamic cast is needed to reach OnActionInputEvent.
    tfam::RyxActionBase* pRyx = dynamic_cast<tfam::RyxActionBase*>(pTool);
    ASSERT_NE(pRyx, nullptr);
    ActionInputEventArgs args(L"EditOffsetId", Any(2.5));
    EXPECT_TRUE(pRyx->OnActionInputEvent(&args));
    Click(0, 10, 0);
    Key(KeyCode::Escape);
    // Order matters here: each state is entered before its prompt is requested, and "picked 3"
    // comes before "finished". Afterwards the tool returns to the centre state without a second
    // "init" or "cursor".
    EXPECT_EQ(Log(),
              "init, cursor, centre state, prompt 1, picked 1, start state, prompt 2, picked 2, end state, "
              "prompt 3, input EditOffsetId, picked 3, finished (0 0 0)(10 0 0)(0 10 0), centre state, "
              "prompt 1, ended");
}

TEST_F(DrawCurveToolsTest, RectangleToolDrawsItsOutlineUnlessTheBehaviourDrawsOne) {
    for (bool behaviourDraws : {false, true}) {
        m_log.clear();
        OwnerPtr<ActionBase> opTool = tfam::RyxActionDrawRectCreator::Create(
            NewOwnerPtr<tfam::RyxActionDrawRectInput>(NewOwnerPtr<RecordingRectBehavior>(&m_log, behaviourDraws)));
        // Before the start the cursor type is still 0; the behaviour's value of 8 appears only
        // once the tool runs.
        EXPECT_EQ(opTool->GetCursorType(), 0);
        ActionBase* pTool = opTool.get();
        Actions()->StartAction(std::move(opTool));
        EXPECT_EQ(pTool->GetCursorType(), 8);
        EXPECT_EQ(Prompt(), "corner 1");
        Click(0, 0, 0);
        EXPECT_EQ(Prompt(), "corner 2");
        Move(4, 3, 0);
        EXPECT_EQ(Preview(), behaviourDraws ? "line (0, 0, 0) (4, 3, 0)"
                                            : "line (0, 0, 0) (4, 0, 0)\nline (4, 0, 0) (4, 3, 0)\n"
                                              "line (4, 3, 0) (0, 3, 0)\nline (0, 3, 0) (0, 0, 0)")
            << behaviourDraws;
        Move(4, 0, 0);  // no height: no outline of its own
        EXPECT_EQ(Preview(), behaviourDraws ? "line (0, 0, 0) (4, 0, 0)" : "no preview") << behaviourDraws;
        Click(4, 3, 0);
        Key(KeyCode::Escape);
        EXPECT_EQ(Log(), "init, first state, second state, finished (0 0 0)(4 3 0), first state, ended")
            << behaviourDraws;
    }
    // The other creators also refuse a missing behaviour or a missing input.
    EXPECT_FALSE(tfam::RyxActionDrawRectCreator::Create(NewOwnerPtr<tfam::RyxActionDrawRectInput>(nullptr)));
    EXPECT_FALSE(tfam::RyxActionDrawArcModelLineByCenterEndPtCreator::Create(nullptr));
}

TEST_F(DrawCurveToolsTest, CreationContextSetUpsAreRecordedUntilTheHostIsReset) {
    auto opTool = NewOwnerPtr<ActionDrawArcBy3PtsElement>();
    // A null action is accepted and recorded as it is; only the page id tells this entry's origin.
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(nullptr, L"page a");
    tfam::AddDynamicPannelUtil::SetupModelLineCreationContextWithoutRef(opTool.get(), L"page b");
    const std::vector<tfam::AddDynamicPannelUtil::Setup>& setups = tfam::AddDynamicPannelUtil::GetRecordedSetups();
    // Stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_FALSE(setups[0].withoutReference);
    EXPECT_EQ(setups[0].pAction, nullptr);
    EXPECT_EQ(setups[0].pageId, L"page a");
    EXPECT_TRUE(setups[1].withoutReference);
    EXPECT_EQ(setups[1].pAction, opTool.get());
    Testing::ResetHostState();
    // The list is fetched again instead of being read through the reference taken before the
    // reset.
    EXPECT_TRUE(tfam::AddDynamicPannelUtil::GetRecordedSetups().empty());
}

namespace {

// Counts the picks it ranked candidates for.
class CountingPreprocessor : public ISnapCandidatesPreprocessor {
public:
    explicit CountingPreprocessor(int* pCount) : m_pCount(pCount) {}
    // Leaves the candidates untouched, so counting does not influence what a point snaps to. The
    // counter lives outside because the method is const and the tool takes ownership of the
    // object.
    void Process(std::vector<SnapCandidate>&) const override { ++*m_pCount; }

private:
    int* m_pCount;
};

std::string SnapText(const ISnap* pSnap) { return pSnap ? std::to_string(pSnap->GetSnapType()) : "none"; }

}  // namespace

TEST_F(DrawCurveToolsTest, ToolsHandOnWhatTheirPointsSnappedTo) {
    {
        // The block ends the transaction before any tool starts; the plane it commits is the one
        // the clicks near x = 0 snap to.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_view.pDocument, L"plane");
        OwnerPtr<IReferencePlane> opPlane = NewOwnerPtr<IReferencePlane>();
        opPlane->SetNormal(Vector3d(1, 0, 0));
        opPlane->SetDirection(Vector3d(0, 1, 0));
        m_view.pDocument->AddElementOf(std::move(opPlane));
        op->Commit();
    }
    int ranked = 0;
    // A chain of lines: the second starts where the first ended, unsnapped, and ends on the plane.
    auto opLine = NewOwnerPtr<ActionDrawStraightElement>();
    opLine->SetDrawLineMode(DLM_Chain);
    opLine->SetSnapCandidatesPreprocessor(NewOwnerPtr<CountingPreprocessor>(&ranked));
    opLine->SetOnLineFinishedCallback(
        [this](IUiView*, const Vector3d& start, const Vector3d& end, const ISnap* pStart, const ISnap* pEnd) {
            m_log.push_back(Fmt(start) + SnapText(pStart) + Fmt(end) + SnapText(pEnd));
            return ElementId::InvalidID;
        });
    Actions()->StartAction(std::move(opLine));
    // Lies 10 from the plane and is pulled to (0, 100, 0), whereas the next click at x = 300 stays
    // where it is.
    Click(10, 100, 0);
    Click(300, 100, 0);
    Click(10, 300, 0);
    // A chain goes on after each line, so the tool has to be ended explicitly.
    Actions()->PopAllActions();
    EXPECT_EQ(Log(), "(0 100 0)2(300 100 0)none, (300 100 0)none(0 300 0)2");
    // One ranking per click, including the one at x = 300 that snapped to nothing.
    EXPECT_EQ(ranked, 3);

    // The arc hands on the snaps of its start and end.
    m_log.clear();
    // Both tools count into the same variable, so it starts again from zero.
    ranked = 0;
    auto opArc = NewOwnerPtr<tfam::RyxActionDrawArcBy3PtsElement>();
    opArc->SetSnapCandidatesPreprocessor(NewOwnerPtr<CountingPreprocessor>(&ranked));
    opArc->SetOnArcFinishedCallback([this](IUiView*, const Vector3d& p1, const Vector3d& p2, const Vector3d&,
                                           const ISnap* pSnap1, const ISnap* pSnap2) {
        m_log.push_back(Fmt(p1) + SnapText(pSnap1) + Fmt(p2) + SnapText(pSnap2));
        return ElementId::InvalidID;
    });
    Actions()->StartAction(std::move(opArc));
    Click(300, 0, 0);
    Click(5, 0, 0);
    Click(150, 150, 0);
    EXPECT_EQ(Log(), "(300 0 0)none(0 0 0)2");
    // The third click is ranked as well, although the callback receives no snap for the point on
    // the arc.
    EXPECT_EQ(ranked, 3);
}
