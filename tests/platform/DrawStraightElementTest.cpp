/*
 * Drives the straight-line drawing action with simulated moves, clicks and keys, and checks its
 * status, prompts, preview graphics and finished lines. Start installs callbacks that write to the
 * fixture's shared log, so the order and the points of updates and finishes can be compared as one
 * string. The preview is read back from the action manager's temporary graphics and the prompts
 * from its messages, not from the action itself. The action belongs to the manager once started,
 * so a test must know that it still runs before it reads its state.
 */
#include "ActionFixture.h"
#include "vexa/ActionDrawStraightElement.h"

using namespace vexa;
using namespace actiontest;

namespace {

class DrawStraightElementTest : public ActionTest {
protected:
    // The raw pointer is taken before the owner moves into the manager. It does not keep the
    // action alive, so after an ending step only the manager may be asked about it.
    ActionDrawStraightElement* Start() {
        OwnerPtr<ActionDrawStraightElement> opAction = NewOwnerPtr<ActionDrawStraightElement>();
        ActionDrawStraightElement* pAction = opAction.get();
        pAction->SetDefinePromptMsgCallback([](DrawLineStatus status) { return L"status " + std::to_wstring(status); });
        pAction->SetOnLineUpdateCallback([this](IUiView* pView, const Vector3d& start, const Vector3d& end) {
            // An update from a view other than the fixture's gets a suffix, which makes the log
            // comparison fail.
            m_log.push_back("update " + Fmt(start) + Fmt(end) + (pView == m_view.pUiView ? "" : " elsewhere"));
            OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
            if (end.X() < 0) return opGroup;  // left of the start: no preview
            // Doubling the end tells the callback's graphics from the bare line: a cursor at (5 0
            // 0) previews a line to (10 0 0).
            opGroup->AddChild(IGraphicsLine::Create(start, end * 2));
            return opGroup;
        });
        pAction->SetOnLineFinishedCallback(
            [this](IUiView*, const Vector3d& start, const Vector3d& end, const ISnap*, const ISnap*) {
                m_log.push_back("finished " + Fmt(start) + Fmt(end));
                // The id is the log's size after this entry, so a finish that is the first entry
                // in an empty log answers ElementId(1).
                return ElementId(static_cast<int64_t>(m_log.size()));
            });
        Actions()->StartAction(std::move(opAction));
        return pAction;
    }
    std::string Preview() const {
        std::vector<std::string> lines;
        for (const IGraphicsElementShape* pShape : Actions()->GetAllTempGraphics())
            for (const IGraphicsLine* pLine : pShape->CollectNodesOf<IGraphicsLine>())
                lines.push_back(Fmt(pLine->GetStartPoint()) + "-" + Fmt(pLine->GetEndPoint()));
        return Join(lines);
    }
    std::string Prompts() const {
        std::string text;
        for (const std::wstring& p : IActionManager::GetPromptMessages())
            if (!p.empty()) text += (text.empty() ? "" : ", ") + StringUtil::ToString(p);
        return text;
    }
};

}  // namespace

TEST_F(DrawStraightElementTest, DrawsLineAfterLineWithThePreviewOfTheCallback) {
    ActionDrawStraightElement* pAction = Start();
    EXPECT_EQ(pAction->GetDrawLineStatus(), DLS_GettingStartPoint);
    EXPECT_EQ(Prompts(), "status 1");
    Move(3, 3, 0);  // no start point yet: no update
    Click(1, 0, 0);
    EXPECT_EQ(pAction->GetDrawLineStatus(), DLS_GettingEndPoint);
    EXPECT_EQ(Prompts(), "status 2");
    Move(5, 0, 0);
    EXPECT_EQ(Preview(), "(1 0 0)-(10 0 0)");
    Move(-5, 0, 0);  // the callback gives an empty group: nothing shown
    EXPECT_EQ(Preview(), "");
    Move(4, 4, 0);
    Click(1, 0, 0);  // onto the start point: ignored, the end point is still awaited
    EXPECT_EQ(pAction->GetDrawLineStatus(), DLS_GettingEndPoint);
    Click(4, 4, 0);
    EXPECT_EQ(Preview(), "");
    EXPECT_EQ(pAction->GetDrawLineStatus(), DLS_GettingStartPoint);
    // Three moves after the start point give three updates; neither the earlier move nor the
    // clicks add one.
    EXPECT_EQ(Log(), "update (1 0 0)(5 0 0), update (1 0 0)(-5 0 0), update (1 0 0)(4 4 0), "
                     "finished (1 0 0)(4 4 0)");
    ASSERT_EQ(pAction->GetFinishedLines().size(), 1u);
    EXPECT_TRUE(Actions()->IsRunning(pAction));
}

