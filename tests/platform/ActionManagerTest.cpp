/*
 * Checks how the action manager runs its stack of tools: how children start, end and are
 * cancelled, when a finished tool is destroyed, and when posted requests run. The tools write to
 * the fixture's log from their handlers and destructors, so most checks compare one string that
 * shows what happened and in which order. Input goes through the view as clicks and keys, or
 * through RunEvent where the host itself acts. Tests that loop over cases rebuild the host for
 * each one, except where the cases are steps on one stack.
 */
#include "ActionFixture.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Services.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Counts its handlers and can be told what to do inside them.
class ProbeTool : public ActionBase {
public:
    // The functions below are empty unless a test sets them, which must happen before the moment
    // they are meant for: onInit before StartAction, the others before the input arrives.
    explicit ProbeTool(std::vector<std::string>* pLog, std::string name) : m_pLog(pLog), m_name(std::move(name)) {}
    ~ProbeTool() override { m_pLog->push_back(m_name + " destroyed"); }
    void InitAction(IUiView*) override {
        if (onInit) onInit(*this);
    }
    bool OnLButtonDown(IUiView*, const Vector3d&) override {
        if (onClick) onClick(*this);
        // Logged after onClick has run, through the tool's own members. An entry made by onClick
        // therefore comes first, and a "destroyed" may only follow this one.
        m_pLog->push_back(m_name + " click returns");
        return true;
    }
    bool OnKeyDown(IUiView* pView, int key) override {
        // Escape goes to the base class without a log entry, whatever takesKeys says, so a probe
        // can still be cancelled.
        if (key == KeyCode::Escape) return ActionBase::OnKeyDown(pView, key);
        m_pLog->push_back(m_name + " key " + std::to_string(key));
        if (onKey) onKey(*this);
        // Read after onKey, which may therefore change the answer for the key being handled. False
        // leaves the key to a tool below.
        return takesKeys;
    }
    void OnChildActionFinished(IUiView*) override { m_pLog->push_back(m_name + " child finished"); }

    std::function<void(ProbeTool&)> onInit;
    std::function<void(ProbeTool&)> onClick;
    std::function<void(ProbeTool&)> onKey;
    bool takesKeys = true;

private:
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

}  // namespace

TEST_F(ActionTest, ChildPickThenTheParentContinuesWithTheNextPick) {
    TwoPointTool* pTool = StartTwoPointTool();
    ASSERT_EQ(Actions()->GetActionCount(), 2u);
    // The running actions are listed bottom first, so index 1 is the pick that the tool started.
    EXPECT_TRUE(Actions()->GetRunningActions()[1].isChild);
    EXPECT_EQ(Actions()->GetChildAction(pTool), IActionManager::CurrentAction());
    EXPECT_EQ(pTool->GetDoc(), m_view.pDocument);

    Click(1, 2, 3);
    EXPECT_EQ(pTool->Step(), 2);
    ASSERT_EQ(Actions()->GetActionCount(), 2u);
    auto* pSecond = dynamic_cast<IPickPointAction*>(IActionManager::CurrentAction());
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->HasBasePoint());
    // The second pick starts from the point of the first, which the tool had received before it
    // set the base point.
    EXPECT_EQ(pSecond->GetBasePoint(), Vector3d(1, 2, 3));

    Click(4, 5, 6);
    EXPECT_EQ(Log(), "first (1 2 3), second (4 5 6)");
    // The second pick has been popped and the tool is on top again. It is still running, since
    // taking both points does not finish it.
    EXPECT_EQ(IActionManager::CurrentAction(), pTool);
    EXPECT_EQ(pTool->GetFinishStatus(), AFS_Running);
}

