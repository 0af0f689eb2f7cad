/*
 * Checks what a view-event handler does when a view is activated or deactivated, and how a
 * mouse-event handler fills the toolbar's prompt line. Activation may first reset picking or
 * update drawing viewports, then attaches a mouse handler to the view's mouse event; deactivation
 * detaches it. A mouse move that reaches the mouse handler joins the prompts of the running
 * actions and the hot-key prompt into one text. The last test connects these pieces through the
 * view manager's event and sends input to the view, while the others mainly call the handlers
 * themselves.
 */
#include "CarvelUiViewEventHandler.h"
#include "CarvelUiViewMouseEventHandler.h"
#include "ShellFixture.h"
#include "ryx/Ryx.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/PickPointAction.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

class ViewEventHandlerTest : public HostTest {
protected:
    // Calls the handler directly instead of going through the view manager, so a test can also
    // pass a null view or repeat an activation without a deactivation in between.
    void Activate(IUiView* pView) {
        IUiViewEventArgs args(UiViewEvent_Activated, pView);
        m_handler.On(&args);
    }
    void Deactivate(IUiView* pView) {
        IUiViewEventArgs args(UiViewEvent_Deactivated, pView);
        m_handler.On(&args);
    }
    // One handler serves a whole test, so the mouse handler it holds from one activation is still
    // there at the next. The tests on repeated activation and on deactivation depend on this.
    CarvelUiViewEventHandler m_handler;
};

TEST_F(ViewEventHandlerTest, OnlyTheExact3DViewTypeResetsPicking) {
    struct Case {
        const wchar_t* viewType;
        bool resets;
    };
    // The near misses rule out looser comparisons: a longer name would pass a prefix test, and the
    // name with a trailing space would pass a trimmed one.
    const Case cases[] = {{L"View3DViewType", true},
                          {L"View3DViewTypePerspective", false},
                          {L"QDVI_3D", false},
                          {L"View3DViewType ", false},
                          {L"PlanViewType", false}};
    for (const Case& c : cases) {
        auto f = Testing::CreateDocumentWithView(L"doc", c.viewType, 0, L"view");
        // The counters keep running from case to case, so each case compares with values read just
        // before its activation. Reading them after the view is created keeps the set-up out of
        // the difference.
        const int selection = ISelection::Get()->GetClearCount();
        const int highlights = IHighlights::Get()->GetClearCount();
        const int candidates = IPickCandidates::Get()->GetClearCount();
        const int resets = IActionManager::Get()->GetResetCount();
        Activate(f.pUiView);
        const int d = c.resets ? 1 : 0;
        EXPECT_EQ(ISelection::Get()->GetClearCount(), selection + d) << StringUtil::ToString(c.viewType);
        EXPECT_EQ(IHighlights::Get()->GetClearCount(), highlights + d) << StringUtil::ToString(c.viewType);
        EXPECT_EQ(IPickCandidates::Get()->GetClearCount(), candidates + d) << StringUtil::ToString(c.viewType);
        EXPECT_EQ(IActionManager::Get()->GetResetCount(), resets + d) << StringUtil::ToString(c.viewType);
        // The mouse handler is attached whatever the view type, including the types that reset
        // nothing.
        EXPECT_EQ(f.pUiView->GetUiViewMouseEvent()->GetHandlers().size(), 1u);
        EXPECT_TRUE(f.pDocument->GetCommittedTransactionNames().empty());
    }
}

TEST_F(ViewEventHandlerTest, DrawingLayoutUpdatesOnlyViewportsOfOpenViews) {
    auto f = Testing::CreateDocumentWithView(L"doc", L"DrawingViewType", 4, L"A1");
    IDocument* pDoc = f.pDocument;
    IModelView* pOpen1 = Testing::AddModelView(pDoc, L"PlanViewType", 0, L"plan");
    IModelView* pOpen2 = Testing::AddModelView(pDoc, L"ElevationViewType", 0, L"south");
    // This view gets a viewport below but no UI view, which is what makes it closed.
    IModelView* pClosed = Testing::AddModelView(pDoc, L"ElevationViewType", 0, L"north");
    f.pUiDocument->CreateUiView(pOpen1);
    f.pUiDocument->CreateUiView(pOpen2);

    auto layout = NewOwnerPtr<IDrawingLayout>();
    // The layout is found by name: it must equal the name of the activated drawing view, here A1.
    layout->SetName(L"A1");
    IDrawingLayout* pLayout = pDoc->AddElementOf(std::move(layout));
    std::vector<ElementId> expected;
    // The viewports are added in an order unlike the one in which the views were opened. The
    // expected ids are therefore those for pOpen2 and then pOpen1, which shows that the layout's
    // order counts and that the closed view between them is skipped.
    for (IModelView* pShown : {pOpen2, pClosed, pOpen1}) {
        auto viewport = NewOwnerPtr<IDrawingViewport>();
        viewport->SetModelViewId(pShown->GetElementId());
        IDrawingViewport* p = pDoc->AddElementOf(std::move(viewport));
        pLayout->AddViewport(p->GetElementId());
        if (pShown != pClosed) expected.push_back(p->GetElementId());
    }

    Activate(f.pUiView);
    const auto& calls = pDoc->GetElementUpdateService()->GetCalls();
    // Both viewports go into a single update call, and so into one transaction. The assertion also
    // guards the access to calls[0].
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ids, expected);
    EXPECT_EQ(calls[0].transactionName, L"更新图纸中的视口尺寸");
    EXPECT_EQ(pDoc->GetCommittedTransactionNames(), std::vector<std::wstring>({L"更新图纸中的视口尺寸"}));
    EXPECT_EQ(f.pUiView->GetUiViewMouseEvent()->GetHandlers().size(), 1u);
}

