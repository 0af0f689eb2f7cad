// Temporary hiding: the three commands on a view of a small family.
#include <functional>
#include <map>

#include "Commands/CmdTemporaryShowHideElement.h"
#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "vexa/Command.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Ui.h"

using namespace vexa;
using fixtures::Add;

namespace {

// The ids under which the commands are run and looked up in ICommandManager.
const wchar_t* const kHideSelection = L"zmTemporaryHideSelection";
const wchar_t* const kHideOther = L"zmTemporaryHideOther";
const wchar_t* const kReset = L"zmResetTemporaryHiddenElements";

// One line of length 100 along y at the given x, handed to the caller, who owns it.
OwnerPtr<IGraphicsElementShape> Segment(double x) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->AddChild(IGraphicsLine::Create({x, 0, 0}, {x, 100, 0}));
    return opShape;
}

/*! A family whose plan shows walls A, B and C, a link L (with a frame of its own) whose members
    are the proxies P1 and P2, and the view's reserved element R; the plane is the sample's
    reference plane. The plan is the current view. */
class TemporaryHideTest : public HostTest {
protected:
    // Builds the family inside one transaction, then opens its plan. The base class comes first,
    // as the rest works on the host it prepares.
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
        m_family = fixtures::CreateSampleFamily(L"hide");
        IDocument* pDoc = m_family.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"fixture");
        for (const wchar_t* name : {L"A", L"B", L"C", L"R"}) {
            IGenericElement* pWall = Add<IGenericElement>(pDoc, name);
            pWall->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_WALL);
            // The number of names stored so far serves as x, so on a fresh fixture A, B, C and R
            // stand at 0, 1, 2 and 3. The link stands at 50 and the proxies at 65 and 66, so no
            // two lines coincide.
            pWall->SetGraphics(Segment(static_cast<double>(m_ids.size())));
            m_ids[name] = pWall->GetElementId();
        }
        ILinkDocumentElement* pLink = Add<ILinkDocumentElement>(pDoc, L"L");
        pLink->SetGraphics(Segment(50));
        m_ids[L"L"] = pLink->GetElementId();
        for (const wchar_t* name : {L"P1", L"P2"}) {
            ILinkElementProxy* pProxy = Add<ILinkElementProxy>(pDoc, name);
            // The relation is stored on both sides: the proxy names its link here, and the link
            // lists the proxy as a member below. The tests follow it both ways, from a selected
            // link to its members and from a selected proxy to its link.
            pProxy->SetLinkDocumentElementId(pLink->GetElementId());
            pProxy->SetGraphics(Segment(60 + static_cast<double>(m_ids.size())));
            pLink->AddMemberElementId(pProxy->GetElementId());
            m_ids[name] = pProxy->GetElementId();
        }
        m_ids[L"plane"] = m_family.plane;
        Plan()->SetReservedElementId(m_ids[L"R"]);
        op->Commit();
        // Forgets the steps made by the fixture, so that a test finds only the steps of its own
        // commands.
        pDoc->ClearUndoRedo();
        m_pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(pDoc);
        m_pView = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, Plan());
        IUiDocumentViewManager::Get()->ActivateUiView(m_pView);
    }
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }

    // Looked up by id on each call and not kept, since a test may delete the plan; one failure row
    // does.
    IModelView* Plan() const { return static_cast<IModelView*>(m_family.pDocument->GetElement(m_family.plan)); }
    IModelView* Front() const { return static_cast<IModelView*>(m_family.pDocument->GetElement(m_family.front)); }
    // Fills the selection and the highlights alike, so that a test can see whether a command
    // clears both. An unknown name throws from at() instead of selecting nothing unnoticed.
    void Select(const std::vector<std::wstring>& names) {
        for (const std::wstring& n : names) {
            Selection::Get()->Add(m_ids.at(n));
            IHighlights::Get()->Add(m_ids.at(n));
        }
    }
    // Names of the elements a view hides, in id order.
    std::wstring Hidden(const IModelView* pView) const {
        // Ids are turned back into names through m_ids. A hidden element that has no entry there
        // leaves no trace in the text, so a new fixture element must be entered in m_ids to be
        // seen by the checks.
        std::wstring text;
        for (const ElementId& id : pView->GetInvisibleElementsSetByElementId())
            for (const auto& entry : m_ids)
                if (entry.second == id) text += (text.empty() ? L"" : L" ") + entry.first;
        return text;
    }
    // The result says that the command was run, not that it succeeded: the failure rows below get
    // true along with a warning.
    static bool Run(const wchar_t* id) { return ICommandManager::Get()->ExecuteCommand(id); }