TEST_F(ActionTest, CancelAndEscapeTransitions) {
    enum Input { Point, Escape };
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        std::string log;
        size_t actionsLeft;
        std::vector<std::wstring> prompts;
    };
    // After going back from the second pick two actions are left, the tool and its new first pick.
    // The pick has no prompt and appears as an empty string, so the list of prompts has as many
    // entries as the stack.
    const Case cases[] = {
        {"escape in the first pick ends the tool", {Escape}, "first cancelled, destroyed", 0, {}},
        {"escape in the second pick goes back", {Point, Escape}, "first (0 0 0), second cancelled", 2,
         {L"first point", L""}},
        {"back, then escape again ends", {Point, Escape, Escape},
         "first (0 0 0), second cancelled, first cancelled, destroyed", 0, {}},
        {"escape without a child cancels the tool", {Point, Point, Escape},
         "first (0 0 0), second (0 0 0), cancel asked, destroyed", 0, {}},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // The reset drops the view that the fixture made, so SetUp is called by hand to create and
        // activate another.
        SetUp();
        // Cleared after the reset, because tools left by the case before may log their destruction
        // during it.
        m_log.clear();
        StartTwoPointTool();
        for (Input in : c.inputs) {
            if (in == Point) Click(0, 0, 0);
            else Key(KeyCode::Escape);
        }
        EXPECT_EQ(Log(), c.log) << c.name;
        EXPECT_EQ(Actions()->GetActionCount(), c.actionsLeft) << c.name;
        EXPECT_EQ(IActionManager::GetPromptMessages(), c.prompts) << c.name;
    }
}

TEST_F(ActionTest, ActionCancelledCancelsTheRunningChildBeforeTheTool) {
    TwoPointTool* pTool = StartTwoPointTool();
    Click(1, 0, 0);
    // The host cancels the tool itself: its child goes first, and the tool hears of it.
    Actions()->RunEvent([&] { pTool->ActionCancelled(); });
    // Cancelling the tool at its second pick ends just that pick. The tool hears of it, starts its
    // first pick again and so survives, which is why pTool may be used once more below.
    EXPECT_EQ(Log(), "first (1 0 0), cancel asked, second cancelled");
    EXPECT_EQ(pTool->Step(), 1);
    ASSERT_EQ(Actions()->GetActionCount(), 2u);

    Actions()->RunEvent([&] { pTool->ActionCancelled(); });
    // Now the first pick is the child. Its cancellation makes the tool finish, and it is destroyed
    // when the event ends, so pTool must not be used after this.
    EXPECT_EQ(Log(), "first (1 0 0), cancel asked, second cancelled, cancel asked, first cancelled, destroyed");
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
}

TEST_F(ActionTest, CancelChildActionRemovesTheChildUntoldSoAnotherCanStartAtOnce) {
    Vector3d point;
    bool cancelled = false;
    auto op = NewOwnerPtr<ProbeTool>(&m_log, "tool");
    // The picks write to locals of the test, which are declared before the tool and outlive the
    // input sent below.
    op->onInit = [&](ProbeTool& t) { t.StartChildAction(IPickPointAction::Create({&point, &cancelled, nullptr})); };
    op->onKey = [&](ProbeTool& t) {
        // Cancelling sets the pick's cancelled flag but does not call OnChildActionFinished. The
        // stack is free again when the call returns, so the next line can start a new child within
        // the same handler.
        t.CancelChildAction();
        m_log.push_back(cancelled ? "child cancelled" : "child not cancelled");
        const bool restarted = t.StartChildAction(IPickPointAction::Create({&point, &cancelled, nullptr}));
        m_log.push_back(restarted ? "restarted" : "refused");
    };
    Actions()->StartAction(std::move(op));
    IAction* pFirstPick = IActionManager::CurrentAction();
    Key('R');  // the pick leaves the key to the tool
    // 82 is the code of 'R'. No "tool child finished" appears here; it comes once, later, when the
    // second pick gets its point.
    EXPECT_EQ(Log(), "tool key 82, child cancelled, restarted");
    ASSERT_EQ(Actions()->GetActionCount(), 2u);
    EXPECT_NE(IActionManager::CurrentAction(), pFirstPick);
    Click(3, 0, 0);
    EXPECT_EQ(Log(), "tool key 82, child cancelled, restarted, tool child finished");
    EXPECT_EQ(point, Vector3d(3, 0, 0));
}

