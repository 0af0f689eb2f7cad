// The new UI's radial pattern tool as the user reaches it: "zmCreateRadialArrayCmd" through the
// command manager and journals, its default centre and refusals, the picked and typed angles, the
// panel's values and presets, and behaviours of another add-in through the published classes.
#include <cmath>
#include <functional>

#include "DynamicPanelScreenshot.h"
#include "OpenFamilyFixture.h"
#include "Ryx/RyxActionCreateRadialArray.h"
#include "Ryx/RyxActionRadialPatternCreator.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "tfam/FamilyUi.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Curve2d.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Narrows wide host strings so that they compare with the plain literals of the case tables and
// print readably when a check fails.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// The default behaviour, counting how many live.
class CountedRadialBehavior : public tfam::RyxActionRadialPatternBehavior {
public:
    // The count goes up here and down in the destructor, so a test can tell from outside whether
    // the tool, the creator or nobody still owns a behaviour.
    CountedRadialBehavior() { ++alive; }
    ~CountedRadialBehavior() override { --alive; }
    // Notes the action before forwarding. The base call has to stay, because the default behaviour
    // needs its own connection to the action.
    void ConnectAction(tfam::RyxActionBaseWithDynamicPanel* pAction) override {
        connected = pAction;
        tfam::RyxActionRadialPatternBehavior::ConnectAction(pAction);
    }
    // Both are static because the behaviour object moves into the tool and may be gone when the
    // test looks. A test that reads connected must set it to null first, as the pointer is not
    // cleared when the action dies.
    static int alive;
    static tfam::RyxActionBaseWithDynamicPanel* connected;
};
int CountedRadialBehavior::alive = 0;
tfam::RyxActionBaseWithDynamicPanel* CountedRadialBehavior::connected = nullptr;

/*! The default behaviour as another add-in may bend it: it can keep the array to itself (noting
    the configuration it was given), set the tool up itself, or hand the tool a count of its own. */
class ScriptedRadialBehavior : public tfam::RyxActionRadialPatternBehavior {
public:
    // Records the configuration and the axis before deciding anything, so a call is counted even
    // when the array is kept back. A return of 0 means no copies, which the tool takes as a
    // refused array: it goes back to the start point and stays alive.
    int RadialArrayElements(IUiView* pView, std::vector<ElementId>& elements, const Vector3d& axis,
                            tfam::tag_InputEventReturn configuration) override {
        given.push_back(configuration);
        axes.push_back(axis);
        if (keepArray) return 0;
        return tfam::RyxActionRadialPatternBehavior::RadialArrayElements(pView, elements, axis, configuration);
    }
    // With true the behaviour claims to have set the tool up itself. As it does nothing else, the
    // tool then has no elements, which is how RefusedArraysChangeNothing reaches the "nothing to
    // array" case.
    bool OnInitAction(IUiView*) override { return setsUpItself; }
    tfam::tag_InputEventReturn GetDefineConfigRPB() override {
        tfam::tag_InputEventReturn configuration = tfam::RyxActionRadialPatternBehavior::GetDefineConfigRPB();
        // Only a nonzero count replaces the panel's, so 0 can't be handed to the tool this way. A
        // test that needs a count below 2 has to use 1 or a negative number.
        if (count) configuration.arrayCount = count;
        return configuration;
    }
    // On by default, so that many angle entries can be played into one tool. A test that wants the
    // real array or its refusals must switch it off before the tool starts.
    bool keepArray = true;
    bool setsUpItself = false;
    int count = 0;  // 0: the panel's
    // Static, so the records of every behaviour in one test add up until SetUp clears them. A test
    // that starts several tools must expect the sum.
    static std::vector<tfam::tag_InputEventReturn> given;
    static std::vector<Vector3d> axes;
};
std::vector<tfam::tag_InputEventReturn> ScriptedRadialBehavior::given;
std::vector<Vector3d> ScriptedRadialBehavior::axes;

tfam::ArchitectureDynamicPanelParameterManager* Presets() {
    return tfam::ArchitectureDynamicPanelParameterManager::GetInstance();
}

class RadialPatternToolTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        // This count lives in a static of the behaviour class and would otherwise leak from one
        // test into the next. Expected copies such as the two of a count of 3 rely on this value.
        tfam::RyxActionRadialPatternBehavior::LastUsedArrayCount() = 3;
        ScriptedRadialBehavior::given.clear();
        ScriptedRadialBehavior::axes.clear();
    }
    // The sample family in its plan, with the line LINE (2000 1000)-(2000 3000) on its level.
    void Show() {
        // Builds a new document each time, so m_family, m_pDoc and m_line from an earlier call no
        // longer describe the current case. Anything a test added before must be added again.
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"radial");
        m_family = f;
        m_pDoc = f.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        m_line = IModelLine::Create(m_pDoc, f.level, ILine2d::Create(Vector2d(2000, 1000), Vector2d(2000, 3000)), 0)
                     ->GetElementId();
        // The line has to be committed before the views are prepared and before m_committed is
        // taken, otherwise the set-up would show up as work of the tool.
        op->Commit();
        // A fatal check returns only from the function it stands in and needs that function to be
        // void, which is why Show gives no result.
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        pManager->ActivateUiView(tfam::UiDocUtils::CreateUiView(pManager->GetCurrentUiDocument(), f.plan, L"", nullptr), true);
        // Empties the action stack after the view is active, so that the tests' exact action
        // counts (0 after the end, 2 while picking) include nothing from the set-up.
        IActionManager::Get()->PopAllActions();
        // The mark from which NewTransactions reads. It must be the last step of the set-up.
        m_committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
    }
    // A fresh host and family, the line selected, and the tool started by its command.
    bool StartTool(bool eventFirst = false) {
        // The reset comes first, so that the delivery order set next applies to the fresh host.
        // The line is selected before the command because the tool takes its elements from the
        // selection when it starts.
        Testing::ResetHostState();
        Testing::SetDynamicPanelEventFirst(eventFirst);
        Show();
        Select({m_line});
        return ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd");
    }
    static void Select(const std::vector<ElementId>& ids) {
        // Clears first, so the ids given are the whole selection and not an addition to the
        // previous one.
        ISelection::Get()->Clear(UiDocumentViewUtils::GetCurrentDocument());
        for (const ElementId& id : ids) ISelection::Get()->Add(id);
    }
    static fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, L"."); }
    static tfam::RyxActionCreateRadialArray* Tool() {
        // Searches all running actions, because the tool normally shares the stack with its point
        // pick. Null means that the tool has ended, and several tests rely on that.
        for (const auto& running : IActionManager::Get()->GetRunningActions())
            if (auto* p = dynamic_cast<tfam::RyxActionCreateRadialArray*>(running.pAction)) return p;
        return nullptr;
    }
    // Gives -1 once the tool is gone, so a case table can hold "ended" in the same column as the
    // states. The tables write the states as numbers: 1 is the centre, 2 the start point and 3 the
    // end point.
    static int State() { return Tool() ? Tool()->GetState() : -1; }
    // The default behaviour's prompt of a state.
    static std::string StatePrompt(int state) {
        // Whatever is not the centre or the start point falls through to the end point's prompt,
        // so call this only for a running tool, not with the -1 of State.
        if (state == tfam::RAS_GettingCenterPoint) return "径向阵列选中物体 - 请输入旋转中心点";
        if (state == tfam::RAS_GettingStartPoint) return "径向阵列选中物体 - 请输入旋转角度起点";
        return "径向阵列选中物体 - 请输入旋转角度终点";
    }
    static std::string Prompt() {
        const auto running = IActionManager::Get()->GetRunningActions();
        // An empty stack gives an empty string instead of reading front() of an empty list, so a
        // tool that ended too early fails the comparison and doesn't crash the test.
        return running.empty() ? "" : Text(running.front().pAction->GetPromptMessage());
    }
    // The radial tool with a behaviour of its own, as another add-in starts it.
    template <class Behavior>
    static Behavior* StartWith(const std::function<void(Behavior&)>& setUp = nullptr) {
        auto opBehavior = NewOwnerPtr<Behavior>();
        // The plain pointer is taken before ownership moves on through the input to the tool. It
        // is valid only while the tool runs, so don't use it after PopAllActions or after an array
        // that ends the tool.
        Behavior* pBehavior = opBehavior.get();
        // The set-up runs before StartAction, because starting the tool already asks the behaviour
        // whether it sets the tool up itself. A later change to setsUpItself would come too late.
        if (setUp) setUp(*pBehavior);
        auto opInput = NewOwnerPtr<tfam::RyxActionRadialPatternInput>();
        opInput->SetRadialPatternBehavior(std::move(opBehavior));
        IActionManager::Get()->StartAction(tfam::RyxActionRadialPatternCreator::Create(std::move(opInput)));
        return pBehavior;
    }
    std::string NewTransactions() const {
        const std::vector<std::wstring>& names = Testing::GetCommittedTransactionNames(m_pDoc);
        std::string text;
        // Starts at m_committed and joins the names with commas. An empty result proves that
        // nothing was committed, and a single name proves that the whole array was one
        // transaction, so one undo step.
        for (size_t i = m_committed; i < names.size(); ++i) text += (text.empty() ? "" : ", ") + Text(names[i]);
        return text;
    }
    // The model lines made after the set-up, in id order, rounded to whole millimetres.
    std::vector<std::string> Copies() const {
        std::vector<std::string> lines;
        for (const IModelLine* pLine : m_pDoc->GetElementsOf<IModelLine>()) {
            // The source line is skipped by its id and not by its position, so a copy that lands
            // exactly on it, as after a full turn, is still listed.
            if (pLine->GetElementId() == m_line) continue;
            OwnerPtr<ICurve3d> opCurve = pLine->GetCurve().GetCurve3d(m_pDoc);
            // Rounding to a whole number removes the noise of sine and cosine. It also removes the
            // sign of a tiny negative value: -0.0000001 prints as "0" and not as "-0".
            auto n = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
            const Vector3d a = opCurve->GetStartPoint(), b = opCurve->GetEndPoint();
            lines.push_back("(" + n(a.X()) + " " + n(a.Y()) + ")-(" + n(b.X()) + " " + n(b.Y()) + ")");
        }
        return lines;
    }
    static std::string Ids(const std::vector<ElementId>& ids) {
        std::string text;
        for (const ElementId& id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id.AsInt64());
        return text;
    }
    // Adds an element that may carry an external object, which is what makes it a viewport or an
    // annotation text here. Without graphics it has no box from which a centre could be taken.
    ElementId AddGeneric(std::shared_ptr<const IObject> pObject, bool withGraphics) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"generic");
        IGenericElement* pElement = m_pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        if (pObject) pElement->SetExternalObject(std::move(pObject));
        if (withGraphics) {
            OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
            opShape->AddChild(IGraphicsLine::Create(Vector3d(-5000, -5000, 700), Vector3d(-4000, -4000, 900)));
            pElement->SetGraphics(std::move(opShape));
        }
        op->Commit();
        // Moves the mark past this helper's own transaction, so that NewTransactions still reports
        // only what the tool did.
        m_committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
        return pElement->GetElementId();
    }

    fixtures::SampleFamily m_family;
    IDocument* m_pDoc = nullptr;
    // The source of every array. Copies and the selection checks tell copies from it by this id.
    ElementId m_line;
    size_t m_committed = 0;
};

