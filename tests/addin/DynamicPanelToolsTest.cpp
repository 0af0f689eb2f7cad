// The new UI's dynamic-panel tools as the user reaches them: the creators and inputs, presets
// and "KeepPreEditValue", the reading of panel numbers, and the linear pattern, alignment and
// mirror tools run through the command manager and journals, in both orders in which the host may
// deliver a panel change.
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Modify/AlignmentPickFilter.h"
#include "Modify/MirrorPickFilter.h"
#include "DynamicPanelScreenshot.h"
#include "OpenFamilyFixture.h"
#include "PlacementFixture.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "WidgetFit.h"
#include "Ryx/RyxActionAlignment.h"
#include "Ryx/RyxActionAlignmentBehavior.h"
#include "Ryx/RyxActionCreateLinearPattern.h"
#include "Ryx/RyxActionMirrorBehavior.h"
#include "Ryx/RyxActionMirrorElement.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "tfam/FamilyUi.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Curve3d.h"
#include "vexa/GraphicsElements.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/PickTarget.h"
#include "vexa/Curve2d.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

// Narrows wide host text so that expectations compare it with the plain literals of the tables and
// a failure prints it readably.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// Counts the behaviours alive, so a test sees one destroyed with its input.
class CountedAlignmentBehavior : public tfam::RyxActionAlignmentBehavior {
public:
    // The base destructor is virtual, so a behaviour deleted through an owner of the base type
    // still lowers the count.
    CountedAlignmentBehavior() { ++alive; }
    ~CountedAlignmentBehavior() override { --alive; }
    static int alive;
};
// Static, so the count outlives any one behaviour and can be read after its owner is gone. A test
// that leaves one alive would upset the expected counts of the next case.
int CountedAlignmentBehavior::alive = 0;

// The mirror tool's counterpart of CountedAlignmentBehavior. It has a counter of its own, so the
// ownership of one tool's behaviour is checked apart from the other's.
class CountedMirrorBehavior : public tfam::RyxActionMirrorBehavior {
public:
    CountedMirrorBehavior() { ++alive; }
    ~CountedMirrorBehavior() override { --alive; }
    static int alive;
};
int CountedMirrorBehavior::alive = 0;

tfam::ArchitectureDynamicPanelParameterManager* Presets() {
    return tfam::ArchitectureDynamicPanelParameterManager::GetInstance();
}

// Reads a stored preset as a T. It returns false both when the key has no value and when the
// stored value is of another type, and then leaves the argument as it was. A caller that starts
// with -1 can therefore tell an untouched variable from a stored 0.
template <class T>
bool Preset(const wchar_t* group, const wchar_t* key, T& value) {
    Any any;
    if (!Presets()->GetValue(group, key, any) || !any.Is<T>()) return false;
    value = any.GetValue<T>();
    return true;
}

// The common course of these tests: Show() makes the document and its plan current, Select() sets
// what a command will work on, a command starts the tool, Play() drives it as a user would, and
// Running() finds the tool again to read its state. Tests that loop over cases reset the host
// state first and then call Show() again, which replaces m_family and m_line.
class DynamicPanelToolsTest : public OpenFamilyTest {
protected:
    // The sample family shown in its plan, with a line of the level selected when asked.
    IDocument* Show() {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"tools");
        // Kept for the picks that come later: tests address the reference plane as m_family.plane.
        m_family = f;
        // This commit adds a name to the document's committed transactions, so tests that expect
        // no new step take their count after Show().
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"set up");
        // An upright line at x = 2000 from y = 1000 to y = 3000. Mirrored about the plane x = 0
        // its copy starts at x = -2000, which the copy test relies on.
        m_line = IModelLine::Create(f.pDocument, f.level, ILine2d::Create(Vector2d(2000, 1000), Vector2d(2000, 3000)), 0)
                     ->GetElementId();
        op->Commit();
        // Comes before the view is made, because CreateUiView below is handed the current UI
        // document.
        EXPECT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        IUiView* pPlan = tfam::UiDocUtils::CreateUiView(pManager->GetCurrentUiDocument(), f.plan, L"", nullptr);
        pManager->ActivateUiView(pPlan, true);
        // Starts the tests with no action running, so a count of 2 later means the tool and its
        // one child, and 0 means that the tool has ended.
        IActionManager::Get()->PopAllActions();
        return f.pDocument;
    }
    // Clears first, so the selection is exactly the given ids. It works on the current document,
    // so Show() or an opened file must come before it.
    static void Select(const std::vector<ElementId>& ids) {
        ISelection::Get()->Clear(UiDocumentViewUtils::GetCurrentDocument());
        for (const ElementId& id : ids) ISelection::Get()->Add(id);
    }
    // Runs journal lines against the current host state. Callers compare failedLine with 0 to
    // learn that the lines went through, and read printed text from out.
    static fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, L"."); }
    template <class T>
    static T* Running() {
        // Finds a running action by its dynamic type and returns the first match. Null is how the
        // tests see that a tool has ended, so the pointer is fetched again after a journal that
        // may end it. The caller does not own it.
        for (const auto& running : IActionManager::Get()->GetRunningActions())
            if (auto* p = dynamic_cast<T*>(running.pAction)) return p;
        return nullptr;
    }
    static std::string Committed(const IDocument* pDoc) {
        std::string names;
        for (const std::wstring& name : Testing::GetCommittedTransactionNames(pDoc))
            names += (names.empty() ? "" : ", ") + Text(name);
        return names;
    }

    // The batch folder's stool loaded and placed at (1000, 500), turned a quarter about Z.
    static ElementId TurnedStool(IDocument* pDoc) {
        // Returns an empty id when the family cannot be loaded or no instance comes back. The
        // early return after a failed load leaves without committing this transaction.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"stool");
        LoadFamilyInfos infos;
        infos.filePath = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/batch/stool.fmx";
        std::wstring error;
        IFamily* pFamily = FamilyUtils::LoadFamily(pDoc, infos, error, placement::OverwriteOptions());
        EXPECT_NE(pFamily, nullptr) << Text(error);
        if (!pFamily) return ElementId();
        // The quarter turn takes a local point (x, y) to (-y, x) before the position is added. A
        // point of the stool at (0, -175) thus becomes (175, 0) and lands at (1175, 500), the
        // numbers behind the turned-instance case of the matrix test.
        IInstance* pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
            pDoc, ElementId(), Coordinate3d(), Vector3d(1000, 500, 0), pFamily->GetElementId(), L"圆凳", ElementId(),
            Constants::MATH_PI / 2, false, 0, false, false);
        EXPECT_NE(pInstance, nullptr);
        op->Commit();
        return pInstance ? pInstance->GetElementId() : ElementId();
    }

    // Both members are filled by Show() and hold ids of the latest document it made, so they are
    // replaced whenever a case calls it again.
    fixtures::SampleFamily m_family;
    ElementId m_line;
};