TEST_F(ActionTest, AFinishedToolIsPoppedOnlyAfterItsHandlerReturns) {
    auto op = NewOwnerPtr<ProbeTool>(&m_log, "tool");
    ProbeTool* pTool = op.get();
    pTool->onClick = [&](ProbeTool& t) {
        // Marking sets the status and no more: the tool is still on the stack, and the rest of the
        // handler may use it. The function being run is itself a member of the tool, so destroying
        // the tool here would pull it away while it runs.
        t.MarkFinishStatus(AFS_Finished);
        m_log.push_back(Actions()->IsRunning(&t) ? "still running" : "gone");
    };
    Actions()->StartAction(std::move(op));
    Click(0, 0, 0);
    EXPECT_EQ(Log(), "still running, tool click returns, tool destroyed");
    EXPECT_EQ(IActionManager::CurrentAction(), nullptr);

    // Finishing inside InitAction, as a tool that does all its work at once.
    m_log.clear();
    auto opAtOnce = NewOwnerPtr<ProbeTool>(&m_log, "at once");
    // The tool never waits for input. It is started, marked and destroyed by the time StartAction
    // returns, and a cancelled status ends it just as a finished one does.
    opAtOnce->onInit = [](ProbeTool& t) { t.MarkFinishStatus(AFS_Cancelled); };
    Actions()->StartAction(std::move(opAtOnce));
    EXPECT_EQ(Log(), "at once destroyed");
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
}

TEST_F(ActionTest, ResetEndsEveryActionWithoutTellingParents) {
    auto opBelow = NewOwnerPtr<ProbeTool>(&m_log, "below");
    Actions()->StartAction(std::move(opBelow));
    StartTwoPointTool();  // a tool of its own on top, with its pick
    // The lower probe, the two-point tool and its pick. The two-point tool is not a child of the
    // probe, as it was started through StartAction.
    ASSERT_EQ(Actions()->GetActionCount(), 3u);
    // Compared as a difference, because the host may have counted resets before this test.
    const int resets = Actions()->GetResetCount();

    IActionManager::Reset();
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    // Tools are destroyed from the top down. No "first cancelled" or "cancel asked" appears, so
    // the two-point tool was neither told of its pick's end nor asked to cancel.
    EXPECT_EQ(Log(), "destroyed, below destroyed");
    EXPECT_EQ(Actions()->GetResetCount(), resets + 1);
}

TEST_F(ActionTest, ResetInsideAHandlerKeepsTheToolAliveUntilTheHandlerReturns) {
    auto op = NewOwnerPtr<ProbeTool>(&m_log, "tool");
    op->onClick = [](ProbeTool& t) {
        IActionManager::Reset();
        t.SetPromptMessage(L"still usable");  // ASan catches a tool destroyed under its handler
    };
    Actions()->StartAction(std::move(op));
    Click(0, 0, 0);
    // The reset happens inside the click, yet the destruction is logged after the handler has
    // returned.
    EXPECT_EQ(Log(), "tool click returns, tool destroyed");
}

TEST_F(ActionTest, PromptsListTheStackBottomFirst) {
    auto op = NewOwnerPtr<ProbeTool>(&m_log, "tool");
    op->onInit = [](ProbeTool& t) {
        t.SetPromptMessage(L"pick a line");
        // The pick gets null for all three results, as this test needs just its prompt and the
        // fact that it ends.
        OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create({nullptr, nullptr, nullptr});
        // The prompt is set before the pick is handed over, since opPick is empty after the move.
        opPick->SetPromptMessage(L"point");
        t.StartChildAction(std::move(opPick));
    };
    Actions()->StartAction(std::move(op));
    EXPECT_EQ(IActionManager::GetPromptMessages(), std::vector<std::wstring>({L"pick a line", L"point"}));
    Click(0, 0, 0);
    EXPECT_EQ(IActionManager::GetPromptMessages(), std::vector<std::wstring>({L"pick a line"}));
    EXPECT_EQ(Log(), "tool child finished");
}

TEST_F(ActionTest, ARequestRunsAfterTheEventThatPostedIt) {
    TwoPointTool* pTool = StartTwoPointTool();
    bool handlerReturned = false;
    pTool->onBothPoints = [&](TwoPointTool& t) {
        // Posting only queues the function. It runs inside the second Click but after the handler,
        // while the locals it captures by reference are still alive.
        t.PostRequest(NewOwnerPtr<FunctionRequest>([&] {
            m_log.push_back(std::string("request runs, handler returned: ") + (handlerReturned ? "yes" : "no"));
        }));
        m_log.push_back("posted, pending " + std::to_string(Actions()->GetPendingRequestCount()) + ", run " +
                        std::to_string(Actions()->GetExecutedRequestCount()));
        handlerReturned = true;
    };
    Click(0, 0, 0);
    Click(5, 0, 0);
    // At the time of posting one request is pending and none has run. The "yes" shows that the
    // flag set at the end of the callback was in place when the request ran.
    EXPECT_EQ(Log(), "first (0 0 0), second (5 0 0), posted, pending 1, run 0, request runs, handler returned: yes");
    EXPECT_EQ(Actions()->GetPendingRequestCount(), 0u);
    EXPECT_EQ(Actions()->GetExecutedRequestCount(), 1);
}