public:
    // Public because the failure table's lambdas reach these members through a TemporaryHideTest
    // reference, which protected access does not allow from the classes that TEST_F derives.
    std::unique_ptr<fixtures::HostFolders> m_folders;
    fixtures::SampleFamily m_family;
    std::map<std::wstring, ElementId> m_ids;
    IUiDocument* m_pUiDoc = nullptr;
    IUiView* m_pView = nullptr;
};

}  // namespace

// Takes one row from selection to hidden set, then undoes and resets it. The rows share one
// document, so each must end with a plan that hides nothing, or the next would start from the
// wrong set.
TEST_F(TemporaryHideTest, EachSelectionLeavesItsHiddenSet) {
    struct Case {
        const char* name;
        std::vector<std::wstring> hiddenBefore;
        std::vector<std::wstring> selection;
        const wchar_t* command;
        const wchar_t* hidden;
        const wchar_t* undoStep;
        const wchar_t* reserved = L"R";
    };
    // A link takes its members along, a proxy does not take its link: hiding L hides P1 and P2,
    // hiding P2 hides just P2. When hiding the others, selecting L spares both proxies, while
    // selecting P1 spares L but not P2. The reserved element is missing from the results even if
    // selected. With L reserved, the selection L, A, R hides A and R: L stays, its members with
    // it, and R has lost its protection.
    const Case cases[] = {
        {"hide two walls", {}, {L"A", L"B"}, kHideSelection, L"A B", L"隐藏选中物体"},
        {"hide a link with its members", {}, {L"L"}, kHideSelection, L"L P1 P2", L"隐藏选中物体"},
        {"the reserved element stays", {}, {L"R", L"C"}, kHideSelection, L"C", L"隐藏选中物体"},
        {"hide a proxy alone", {}, {L"P2"}, kHideSelection, L"P2", L"隐藏选中物体"},
        {"a reserved link keeps its members too", {}, {L"L", L"A", L"R"}, kHideSelection, L"A R", L"隐藏选中物体", L"L"},
        {"hide all but a wall", {}, {L"A"}, kHideOther, L"plane B C L P1 P2", L"隐藏选中以外其他物体"},
        {"a selected link keeps its members", {}, {L"L"}, kHideOther, L"plane A B C", L"隐藏选中以外其他物体"},
        {"a selected proxy keeps its link", {}, {L"P1"}, kHideOther, L"plane A B C P2", L"隐藏选中以外其他物体"},
        {"what was hidden stays hidden", {L"B"}, {L"A", L"C"}, kHideOther, L"plane B L P1 P2", L"隐藏选中以外其他物体"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // A transaction of its own, committed and gone before the command opens one. It comes
            // ahead of the step count below and so does not disturb it.
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_family.pDocument, L"before");
            for (const std::wstring& n : c.hiddenBefore) Plan()->SetElementVisibleByElementId(m_ids[n], false);
            Plan()->SetReservedElementId(m_ids[c.reserved]);
            op->Commit();
        }
        // Not empty in the last row: B is hidden beforehand, and the undo must return to exactly B
        // and not to a plan that shows everything.
        const std::wstring before = Hidden(Plan());
        const size_t steps = m_family.pDocument->GetUndoStepNames().size();
        const int updates = m_pUiDoc->GetUpdateViewCount();
        Select(c.selection);
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Hidden(Plan()), c.hidden);
        // Hiding belongs to the view, not to the element, so the front view must not change.
        EXPECT_EQ(Hidden(Front()), L"") << "other views show everything";
        EXPECT_EQ(Selection::Get()->GetCount(), 0);
        EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty());
        EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), updates + 1);
        // However many elements are hidden, the command makes one undo step, so a single Undo
        // brings back the former state.
        ASSERT_EQ(m_family.pDocument->GetUndoStepNames().size(), steps + 1);
        EXPECT_EQ(m_family.pDocument->GetUndoStepNames().back(), c.undoStep);
        ASSERT_TRUE(m_family.pDocument->Undo());
        EXPECT_EQ(Hidden(Plan()), before);
        // Back to a view that hides nothing.
        ASSERT_TRUE(Run(kReset));
        EXPECT_EQ(Hidden(Plan()), L"");
    }
    // The host is not reset between rows, so this covers the commands of the whole table.
    EXPECT_TRUE(Warnings().empty());
}