// Rounds each coordinate to whole millimetres like Copies, so points and directions compare as
// text. A unit normal stays readable as "(0 0 1)", but a slanted unit vector would lose its value.
std::string Fmt(const Vector3d& p) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
    return "(" + n(p.X()) + " " + n(p.Y()) + " " + n(p.Z()) + ")";
}

}  // namespace

// Passes inputs with parts missing to the creator and follows the live count of the behaviour to
// check ownership: one while the built tool exists, none after a refusal or after the tool is
// released.
TEST_F(RadialPatternToolTest, TheCreatorRefusesWhatItCannotBuildAndConnectsTheBehaviour) {
    struct Case {
        const char* name;
        bool withInput, withBehaviour, newUi;
        const char* warning;
        bool built;
    };
    const Case cases[] = {
        {"no input", false, false, true, "opInput is null", false},
        {"the classic UI", true, true, false, "", false},
        {"a behaviour taken out", true, false, true, "opRadialPatternBehavior is null", false},
        {"an input with its behaviour", true, true, true, "", true},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(c.newUi);
        // Cleared for each case, as it could otherwise still hold the address of the previous
        // case's tool, and a new tool may be allocated at the same address.
        CountedRadialBehavior::connected = nullptr;
        OwnerPtr<tfam::RyxActionRadialPatternInput> opInput;
        if (c.withInput) {
            opInput = NewOwnerPtr<tfam::RyxActionRadialPatternInput>();
            opInput->SetRadialPatternBehavior(NewOwnerPtr<CountedRadialBehavior>());
            // The getter gives ownership away and the result is dropped at once, so the behaviour
            // dies here and the input reaches the creator empty.
            if (!c.withBehaviour) opInput->GetRadialPatternBehavior();
        }
        OwnerPtr<IAction> opTool = tfam::RyxActionRadialPatternCreator::Create(std::move(opInput));
        auto* pTool = dynamic_cast<tfam::RyxActionCreateRadialArray*>(opTool.get());
        EXPECT_EQ(pTool != nullptr, c.built) << c.name;
        const std::vector<std::wstring> warnings = Warnings();
        // The classic UI case expects an empty text: there the creator declines without a warning,
        // unlike the two cases with a null part.
        EXPECT_EQ(warnings.empty() ? "" : Text(warnings.back()), c.warning) << c.name;
        EXPECT_EQ(CountedRadialBehavior::alive, c.built ? 1 : 0) << c.name << ": the action's own default is gone";
        if (pTool) {
            EXPECT_EQ(CountedRadialBehavior::connected, pTool) << c.name;
            EXPECT_NE(dynamic_cast<CountedRadialBehavior*>(pTool->GetBehavior()), nullptr) << c.name;
        }
        // Releasing the tool must also release the behaviour it took over, which the next check
        // reads from the count.
        opTool.Reset();
        EXPECT_EQ(CountedRadialBehavior::alive, 0) << c.name;
    }
    tfam::RyxActionRadialPatternInput input;
    input.SetRadialPatternBehavior(NewOwnerPtr<CountedRadialBehavior>());
    EXPECT_TRUE(input.GetRadialPatternBehavior());
    EXPECT_FALSE(input.GetRadialPatternBehavior()) << "the getter hands the behaviour out once";
    // An empty behaviour leaves the action's own in place.
    tfam::RyxActionCreateRadialArray tool;
    // A tool made without the creator already has a behaviour. Comparing the pointer before and
    // after shows that null neither clears nor replaces it, so GetBehavior stays usable.
    tfam::IRyxActionRadialPatternBehavior* pOwn = tool.GetBehavior();
    ASSERT_NE(pOwn, nullptr);
    tool.SetRadialPatternBehavior(nullptr);
    EXPECT_EQ(tool.GetBehavior(), pOwn);
}