// A request posted from InitAction has to wait until the command has finished starting its tool.
// It may then end every tool, including the one that posted it.
TEST_F(ActionTest, ARequestPostedAtStartRunsAfterTheWholeCommandAndMayEndTheTools) {
    struct StartCmd : public CommandBase {
        explicit StartCmd(std::vector<std::string>* pLog) : CommandBase(L"testActionRequestCmd", false), m_pLog(pLog) {}
        OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override {
            auto op = NewOwnerPtr<ProbeTool>(m_pLog, "tool");
            // Both functions capture the command itself, so it must stay registered until the
            // request has run. The test unregisters it after ExecuteCommand has returned.
            op->onInit = [this](ProbeTool& t) {
                t.PostRequest(NewOwnerPtr<FunctionRequest>([this] {
                    m_pLog->push_back("request, tools " + std::to_string(IActionManager::Get()->GetActionCount()));
                    IActionManager::Reset();
                }));
                m_pLog->push_back("init");
            };
            return OwnerPtr<IAction>(std::move(op));
        }
        std::vector<std::string>* m_pLog;
    };
    ICommandManager* pCommands = ICommandManager::Get();
    pCommands->RegisterCommand(L"test", NewOwnerPtr<StartCmd>(&m_log));
    EXPECT_TRUE(pCommands->ExecuteCommand(L"testActionRequestCmd"));
    pCommands->UnregisterCommand(L"testActionRequestCmd");
    // "init" comes before the request, and the request counts 1 tool, so the tool was fully
    // started by then. The reset in the request then destroys it.
    EXPECT_EQ(Log(), "init, request, tools 1, tool destroyed");
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
}

TEST_F(ActionTest, KeysAChildLeavesGoDownToTheToolThatStartedIt) {
    struct Case {
        const char* name;
        bool childOfTool;
        bool topTakesKeys;
        std::string log;
    };
    // 13 is the code of Enter. The first and third cases differ just in how the top tool was
    // started: a key it leaves goes down to a parent, but not to a tool that merely lies below.
    const Case cases[] = {
        {"a child's key goes to its parent", true, false, "top key 13, tool key 13"},
        {"a key the child takes stops there", true, true, "top key 13"},
        {"a tool started on top keeps its keys", false, false, "top key 13"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        SetUp();
        m_log.clear();
        auto opTool = NewOwnerPtr<ProbeTool>(&m_log, "tool");
        // A plain pointer, because both branches below need it; whichever runs hands it to an
        // OwnerPtr exactly once. The function set in the first branch must not run twice, or the
        // tool would have two owners.
        ProbeTool* pTop = new ProbeTool(&m_log, "top");
        pTop->takesKeys = c.topTakesKeys;
        if (c.childOfTool) {
            opTool->onInit = [pTop](ProbeTool& t) { t.StartChildAction(OwnerPtr<IAction>(pTop)); };
            Actions()->StartAction(std::move(opTool));
        } else {
            Actions()->StartAction(std::move(opTool));
            Actions()->StartAction(OwnerPtr<IAction>(pTop));
        }
        ASSERT_EQ(Actions()->GetActionCount(), 2u) << c.name;
        Key(KeyCode::Enter);
        EXPECT_EQ(Log(), c.log) << c.name;
    }
}

TEST_F(ActionTest, AChildIsRefusedUnlessItsParentIsTheTopAction) {
    TwoPointTool* pTool = StartTwoPointTool();
    IAction* pPick = IActionManager::CurrentAction();
    // The tool already has its pick on top, so it may not start another. The refusal returns
    // false, leaves the stack as it was and adds one debug message.
    EXPECT_FALSE(pTool->StartChildAction(IPickPointAction::Create({nullptr, nullptr, nullptr})));
    EXPECT_EQ(Actions()->GetActionCount(), 2u);
    EXPECT_EQ(IActionManager::CurrentAction(), pPick);
    EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(),
              std::vector<std::wstring>({L"StartChildAction: the parent is not the running top action"}));
}