// Builds up a hidden set in three ways, resets it, then resets once more with nothing left to
// show.
TEST_F(TemporaryHideTest, ResetShowsEverythingButTheReservedElementInOneStep) {
    Select({L"A"});
    ASSERT_TRUE(Run(kHideSelection));
    Select({L"L"});
    ASSERT_TRUE(Run(kHideOther));
    // The host itself may hide the reserved element; the reset leaves it so.
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_family.pDocument, L"host");
        Plan()->SetElementVisibleByElementId(m_ids[L"R"], false);
        op->Commit();
    }
    // A comes from the first command; the second spares L with P1 and P2 and adds plane, B and C;
    // R is the one hidden by the host above.
    EXPECT_EQ(Hidden(Plan()), L"plane A B C R");
    Select({L"B"});
    const size_t steps = m_family.pDocument->GetUndoStepNames().size();
    ASSERT_TRUE(Run(kReset));
    EXPECT_EQ(Hidden(Plan()), L"R");
    EXPECT_EQ(Selection::Get()->GetElementIds(), std::vector<ElementId>({m_ids[L"B"]})) << "the selection is not touched";
    ASSERT_EQ(m_family.pDocument->GetUndoStepNames().size(), steps + 1);
    EXPECT_EQ(m_family.pDocument->GetUndoStepNames().back(), L"重置临时隐藏");

    // A view that hides nothing it may show: the transaction is committed with nothing in it.
    ASSERT_TRUE(Run(kReset));
    // The second reset still commits its transaction, but an empty one adds no undo step: the
    // count stays at steps + 1, where the first reset left it.
    EXPECT_EQ(m_family.pDocument->GetCommittedTransactionNames().back(), L"重置临时隐藏");
    EXPECT_EQ(m_family.pDocument->GetUndoStepNames().size(), steps + 1);
    EXPECT_EQ(Hidden(Plan()), L"R");
}

// The Chinese name is the key of the lookup in the CarvelUiPlatform context. The full list of
// steps can be compared because SetUp has cleared the history.
TEST_F(TemporaryHideTest, TheUndoStepNamesAreTranslated) {
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"重置临时隐藏", L"Reset temporary hiding");
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"隐藏选中物体", L"Hide selected");
    Select({L"A"});
    ASSERT_TRUE(Run(kHideSelection));
    ASSERT_TRUE(Run(kReset));
    EXPECT_EQ(m_family.pDocument->GetUndoStepNames(), std::vector<std::wstring>({L"Hide selected", L"Reset temporary hiding"}));
    // The table is shared by the whole host; left filled, it would change the step names that
    // other tests expect in Chinese.
    TranslatorManager::Get()->ClearTable();
}