// First checks that the same command starts this tool only in the new UI, then that a run begins
// at the start point, since the default centre is already known and needs no pick.
TEST_F(RadialPatternToolTest, TheCommandOpensAtTheStartPointAboutTheDefaultCentre) {
    struct Case {
        const char* name;
        bool newUi;
        bool dynamicTool;
    };
    const Case cases[] = {{"the new UI", true, true}, {"the classic UI", false, false}};
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(c.newUi);
        Show();
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd")) << c.name;
        EXPECT_EQ(Tool() != nullptr, c.dynamicTool) << c.name;
        // Ends whatever the command started, in the classic UI as well, before the next round
        // resets the host.
        IActionManager::Get()->PopAllActions();
    }
    Testing::ResetHostState();
    Show();
    // A second element off the work plane: the box's middle is brought onto the plane.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"up");
    // Together with the set-up line the box runs from (0 0 0) to (2000 3000 1200), so its middle
    // is (1000 1500 600). On the work plane at height 0 that becomes the expected centre (1000
    // 1500 0).
    const ElementId high =
        IModelLine::Create(m_pDoc, OwnerPtr<ICurve3d>(ILine3d::Create(Vector3d(0, 0, 800), Vector3d(0, 1000, 1200))), 0)
            ->GetElementId();
    op->Commit();
    Select({m_line, high});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd"));
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(State(), tfam::RAS_GettingStartPoint);
    EXPECT_EQ(Fmt(Tool()->GetRotateCenter()), "(1000 1500 0)");
    EXPECT_EQ(Prompt(), StatePrompt(tfam::RAS_GettingStartPoint));
    const fixtures::Replay replay = Play(L"print dynamic-panel\n");
    // The chosen 回默认点 explains why the tool opens at the start point, and the 3 is the count set
    // in SetUp. The texts and their order matter, because journals address the items by title or
    // by number.
    EXPECT_EQ(replay.out, "dynamic panel:\n"
                          "  item 1 options \"旋转中心\": 指定中心 | 回默认点 (chosen)\n"
                          "  item 2 text \"阵列个数\": \"3\"\n"
                          "  item 3 options \"阵列方式\": 间隔角度 (chosen) | 整体角度\n"
                          "  item 4 text \"角度\": \"0.00\"\n");
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 2u) << "the tool and its point pick";
}

TEST_F(RadialPatternToolTest, ASelectionThatCannotBeArrayedEndsTheTool) {
    struct Case {
        const char* name;
        const char* what;  // l the line, v a viewport, t an annotation text, e a level, g a generic element
        const char* box;
        const char* notice;
        int noticeType;
        const char* arrayed;  // the tool runs with these; null: it ended
    };
    // A viewport refuses the whole selection, even with a line beside it. Annotation texts are
    // only filtered out, and the tool ends just when nothing is left. The element without graphics
    // can still be arrayed, although it has no box.
    const Case cases[] = {
        {"nothing selected", "", "", "请先选中对象，再进行环阵操作。", 1, nullptr},
        {"a viewport among others", "lv", "环阵 | 视口不支持环阵！ | 1", "", 0, nullptr},
        {"an annotation text alone", "t", "", "选择集中没有可阵列的对象，请重新选择！", 2, nullptr},
        {"a level alone", "e", "", "选择集中没有可阵列的对象，请重新选择！", 2, nullptr},
        {"an annotation text is left out", "tl", "", "", 0, "L"},
        {"an element without graphics", "g", "", "", 0, "G"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Show();
        const ElementId viewport = AddGeneric(std::make_shared<IDrawingViewport>(), false);
        // The text does get graphics, so it is left out for what it is and not for want of a box.
        const ElementId text = AddGeneric(std::make_shared<IDrawingAnnotationText>(L"注"), true);
        const ElementId bare = AddGeneric(nullptr, false);
        std::vector<ElementId> ids;
        // Each letter adds one element in the order written, so "tl" puts the text before the
        // line. The elements that aren't named stay in the document unselected.
        for (const char* p = c.what; *p; ++p)
            ids.push_back(*p == 'l' ? m_line : *p == 'v' ? viewport : *p == 't' ? text : *p == 'e' ? m_family.level : bare);
        Select(ids);
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd")) << c.name;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        // Messages come by two ways, a modal box and a posted notification. Both are compared in
        // every case, with an empty text where none is expected, so a message sent the wrong way
        // fails as well.
        const auto& posted = NotificationUtils::GetPostedNotifications();
        EXPECT_EQ(posted.empty() ? "" : Text(posted.back().text), c.notice) << c.name;
        if (!posted.empty()) {
            EXPECT_EQ(posted.back().type, c.noticeType) << c.name;
        }
        // An ended tool must leave neither an action nor a panel behind. The rest of the loop
        // needs a running tool and is skipped.
        if (!c.arrayed) {
            EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name;
            EXPECT_EQ(ryx::DynamicPanel::current(), nullptr) << c.name << ": no panel is shown";
            continue;
        }
        ASSERT_NE(Tool(), nullptr) << c.name;
        EXPECT_EQ(Ids(Tool()->GetElementIds()), Ids({*c.arrayed == 'L' ? m_line : bare})) << c.name;
        // Without a box the centre is the work plane's origin.
        if (*c.arrayed == 'G') {
            EXPECT_EQ(Fmt(Tool()->GetRotateCenter()), "(0 0 0)") << c.name;
        }
        IActionManager::Get()->PopAllActions();
    }
}

// Points that give no direction or no angle must not move the tool on: it keeps its state and
// prompt, and the next point is taken for the same question. A bad start point posts a
// notification, a bad end point opens a box.
TEST_F(RadialPatternToolTest, CoincidentPointsAreRefusedAndTheSamePickRepeats) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        const char* notice;
        const char* box;
        int state;
    };
    // The default centre is (2000 2000 0).
    const Case cases[] = {
        {"a start point on the centre", L"point 2000 2000 0", "中心点和角度起始点重合。", "", 2},
        {"an end point on the centre", L"point 3000 2000 0\npoint 2000 2000 0", "",
         "旋转选中物体 | 角度终止点不能和中心点或角度起始点重合 | 1", 3},
        {"an end point on the start point", L"point 3000 2000 0\npoint 3000 2000 0", "",
         "旋转选中物体 | 角度终止点不能和中心点或角度起始点重合 | 1", 3},
        {"a good start point", L"point 3000 2000 0", "", "", 3},
        {"Escape at the end point", L"point 3000 2000 0\nkey Escape", "", "", 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTool()) << c.name;
        const fixtures::Replay replay = Play(std::wstring(c.journal) + L"\n");
        // Stops at a journal line that could not be played, since the checks below would otherwise
        // judge a tool that never received the input.
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        const auto& posted = NotificationUtils::GetPostedNotifications();
        EXPECT_EQ(posted.empty() ? "" : Text(posted.back().text), c.notice) << c.name;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        // Escape goes back one step, from the end point (3) to the start point (2), while a
        // refused end point stays at 3.
        EXPECT_EQ(State(), c.state) << c.name;
        EXPECT_EQ(Prompt(), StatePrompt(c.state)) << c.name;
        EXPECT_EQ(NewTransactions(), "") << c.name;
        IActionManager::Get()->PopAllActions();
    }
}