TEST_F(ViewEventHandlerTest, DrawingLayoutFailuresAttachNoMouseHandler) {
    struct Case {
        const char* name;
        void (*breakIt)(Testing::ViewFixture&);
        const wchar_t* warning;  // null: silent
    };
    const Case cases[] = {
        {"no layout of that name", [](Testing::ViewFixture&) {}, L"pLayout为空,没有找到当前视图图纸"},
        {"no layout manager", [](Testing::ViewFixture& f) { f.pDocument->SetHasDrawingLayoutManager(false); },
         L"layoutManager为空"},
        {"no transaction", [](Testing::ViewFixture& f) {
             // The layout must exist here, or the case would stop at the missing-layout warning
             // and never reach the refused transaction.
             auto layout = NewOwnerPtr<IDrawingLayout>();
             layout->SetName(L"A1");
             f.pDocument->AddElementOf(std::move(layout));
             f.pDocument->SetAllowTransactions(false);
         }, nullptr},
    };
    for (const Case& c : cases) {
        // Each case compares the complete warning list, so warnings from the case before must not
        // remain.
        Testing::ResetHostState();
        auto f = Testing::CreateDocumentWithView(L"doc", L"DrawingViewType", 4, L"A1");
        c.breakIt(f);
        Activate(f.pUiView);
        // A failed layout update ends the activation before the mouse handler is attached, unlike
        // the successful update in the previous test.
        EXPECT_TRUE(f.pUiView->GetUiViewMouseEvent()->GetHandlers().empty()) << c.name;
        if (c.warning)
            EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        else
            EXPECT_TRUE(Warnings().empty()) << c.name;
        EXPECT_TRUE(f.pDocument->GetElementUpdateService()->GetCalls().empty()) << c.name;
    }
}

TEST_F(ViewEventHandlerTest, NullArgumentsAndMissingMouseEventsWarn) {
    m_handler.On(nullptr);
    auto f = Testing::CreateDocumentWithView(L"doc", L"PlanViewType", 0, L"plan");
    f.pUiView->SetHasMouseEvent(false);
    Activate(f.pUiView);
    Deactivate(f.pUiView);
    Activate(nullptr);
    Deactivate(nullptr);
    // Five calls give three warnings: one for the null arguments, then one each for activating and
    // deactivating a view without a mouse event. The two calls with a null view add nothing.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pArgs为空", L"pViewMouseEvent为空", L"pViewMouseEvent为空"}));
}

TEST_F(ViewEventHandlerTest, TwoActivationsInARowLeaveNoDanglingHandler) {
    auto a = Testing::CreateDocumentWithView(L"a", L"PlanViewType", 0, L"plan");
    auto b = Testing::CreateDocumentWithView(L"b", L"PlanViewType", 0, L"plan");
    Activate(a.pUiView);
    CarvelUiViewMouseEventHandler* pFirst = m_handler.GetMouseEventHandler();
    Activate(b.pUiView);
    // The old pointer is compared but never dereferenced, as its object may be gone. The second
    // handler has to be created before the first is freed for this to hold reliably, since an
    // allocator may reuse a freed address.
    EXPECT_NE(m_handler.GetMouseEventHandler(), pFirst);
    EXPECT_TRUE(a.pUiView->GetUiViewMouseEvent()->GetHandlers().empty());
    EXPECT_EQ(a.pUiView->GetUiViewMouseEvent()->CountDestroyedEntries(), 0);
    EXPECT_EQ(b.pUiView->GetUiViewMouseEvent()->GetHandlers().size(), 1u);
    // A mouse move in the old view reaches nothing that was destroyed.
    IUiViewMouseEventArgs move(UiViewMouse_Move);
    a.pUiView->GetUiViewMouseEvent()->Emit(&move);
    b.pUiView->GetUiViewMouseEvent()->Emit(&move);
}

TEST_F(ViewEventHandlerTest, DeactivationDetachesButKeepsTheHandler) {
    auto f = Testing::CreateDocumentWithView(L"doc", L"PlanViewType", 0, L"plan");
    Deactivate(f.pUiView);  // before any activation: an empty removal, nothing else
    EXPECT_EQ(m_handler.GetMouseEventHandler(), nullptr);
    Activate(f.pUiView);
    CarvelUiViewMouseEventHandler* pHeld = m_handler.GetMouseEventHandler();
    Deactivate(f.pUiView);
    EXPECT_TRUE(f.pUiView->GetUiViewMouseEvent()->GetHandlers().empty());
    // Deactivation removes the handler from the view's event but does not destroy it, so the same
    // object is still held afterwards.
    EXPECT_EQ(m_handler.GetMouseEventHandler(), pHeld);
    EXPECT_TRUE(Warnings().empty());
}