TEST_F(ActionTest, AToolWorksInTheViewItsInputComesFrom) {
    Testing::ViewFixture other = Testing::CreateDocumentWithView(L"other", L"PlanViewType", 0, L"plan");
    TwoPointTool* pTool = StartTwoPointTool();
    // Creating the second view does not activate it, so the tool starts in the fixture's view.
    EXPECT_EQ(pTool->GetDoc(), m_view.pDocument);
    ViewInput::Click(other.pUiView, {1, 0, 0});
    // A click in another view moves the tool over to it, document included. The pick that this
    // click starts works in that view as well.
    EXPECT_EQ(pTool->GetDoc(), other.pDocument);
    EXPECT_EQ(Actions()->GetActionView(IActionManager::CurrentAction()), other.pUiView);
}

// A command that pops the running tools keeps the view's default tool at the bottom, as the host
// does; only the default tool's own command replaces it, and a command that pops nothing leaves
// every tool running. Each step runs after the one before it.
TEST_F(ActionTest, CommandsPopDownToTheViewsDefaultTool) {
    // Overrides whether running tools are popped first, and may start no tool at all by returning
    // null.
    struct ToolCmd : public CommandBase {
        ToolCmd(const wchar_t* id, bool pops, bool startsTool, std::vector<std::string>* pLog)
            : CommandBase(id, false), m_pops(pops), m_startsTool(startsTool), m_pLog(pLog) {}
        bool ShouldPopExistingActionsBeforeExecution() const override { return m_pops; }
        OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override {
            if (!m_startsTool) return nullptr;
            return OwnerPtr<IAction>(NewOwnerPtr<ProbeTool>(m_pLog, "tool"));
        }
        bool m_pops, m_startsTool;
        std::vector<std::string>* m_pLog;
    };
    ICommandManager* pCommands = ICommandManager::Get();
    pCommands->RegisterCommand(L"test", NewOwnerPtr<ToolCmd>(L"testPoppingToolCmd", true, true, &m_log));
    pCommands->RegisterCommand(L"test", NewOwnerPtr<ToolCmd>(L"testKeepingCmd", false, false, &m_log));
    // Lists the id of the command that started each running tool, bottom first, which tells the
    // tools apart without knowing their types.
    auto stack = [] {
        std::string text;
        for (const IActionManager::RunningAction& a : Actions()->GetRunningActions())
            text += (text.empty() ? "" : " ") + StringUtil::ToString(a.pAction->GetCommandId());
        return text;
    };
    struct Case {
        const char* name;
        const wchar_t* defaultCommand;  // the view's
        const wchar_t* command;
        const char* stack;  // afterwards, bottom first
    };
    // The last case changes the view's default command. The tool of zmModifyCmd at the bottom then
    // no longer counts as the default and is popped with the rest, and nothing starts the new
    // default in its place, so one tool is left.
    const Case cases[] = {
        {"the default tool", L"zmModifyCmd", L"zmModifyCmd", "zmModifyCmd"},
        {"a tool over it", L"zmModifyCmd", L"testPoppingToolCmd", "zmModifyCmd testPoppingToolCmd"},
        {"another tool replaces the first", L"zmModifyCmd", L"testPoppingToolCmd", "zmModifyCmd testPoppingToolCmd"},
        {"a command that pops nothing", L"zmModifyCmd", L"testKeepingCmd", "zmModifyCmd testPoppingToolCmd"},
        {"the default tool's command replaces it all", L"zmModifyCmd", L"zmModifyCmd", "zmModifyCmd"},
        {"a view of another default tool", L"testOtherDefaultCmd", L"testPoppingToolCmd", "testPoppingToolCmd"},
    };
    for (const Case& c : cases) {
        // Set before the command runs, since the default command decides which tool at the bottom
        // is kept.
        m_view.pUiView->SetDefaultCommandId(c.defaultCommand);
        ASSERT_TRUE(pCommands->ExecuteCommand(c.command)) << c.name;
        EXPECT_EQ(stack(), c.stack) << c.name;
    }
    pCommands->UnregisterCommand(L"testPoppingToolCmd");
    pCommands->UnregisterCommand(L"testKeepingCmd");
}