// Follows picks through to the finished array. The count of 3 includes the source line, so two
// copies are made, at one and at two times the picked angle.
TEST_F(RadialPatternToolTest, PickedAnglesArrayAboutThePickedCentreAndSelectOnlyTheCopies) {
    struct Case {
        const char* name;
        const wchar_t* turn;  // after the centre (0 0 0) is picked
        std::vector<const char*> copies;
        const char* box;
        int state;  // -1: the tool ended
    };
    // A quarter turn counter-clockwise takes (x y) to (-y x), so (2000 1000) becomes (-1000 2000)
    // and after the second step (-2000 -1000). With a half turn the second copy has turned 360
    // degrees and lies on the source line again. An end on the start's ray gives angle 0 and is
    // refused.
    const Case cases[] = {
        {"a quarter turn counter-clockwise", L"point 1000 0 0\npoint 0 1000 0",
         {"(-1000 2000)-(-3000 2000)", "(-2000 -1000)-(-2000 -3000)"}, "", -1},
        {"a quarter turn clockwise", L"point 0 1000 0\npoint 1000 0 0",
         {"(1000 -2000)-(3000 -2000)", "(-2000 -1000)-(-2000 -3000)"}, "", -1},
        {"an end beyond the start on its ray", L"point 1000 0 0\npoint 3000 0 0", {},
         "径向阵列 | 旋转角度为0，请重新输入！ | 1", 2},
        {"a half turn about the work plane's normal", L"point 1000 0 0\npoint -1000 0 0",
         {"(-2000 -1000)-(-2000 -3000)", "(2000 1000)-(2000 3000)"}, "", -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTool()) << c.name;
        // Choosing 指定中心 sends the tool to the centre state, so the first point is the centre.
        // Without that choice the same point would be taken as the start point.
        fixtures::Replay replay = Play(L"dynamic-panel 旋转中心=指定中心\npoint 0 0 0\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        ASSERT_EQ(Fmt(Tool()->GetRotateCenter()), "(0 0 0)") << c.name;
        replay = Play(std::wstring(c.turn) + L"\nprint selection\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(Copies(), std::vector<std::string>(c.copies.begin(), c.copies.end())) << c.name;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        EXPECT_EQ(State(), c.state) << c.name;
        EXPECT_EQ(NewTransactions(), c.copies.empty() ? "" : "旋径向阵列选中物体") << c.name;
        // The ids come from the document and not from the tool, which has ended by now. Selection
        // and highlights are compared with them separately, as they are two different host
        // services.
        std::vector<ElementId> copies;
        for (const IModelLine* pLine : m_pDoc->GetElementsOf<IModelLine>())
            if (pLine->GetElementId() != m_line) copies.push_back(pLine->GetElementId());
        if (!c.copies.empty()) {
            EXPECT_EQ(replay.out, "selected: " + Ids(copies) + "\n") << c.name << ": the copies, not the line";
            EXPECT_EQ(Ids(IHighlights::Get()->GetElementIds()), Ids(copies)) << c.name;
        } else {
            EXPECT_EQ(replay.out, "selected: " + Ids({m_line}) + "\n") << c.name;
            EXPECT_EQ(State(), 2) << c.name << ": back at the start point";
        }
        IActionManager::Get()->PopAllActions();
    }
}

// Checks how the centre choice steers the states. With 回默认点, Escape at the start point leads to
// the centre state and a second one ends the tool; with a picked centre the first Escape already
// ends it.
TEST_F(RadialPatternToolTest, TheCentreChoiceAndEscapeFollowThePanel) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        int state;  // -1: the tool ended
        const char* centre;
    };
    const Case cases[] = {
        {"Escape at the start point with 回默认点", L"key Escape", 1, "(2000 2000 0)"},
        {"Escape twice", L"key Escape\nkey Escape", -1, ""},
        {"指定中心 chosen", L"dynamic-panel 旋转中心=指定中心", 1, "(2000 2000 0)"},
        {"a centre picked", L"dynamic-panel 旋转中心=指定中心\npoint 700 -900 0", 2, "(700 -900 0)"},
        {"Escape after 指定中心", L"dynamic-panel 旋转中心=指定中心\npoint 700 -900 0\nkey Escape", -1, ""},
        {"回默认点 again", L"dynamic-panel 旋转中心=指定中心\npoint 700 -900 0\ndynamic-panel 旋转中心=回默认点", 2,
         "(2000 2000 0)"},
        {"a count changes no state", L"dynamic-panel 阵列个数=5", 2, "(2000 2000 0)"},
    };
    // Every case runs in both orders in which the host can deliver a panel change, because the
    // tool must reach the same state either way.
    for (const bool eventFirst : {false, true})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (eventFirst ? " (event first)" : "");
            ASSERT_TRUE(StartTool(eventFirst)) << name;
            const fixtures::Replay replay = Play(std::wstring(c.journal) + L"\n");
            ASSERT_EQ(replay.failedLine, 0) << name << ": " << replay.error;
            EXPECT_EQ(State(), c.state) << name;
            if (c.state < 0) {
                EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << name;
                continue;
            }
            // Each change of state has to replace the running point pick. A pick left on the stack
            // would make the count 3 and would take the next point twice.
            EXPECT_EQ(IActionManager::Get()->GetActionCount(), 2u) << name << ": one pick at a time";
            EXPECT_EQ(Fmt(Tool()->GetRotateCenter()), c.centre) << name;
            EXPECT_EQ(Prompt(), StatePrompt(c.state)) << name;
            IActionManager::Get()->PopAllActions();
        }
}

