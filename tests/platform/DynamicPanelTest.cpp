// The dynamic panel of the new UI's tools: its items shown in Qt widgets, a change delivered to
// the item's callback, the tool's onEvent and OnPostProcess (in the host's order), the preset
// store, the journal records, a view switch told to the running tools, and the reference pick's
// option, its click through the ray picker and its empty end.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "ActionFixture.h"
#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "tfam/RyxDrawActions.h"
#include "tfam/FamilyUi.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;
using namespace actiontest;

namespace {

// A tool with one item of each kind; every delivery is logged in order.
class PanelTool : public tfam::RyxActionBaseWithDynamicPanel {
public:
    explicit PanelTool(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    // Starting the tool builds its panel, so the widgets can be looked up as soon as StartAction
    // returns.
    void InitAction(IUiView*) override { InitDynamicPanel(); }
    std::wstring GetDynamicPanelCaption() const override { return L"面板"; }
    bool InitDynamicPanelItems() override {
        // One callback serves the four items and logs the id, so a delivery to the wrong item
        // shows in the log.
        auto log = [this](ryx::ValueInputBase* pItem) { m_pLog->push_back("callback " + std::to_string(pItem->id())); };
        AddTextValueInput(0, L"距离", L"1.0", log);
        AddBoolValueInput(1, L"复制", true, log);
        AddBoolValueInputGroup(2, L"方式", {L"甲", L"乙"}, ryx::ECheckGroupStyle::RadioButton, log, 1, {});
        // A radio group takes one chosen index, here 1 for the second option, while the check
        // group below takes a flag for each option and can have several on.
        AddBoolValueInputGroup(3, L"选项", {L"丙", L"丁"}, {true, false}, ryx::ECheckGroupStyle::CheckBox, log, {});
        return false;
    }
    bool onEvent(ryx::NotificationCenterEventArgs* pArgs) override {
        // An event of another type is logged as "event ?" instead of being read as a value change.
        auto* pChange = dynamic_cast<ryx::ValueInputChangeEventArgs*>(pArgs);
        m_pLog->push_back("event " + (pChange ? std::to_string(pChange->valueInput()->id()) : std::string("?")));
        return true;
    }
    void OnPostProcess() override { m_pLog->push_back("post"); }
    bool OnViewSwitched(IUiView*) override {
        m_pLog->push_back("switched");
        // The tool ends from inside the switch notification, which lets the test see what becomes
        // of a child still running under it.
        if (endOnSwitch) MarkFinishStatus(AFS_Finished);
        return true;
    }
    bool PreviewViewSwitched(IUiView*) override {
        m_pLog->push_back("switching");
        return false;
    }
    bool endOnSwitch = false;

private:
    // Points to the fixture's log, which the tool does not own and which must outlive it.
    std::vector<std::string>* m_pLog;
};

class DynamicPanelTest : public ActionTest {
protected:
    PanelTool* StartPanelTool() {
        auto op = NewOwnerPtr<PanelTool>(&m_log);
        PanelTool* p = op.get();
        Actions()->StartAction(std::move(op));
        return p;
    }
    // Finds a widget by its object name: "item" and the id, with "_" and the option's index for a
    // group, as in item2_1. The result is null without a panel, without a widget, or when the
    // named child is of another type.
    template <class T>
    T* Widget(const char* name) {
        ryx::DynamicPanel* pPanel = ryx::DynamicPanel::current();
        return pPanel && pPanel->widget() ? pPanel->widget()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, L"."); }
};

TEST_F(DynamicPanelTest, EveryItemShowsInTheToolsQtPanelAndLeavesWithIt) {
    PanelTool* pTool = StartPanelTool();
    ASSERT_TRUE(pTool->IsDynamicPanelShown());
    EXPECT_EQ(ryx::DynamicPanel::current(), pTool->GetDynamicPanel());
    QLineEdit* pEdit = Widget<QLineEdit>("item0");
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->text(), QStringLiteral("1.0"));
    ASSERT_NE(Widget<QCheckBox>("item1"), nullptr);
    EXPECT_TRUE(Widget<QCheckBox>("item1")->isChecked());
    ASSERT_NE(Widget<QRadioButton>("item2_1"), nullptr);
    EXPECT_TRUE(Widget<QRadioButton>("item2_1")->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>("item2_0")->isChecked());
    ASSERT_NE(Widget<QCheckBox>("item3_0"), nullptr);
    EXPECT_TRUE(Widget<QCheckBox>("item3_0")->isChecked());