// Both creators take their input by move, so the test checks two things per case: whether a tool
// comes back, and whether the behaviour inside the input went on to the tool or was destroyed with
// the refused input.
TEST_F(DynamicPanelToolsTest, CreatorsRefuseWhatTheyCannotBuildAndConsumeTheirInput) {
    struct Case {
        const char* name;
        bool withInput;
        bool withBehaviour;
        bool newUi;
        // An empty text means that no warning is expected: under the classic UI the creators
        // refuse silently. Texts are compared whole, so they must match the creators' wording
        // letter for letter.
        const wchar_t* alignmentWarning;
        const wchar_t* mirrorWarning;
        bool built;
    };
    const Case cases[] = {
        {"no input", false, false, true, L"opAlignmentInput is null", L"opMirrorInput is null", false},
        {"the classic UI", true, true, false, L"", L"", false},
        {"a behaviour taken out", true, false, true, L"opopAlignmentBehavior is null", L"opMirrorBehavior is null", false},
        {"an input with its behaviour", true, true, true, L"", L"", true},
    };
    for (const Case& c : cases) {
        // The classic UI case expects no warning although the case before it caused two, so
        // nothing may carry over. The UI flag is set after the reset so that the reset cannot undo
        // it.
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(c.newUi);
        // Both owners stay null unless the case asks for an input; that null is what the "no
        // input" case passes on.
        OwnerPtr<tfam::RyxActionAlignmentInput> opAlignment;
        OwnerPtr<tfam::RyxActionMirrorInput> opMirror;
        if (c.withInput) {
            opAlignment = NewOwnerPtr<tfam::RyxActionAlignmentInput>();
            opMirror = NewOwnerPtr<tfam::RyxActionMirrorInput>();
            opAlignment->SetAlignmentActionBehavior(NewOwnerPtr<CountedAlignmentBehavior>());
            opMirror->SetMirrorActionBehavior(NewOwnerPtr<CountedMirrorBehavior>());
            if (!c.withBehaviour) {
                // The getter gives up ownership. The returned owner is a temporary that dies at
                // the end of the statement, so the input is left without a behaviour although one
                // was set.
                opAlignment->GetAlignmentActionBehavior();
                opMirror->GetMirrorActionBehavior();
            }
        }
        OwnerPtr<IAction> opAlignmentTool = tfam::RyxActionAlignmentCreator::Create(std::move(opAlignment));
        // Taken between the two creators, so the alignment's warnings can be told from the ones
        // the mirror creator adds afterwards.
        const std::vector<std::wstring> alignmentWarnings = Warnings();
        OwnerPtr<IAction> opMirrorTool = tfam::RyxActionMirrorCreator::Create(std::move(opMirror));
        EXPECT_EQ(bool(opAlignmentTool), c.built) << c.name;
        EXPECT_EQ(bool(opMirrorTool), c.built) << c.name;
        // Create() returns a plain IAction, so the cast proves the concrete tool. A cast of a null
        // pointer gives null, which makes the same line hold for the refused cases.
        EXPECT_EQ(dynamic_cast<tfam::RyxActionAlignment*>(opAlignmentTool.get()) != nullptr, c.built) << c.name;
        EXPECT_EQ(dynamic_cast<tfam::RyxActionMirrorElement*>(opMirrorTool.get()) != nullptr, c.built) << c.name;
        const std::wstring alignmentWarning = alignmentWarnings.empty() ? L"" : alignmentWarnings.back();
        EXPECT_EQ(Text(alignmentWarning), Text(c.alignmentWarning)) << c.name;
        const std::vector<std::wstring> all = Warnings();
        // The mirror creator may add one warning or none. With one warning after the alignment,
        // "no input" needs two in the end, while the classic UI must leave the number unchanged.
        EXPECT_EQ(all.size(), alignmentWarnings.size() + (*c.mirrorWarning ? 1 : 0)) << c.name;
        if (*c.mirrorWarning) {
            EXPECT_EQ(Text(all.back()), Text(c.mirrorWarning)) << c.name;
        }
        // The behaviour lives with the tool or dies with the input.
        EXPECT_EQ(CountedAlignmentBehavior::alive, c.built ? 1 : 0) << c.name;
        // Where a tool was built, it is the last owner of its behaviour, so dropping it must bring
        // the count from 1 back to 0. In a refused case the pointer is already null and the count
        // is 0 before.
        opAlignmentTool.Reset();
        opMirrorTool.Reset();
        EXPECT_EQ(CountedAlignmentBehavior::alive, 0) << c.name;
        EXPECT_EQ(CountedMirrorBehavior::alive, 0) << c.name;
    }
}

// Ownership inside an input, without a creator: setting replaces and destroys, getting moves out.
// A second get returns an empty owner, which is the state the creators refuse.
TEST_F(DynamicPanelToolsTest, AnInputsGetterHandsItsBehaviourOutOnce) {
    tfam::RyxActionAlignmentInput alignment;
    alignment.SetAlignmentActionBehavior(NewOwnerPtr<CountedAlignmentBehavior>());
    alignment.SetAlignmentActionBehavior(NewOwnerPtr<CountedAlignmentBehavior>());
    EXPECT_EQ(CountedAlignmentBehavior::alive, 1) << "the setter destroys the one held before";
    // The owner returned here is a temporary, so the behaviour is destroyed as soon as the check
    // is done and the next line finds the input empty.
    EXPECT_TRUE(alignment.GetAlignmentActionBehavior());
    EXPECT_FALSE(alignment.GetAlignmentActionBehavior());
    tfam::RyxActionMirrorInput mirror;
    mirror.SetMirrorActionBehavior(NewOwnerPtr<CountedMirrorBehavior>());
    EXPECT_TRUE(mirror.GetMirrorActionBehavior());
    EXPECT_FALSE(mirror.GetMirrorActionBehavior());
    // The input itself is still in scope, so a count of 0 shows that it kept nothing back once the
    // behaviour had been handed out.
    EXPECT_EQ(CountedMirrorBehavior::alive, 0);
}

// The two readers behind the panel's number fields share a table because they do not agree on what
// they accept: each row says separately whether the text is a number and whether it is an integer.
TEST_F(DynamicPanelToolsTest, PanelNumbersReadTheLeadingNumberAndRefuseWhatIsNoFiniteOne) {
    // A double ends near 1.8e308, so four hundred nines are beyond it and have no finite value.
    const std::wstring digits400(400, L'9');
    struct Case {
        const char* name;
        std::wstring text;
        bool number;
        // Compared only where the text counts as a number; the 0 in a refused row is a filler. The
        // count below follows the same rule.
        double value;
        bool integer;
        int count;
    };
    // An integer is read from the leading digits: 12.5 gives 12, and 1e999 gives 1 although as a
    // double it is refused. 4294967298 is 2^32 + 2, which would wrap round to 2 in 32 bits, so the
    // integer reader must refuse it, while 2147483647 is the largest value it must still take.
    const Case cases[] = {
        {"a decimal", L"12.5", true, 12.5, true, 12},
        {"blanks around", L"  7 ", true, 7, true, 7},
        {"a negative number", L"-3", true, -3, true, -3},
        {"letters", L"ab", true, 0, true, 0},
        {"a number then letters", L"4x", true, 4, true, 4},
        {"the empty text", L"", true, 0, true, 0},
        {"leading zeros", L"007", true, 7, true, 7},
        {"an exponent beyond double", L"1e999", false, 0, true, 1},
        {"four hundred digits", digits400, false, 0, false, 0},
        {"beyond 32 bits", L"4294967298", true, 4294967298.0, false, 0},
        {"the largest 32-bit count", L"2147483647", true, 2147483647.0, true, 2147483647},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a reader that reports success without writing its result fails the
        // comparison, even where the right answer is 0.
        double value = -1;
        EXPECT_EQ(carvel::ReadPanelNumber(c.text, value), c.number) << c.name;
        if (c.number) {
            // Exact equality is sound here because the expected values, 12.5 and whole numbers far
            // below 2^53, are represented exactly in a double.
            EXPECT_EQ(value, c.value) << c.name;
        }
        int count = -1;
        EXPECT_EQ(carvel::ReadPanelInteger(c.text, count), c.integer) << c.name;
        if (c.integer) {
            EXPECT_EQ(count, c.count) << c.name;
        }
    }
}