// Hiding needs a document to be visible and a selection besides to be enabled. Resetting ignores
// the selection and follows a document or the animation environment, so in the last row it is
// available while the hide commands are not.
TEST_F(TemporaryHideTest, AvailabilityFollowsTheSelectionAndTheEnvironment) {
    ICommandManager* pCommands = ICommandManager::Get();
    struct Case {
        const char* name;
        bool selected;
        bool document;
        bool animation;
        bool hideEnabled;
        bool hideVisible;
        bool resetEnabled;
    };
    const Case cases[] = {
        {"nothing selected", false, true, false, false, true, true},
        {"something selected", true, true, false, true, true, true},
        {"no document", false, false, false, false, false, false},
        {"no document, animation", false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        // Selection, document and animation are set anew for each row, so that nothing carries
        // over from the row before.
        Selection::Get()->Clear(nullptr);
        if (c.selected) Select({L"A"});
        IUiDocumentViewManager::Get()->ActivateUiView(m_pView);
        if (!c.document) IUiDocumentViewManager::Get()->CloseAll();
        Testing::SetAnimationEnvironment(c.animation);
        for (const wchar_t* id : {kHideSelection, kHideOther}) {
            EXPECT_EQ(pCommands->GetCommand(id)->IsEnabled(), c.hideEnabled) << c.name;
            EXPECT_EQ(pCommands->GetCommand(id)->IsVisible(), c.hideVisible) << c.name;
        }
        EXPECT_EQ(pCommands->GetCommand(kReset)->IsEnabled(), c.resetEnabled) << c.name;
        EXPECT_EQ(pCommands->GetCommand(kReset)->IsVisible(), c.resetEnabled) << c.name;
        // CloseAll took the UI document and view away, so both are made again: the next row starts
        // by activating m_pView.
        if (!c.document) {
            m_pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(m_family.pDocument);
            m_pView = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, Plan());
        }
    }
}

// Each failure must give one warning and leave no hidden element, undo step or open transaction
// behind. In the two rows with id 9999, wall A is selected as well and could be hidden, so they
// show that one missing element stops the whole command.
TEST_F(TemporaryHideTest, FailuresWarnAndLeaveTheViewAsItWas) {
    struct Case {
        const char* name;
        const wchar_t* command;
        // Runs after SetUp and Select, so it breaks a fixture that is otherwise ready for the
        // command to succeed.
        std::function<void(TemporaryHideTest&)> arrange;
        const wchar_t* warning;
        bool selectionKept;
    };
    const Case cases[] = {
        {"no current view", kHideSelection, [](TemporaryHideTest&) { IUiDocumentViewManager::Get()->CloseAll(); },
         L"pUIDoc为空", true},
        {"the view's model view is gone", kHideOther,
         [](TemporaryHideTest& t) { t.m_family.pDocument->DeleteElement(t.m_family.plan); }, L"pModelView为空", true},
        {"no transaction", kReset, [](TemporaryHideTest& t) { t.m_family.pDocument->SetAllowTransactions(false); },
         L"事务创建不成功", true},
        {"a selected element is missing (hide)", kHideSelection,
         [](TemporaryHideTest&) { Selection::Get()->Add(ElementId(9999)); }, L"pElement为空", true},
        {"a selected element is missing (hide other)", kHideOther,
         [](TemporaryHideTest&) { Selection::Get()->Add(ElementId(9999)); }, L"pElement为空", true},
    };
    for (const Case& c : cases) {
        // Every row gets a whole new fixture, since the changes made by arrange, such as a deleted
        // plan, are not taken back.
        Testing::ResetHostState();
        SetUp();
        Select({L"A"});
        c.arrange(*this);
        // Counted after arrange, so that whatever it does to the document is not blamed on the
        // command.
        const size_t steps = m_family.pDocument->GetUndoStepNames().size();
        EXPECT_TRUE(Run(c.command)) << c.name;
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        // One row deletes the plan, and then there is no hidden set to read.
        if (IModelView* pPlan = dynamic_cast<IModelView*>(m_family.pDocument->GetElement(m_family.plan))) {
            EXPECT_EQ(Hidden(pPlan), L"") << c.name;
        }
        EXPECT_EQ(m_family.pDocument->GetUndoStepNames().size(), steps) << c.name;
        EXPECT_EQ(m_family.pDocument->GetOpenTransaction(), nullptr) << c.name;
        EXPECT_EQ(Selection::Get()->GetCount() > 0, c.selectionKept) << c.name;
        TearDown();
    }
    // The last row has torn the fixture down, and the framework will call TearDown once more after
    // the test; this gives it a fixture to work on.
    SetUp();
}