    // The program's text shows at once.
    auto* pText = pTool->GetDynamicPanel()->findItem(L"距离")->QueryObject<ryx::TextValueInput>();
    ASSERT_NE(pText, nullptr);
    pText->textControl()->setText(L"7", nullptr);
    EXPECT_EQ(pEdit->text(), QStringLiteral("7"));
    // Text set by the program reaches the widget but counts as no user change, so no callback,
    // event or post-process runs.
    EXPECT_TRUE(m_log.empty()) << Log();

    Key(KeyCode::Escape);
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    EXPECT_EQ(ryx::DynamicPanel::current(), nullptr);
    // The tool's subscription to value changes must go with it, or a later change would be
    // delivered to a tool that has ended.
    EXPECT_EQ(ryx::NotificationCenter::get()->handlerCount(ryx::NotificationCenter::ValueInputChannel), 0u);
}

TEST_F(DynamicPanelTest, AChangeRunsTheCallbackTheEventThenPostProcessInTheHostsOrder) {
    struct Case {
        const char* name;
        bool eventFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"callback first (the default)", false, "callback 1, event 1, post"},
        {"event first", true, "event 1, callback 1, post"},
    };
    for (const Case& c : cases) {
        // The previous case's tool is dropped before the log is cleared, so nothing it logs on its
        // way out counts for this case.
        IActionManager::Reset();
        m_log.clear();
        Testing::SetDynamicPanelEventFirst(c.eventFirst);
        StartPanelTool();
        QCheckBox* pBox = Widget<QCheckBox>("item1");
        ASSERT_NE(pBox, nullptr) << c.name;
        QTest::mouseClick(pBox, Qt::LeftButton);
        EXPECT_EQ(Log(), c.expected) << c.name;
        // The item starts checked, so one click leaves it unchecked. It is found here by its id
        // written as text, where another test finds an item by its caption.
        EXPECT_FALSE(ryx::DynamicPanel::current()->findItem(L"1")->QueryObject<ryx::BoolValueInput>()->isChecked())
            << c.name;
    }
}

TEST_F(DynamicPanelTest, ATextRowCommitsOnEnterOrOnLeavingIt) {
    StartPanelTool();
    QWidget* pPanel = ryx::DynamicPanel::current()->widget();
    QLineEdit* pEdit = Widget<QLineEdit>("item0");
    ASSERT_NE(pEdit, nullptr);
    // Qt gives keyboard focus only within the active window, so the panel is activated before the
    // row asks for focus.
    QApplication::setActiveWindow(pPanel);
    pEdit->setFocus();
    // With the old text selected, typing replaces it; otherwise the digits would be inserted into
    // "1.0".
    pEdit->selectAll();
    QTest::keyClicks(pEdit, QStringLiteral("12.5"));
    EXPECT_TRUE(m_log.empty()) << "typing alone commits nothing: " << Log();
    QTest::keyClick(pEdit, Qt::Key_Return);
    EXPECT_EQ(Log(), "callback 0, event 0, post");
    auto* pText = ryx::DynamicPanel::current()->findItem(L"0")->QueryObject<ryx::TextValueInput>();
    EXPECT_EQ(pText->textControl()->text(), L"12.5");

    m_log.clear();
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClicks(pEdit, QStringLiteral("3"));
    // Leaving the row, as a tab to the next one does.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // Sending the event directly needs no second widget to take the focus. sendEvent delivers at
    // once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(pEdit, &leave);
    EXPECT_EQ(Log(), "callback 0, event 0, post");
    EXPECT_EQ(pText->textControl()->text(), L"3");
}