// Each case enters 12.5, ends the tool and then looks in two places: at the distance a fresh
// behaviour starts with, which depends on the record, and at the panel of a second run, which
// shows the stored preset in every case.
TEST_F(DynamicPanelToolsTest, KeepPreEditValueCarriesTheDistanceOnlyForTheExactTextTrue) {
    struct Case {
        const char* name;
        const wchar_t* record;  // null: no record
        double next;
    };
    const Case cases[] = {
        {"true", L"true", 12.5},
        {"True", L"True", 0.0},
        {"true with a blank", L"true ", 0.0},
        {"no record", nullptr, 0.0},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // The function gives access to a value shared by all behaviours. It is cleared by hand,
        // since otherwise the 12.5 kept by the "true" case could show up in the cases that expect
        // 0.
        tfam::RyxActionAlignmentBehavior::LastUsedDistance() = 0.0;
        // Set after the reset and before the command, so the tool runs under the record from its
        // start. The null row sets none at all, which is a different case from a record with
        // another text.
        if (c.record) Testing::SetBehaviorConfigRecord(L"KeepPreEditValue", c.record);
        Show();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd")) << c.name;
        fixtures::Replay replay = Play(L"dynamic-panel 0=12.5\nkey Escape\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        // The first run must be over before the next behaviour is made; with a tool still running,
        // the check below would not describe a new start.
        ASSERT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name;
        // The next behaviour's own start, before the panel reads the preset.
        tfam::RyxActionAlignmentBehavior next;
        EXPECT_EQ(next.GetOffsetDistance(), c.next) << c.name;
        // The panel shows the preset whatever the record says.
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd")) << c.name;
        replay = Play(L"print dynamic-panel\n");
        EXPECT_EQ(replay.out, "dynamic panel:\n  item 0 text \"对齐后偏移\": \"12.5\"\n") << c.name;
        double preset = 0;
        ASSERT_TRUE(Preset(L"zmEditDistance", L"dynamicPanelEditDistance", preset)) << c.name;
        EXPECT_EQ(preset, 12.5) << c.name;
        // Ends the second run, so the tool does not reach into the reset at the top of the next
        // case.
        Play(L"key Escape\n");
    }
}

// Follows one running tool through an accepted number, a refused one and a text without digits,
// comparing the stored preset with the text in the panel.
TEST_F(DynamicPanelToolsTest, TheAlignmentOffsetKeepsItsDistanceForATextThatIsNoFiniteNumber) {
    Show();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd"));
    double preset = -1;
    // Nothing has been typed yet, so finding a value here shows that starting the tool stores one.
    // The -1 makes sure that the 0 compared next was really read.
    ASSERT_TRUE(Preset(L"zmEditDistance", L"dynamicPanelEditDistance", preset)) << "added with its default";
    EXPECT_EQ(preset, 0.0);
    const std::wstring digits400(400, L'9');
    // The second entry has no finite value. The field must go back to the distance from the first
    // entry, not keep the long text and not fall to 0.
    fixtures::Replay replay = Play(L"dynamic-panel 0=2.26\ndynamic-panel 0=" + digits400 + L"\nprint dynamic-panel\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The field shows one decimal, so 2.26 appears as 2.3, while the preset below keeps the
    // unrounded 2.26. The displayed text is thus no source for the exact distance.
    EXPECT_EQ(replay.out, "dynamic panel:\n  item 0 text \"对齐后偏移\": \"2.3\"\n");
    ASSERT_TRUE(Preset(L"zmEditDistance", L"dynamicPanelEditDistance", preset));
    EXPECT_EQ(preset, 2.26);
    // A refused text must not end the tool; the entry that follows needs it running.
    auto* pTool = Running<tfam::RyxActionAlignment>();
    ASSERT_NE(pTool, nullptr);
    // A text without a number is taken as it parses: 0.
    replay = Play(L"dynamic-panel 0=ab\n");
    // The change from 2.26 to 0 is what tells this text from the four hundred digits: "ab" is read
    // as the number 0 and stored, whereas a refused text leaves the preset alone.
    ASSERT_TRUE(Preset(L"zmEditDistance", L"dynamicPanelEditDistance", preset));
    EXPECT_EQ(preset, 0.0);
}

// One tool run takes all the entries of the table one after another, so each row also starts from
// what the row before it left in the field. The outer loop repeats this for both orders of
// delivery.
TEST_F(DynamicPanelToolsTest, TheLinearPatternCountRuleInBothDeliveryOrders) {
    struct Case {
        const char* text;
        // The text left in the field, which differs from the count where the spelling survives:
        // "007" stays as typed though it counts as 7.
        const char* shown;
        int count;
    };
    const std::string overflow = "99999999999";
    // Counts are held between 2 and 10000. The empty text and "ab" read as 0 and are raised to 2,
    // "3.5" loses its fraction, and 99999999999 does not fit 32 bits yet ends at 10000 like 10001.
    // The closing "4" shows that the field still takes ordinary values after being limited.
    const Case cases[] = {
        {"1", "2", 2},        {"0", "2", 2},      {"", "2", 2},         {"ab", "2", 2},  {"-3", "2", 2},
        {"5", "5", 5},        {"3.5", "3", 3},    {"007", "007", 7},    {"10000", "10000", 10000},
        {"10001", "10000", 10000}, {"99999999999", "10000", 10000}, {"4", "4", 4},
    };
    for (const bool eventFirst : {false, true}) {
        Testing::ResetHostState();
        Testing::SetDynamicPanelEventFirst(eventFirst);
        Show();
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateLinearArrayCmd"));
        auto* pTool = Running<tfam::RyxActionCreateLinearPattern>();
        ASSERT_NE(pTool, nullptr);
        int preset = 0;
        // No value may exist before the first change. The loop below then finds one after each
        // entry, so the preset is written by changes and not by the start.
        EXPECT_FALSE(Preset(L"LinearPatternAction", L"dynamicPanelLinearPatternArrayCount", preset))
            << "the tool reads no preset";
        for (const Case& c : cases) {
            const std::string name = std::string(c.text) + (eventFirst ? " (event first)" : "");
            const fixtures::Replay replay =
                Play(L"dynamic-panel \"0=" + StringUtil::ToWString(c.text) + L"\"\nprint dynamic-panel\n");
            ASSERT_EQ(replay.failedLine, 0) << name << ": " << replay.error;
            // Searched for and not compared whole, because the print also lists the second item of
            // the panel.
            EXPECT_NE(replay.out.find("item 0 text \"阵列个数：\": \"" + std::string(c.shown) + "\""), std::string::npos)
                << name << ": " << replay.out;
            // Field, tool and preset must agree after each entry. A limited value that reached
            // only the field would build a pattern with another count than the one shown.
            EXPECT_EQ(pTool->GetArrayCount(), c.count) << name;
            ASSERT_TRUE(Preset(L"LinearPatternAction", L"dynamicPanelLinearPatternArrayCount", preset)) << name;
            EXPECT_EQ(preset, c.count) << name;
        }
        Play(L"key Escape\nkey Escape\n");
        // Every start begins at 2 and "第二个", whatever was left.
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateLinearArrayCmd"));
        const fixtures::Replay replay = Play(L"print dynamic-panel\n");
        // The last row left the preset at 4, so a 2 here shows that the new run did not take its
        // count from there.
        EXPECT_EQ(replay.out, "dynamic panel:\n  item 0 text \"阵列个数：\": \"2\"\n"
                              "  item 1 options \"移动到：\": 第二个 (chosen) | 最后一个\n");
        Play(L"key Escape\nkey Escape\n");
    }
}

// Both refusals come before any action starts, so no action and no panel may be left. They reach
// the user differently: an empty selection posts a notification, a viewport opens a message box.
TEST_F(DynamicPanelToolsTest, TheMirrorToolRefusesAnEmptySelectionAndAViewport) {
    IDocument* pDoc = Show();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd"));
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
    const auto& posted = NotificationUtils::GetPostedNotifications();
    // Guards the call to back() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(Text(posted.back().text), "请先选中对象，再进行镜像操作。");
    EXPECT_EQ(posted.back().type, 1);
    EXPECT_EQ(ryx::DynamicPanel::current(), nullptr);

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"viewport");
    // The viewport is a generic element that carries a drawing viewport as its external object, so
    // the tool has to look at that object and not at the element's own type.
    IGenericElement* pViewport = pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
    pViewport->SetExternalObject(std::make_shared<IDrawingViewport>());
    op->Commit();
    // The line is selected with it and could be mirrored alone, so one viewport among the chosen
    // elements is enough to refuse the whole command.
    Select({m_line, pViewport->GetElementId()});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd"));
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
    EXPECT_EQ(Text(LastMessage()), "镜像 | 视口不支持镜像！ | 1");
    EXPECT_EQ(ryx::DynamicPanel::current(), nullptr) << "no panel is shown";
}

// The states as their prompts below tell them: 2 picks the axis, 3 waits for the start point of a
// drawn axis, 4 for its end point. Escape steps back from 4 to 3 but ends the tool from 2 or 3,
// and choosing to pick returns to 2 from either drawing state.
TEST_F(DynamicPanelToolsTest, MirrorStatesFollowEscapeThePanelAndAViewSwitch) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        int state;  // -1: the tool ended
    };
    // A panel item can be named by its index or its label, and an option by its index or its text,
    // so "0=1" and "轴类型=绘制轴" ask for the same thing. The rows use both forms on purpose of
    // coverage: "0=0" and "0=拾取轴" each lead back to picking.
    const Case cases[] = {
        {"picking the axis", L"", 2},
        {"Escape while picking", L"key Escape\n", -1},
        {"draw chosen while picking", L"dynamic-panel 轴类型=绘制轴\n", 3},
        {"Escape at the start point", L"dynamic-panel 0=1\nkey Escape\n", -1},
        {"the start point", L"dynamic-panel 0=1\npoint 0 0 0\n", 4},
        {"Escape at the end point", L"dynamic-panel 0=1\npoint 0 0 0\nkey Escape\n", 3},
        {"pick chosen at the end point", L"dynamic-panel 0=1\npoint 0 0 0\ndynamic-panel 0=0\n", 2},
        {"pick chosen at the start point", L"dynamic-panel 0=1\ndynamic-panel 0=拾取轴\n", 2},
        {"the copy check changes no state", L"dynamic-panel 复制=false\n", 2},
        {"a view switch", L"command zmSwitchTo3DView\n", -1},
    };
    for (const bool eventFirst : {false, true})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (eventFirst ? " (event first)" : "");
            Testing::ResetHostState();
            Testing::SetDynamicPanelEventFirst(eventFirst);
            Show();
            Select({m_line});
            ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd")) << name;
            const fixtures::Replay replay = Play(c.journal);
            ASSERT_EQ(replay.failedLine, 0) << name << ": " << replay.error;
            auto* pTool = Running<tfam::RyxActionMirrorElement>();
            // The pointer is looked up after the journal, because several rows end the tool; -1
            // stands for null and is not a state of the tool.
            EXPECT_EQ(pTool ? pTool->GetState() : -1, c.state) << name;
            if (!pTool) {
                EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << name;
                continue;
            }
            // One for the tool and one for the child that picks or draws. A change of state that
            // left the old child behind would show as 3.
            EXPECT_EQ(IActionManager::Get()->GetActionCount(), 2u) << name << ": the state's one child";
            const std::wstring prompt = IActionManager::Get()->GetRunningActions().front().pAction->GetPromptMessage();
            const wchar_t* expected = c.state == 2 ? L"拾取镜像轴或镜像平面" : c.state == 3 ? L"绘制镜像轴-起点" : L"绘制镜像轴-末点";
            EXPECT_EQ(Text(prompt), Text(expected)) << name;
        }
}