TEST_F(DrawStraightElementTest, EscapeDropsTheLineThenEndsTheTool) {
    ActionDrawStraightElement* pAction = Start();
    Click(0, 0, 0);
    Move(2, 0, 0);
    EXPECT_EQ(Preview(), "(0 0 0)-(4 0 0)");
    // With a start point set, Escape only drops the pending line; the second Escape finds none and
    // ends the action.
    Key(KeyCode::Escape);
    EXPECT_EQ(Preview(), "");
    EXPECT_EQ(pAction->GetDrawLineStatus(), DLS_GettingStartPoint);
    EXPECT_EQ(Prompts(), "status 1");
    EXPECT_TRUE(pAction->GetFinishedLines().empty());
    Key(KeyCode::Escape);
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    EXPECT_EQ(Log(), "update (0 0 0)(2 0 0)");
}

TEST_F(DrawStraightElementTest, WithoutCallbacksItShowsTheBareLine) {
    // Start is bypassed because it would install the callbacks. The preview then ends at the
    // cursor itself, (0 7 0), not at twice that point.
    Actions()->StartAction(NewOwnerPtr<ActionDrawStraightElement>());
    EXPECT_EQ(Prompts(), "");
    Click(0, 0, 0);
    Move(0, 7, 0);
    EXPECT_EQ(Preview(), "(0 0 0)-(0 7 0)");
    Move(0, 0.01, 0);  // too short to model
    EXPECT_EQ(Preview(), "");
}

TEST_F(DrawStraightElementTest, TheDrawLineModeSaysWhatFollowsAFinishedLine) {
    // The third click tells the modes apart. In DLM_Separate it starts a new line, in DLM_Chain it
    // finishes a line begun at (5 0 0), and in DLM_Single it is not sent because the action has
    // ended.
    struct Case {
        int mode;
        const char* lines;  // after clicks at (0 0 0), (5 0 0), (5 5 0)
        bool running;
        DrawLineStatus status;
    };
    const Case cases[] = {
        {DLM_Separate, "finished (0 0 0)(5 0 0)", true, DLS_GettingEndPoint},
        {DLM_Chain, "finished (0 0 0)(5 0 0), finished (5 0 0)(5 5 0)", true, DLS_GettingEndPoint},
        {DLM_Single, "finished (0 0 0)(5 0 0)", false, DLS_GettingEndPoint},
    };
    for (const Case& c : cases) {
        m_log.clear();
        ActionDrawStraightElement* pAction = Start();
        // Without updates the log holds finishes only, which also makes the first created id 1.
        pAction->SetOnLineUpdateCallback(nullptr);
        pAction->SetDrawLineMode(c.mode);
        Click(0, 0, 0);
        Click(5, 0, 0);
        const bool runningAfterOne = Actions()->IsRunning(pAction);
        if (runningAfterOne) Click(5, 5, 0);
        EXPECT_EQ(Log(), c.lines) << c.mode;
        EXPECT_EQ(runningAfterOne, c.running) << c.mode;
        // An ended action must not be read through pAction, so the status and id checks are left
        // out for it.
        if (!runningAfterOne) continue;
        EXPECT_EQ(pAction->GetDrawLineStatus(), c.status) << c.mode;
        // Each finished line keeps what the callback answered for it.
        EXPECT_EQ(pAction->GetCreatedElementIds().size(), pAction->GetFinishedLines().size()) << c.mode;
        EXPECT_EQ(pAction->GetCreatedElementIds().front(), ElementId(1)) << c.mode;
        Actions()->PopAllActions();
    }
}