// A typed angle needs no start or end point: entering it makes the array and ends the tool. The
// sign gives the direction, so -90 yields the copies of the clockwise picks.
TEST_F(RadialPatternToolTest, ATypedAngleArraysAtOnceInItsSignAndTheStepFollowsTheAngleType) {
    struct Case {
        const char* name;
        const wchar_t* panel;  // after the centre (0 0 0) is picked
        std::vector<const char*> copies;
    };
    // With 整体角度 the angle is shared by the steps between the elements: 90 over a count of 4 makes
    // three steps of 30, so (2000 1000) goes to (1232 1866) first. With 间隔角度 the same entry turns
    // by 90, 180 and 270. The angle stands last in each line, because entering it starts the array
    // with the settings made so far.
    const Case cases[] = {
        {"-90 between neighbours", L"dynamic-panel 角度=-90",
         {"(1000 -2000)-(3000 -2000)", "(-2000 -1000)-(-2000 -3000)"}},
        {"the whole 90 over three steps", L"dynamic-panel 阵列方式=整体角度 阵列个数=4 角度=90",
         {"(1232 1866)-(232 3598)", "(134 2232)-(-1598 3232)", "(-1000 2000)-(-3000 2000)"}},
        {"90 between four", L"dynamic-panel 阵列个数=4 角度=90",
         {"(-1000 2000)-(-3000 2000)", "(-2000 -1000)-(-2000 -3000)", "(1000 -2000)-(3000 -2000)"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTool()) << c.name;
        const fixtures::Replay replay =
            Play(L"dynamic-panel 旋转中心=指定中心\npoint 0 0 0\n" + std::wstring(c.panel) + L"\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(Copies(), std::vector<std::string>(c.copies.begin(), c.copies.end())) << c.name;
        EXPECT_EQ(NewTransactions(), "旋径向阵列选中物体") << c.name;
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name << ": the tool ends with the array";
    }
}

TEST_F(RadialPatternToolTest, TheCountAndAngleItemsInBothDeliveryOrders) {
    // Four hundred nines exceed the largest double, about 1.8e308, so this entry can't become a
    // finite angle.
    const std::wstring digits400(400, L'9');
    struct Case {
        const char* name;
        std::wstring entry;
        const char* shown;  // the item's text afterwards
        int count;
        double degrees;
    };
    // The entries run one after another on the same tool, so each row starts from the values of
    // the row above. Bad counts keep the last good one, and counts above 10000 are cut to 10000.
    // The text may differ from the value: "007" stays as typed while the count is 7. After
    // "+12.25" a refused angle shows the kept value again as "12.25".
    const Case cases[] = {
        {"a count of 5", L"2=5", "5", 5, 0},
        {"a count of 1", L"2=1", "5", 5, 0},
        {"a count of 0", L"2=0", "5", 5, 0},
        {"an empty count", L"2=", "5", 5, 0},
        {"letters", L"2=ab", "5", 5, 0},
        {"a negative count", L"2=-3", "5", 5, 0},
        {"2.5", L"2=2.5", "2", 2, 0},
        {"007", L"2=007", "007", 7, 0},
        {"the bound", L"2=10000", "10000", 10000, 0},
        {"beyond the bound", L"2=10001", "10000", 10000, 0},
        {"beyond 32 bits", L"2=99999999999", "10000", 10000, 0},
        {"an angle of 5", L"4=5", "5.00", 10000, 5},
        {"30", L"4=30", "30", 10000, 30},
        {"-45.5", L"4=-45.5", "-45.50", 10000, -45.5},
        {"1e3", L"4=1e3", "-45.50", 10000, -45.5},
        {"1.234", L"4=1.234", "1.23", 10000, 1.234},
        {"+12.25", L"4=+12.25", "+12.25", 10000, 12.25},
        {"letters for the angle", L"4=abc", "12.25", 10000, 12.25},
        {"four hundred digits", L"4=" + digits400, "12.25", 10000, 12.25},
    };
    for (const bool eventFirst : {false, true}) {
        Testing::ResetHostState();
        Testing::SetDynamicPanelEventFirst(eventFirst);
        Show();
        Select({m_line});
        // This behaviour keeps the array to itself, so an angle entry doesn't end the tool and the
        // whole table can run on it.
        ScriptedRadialBehavior* pBehavior = StartWith<ScriptedRadialBehavior>();
        ASSERT_NE(Tool(), nullptr);
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (eventFirst ? " (event first)" : "");
            const fixtures::Replay replay = Play(L"dynamic-panel \"" + c.entry + L"\"\nprint dynamic-panel\n");
            ASSERT_EQ(replay.failedLine, 0) << name << ": " << replay.error;
            const std::string item = c.entry[0] == L'2' ? "item 2 text \"阵列个数\": \"" : "item 4 text \"角度\": \"";
            EXPECT_NE(replay.out.find(item + c.shown + "\""), std::string::npos) << name << ": " << replay.out;
            // With its own count left at 0, the scripted behaviour returns exactly what the panel
            // holds. The tool's copy is compared separately below, as the two could drift apart.
            const tfam::tag_InputEventReturn configuration = pBehavior->GetDefineConfigRPB();
            EXPECT_EQ(configuration.arrayCount, c.count) << name;
            // The panel shows degrees, but the configuration carries radians: 30 becomes about
            // 0.5236.
            EXPECT_NEAR(configuration.angle, c.degrees * Constants::MATH_PI / 180, 1e-12) << name;
            EXPECT_EQ(Tool()->GetConfiguration().arrayCount, c.count) << name << ": the tool takes the panel's";
            EXPECT_EQ(pBehavior->getInputChangeType(), c.entry[0] == L'2' ? tfam::INPUT_EVENT_RADARR_ARRAY_COUNT
                                                                           : tfam::INPUT_EVENT_RADARR_ANGLE)
                << name;
        }
        // Each angle entry asked for the array at once, about the work plane's normal.
        ASSERT_EQ(ScriptedRadialBehavior::given.size(), 8u * (eventFirst ? 2 : 1));
        // Eight rows enter an angle, and refused entries such as letters also ask for the array,
        // with the last good angle. The records aren't cleared between the two delivery orders,
        // hence 8 and then 16.
        EXPECT_EQ(Fmt(ScriptedRadialBehavior::axes.back()), "(0 0 1)");
        EXPECT_EQ(Fmt(ScriptedRadialBehavior::given.back().rotateCenter), "(2000 2000 0)");
        EXPECT_EQ(State(), 2) << "a refused array returns to the start point";
        IActionManager::Get()->PopAllActions();
    }
    Any any;
    EXPECT_FALSE(Presets()->GetValue(L"ActionRadialPatternBehavior", L"INPUT_EVENT_RADARR_ARRAY_COUNT", any))
        << "the count writes no preset";
}

// The angle type, unlike the count, is kept for the next run whatever KeepPreEditValue says, so
// both rounds expect the same results.
TEST_F(RadialPatternToolTest, TheAngleTypeIsCarriedAndUsedFromTheStart) {
    for (const wchar_t* keep : {L"true", L"no"}) {
        // Must also drop the presets: the second round again expects no stored angle type before
        // its first run.
        Testing::ResetHostState();
        Testing::SetBehaviorConfigRecord(L"KeepPreEditValue", keep);
        Show();
        Select({m_line});
        Any type;
        EXPECT_FALSE(Presets()->GetValue(L"ActionRadialPatternBehavior", L"INPUT_EVENT_RADARR_ARRAY_TYPE", type));
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd"));
        ASSERT_TRUE(Presets()->GetValue(L"ActionRadialPatternBehavior", L"INPUT_EVENT_RADARR_ARRAY_TYPE", type))
            << "added with its default";
        // The argument is the other angle type, so the expected RAAT_IntervalAngle can't simply be
        // the argument coming back.
        EXPECT_EQ(type.GetValue<tfam::EnRadialArrayAngleType>(tfam::RAAT_TotalAngle), tfam::RAAT_IntervalAngle);
        // Two Escapes end the tool from the start point without an array. The choice must be
        // stored all the same.
        fixtures::Replay replay = Play(L"dynamic-panel 阵列方式=整体角度\nkey Escape\nkey Escape\n");
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        ASSERT_TRUE(Presets()->GetValue(L"ActionRadialPatternBehavior", L"INPUT_EVENT_RADARR_ARRAY_TYPE", type));
        EXPECT_TRUE(type.Is<tfam::EnRadialArrayAngleType>());
        EXPECT_EQ(type.GetValue<tfam::EnRadialArrayAngleType>(), tfam::RAAT_TotalAngle);
        // The next run shows it and, before any panel change, arrays with it: 90 over two steps.
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd"));
        // No panel entry is made in this run, so the stored type must already be in the tool's
        // configuration. The picks turn by 90 about (2000 2000), shared by two steps of 45: (2000
        // 1000) goes to (2707 1293) and then to (3000 2000).
        replay = Play(L"print dynamic-panel\npoint 3000 2000 0\npoint 2000 3000 0\n");
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        EXPECT_NE(replay.out.find("item 3 options \"阵列方式\": 间隔角度 | 整体角度 (chosen)"), std::string::npos)
            << replay.out;
        EXPECT_EQ(Copies(), (std::vector<std::string>{"(2707 1293)-(1293 2707)", "(3000 2000)-(1000 2000)"}))
            << StringUtil::ToString(keep);
    }
}

// Types a count of 7, leaves the tool without an array and looks at what the next run shows. Only
// the exact text "true" keeps the 7; other case, a trailing blank or no record go back to 3.
TEST_F(RadialPatternToolTest, TheCountIsCarriedOnlyWithKeepPreEditValueExactlyTrue) {
    struct Case {
        const char* name;
        const wchar_t* record;  // null: no record
        const char* next;
    };
    const Case cases[] = {
        {"true", L"true", "7"}, {"True", L"True", "3"}, {"true with a blank", L"true ", "3"}, {"no record", nullptr, "3"}};
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // Set again for every case, as the first one leaves 7 in the static and would spoil those
        // that follow.
        tfam::RyxActionRadialPatternBehavior::LastUsedArrayCount() = 3;
        if (c.record) Testing::SetBehaviorConfigRecord(L"KeepPreEditValue", c.record);
        Show();
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd")) << c.name;
        fixtures::Replay replay = Play(L"dynamic-panel 阵列个数=7\nkey Escape\nkey Escape\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        ASSERT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name;
        // Read after the tool has ended, then checked again through the next run's panel text and
        // configuration, so that all three agree.
        EXPECT_EQ(std::to_string(tfam::RyxActionRadialPatternBehavior::LastUsedArrayCount()), c.next) << c.name;
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd")) << c.name;
        replay = Play(L"print dynamic-panel\n");
        EXPECT_NE(replay.out.find(std::string("item 2 text \"阵列个数\": \"") + c.next + "\""), std::string::npos)
            << c.name << ": " << replay.out;
        EXPECT_EQ(Tool()->GetConfiguration().arrayCount, std::stoi(c.next)) << c.name;
        IActionManager::Get()->PopAllActions();
    }
}

TEST_F(RadialPatternToolTest, RefusedArraysChangeNothing) {
    struct Case {
        const char* name;
        bool setsUpItself;  // the behaviour sets the tool up: nothing to array
        int count;
        const char* box;
    };
    // The counts come from the behaviour, as the panel itself takes nothing below 2. Since 0
    // stands for the panel's count there, the third case hands over -5.
    const Case cases[] = {
        {"nothing to array", true, 0, "径向阵列 | 径向阵列失败 | 1"},
        {"a count of one", false, 1, "径向阵列 | 阵列个数不能小于2 | 1"},
        {"a count of zero", false, -5, "径向阵列 | 阵列个数不能小于2 | 1"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Show();
        Select({m_line});
        // The lambda holds c by reference, which is fine because StartWith calls it at once and
        // doesn't keep it.
        StartWith<ScriptedRadialBehavior>([&](ScriptedRadialBehavior& behavior) {
            behavior.keepArray = false;
            behavior.setsUpItself = c.setsUpItself;
            behavior.count = c.count;
        });
        ASSERT_NE(Tool(), nullptr) << c.name;
        // The whole model is compared as text, which would also show a change that left no
        // committed transaction behind.
        const std::string before = m_pDoc->GetModelDataXml();
        // The type is set before the angle, because the angle asks for the array at once. With
        // 整体角度 a count of 1 would leave no step to share the angle over, so the count has to be
        // refused before the step is worked out.
        const fixtures::Replay replay = Play(L"dynamic-panel 阵列方式=整体角度 角度=90\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        EXPECT_EQ(NewTransactions(), "") << c.name;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
        EXPECT_EQ(State(), 2) << c.name;
        IActionManager::Get()->PopAllActions();
    }
}

// Reads the preview in two states: at the start point with the circle and a ray to the cursor, and
// at the end point with the angle text. Moves alone must never commit anything.
TEST_F(RadialPatternToolTest, ThePreviewShowsTheCircleTheRayAndTheAngle) {
    Show();
    Select({m_line});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd"));
    // The cursor at (2000 2500) is 500 from the centre, and the ray runs 1000 further, to (2000
    // 3500). With the start at (3000 2000), moving to (2000 4000) then spans 90 degrees.
    fixtures::Replay replay = Play(L"move 2000 2500 0\nprint preview\npoint 3000 2000 0\nmove 2000 4000 0\nprint preview\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_NE(replay.out.find("circle centre (2000, 2000, 0) radius 200\n"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("line (2000, 2000, 0) (2000, 3500, 0)\n"), std::string::npos) << "the ray 1000 beyond";
    EXPECT_NE(replay.out.find("point (2000, 2000, 0)\n"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("text \"90°\""), std::string::npos) << "the angle at the end point: " << replay.out;
    EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).size(), m_committed) << "a preview changes nothing";
    // Three Escapes are needed here: from the end point to the start point, on to the centre, and
    // out of the tool. The preview has to vanish with it.
    Play(L"key Escape\nkey Escape\nkey Escape\n");
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
    EXPECT_EQ(Play(L"print preview\n").out, "no preview\n");
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(RadialPatternToolTest, TheRadialPanelScreenshot) {
    // A named object, so it lives until the end of the test and is still there when the panel is
    // drawn below.
    const fixtures::ScreenshotFont font;
    Show();
    Select({m_line});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateRadialArrayCmd"));
    fixtures::ScreenshotDynamicPanel("radial-dynamic-panel.png");
}