// Two runs of the tool show that the panel's two items differ: the copy check of the first run
// returns in the second, while the axis type is stored too but goes back to picking.
TEST_F(DynamicPanelToolsTest, TheCopyCheckPersistsAndTheAxisTypeStartsOnPickEveryTime) {
    Show();
    Select({m_line});
    bool preset = false;
    // Checked before the command, so that the value found after the start is known to come from
    // the tool's own default.
    EXPECT_FALSE(Preset(L"zmCheckCopy", L"dynamicPanelBeCopy", preset));
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd"));
    fixtures::Replay replay = Play(L"print dynamic-panel\n");
    EXPECT_EQ(replay.out, "dynamic panel:\n  item 0 options \"轴类型\": 拾取轴 (chosen) | 绘制轴\n"
                          "  item 1 check \"复制\": true\n");
    ASSERT_TRUE(Preset(L"zmCheckCopy", L"dynamicPanelBeCopy", preset)) << "the default is added";
    EXPECT_TRUE(preset);
    // Both items change in one journal line. Escape then ends the tool, since the drawn axis still
    // waits for its start point.
    replay = Play(L"dynamic-panel 复制=false 轴类型=绘制轴\nkey Escape\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    ASSERT_TRUE(Preset(L"zmCheckCopy", L"dynamicPanelBeCopy", preset));
    EXPECT_FALSE(preset);
    // False stands for the drawn axis here. The second run below starts with 拾取轴 chosen although
    // this value is stored, so the start does not follow it.
    ASSERT_TRUE(Preset(L"zmRadioAxisType", L"dynamicPanelBePickAxis", preset));
    EXPECT_FALSE(preset);
    Select({m_line});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd"));
    replay = Play(L"print dynamic-panel\n");
    EXPECT_EQ(replay.out, "dynamic panel:\n  item 0 options \"轴类型\": 拾取轴 (chosen) | 绘制轴\n"
                          "  item 1 check \"复制\": false\n");
    auto* pTool = Running<tfam::RyxActionMirrorElement>();
    ASSERT_NE(pTool, nullptr);
    // The panel alone would not prove it: the tool's state has to agree with the option that the
    // panel shows as chosen.
    EXPECT_EQ(pTool->GetState(), 2) << "the tool picks";
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(DynamicPanelToolsTest, TheMirrorPanelScreenshot) {
    // Declared before the panel is built and destroyed after the screenshot is taken, so the font
    // holds for the layout, the fit check and the image.
    const fixtures::ScreenshotFont font;
    Show();
    Select({m_line});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd"));
    fixtures::ScreenshotDynamicPanel("mirror-dynamic-panel.png");
}

// An alignment behaviour that records its calls; it may spoil the first pick's reference.
class ScriptedAlignmentBehavior : public tfam::IRyxActionAlignmentBehavior {
public:
    // The log belongs to the test and is only appended to here; the test reads it while the tool,
    // which owns this behaviour, may still be running.
    explicit ScriptedAlignmentBehavior(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    double GetOffsetDistance() override { return 0; }
    // Logged with the second reference first, since that is the element to be moved: picking the
    // plane and then the line gives "align L to P".
    void OnAlignmentFinished(IUiView*, const IGraphicsNodeReference& first, const IGraphicsNodeReference& second) override {
        m_pLog->push_back("align " + std::to_string(second.GetElementId().AsInt64()) + " to " +
                          std::to_string(first.GetElementId().AsInt64()));
    }
    OwnerPtr<IPickFilter> GetElementPickFilter(int state, IDocument* pDocument, const tfam::GraphicsNodeReferences& kept,
                                               IUiView*) override {
        // A filter is asked for whenever a pick begins, so these entries trace the tool's path:
        // the state it entered and the number of references it holds at that moment.
        m_pLog->push_back("pick " + std::to_string(state) + " kept " + std::to_string(kept.size()));
        return NewOwnerPtr<PickFilter>(pDocument);
    }
    void AdjustPickedReferences(IDocument*, tfam::GraphicsNodeReferences& picked) override {
        // Empties the first reference just picked, so the tool goes on with a pick that names
        // nothing. The flag falls after one call, even if nothing was picked, so a later pick is
        // left whole.
        if (spoilNext && !picked.empty()) picked.front().Reset();
        spoilNext = false;
    }
    // Reports success without adding any item; these cases need no panel input.
    bool InitDynamicPanelItems(tfam::RyxActionBaseWithDynamicPanel*) override { return true; }
    void OnPostProcess() override {}
    bool spoilNext = false;

private:
    std::vector<std::string>* m_pLog;
};

// A small script drives the tool and the behaviour's log is compared with the expected one. An
// alignment may appear only after two usable picks in a row, and the tool then starts again with
// nothing kept.
TEST_F(DynamicPanelToolsTest, AlignmentStatesAndAlignmentOnlyWithAPair) {
    struct Case {
        const char* name;
        // p: pick the plane, l: pick the line, e: a pick that ends empty, x: Escape, s: spoil the
        // next first pick's reference
        const char* script;
        const char* log;
        int state;  // 0: the tool ended
    };
    // Escape in the second pick drops the plane: "px" ends with "pick 1 kept 0". A pick that ends
    // empty repeats its own state and keeps what it had. In "spl" the emptied reference is not
    // kept, so the second pick begins with 0 and the line that follows leads back to state 1
    // without an alignment.
    const Case cases[] = {
        {"escape in the first pick", "x", "pick 1 kept 0", 0},
        {"nothing picked first", "e", "pick 1 kept 0, pick 1 kept 0", 1},
        {"the first pick", "p", "pick 1 kept 0, pick 2 kept 1", 2},
        {"nothing picked second", "pe", "pick 1 kept 0, pick 2 kept 1, pick 2 kept 1", 2},
        {"escape in the second pick", "px", "pick 1 kept 0, pick 2 kept 1, pick 1 kept 0", 1},
        {"a pair", "pl", "pick 1 kept 0, pick 2 kept 1, align L to P, pick 1 kept 0", 1},
        {"two pairs", "plpl",
         "pick 1 kept 0, pick 2 kept 1, align L to P, pick 1 kept 0, pick 2 kept 1, align L to P, pick 1 kept 0", 1},
        {"a spoilt first reference", "spl", "pick 1 kept 0, pick 2 kept 0, pick 1 kept 0", 1},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Show();
        std::vector<std::string> log;
        auto opBehavior = NewOwnerPtr<ScriptedAlignmentBehavior>(&log);
        // Taken before the owner moves into the input, since the script has to reach the behaviour
        // later. It is usable as long as the tool that ends up owning it runs.
        ScriptedAlignmentBehavior* pBehavior = opBehavior.get();
        auto opInput = NewOwnerPtr<tfam::RyxActionAlignmentInput>();
        opInput->SetAlignmentActionBehavior(std::move(opBehavior));
        IActionManager::Get()->StartAction(tfam::RyxActionAlignmentCreator::Create(std::move(opInput)));
        IUiView* pView = UiDocumentViewUtils::GetCurrentUiView();
        for (const char* p = c.script; *p; ++p) {
            if (*p == 'p') ViewInput::Pick(pView, IGraphicsNodeReference(m_family.plane, {}));
            if (*p == 'l') ViewInput::Pick(pView, IGraphicsNodeReference(m_line, {}));
            if (*p == 'e') {
                EXPECT_TRUE(Testing::FinishPickWithNothingPicked()) << c.name;
            }
            if (*p == 'x') ViewInput::Key(pView, KeyCode::Escape);
            if (*p == 's') pBehavior->spoilNext = true;
        }
        std::string expected = c.log;
        // The table writes L and P because the ids are known only at run time. The search includes
        // the blank before the letter and replaces the letter alone, so "align L to P" becomes,
        // for instance, "align 12 to 7" and the rest of the text stays.
        for (const auto& [from, to] : {std::make_pair(std::string("L"), std::to_string(m_line.AsInt64())),
                                       std::make_pair(std::string("P"), std::to_string(m_family.plane.AsInt64()))})
            for (size_t at = expected.find(" " + from); at != std::string::npos; at = expected.find(" " + from, at + 1))
                expected.replace(at + 1, 1, to);
        std::string text;
        for (const std::string& line : log) text += (text.empty() ? "" : ", ") + line;
        EXPECT_EQ(text, expected) << c.name;
        auto* pTool = Running<tfam::RyxActionAlignment>();
        // A null pointer becomes 0, the table's mark for a tool that has ended, so that no state
        // of a running tool is mistaken for it.
        EXPECT_EQ(pTool ? pTool->GetState() : 0, c.state) << c.name;
        // The emptied reference is reported when the pair is due, once and not for both picks.
        if (std::string(c.script) == "spl") {
            EXPECT_EQ(CountWarning(L"拾取为空"), 1) << c.name;
        }
    }
}

// A mirror behaviour whose axis filter takes anything, and which may veto.
class ScriptedMirrorBehavior : public tfam::RyxActionMirrorBehavior {
public:
    explicit ScriptedMirrorBehavior(bool veto) : m_veto(veto) {}
    // Records the matrix the tool worked out before it decides. Returning false stops the mirror
    // at this point, so a test can inspect the matrix while the document stays unchanged.
    bool CheckBeforeMirror(IUiView*, const Matrix4d& mirror, const tfam::GraphicsNodeReferences&) override {
        ++checks;
        matrix = mirror;
        return !m_veto;
    }
    OwnerPtr<IPickFilter> GetMirrorAxisPickFilter(IDocument* pDocument, const tfam::GraphicsNodeReferences&) override {
        return NewOwnerPtr<PickFilter>(pDocument);
    }
    // Static, because the behaviour is destroyed with its tool, and the tests read the count and
    // the matrix after a veto has ended it.
    static int checks;
    static Matrix4d matrix;

private:
    bool m_veto;
};
int ScriptedMirrorBehavior::checks = 0;
Matrix4d ScriptedMirrorBehavior::matrix;

// Three ways in which no mirror happens: nothing picked, nothing to compute a matrix from, and a
// refusal by the behaviour. The first leaves the tool picking, the other two end it, and none may
// commit a step.
TEST_F(DynamicPanelToolsTest, AMirrorWithoutAxisOrMatrixOrWithAVetoEndsWithoutAChild) {
    struct Case {
        const char* name;
        bool veto;
        const char* script;  // e: a pick that ends empty, n: the line's element without a node, p: the plane
        int checks;
        const char* box;
        int state;  // -1: ended
    };
    // The number of checks tells how far the tool came. Without a matrix the behaviour is not
    // asked at all, hence 0 and a message; with a veto it was asked once, and the tool ends
    // without a message of its own.
    const Case cases[] = {
        {"a pick that ends empty picks again", false, "e", 0, "", 2},
        {"no node: no matrix", false, "n", 0, "镜像 | 不支持的拾取类型，无法计算镜像矩阵！ | 1", -1},
        {"a veto", true, "p", 1, "", -1},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // A host reset knows nothing of this static, so it is cleared by hand for each case.
        ScriptedMirrorBehavior::checks = 0;
        IDocument* pDoc = Show();
        Select({m_line});
        // Counted after Show(), whose own set-up step would otherwise look like a mirror.
        const size_t committed = Testing::GetCommittedTransactionNames(pDoc).size();
        auto opInput = NewOwnerPtr<tfam::RyxActionMirrorInput>();
        opInput->SetMirrorActionBehavior(NewOwnerPtr<ScriptedMirrorBehavior>(c.veto));
        IActionManager::Get()->StartAction(tfam::RyxActionMirrorCreator::Create(std::move(opInput)));
        IUiView* pView = UiDocumentViewUtils::GetCurrentUiView();
        for (const char* p = c.script; *p; ++p) {
            if (*p == 'e') {
                EXPECT_TRUE(Testing::FinishPickWithNothingPicked()) << c.name;
            }
            // Both picks name an element without a graphics node. For the line that is too little
            // to find an axis, whereas the plane in the next line gives a matrix from its element
            // alone.
            if (*p == 'n') ViewInput::Pick(pView, IGraphicsNodeReference(m_line, {}));
            if (*p == 'p') ViewInput::Pick(pView, IGraphicsNodeReference(m_family.plane, {}));
        }
        EXPECT_EQ(ScriptedMirrorBehavior::checks, c.checks) << c.name;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        auto* pTool = Running<tfam::RyxActionMirrorElement>();
        EXPECT_EQ(pTool ? pTool->GetState() : -1, c.state) << c.name;
        // A tool that goes on has its picking child beside it, making 2; one that ended must have
        // taken its child along, leaving 0.
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), pTool ? 2u : 0u) << c.name;
        EXPECT_EQ(Testing::GetCommittedTransactionNames(pDoc).size(), committed) << c.name;
    }
}

// The behaviour always vetoes here, so each axis goes through the tool up to its matrix and the
// document is never mirrored. One point sent through the recorded matrix is enough to tell the
// axes apart.
TEST_F(DynamicPanelToolsTest, TheMirrorMatrixOfEachKindOfAxis) {
    struct Case {
        const char* name;
        const wchar_t* setUp;  // "instance": a turned instance of the stool is placed first
        const wchar_t* axis;   // the journal that gives the axis
        Vector3d in, out;
    };
    // Across an upright axis x becomes twice the axis position less x: at x = 2000, 2100 goes to
    // 1900, and at x = 1175, 1275 goes to 1075. The diagonal axis swaps x and y. Two equal points
    // at (500, 500) give no direction, so y is reflected about 500, taking 2 to 998, and x stays.
    const Case cases[] = {
        {"a reference plane", L"", L"pick PLANE", Vector3d(3, 2, 0), Vector3d(-3, 2, 0)},
        {"a model line", L"", L"pick LINE 0", Vector3d(2100, 5, 0), Vector3d(1900, 5, 0)},
        {"a drawn axis", L"", L"dynamic-panel 0=1\npoint 0 0 0\npoint 0 1000 0", Vector3d(3, 2, 0), Vector3d(-3, 2, 0)},
        {"a drawn axis at an angle", L"", L"dynamic-panel 0=1\npoint 0 0 0\npoint 1000 1000 0", Vector3d(1, 0, 0),
         Vector3d(0, 1, 0)},
        {"two coincident points: across the work plane's Y", L"", L"dynamic-panel 0=1\npoint 500 500 0\npoint 500 500 0",
         Vector3d(3, 2, 0), Vector3d(3, 998, 0)},
        // The stool's first outline line runs along its X at y = -175; the instance stands at
        // (1000, 500) turned a quarter, so the line is drawn along Y at x = 1175.
        {"a line of a turned instance", L"instance", L"pick INSTANCE 0 0", Vector3d(1275, 507, 0), Vector3d(1075, 507, 0)},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        ScriptedMirrorBehavior::checks = 0;
        // Cleared, so that a matrix left by the case before cannot satisfy this one.
        ScriptedMirrorBehavior::matrix = Matrix4d();
        IDocument* pDoc = Show();
        ElementId instance;
        if (std::wstring(c.setUp) == L"instance") instance = TurnedStool(pDoc);
        Select({m_line});
        auto opInput = NewOwnerPtr<tfam::RyxActionMirrorInput>();
        opInput->SetMirrorActionBehavior(NewOwnerPtr<ScriptedMirrorBehavior>(true));
        IActionManager::Get()->StartAction(tfam::RyxActionMirrorCreator::Create(std::move(opInput)));
        std::wstring axis = c.axis;
        // Puts run-time ids in place of the names. One replacement per name is enough, as a
        // journal uses its name once. Where no stool was placed the instance id is empty, but then
        // its name does not occur in the journal either.
        for (const auto& [name, id] : {std::make_pair(std::wstring(L"PLANE"), m_family.plane),
                                       std::make_pair(std::wstring(L"LINE"), m_line),
                                       std::make_pair(std::wstring(L"INSTANCE"), instance)}) {
            const size_t at = axis.find(name);
            if (at != std::wstring::npos) axis.replace(at, name.size(), std::to_wstring(id.AsInt64()));
        }
        const fixtures::Replay replay = Play(axis + L"\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        // Must hold before the matrix is read: without a call it would still be the default one.
        // The last message is printed, since a tool that found no matrix says so there.
        ASSERT_EQ(ScriptedMirrorBehavior::checks, 1) << c.name << ": " << Text(LastMessage());
        const Vector3d mapped = ScriptedMirrorBehavior::matrix.TransformPoint(c.in);
        // A tolerance is needed because the turned instance and the slanted axis bring rounding
        // into the matrix.
        EXPECT_LT((mapped - c.out).Length(), 1e-6)
            << c.name << ": (" << mapped.X() << ", " << mapped.Y() << ", " << mapped.Z() << ")";
    }
}

// The example table: "左" (10) and "右" (11) about the fixed centre (3), labelled 宽度; the outline
// line 39 runs along "左", tied to it. A free vertical line (LINE) stands at x = -2000.
class ExampleTableToolsTest : public DynamicPanelToolsTest {
protected:
    // Also called directly by the tests that loop over cases, so it sets every member anew. An
    // ASSERT that fails in here leaves SetUp alone and not the test that called it.
    void SetUp() override {
        DynamicPanelToolsTest::SetUp();
        // A copy of its own: tests running beside it open the example too, which would make it read-only.
        ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/table.fmx", Path(L"table.fmx")));
        const fixtures::Replay open = Play(L"command zmCarvelOpenProject FilePath=" + Path(L"table.fmx") + L"\n");
        ASSERT_EQ(open.failedLine, 0) << open.error;
        m_pDoc = UiDocumentViewUtils::GetCurrentDocument();
        ASSERT_NE(m_pDoc, nullptr);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        // Element 2 stands where Show() passes the level. The line is far to the left of the table
        // and has no ties, so it can be moved or copied without touching the table's constraints.
        m_free = IModelLine::Create(m_pDoc, ElementId(2), ILine2d::Create(Vector2d(-2000, -100), Vector2d(-2000, 100)), 0)
                     ->GetElementId();
        op->Commit();
        // Taken after the line's own commit, so NewTransactions() lists only what the test itself
        // brings about.
        m_committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
    }
    // Replaces the name LINE wherever it occurs. The id put in its place contains no letters, so
    // searching on from the same position cannot find it again and the loop ends.
    std::wstring WithIds(std::wstring journal) const {
        const std::wstring name = L"LINE";
        for (size_t at = journal.find(name); at != std::wstring::npos; at = journal.find(name))
            journal.replace(at, name.size(), std::to_wstring(m_free.AsInt64()));
        return journal;
    }
    // Joins the names committed since SetUp, in order. An empty text therefore means that nothing
    // was committed, and two steps of one name read "线性阵列, 线性阵列".
    std::string NewTransactions() const {
        const std::vector<std::wstring>& names = Testing::GetCommittedTransactionNames(m_pDoc);
        std::string text;
        for (size_t i = m_committed; i < names.size(); ++i) text += (text.empty() ? "" : ", ") + Text(names[i]);
        return text;
    }
    // Gives a line's ends in tenths, rounded, so that small numeric noise does not disturb a text
    // comparison: x = -612.5 reads -6125. Z is left out. An id that is unknown or belongs to no
    // model line gives "none".
    std::string LineText(const ElementId& id) const {
        const auto* pLine = m_pDoc->GetElement(id) ? m_pDoc->GetElement(id)->QueryObject<IModelLine>() : nullptr;
        if (!pLine) return "none";
        OwnerPtr<ICurve3d> opCurve = pLine->GetCurve().GetCurve3d(m_pDoc);
        if (!opCurve) return "no curve";
        auto n = [](double v) { return std::to_string(static_cast<long long>(std::llround(v * 10))); };
        const Vector3d a = opCurve->GetStartPoint(), b = opCurve->GetEndPoint();
        return "(" + n(a.X()) + " " + n(a.Y()) + ")-(" + n(b.X()) + " " + n(b.Y()) + ")";
    }
    // Taken before and after a tool has run, the two lists differ by the lines the tool added.
    std::vector<ElementId> ModelLines() const {
        std::vector<ElementId> ids;
        for (const IModelLine* p : m_pDoc->GetElementsOf<IModelLine>()) ids.push_back(p->GetElementId());
        return ids;
    }

    IDocument* m_pDoc = nullptr;
    ElementId m_free;
    size_t m_committed = 0;
};

// Runs the real alignment behaviour on the table, with the line's position, the committed step and
// the message box checked together, so a refused alignment cannot move the line quietly.
TEST_F(ExampleTableToolsTest, AlignmentMovesTheLineThatFarOffOrShowsWhyNot) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        const char* line;  // the free line afterwards, in tenths
        const char* committed;
        const char* box;
        int state;
    };
    // The first row moves the line to x = -612.5, which is 12.5 to the left of x = -600; its Y
    // range stays. In the last row the line is refused by the filter, so the second pick simply
    // goes on in state 2, with no message.
    const Case cases[] = {
        {"onto 左, 12.5 off", L"dynamic-panel 0=12.5\npick 10 node 1\npick LINE 0", "(-6125 -1000)-(-6125 1000)", "对齐", "", 1},
        {"escape in the second pick", L"pick 10 node 1\nkey Escape", "(-20000 -1000)-(-20000 1000)", "", "", 1},
        {"the filter refuses a line across 前", L"pick 12 node 1\npick LINE 0", "(-20000 -1000)-(-20000 1000)", "", "",
         2},
    };
    for (const Case& c : cases) {
        // A fresh copy of the table for each case, because the first one moves the line for good.
        SetUp();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd")) << c.name;
        const fixtures::Replay replay = Play(WithIds(c.journal) + L"\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(LineText(m_free), c.line) << c.name;
        EXPECT_EQ(NewTransactions(), c.committed) << c.name;
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        auto* pTool = Running<tfam::RyxActionAlignment>();
        ASSERT_NE(pTool, nullptr) << c.name;
        EXPECT_EQ(pTool->GetState(), c.state) << c.name;
        // Two keys, since a tool in state 2 goes back to state 1 on the first Escape and ends on
        // the second.
        Play(L"key Escape\nkey Escape\n");
        TearDown();
    }
}

TEST_F(ExampleTableToolsTest, AnAlignedLineFollowsItsPlaneAndAConstraintRefusalRollsBack) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd"));
    // The type changes after the tool has ended, so the line can follow only through what the
    // alignment left in the family: -800 less the offset of 100 gives -900, written -9000.
    fixtures::Replay replay = Play(WithIds(L"dynamic-panel 0=100\npick 10 node 1\npick LINE 0\nkey Escape\nfamily-type 1600x800\n"));
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(LineText(m_free), "(-9000 -1000)-(-9000 1000)") << "100 off 左, which the wider type moved to -800";
    // The outline line 39 is tied to 左: aligned to 右 it breaks the family's constraints.
    const std::string before = LineText(ElementId(39));
    // Counted anew after the first alignment and the type change, so any further step would come
    // from the refused one.
    const size_t committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmAlignmentCmd"));
    // The journal itself succeeds: a refused alignment is an ordinary outcome of the tool, visible
    // in the message box and the unchanged line.
    replay = Play(L"pick 11 node 1\npick 39 0\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(LineText(ElementId(39)), before);
    EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).size(), committed);
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(Text(boxes.back().title), "String_Geometry_Constraint");
    EXPECT_FALSE(boxes.back().text.empty());
}