class PromptLineTest : public HostTest {
protected:
    // Uses a new handler for each call, so the text read back can't depend on an earlier event. A
    // missing toolbar or text also reads as empty, which is why the tests for those cases look at
    // the warnings instead.
    std::wstring MoveAndRead(int type = UiViewMouse_Move) {
        CarvelUiViewMouseEventHandler handler;
        IUiViewMouseEventArgs args(type);
        handler.On(&args);
        ryx::BottomToolbar* pBar = ryx::BottomToolbar::get();
        return pBar && pBar->getText() ? pBar->getText()->text() : L"";
    }
};

TEST_F(PromptLineTest, JoinsNonEmptyPromptsWithTheHotKeyPromptLast) {
    struct Case {
        std::vector<std::wstring> actionPrompts;
        std::wstring hotkeyPrompt;
        std::wstring expected;
    };
    // Empty prompts are dropped together with their separator: an empty prompt and P give just P,
    // while A, B and the hot-key prompt C give "A | B | C".
    const Case cases[] = {{{L"", L"P"}, L"", L"P"},
                          {{L"A", L"B"}, L"C", L"A | B | C"},
                          {{L"", L""}, L"", L""},
                          {{}, L"C", L"C"}};
    for (const Case& c : cases) {
        // Starts from an old text with the flag set to true, so that an empty result proves the
        // line was overwritten and a false flag proves the handler passed it.
        ryx::BottomToolbar::get()->getText()->setText(L"old", true);
        Testing::SetExtraPromptMessages(c.actionPrompts);
        ryx::HotkeyManager::get()->setHotKeyPromptMessage(c.hotkeyPrompt);
        EXPECT_EQ(MoveAndRead(), c.expected) << StringUtil::ToString(c.expected);
        EXPECT_FALSE(ryx::BottomToolbar::get()->getText()->lastFlag());
    }
}

TEST_F(PromptLineTest, OtherEventTypesLeaveTheLineButStillNeedTheToolbar) {
    ryx::BottomToolbar::get()->getText()->setText(L"kept", false);
    Testing::SetExtraPromptMessages({L"A"});
    EXPECT_EQ(MoveAndRead(UiViewMouse_Press), L"kept");
    ryx::BottomToolbar::setAvailable(false);
    // The toolbar is looked up before the event type is checked, so even a press warns when it is
    // missing.
    MoveAndRead(UiViewMouse_Press);
    ryx::BottomToolbar::setAvailable(true);
    ryx::BottomToolbar::get()->setHasText(false);
    MoveAndRead();
    // A missing hot-key manager is tolerated: the action prompts are still shown and no third
    // warning appears.
    ryx::HotkeyManager::setAvailable(false);
    ryx::BottomToolbar::get()->setHasText(true);
    EXPECT_EQ(MoveAndRead(), L"A");
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pStatusBar为空", L"pPanel为空"}));
}

TEST_F(PromptLineTest, AMoveInTheActiveViewShowsThePromptsOfTheRunningTools) {
    // Runs a pick as its child action, so two prompts are active at once until the pick ends.
    struct PromptTool : public ActionBase {
        void InitAction(IUiView*) override {
            SetPromptMessage(L"选择视图位置");
            OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create({nullptr, nullptr, nullptr});
            opPick->SetPromptMessage(L"点");
            StartChildAction(std::move(opPick));
        }
    };
    auto f = Testing::CreateDocumentWithView(L"doc", L"PlanViewType", 0, L"plan");
    CarvelUiViewEventHandler viewHandler;
    // The handler must be registered before the view is activated, because the activation event is
    // what attaches the mouse handler.
    IUiDocumentViewManager::Get()->GetUiViewEvent()->Add(&viewHandler);
    IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
    IActionManager::Get()->StartAction(NewOwnerPtr<PromptTool>());
    ryx::Text* pLine = ryx::BottomToolbar::get()->getText();

    // The line is rewritten on a move, not when an action starts or ends, so a move comes before
    // each reading.
    ViewInput::MovePoint(f.pUiView, {1, 2, 0});
    EXPECT_EQ(pLine->text(), L"选择视图位置 | 点");
    ViewInput::Click(f.pUiView, {1, 2, 0});  // the pick ends; the next move shows it
    ViewInput::MovePoint(f.pUiView, {3, 2, 0});
    EXPECT_EQ(pLine->text(), L"选择视图位置");
    ViewInput::Key(f.pUiView, KeyCode::Escape);
    ViewInput::MovePoint(f.pUiView, {3, 2, 0});
    EXPECT_EQ(pLine->text(), L"");
}