TEST_F(DynamicPanelTest, ThePresetStoreAddsOnceAndUpdates) {
    tfam::ArchitectureDynamicPanelParameterManager* pStore =
        tfam::ArchitectureDynamicPanelParameterManager::GetInstance();
    Any value;
    EXPECT_FALSE(pStore->GetValue(L"g", L"k", value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(pStore->AddValue(L"g", L"k", Any(2.5)));
    // Adding under a key that exists is refused and leaves the stored value alone: 2.5 is read
    // back, not 9.0.
    EXPECT_FALSE(pStore->AddValue(L"g", L"k", Any(9.0)));
    ASSERT_TRUE(pStore->GetValue(L"g", L"k", value));
    EXPECT_EQ(value.GetValue<double>(), 2.5);
    EXPECT_FALSE(pStore->GetValue(L"g", L"other", value));
    // An update replaces the value together with its type, here a double by a bool.
    pStore->UpdateValue(L"g", L"k", Any(true));
    ASSERT_TRUE(pStore->GetValue(L"g", L"k", value));
    EXPECT_TRUE(value.Is<bool>());
    // The reset empties the store but keeps the store object, so pStore is still used after it.
    Testing::ResetHostState();
    EXPECT_FALSE(pStore->GetValue(L"g", L"k", value));
}

TEST_F(DynamicPanelTest, JournalWorksThePanelByIdOrCaptionAndPrintsIt) {
    StartPanelTool();
    // Items are named by id or caption, and options by caption or index. Choosing 甲 in the radio
    // group replaces 乙, while 3=1 in the check group adds 丁 and leaves 丙 on. The entries run from
    // left to right, each with its full delivery before the next.
    fixtures::Replay replay = Play(L"dynamic-panel 0=4.5 复制=false 方式=甲 3=1\nprint dynamic-panel\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out,
              "dynamic panel \"面板\":\n"
              "  item 0 text \"距离\": \"4.5\"\n"
              "  item 1 check \"复制\": false\n"
              "  item 2 options \"方式\": 甲 (chosen) | 乙\n"
              "  item 3 options \"选项\": 丙 (chosen) | 丁 (chosen)\n");
    EXPECT_EQ(Log(), "callback 0, event 0, post, callback 1, event 1, post, callback 2, event 2, post, "
                     "callback 3, event 3, post");
    // A value the item has already is no change.
    m_log.clear();
    // These are the values the first record left behind; 2=0 names by index the option chosen
    // there by caption.
    replay = Play(L"dynamic-panel 0=4.5 1=false 2=0\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_TRUE(m_log.empty()) << Log();

    // Each record is a single line, so the failing line is 1. Index 2 is refused because the two
    // options are numbered 0 and 1.
    struct Case {
        const char* name;
        const wchar_t* record;
        const char* error;
    };
    const Case cases[] = {
        {"an unknown item", L"dynamic-panel 9=1", "dynamic-panel: the panel has no item \"9\""},
        {"a check given a text", L"dynamic-panel 1=yes", "dynamic-panel: a check takes true or false, not \"yes\""},
        {"an option it lacks", L"dynamic-panel 方式=丙", "dynamic-panel: item 2 has no option \"丙\""},
        {"an index beyond the options", L"dynamic-panel 2=2", "dynamic-panel: item 2 has no option \"2\""},
        {"no value", L"dynamic-panel 0", "dynamic-panel entry \"0\" is not ITEM=VALUE"},
    };
    for (const Case& c : cases) {
        replay = Play(c.record);
        EXPECT_EQ(replay.failedLine, 1) << c.name;
        EXPECT_NE(replay.error.find(c.error), std::string::npos) << c.name << ": " << replay.error;
    }
    Key(KeyCode::Escape);
    replay = Play(L"print dynamic-panel\ndynamic-panel 0=1\n");
    EXPECT_EQ(replay.failedLine, 2);
    EXPECT_EQ(replay.out, "dynamic panel: none\n");
    EXPECT_NE(replay.error.find("no dynamic panel is shown"), std::string::npos) << replay.error;
}

TEST_F(DynamicPanelTest, RunningToolsHearOfAViewSwitchAndOneThatEndsTakesItsChild) {
    IModelView* pOther = Testing::AddModelView(m_view.pDocument, L"PlanViewType", 1, L"other");
    IUiView* pOtherView = tfam::UiDocUtils::CreateUiView(m_view.pUiDocument, pOther->GetElementId(), L"", nullptr);
    ASSERT_NE(pOtherView, nullptr);
    // Both outcomes run through the same steps: a tool that stays keeps its child, leaving two
    // actions, and a tool that ends takes the child with it, leaving none.
    for (bool ends : {false, true}) {
        m_log.clear();
        IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
        IActionManager::Reset();
        PanelTool* pTool = StartPanelTool();
        pTool->endOnSwitch = ends;
        // A child that keeps running unless its tool ends.
        std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
        bool pickNull = false;
        Actions()->StartChildAction(pTool, PickNodeReferenceAction::Create({true, &picked, &pickNull}, nullptr));
        ASSERT_EQ(Actions()->GetActionCount(), 2u);
        IUiDocumentViewManager::Get()->ActivateUiView(pOtherView);
        EXPECT_EQ(Log(), "switching, switched") << ends;
        EXPECT_EQ(Actions()->GetActionCount(), ends ? 0u : 2u) << ends;
        // In the first pass the tool still runs and hears this switch too; clearing the log at the
        // top of the loop removes those entries.
        IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    }
}

}  // namespace

namespace {

// Starts one reference pick with the tools' option, as the dynamic-panel tools do.
class OptionPickTool : public ActionBase {
public:
    void InitAction(IUiView*) override {
        // The cursor type is set first because the option below is built from GetCursorType();
        // this is how the 5 reaches the pick.
        SetCursorType(5);
        // The exchange data points at the tool's own members, so the pick writes its result
        // straight into the tool, which must therefore live as long as its child.
        StartChildAction(PickNodeReferenceAction::Create({true, &picked, &pickNull}, NewOwnerPtr<PickFilter>(GetDoc()),
                                                         PickNodeReferenceOption(GetCursorType(), 1), false));
    }
    void OnChildActionFinished(IUiView*) override { ++finished; }
    std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
    // Starts true so that a test can see the pick clear it.
    bool pickNull = true;
    int finished = 0;
};

class ReferencePickTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        ResetHost();
        // The journal gives the pick something to meet: a wall from (0 0) to (4000 0). It runs
        // before the current view is read because it also creates the project.
        const fixtures::Replay replay = fixtures::PlayJournal(L"new-project p\nwall 0 0 4000 0 200 3000\n", Path(L""));
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        m_pView = UiDocumentViewUtils::GetCurrentUiView();
        auto op = NewOwnerPtr<OptionPickTool>();
        m_pTool = op.get();
        IActionManager::Get()->StartAction(std::move(op));
        // The tool starts its child in InitAction, so the current action is already the pick and
        // not the tool. The cast leaves null for anything else, which the tests assert first.
        m_pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
    }
    IUiView* m_pView = nullptr;
    OptionPickTool* m_pTool = nullptr;
    PickNodeReferenceAction* m_pPick = nullptr;
};

TEST_F(ReferencePickTest, TheOptionTravelsAndAClickPicksWhatTheRayMeets) {
    ASSERT_NE(m_pPick, nullptr);
    EXPECT_EQ(m_pPick->GetCursorType(), 5);
    EXPECT_EQ(m_pPick->GetOption().flags, 1);
    // Nothing under the cursor: the pick goes on.
    ViewInput::Click(m_pView, {2000, 5000, 0});
    EXPECT_EQ(IActionManager::CurrentAction(), m_pPick);
    EXPECT_EQ(m_pTool->finished, 0);
    // This is the middle of the wall's length, while the earlier click lay 5000 off its line.
    ViewInput::Click(m_pView, {2000, 0, 0});
    EXPECT_EQ(m_pTool->finished, 1);
    ASSERT_EQ(m_pTool->picked.size(), 1u);
    EXPECT_FALSE(m_pTool->pickNull);
    const IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    EXPECT_NE(pDoc->GetElement(m_pTool->picked[0]->GetElementId())->QueryObject<IInstance>(), nullptr);
}

TEST_F(ReferencePickTest, TheTestingPickEndsEmptyWithTheFlagClearUnlikeEscape) {
    ASSERT_NE(m_pPick, nullptr);
    EXPECT_TRUE(Testing::FinishPickWithNothingPicked());
    EXPECT_EQ(m_pTool->finished, 1);
    EXPECT_TRUE(m_pTool->picked.empty());
    // The flag is clear although nothing was picked, so for this ending only the empty list shows
    // that there is no result.
    EXPECT_FALSE(m_pTool->pickNull);
    EXPECT_FALSE(Testing::FinishPickWithNothingPicked()) << "no reference pick runs";
}

}  // namespace