// The drawn line gives direction and distance, the count includes the original, and the second
// option decides whether the distance is one step or the whole span. The copies are found by
// comparing the model lines before and after.
TEST_F(ExampleTableToolsTest, ALinearPatternByTheDrawnLineAndTheNextLineTakesTheNewCount) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        std::vector<const char*> copies;
        const char* committed;
    };
    // The original is at x = -2000 and the line drawn is 1000 long. Five to the second gives four
    // copies 1000 apart, from -1000 to 2000; five to the last divides 1000 by 4, so they stand 250
    // apart, from -1750 to -1000. In the third row the default 2 gives one copy, then 3 gives two
    // more, moved up by 1000 and 2000.
    const Case cases[] = {
        {"five to the second", L"dynamic-panel 0=5\npoint -5000 -3000 0\npoint -4000 -3000 0",
         {"(-10000 -1000)-(-10000 1000)", "(0 -1000)-(0 1000)", "(10000 -1000)-(10000 1000)",
          "(20000 -1000)-(20000 1000)"},
         "线性阵列"},
        {"five to the last", L"dynamic-panel 0=5 1=最后一个\npoint -5000 -3000 0\npoint -4000 -3000 0",
         {"(-17500 -1000)-(-17500 1000)", "(-15000 -1000)-(-15000 1000)", "(-12500 -1000)-(-12500 1000)",
          "(-10000 -1000)-(-10000 1000)"},
         "线性阵列"},
        {"a change applies to the next line",
         L"point -5000 -3000 0\npoint -4000 -3000 0\ndynamic-panel 0=3\npoint -5000 -3000 0\npoint -5000 -2000 0",
         {"(-10000 -1000)-(-10000 1000)", "(-20000 9000)-(-20000 11000)", "(-20000 19000)-(-20000 21000)"},
         "线性阵列, 线性阵列"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Taken after SetUp has drawn the free line, so the original is not counted among the
        // copies.
        const std::vector<ElementId> before = ModelLines();
        Select({m_free});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCreateLinearArrayCmd")) << c.name;
        const fixtures::Replay replay = Play(WithIds(c.journal) + L"\nkey Escape\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        // Compared in the order the document lists the lines, so the order of the copies matters
        // as well as their places.
        std::vector<std::string> copies;
        for (const ElementId& id : ModelLines())
            if (std::find(before.begin(), before.end(), id) == before.end()) copies.push_back(LineText(id));
        EXPECT_EQ(copies, std::vector<std::string>(c.copies.begin(), c.copies.end())) << c.name;
        EXPECT_EQ(NewTransactions(), c.committed) << c.name;
        // A single Escape after the last drawn line must end both the child that draws and the
        // tool itself.
        EXPECT_EQ(Running<tfam::RyxActionCreateLinearPattern>(), nullptr) << c.name << ": the tool ends with its line child";
        TearDown();
    }
}

// The filter is tested without a running tool: each candidate is a made-up reference that carries
// its own graphics node, so its shape alone decides, apart from the rows about the selected line.
TEST_F(DynamicPanelToolsTest, TheMirrorAxisFilterTakesStraightCurvesEdgesAndUprightFaces) {
    IDocument* pDoc = Show();
    // The default id 900 is not among the objects to be mirrored. The rows that pass m_line
    // instead make the candidate one of those objects, which matters only when they are excluded.
    auto reference = [](OwnerPtr<IGraphicsNode> opNode, ElementId id = ElementId(900)) {
        IGraphicsNodeReference r(id, {GraphicsNodeId(1)});
        r.SetIntersectGraphicsNode(std::move(opNode));
        return r;
    };
    OwnerPtr<ILine3d> opLine = ILine3d::Create(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    OwnerPtr<IArc3d> opArc = IArc3d::Create(Vector3d(0, 0, 0), Vector3d(100, 0, 0), Vector3d(50, 30, 0));
    struct Case {
        const char* name;
        IGraphicsNodeReference candidate;
        bool inSketch;
        bool allowed;
    };
    // An axis has to come out as a straight line in the work plane, whose normal is Z here. The
    // upright face spans X and Z and cuts that plane along X, so it is taken. The face spanning X
    // and Y lies in the plane and yields no single line, so it is refused, as are arcs and a
    // reference without a node.
    const Case cases[] = {
        {"a graphics line", reference(IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(0, 100, 0))), false, true},
        {"a line curve", reference(IGraphicsCurve3d::Create(opLine.get())), false, true},
        {"an arc", reference(IGraphicsCurve3d::Create(opArc.get())), false, false},
        {"a straight edge", reference(IGraphicsBRepEdge::Create(opLine.get())), false, true},
        {"a curved edge", reference(IGraphicsBRepEdge::Create(opArc.get())), false, false},
        {"an upright face", reference(IGraphicsBRepFace::CreatePlanar(Vector3d(), Vector3d(100, 0, 0), Vector3d(0, 0, 100))),
         false, true},
        {"a face in the work plane",
         reference(IGraphicsBRepFace::CreatePlanar(Vector3d(), Vector3d(100, 0, 0), Vector3d(0, 100, 0))), false, false},
        {"no node", IGraphicsNodeReference(ElementId(900), {}), false, false},
        {"an object itself outside a sketch", reference(IGraphicsLine::Create(Vector3d(), Vector3d(0, 9, 0)), m_line), false,
         true},
        {"an object itself in a sketch", reference(IGraphicsLine::Create(Vector3d(), Vector3d(0, 9, 0)), m_line), true,
         false},
    };
    tfam::GraphicsNodeReferences objects;
    objects.push_back(IGraphicsNodeReference::CreateGraphicsElementShapeReference(m_line));
    for (const Case& c : cases) {
        tfam::MirrorPickFilter filter(pDoc);
        filter.SetWorkPlaneNormal(Vector3d(0, 0, 1));
        filter.SetObjects(objects);
        filter.SetExcludeObjects(c.inSketch);
        // Whole elements are refused until SetAllowElements(true), and the same id is accepted
        // right after it, so the switch alone makes the difference and not the choice of objects.
        EXPECT_FALSE(filter.AllowElement(m_line)) << "elements wait for the set-up";
        filter.SetAllowElements(true);
        EXPECT_TRUE(filter.AllowElement(m_line));
        EXPECT_EQ(filter.AllowGraphicsNode(c.candidate), c.allowed) << c.name;
    }
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    tfam::MirrorPickFilter filter(pDoc);
    // The target is set for faces and curves and not for whole elements, in line with a filter
    // that judges graphics nodes.
    EXPECT_TRUE(filter.SetPickTargetOption(opTarget.get()));
    EXPECT_TRUE(opTarget->IsEnabled(GNK_Face));
    EXPECT_TRUE(opTarget->IsEnabled(GNK_Curve));
    EXPECT_FALSE(opTarget->IsEnabled(GNK_Element));
}

// Asks the default behaviour directly for its filters. The normal has to come from the view passed
// in and not from the current one, so a plan and a 3D view are tried against the same document.
TEST_F(DynamicPanelToolsTest, TheAlignmentFilterTakesTheWorkPlanesNormalAndZeroInA3DView) {
    IDocument* pDoc = Show();
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pPlan = pManager->GetCurrentUiView();
    IModelView* p3dView = Testing::AddModelView(pDoc, L"View3DViewType", ModelViewKind_3D, L"3d");
    IUiView* p3d = tfam::UiDocUtils::CreateUiView(pManager->GetCurrentUiDocument(), p3dView->GetElementId(), L"", nullptr);
    ASSERT_NE(p3d, nullptr);
    struct Case {
        const char* name;
        IUiView* pView;
        Vector3d normal;
    };
    const Case cases[] = {{"the plan", pPlan, Vector3d(0, 0, 1)}, {"a 3D view", p3d, Vector3d()}};
    tfam::RyxActionAlignmentBehavior behaviour;
    for (const Case& c : cases)
        for (int state : {1, 2}) {
            OwnerPtr<IPickFilter> opFilter = behaviour.GetElementPickFilter(state, pDoc, {}, c.pView);
            auto* pFilter = dynamic_cast<AlignmentPickFilter*>(opFilter.get());
            ASSERT_NE(pFilter, nullptr) << c.name;
            EXPECT_LT((pFilter->GetWorkPlaneNormal() - c.normal).Length(), 1e-9) << c.name << " " << state;
        }
    // There is no third pick, so another state gets no filter. A null document gets none either
    // but is reported, and the count of 1 below shows that the unknown state raised no such
    // warning.
    EXPECT_FALSE(behaviour.GetElementPickFilter(3, pDoc, {}, pPlan));
    EXPECT_FALSE(behaviour.GetElementPickFilter(1, nullptr, {}, pPlan));
    EXPECT_EQ(CountWarning(L"pDocument为空"), 1);
}

}  // namespace

namespace {

// The default behaviour through the command, copying about the plane x = 0: the copies alone end
// selected and highlighted, in one step "镜像"; a mirror the host refuses part-way (an element that
// cannot be mirrored beside the line) shows why and leaves no element, no step and the selection.
TEST_F(DynamicPanelToolsTest, AMirrorSelectsOnlyItsCopiesAndAFailedOneChangesNothing) {
    struct Case {
        const char* name;
        bool withUnmirrorable;
    };
    const Case cases[] = {{"the line", false}, {"the line and an element that cannot be mirrored", true}};
    for (const Case& c : cases) {
        Testing::ResetHostState();
        IDocument* pDoc = Show();
        std::vector<ElementId> chosen{m_line};
        if (c.withUnmirrorable) {
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"set up");
            // Selected after the line, so the refusal comes from an element beside one that can be
            // mirrored, and whatever was done for the line has to be undone.
            chosen.push_back(fixtures::Add<IGenericElement>(pDoc, L"标记")->GetElementId());
            op->Commit();
        }
        Select(chosen);
        // Both counts are taken after the set-up and before the command, so they cover the copies
        // and the step of the mirror alone.
        const size_t elements = pDoc->GetAllElements().size();
        const size_t committed = Testing::GetCommittedTransactionNames(pDoc).size();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMirrorSelectionCmd")) << c.name;
        const fixtures::Replay replay = Play(L"pick " + std::to_wstring(m_family.plane.AsInt64()) + L" 0\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(Running<tfam::RyxActionMirrorElement>(), nullptr) << c.name << ": the tool ends either way";
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name;
        const std::vector<ElementId> selected = ISelection::Get()->GetElementIds();
        if (c.withUnmirrorable) {
            EXPECT_EQ(Text(LastMessage()), "镜像 | “标记”不能镜像 | 1") << c.name;
            // The number of elements is checked as well as the steps, because a rollback that
            // missed a copy would leave an element without any step to show for it.
            EXPECT_EQ(pDoc->GetAllElements().size(), elements) << c.name << ": no copy is left";
            EXPECT_EQ(Testing::GetCommittedTransactionNames(pDoc).size(), committed) << c.name << ": no step";
            EXPECT_EQ(selected, chosen) << c.name << ": the selection stays";
            continue;
        }
        ASSERT_EQ(Testing::GetCommittedTransactionNames(pDoc).size(), committed + 1) << c.name;
        EXPECT_EQ(Text(Testing::GetCommittedTransactionNames(pDoc).back()), "镜像") << c.name;
        ASSERT_EQ(selected.size(), 1u) << c.name << ": the copy alone";
        EXPECT_NE(selected[0], m_line) << c.name << ": not the original";
        const auto* pCopy = pDoc->GetElement(selected[0]) ? pDoc->GetElement(selected[0])->QueryObject<IModelLine>() : nullptr;
        ASSERT_NE(pCopy, nullptr) << c.name;
        // The original starts at x = 2000, so its reflection about x = 0 starts at -2000.
        EXPECT_NEAR(pCopy->GetCurve().GetCurve3d(pDoc)->GetStartPoint().X(), -2000, 1e-6) << c.name;
        const auto& highlighted = IHighlights::Get()->GetGraphicsNodeReferences();
        // Selection and highlight are separate lists in the host, so each must be shown to hold
        // the copy and nothing else.
        ASSERT_EQ(highlighted.size(), 1u) << c.name;
        EXPECT_EQ(highlighted[0]->GetElementId(), selected[0]) << c.name;
    }
}

// The view switch itself ends the mirror tool, from either way of running it and in each state
// with a child; a tool that does not care about views (the alignment) keeps running.
TEST_F(DynamicPanelToolsTest, SwitchingTo3DEndsTheMirrorToolButNotTheAlignment) {
    struct Case {
        const char* name;
        const wchar_t* command;
        const wchar_t* before;  // the journal that brings the mirror tool to its state
        bool journal;           // the switch by a journal, else through the command manager
    };
    // Moving the pointer after the start point lets the tool draw its preview of the axis, so the
    // later check that no temporary graphics remain has something to find.
    const Case cases[] = {
        {"picking the axis, by the manager", L"zmMirrorSelectionCmd", L"", false},
        {"drawing the axis end, by the manager", L"zmMirrorSelectionCmd", L"dynamic-panel 0=1\npoint 0 0 0\nmove 0 500 0\n",
         false},
        {"drawing the axis end, by a journal", L"zmMirrorSelectionCmd", L"dynamic-panel 0=1\npoint 0 0 0\nmove 0 500 0\n",
         true},
        {"the alignment, by the manager", L"zmAlignmentCmd", L"", false},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        IDocument* pDoc = Show();
        Select({m_line});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(c.command)) << c.name;
        ASSERT_EQ(Play(c.before).failedLine, 0) << c.name;
        // Taken just before the switch, so it includes the set-up, and any step found beyond it
        // would be an unwanted mirror.
        const size_t committed = Testing::GetCommittedTransactionNames(pDoc).size();
        if (c.journal) {
            ASSERT_EQ(Play(L"command zmSwitchTo3DView\n").failedLine, 0) << c.name;
        } else {
            ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmSwitchTo3DView")) << c.name;
        }
        const IModelView* pCurrent = UiDocumentViewUtils::GetCurrentUiView()->GetModelView();
        EXPECT_EQ(pCurrent->GetViewKind(), ModelViewKind_3D) << c.name;
        const bool mirror = std::wstring(c.command) == L"zmMirrorSelectionCmd";
        EXPECT_EQ(Running<tfam::RyxActionMirrorElement>(), nullptr) << c.name;
        // The same switch must have opposite effects: the alignment is found running only in the
        // row that started it, and the mirror tool in no row.
        EXPECT_EQ(Running<tfam::RyxActionAlignment>() != nullptr, !mirror) << c.name;
        // The alignment goes on with its child and its panel, so the checks that follow, which
        // expect neither, hold for the mirror rows only.
        if (!mirror) continue;
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name << ": no child is left";
        EXPECT_TRUE(IActionManager::Get()->GetAllTempGraphics().empty()) << c.name << ": no preview is left";
        EXPECT_EQ(ryx::DynamicPanel::current(), nullptr) << c.name << ": the panel goes with it";
        EXPECT_EQ(Testing::GetCommittedTransactionNames(pDoc).size(), committed) << c.name << ": nothing mirrored";
    }
}

}  // namespace
