// The filter-selection command through the command manager and a replayed journal.
#include <functional>
#include <map>

#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "Commands/CmdFilterSelection.h"
#include "common/PlayJournal.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/CommonDialog.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/Ui.h"

using namespace vexa;
using fixtures::Add;

namespace {

const wchar_t* const kCmd = L"zmFilterSelection";

// Narrows wide text so that it can be compared with plain string literals and streamed into
// failure messages.
std::string S(const std::wstring& text) { return StringUtil::ToString(text); }

/*! A family whose plan is current: walls W1 and W2, generic models G1 and G2, an element N with
    no category, the sample's reference plane P, and instances of the loaded door family 门A: D1
    and D2 of type 900, D3 of type 700 and D4 of type 900 with the window category of its own, and
    K of the generic-model family 柜. */
class FilterSelectionCmdTest : public HostTest {
protected:
    // The base set-up runs first, then the elements are built inside one transaction, and the plan
    // view is opened only after the commit, so the command finds a finished document with a
    // current view.
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
        m_family = fixtures::CreateSampleFamily(L"filter");
        IDocument* pDoc = m_family.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"fixture");
        const std::pair<const wchar_t*, UniIdentity> elements[] = {
            {L"W1", BuiltInCategoryUniIdentities::BICU_WALL}, {L"W2", BuiltInCategoryUniIdentities::BICU_WALL},
            {L"G1", BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL}, {L"G2", BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL},
            {L"N", UniIdentity::InvalidUid}};
        for (const auto& e : elements) {
            IGenericElement* pElement = Add<IGenericElement>(pDoc, e.first);
            pElement->SetCategoryUid(e.second);
            m_ids[e.first] = pElement->GetElementId();
        }
        // P comes with the sample family, so it exists before W1 and the rest. That is why it
        // leads the expected strings below even when it is picked last.
        m_ids[L"P"] = m_family.plane;
        AddInstances(pDoc, L"门A", BuiltInCategoryUniIdentities::BICU_DOOR,
                     {{L"D1", L"900"}, {L"D2", L"900"}, {L"D3", L"700"}, {L"D4", L"900"}});
        AddInstances(pDoc, L"柜", BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL, {{L"K", L"单"}});
        // Only the instance's own category changes; its family 门A stays a door. The tree test
        // relies on this difference to show which of the two decides the grouping.
        pDoc->GetElement(m_ids[L"D4"])->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_WINDOW);
        op->Commit();
        m_pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(pDoc);
        IUiDocumentViewManager::Get()->ActivateUiView(
            IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, static_cast<IModelView*>(pDoc->GetElement(m_family.plan))));
    }
    // Reverse of SetUp: the host shuts down while its folders still exist, and only then are the
    // folders released.
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }

    // A loaded family of the category with an instance type per type name, and the instances.
    void AddInstances(IDocument* pDoc, const wchar_t* family, const UniIdentity& category,
                      const std::vector<std::pair<std::wstring, std::wstring>>& instances) {
        // Elements are linked by id: the type gets its family's id, and each instance is created
        // from its type. The category is set on the family only, so a caller wanting another one
        // on an instance sets it afterwards, as SetUp does for D4.
        Family* pFamily = Add<Family>(pDoc, family);
        pFamily->SetCategoryUid(category);
        std::map<std::wstring, InstanceType*> types;
        for (const auto& instance : instances) {
            // The reference points into the map, so assigning to it stores the new type for later
            // rows. For 门A, D1 finds null and creates type 900, D2 and D4 reuse it, and D3 creates
            // 700.
            InstanceType*& pType = types[instance.second];
            if (!pType) {
                pType = Add<InstanceType>(pDoc, instance.second);
                pType->SetFamilyId(pFamily->GetElementId());
            }
            IInstance* pInstance = CreateInstanceUtility::CreateFamilyInstance(pDoc, pType, false, 0, false);
            // A fatal assertion leaves only this helper, not SetUp, so the instance name in the
            // message tells which row failed.
            ASSERT_NE(pInstance, nullptr) << S(instance.first);
            m_ids[instance.first] = pInstance->GetElementId();
        }
    }
    // Selects and highlights, as a pick does; "W1/2" is node 2 of W1, "missing" an id of no element.
    void Select(const std::vector<std::wstring>& names) {
        for (const std::wstring& name : names) {
            const size_t slash = name.find(L'/');
            // With no slash, substr(0, npos) yields the whole name; "W1/2" yields "W1" here and
            // node 2 below. The at() call throws on a misspelt name instead of quietly adding an
            // entry to m_ids.
            const ElementId id = name == L"missing" ? ElementId(9999) : m_ids.at(name.substr(0, slash));
            OwnerPtr<IGraphicsNodeReference> opReference =
                slash == std::wstring::npos ? IGraphicsNodeReference::CreateGraphicsElementShapeReference(id)
                                            : IGraphicsNodeReference::Create(id, {GraphicsNodeId(std::stoll(name.substr(slash + 1)))});
            Selection::Get()->AddGraphicsNodeReference(*opReference);
            // The highlight takes the element id alone, even when the selected reference names a
            // node such as W1/2.
            IHighlights::Get()->Add(id);
        }
    }
    // An id outside the fixture is written as its number, so the "missing" element appears as 9999
    // in expected strings.
    std::wstring NameOf(const ElementId& id) const {
        for (const auto& entry : m_ids)
            if (entry.second == id) return entry.first;
        return std::to_wstring(id.AsInt64());
    }
    // Gives the same notation that Select reads: a reference to node 1 of W1 becomes "W1/1", and
    // one to the whole element just "W1".
    std::wstring Describe(const IGraphicsNodeReference& reference) const {
        std::wstring text = NameOf(reference.GetElementId());
        for (const GraphicsNodeId& node : reference.GetGraphicsNodeIdPath()) text += L"/" + std::to_wstring(node.AsInt64());
        return text;
    }
    // The selected and the highlighted references, by name, in order.
    std::wstring Selected() const {
        std::wstring text;
        for (const auto& opReference : Selection::Get()->GetGraphicsNodeReferences())
            text += (text.empty() ? L"" : L" ") + Describe(*opReference);
        return text;
    }
    std::wstring Highlighted() const {
        std::wstring text;
        for (const auto& opReference : IHighlights::Get()->GetGraphicsNodeReferences())
            text += (text.empty() ? L"" : L" ") + Describe(*opReference);
        return text;
    }
    // True tells that the command ran, not that the user accepted: a cancelled dialog gives true
    // as well, and a disabled command gives false.
    static bool Run() { return ICommandManager::Get()->ExecuteCommand(kCmd); }
    static ICommand* Command() { return ICommandManager::Get()->GetCommand(kCmd); }

    std::unique_ptr<fixtures::HostFolders> m_folders;
    fixtures::SampleFamily m_family;
    IUiDocument* m_pUiDoc = nullptr;
    // Holds ids instead of element pointers, keyed by the short names that the tests use in
    // selections and expectations.
    std::map<std::wstring, ElementId> m_ids;
};

}  // namespace

// Visibility needs only some reference in the selection, even one to an element that does not
// exist. Enabling needs at least one existing element that leads to a valid category, so W1
// enables the command although N and the missing id are picked with it.
TEST_F(FilterSelectionCmdTest, VisibleWithASelectionEnabledWhenItLeadsToCategorisedElements) {
    struct Case {
        const char* name;
        std::vector<std::wstring> selection;
        bool visible;
        bool enabled;
    } cases[] = {
        {"empty selection", {}, false, false},
        {"no element", {L"missing"}, true, false},
        {"no valid category", {L"N"}, true, false},
        {"both, and a wall", {L"missing", L"N", L"W1"}, true, true},
        {"a reference plane", {L"P"}, true, true},
        {"an instance", {L"D1"}, true, true},
    };
    for (const Case& c : cases) {
        Selection::Get()->Clear(m_family.pDocument);
        Select(c.selection);
        ASSERT_NE(Command(), nullptr);
        EXPECT_EQ(Command()->IsVisible(), c.visible) << c.name;
        EXPECT_EQ(Command()->IsEnabled(), c.enabled) << c.name;
        // Only the disabled cases are run. An enabled one would open the modal dialog, and no
        // answer is queued for it here.
        if (!c.enabled) {
            EXPECT_FALSE(Run()) << c.name << ": the host refuses it";
        }
    }
    EXPECT_TRUE(Warnings().empty());
}

// Each case queues a dialog answer, runs the command and compares what is left. References the
// dialog cannot list, such as N or id 9999, survive whatever is unchecked. Expected strings follow
// the order in which the elements were created, not the order of picking: W1, G1, P gives "P W1
// G1".
TEST_F(FilterSelectionCmdTest, OkKeepsTheCheckedElementsAndThoseNeverShown) {
    struct Case {
        const char* name;
        std::vector<std::wstring> selection;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        // Null is the case where nothing at all would remain: W1 and G1 with none checked leave
        // both as they were. Adding N to the same picks leaves one reference to keep, so the
        // selection does shrink, to N.
        const wchar_t* kept;  // null: selection and highlights unchanged, views not refreshed
    } cases[] = {
        {"all checked", {L"W1", L"G1", L"P"}, {}, L"P W1 G1"},
        {"one category unchecked", {L"W1", L"W2", L"G1", L"P"}, {{L"treeWidget[墙]", L"false"}}, L"P G1"},
        {"one category unchecked, never-shown references stay", {L"W1", L"N", L"missing", L"G1"},
         {{L"treeWidget[常规模型]", L"false"}}, L"W1 N 9999"},
        {"none checked", {L"W1", L"G1"}, {{L"buttonSelectNone", L"click"}}, nullptr},
        {"none checked, never-shown references stay", {L"W1", L"N", L"G1"}, {{L"buttonSelectNone", L"click"}}, L"N"},
        {"two faces of one element stay together", {L"W1/1", L"W1/2", L"G1"}, {{L"treeWidget[常规模型]", L"false"}},
         L"W1/1 W1/2"},
        {"two faces of one element leave together", {L"W1/1", L"W1/2", L"G1"}, {{L"treeWidget[墙]", L"false"}}, L"G1"},
        {"one type of a family unchecked", {L"D1", L"D2", L"D3", L"W1"}, {{L"treeWidget[门/门A/900]", L"false"}}, L"W1 D3"},
        {"only one type checked", {L"D1", L"D3", L"W1"},
         {{L"buttonSelectNone", L"click"}, {L"treeWidget[门/门A/700]", L"true"}}, L"D3"},
    };
    for (const Case& c : cases) {
        // Selection and highlights are separate stores, so both are emptied; otherwise the
        // previous case's picks would leak into this one.
        Selection::Get()->Clear(m_family.pDocument);
        IHighlights::Get()->Clear();
        Select(c.selection);
        // The view and transaction counters run on across the cases, so each case compares against
        // its own starting values.
        const std::wstring selectedBefore = Selected(), highlightedBefore = Highlighted();
        const int updates = m_pUiDoc->GetUpdateViewCount();
        const size_t transactions = Testing::GetCommittedTransactionNames(m_family.pDocument).size();
        // The answer must be queued before Run, because the modal dialog opens and closes inside
        // that call.
        Testing::QueueDialogAnswer(ModalDialogAnswer{L"SelectInstanceBySearchDlg", c.entries, L"buttonOK"});
        ASSERT_TRUE(Run()) << c.name;
        ASSERT_FALSE(Testing::GetModalDialogs().empty()) << c.name;
        EXPECT_TRUE((Testing::GetModalDialogs().back().result == 1)) << c.name;
        if (!c.kept) {
            EXPECT_EQ(Selected(), selectedBefore) << c.name;
            EXPECT_EQ(Highlighted(), highlightedBefore) << c.name;
            EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), updates) << c.name;
        } else {
            EXPECT_EQ(S(Selected()), S(c.kept)) << c.name;
            EXPECT_EQ(S(Highlighted()), S(c.kept)) << c.name;
            // Exactly one ordinary refresh per accepted change, and no forced one.
            EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), updates + 1) << c.name;
            EXPECT_EQ(m_pUiDoc->GetForcedUpdateViewCount(), 0) << c.name;
        }
        // Narrowing the selection is not a document edit, so no case may commit a transaction.
        EXPECT_EQ(Testing::GetCommittedTransactionNames(m_family.pDocument).size(), transactions) << c.name;
    }
}

// Builds the tree directly from the selection, without the dialog. D4 is filed by its family's
// door category, so no window category appears, and D2/1 is filed under the element D2. Five
// references give two categories: the reference planes with P, and the doors with four instances.
TEST_F(FilterSelectionCmdTest, InstancesGoUnderTheirFamilysCategoryByFamilyAndType) {
    Select({L"D1", L"D2/1", L"D3", L"D4", L"P"});
    const cmds::ElementsWithCategoryInfoTree tree = cmds::CmdFilterSelection::GetInfoOfSelectedElementsWithCategory();
    ASSERT_EQ(tree.GetCategories().size(), 2u);
    EXPECT_EQ(S(tree.GetCategories()[0]->GetName()), "参照平面");
    const cmds::InstanceCategoryInfoTree* pDoors = tree.GetInstanceCategoryInfo(L"门");
    ASSERT_NE(pDoors, nullptr) << "D4 keeps the window category itself, but its family is a door";
    EXPECT_EQ(pDoors->GetCount(), 4u);
    EXPECT_EQ(tree.GetElements(L"门", L"门A", L"900"), std::set<ElementId>({m_ids[L"D1"], m_ids[L"D2"], m_ids[L"D4"]}));
    EXPECT_EQ(tree.GetElements(L"门", L"门A", L"700"), std::set<ElementId>({m_ids[L"D3"]}));
    EXPECT_EQ(tree.GetInstanceCategoryInfo(L"窗"), nullptr);
}

// G1 is not an instance while K is, yet both fall under 常规模型. The tree reports a failed assertion
// for K and leaves it out, and the command still completes. K then counts as never shown, so
// unchecking the walls removes W1 but not K.
TEST_F(FilterSelectionCmdTest, AnElementTheTreeSkipsStaysSelected) {
    // The generic-model family's instance meets the generic models' category of the other kind.
    Select({L"G1", L"K", L"W1"});
    Testing::QueueDialogAnswer(ModalDialogAnswer{L"SelectInstanceBySearchDlg", {{L"treeWidget[墙]", L"false"}}, L"buttonOK"});
    ASSERT_TRUE(Run());
    ASSERT_EQ(AssertHelper::GetInstance()->GetReports().size(), 1u);
    EXPECT_EQ(AssertHelper::GetInstance()->GetReports()[0].condition, "pInstanceCategoryInfoTree");
    EXPECT_EQ(S(Selected()), "G1 K");
}

TEST_F(FilterSelectionCmdTest, TheDialogCountsTwoFacesOfOneElementOnce) {
    Select({L"W1/1", L"W1/2", L"W2"});
    Testing::QueueDialogAnswer(ModalDialogAnswer{L"SelectInstanceBySearchDlg", {}, L"buttonCancel"});
    ASSERT_TRUE(Run());
    // The walls' row counts two elements for three references: Cancel has kept everything.
    const cmds::ElementsWithCategoryInfoTree tree = cmds::CmdFilterSelection::GetInfoOfSelectedElementsWithCategory();
    ASSERT_NE(tree.GetNonInstanceCategoryInfo(L"墙"), nullptr);
    EXPECT_EQ(tree.GetNonInstanceCategoryInfo(L"墙")->GetCount(), 2u);
    // The selection itself still holds all three references; only the tree merges W1/1 and W1/2
    // into one element.
    EXPECT_EQ(cmds::CmdFilterSelection::CollectSelectedElements(m_family.pDocument).size(), 3u);
}

// The measuring tool is started first, so it is the current action while the command runs four
// times: three dismissals and one OK. Neither outcome may end or replace it.
TEST_F(FilterSelectionCmdTest, CancelChangesNothingAndTheRunningToolGoesOn) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMeasureLengthCmd"));
    IAction* pTool = IActionManager::CurrentAction();
    ASSERT_NE(pTool, nullptr);
    Select({L"W1", L"G1"});
    const int updates = m_pUiDoc->GetUpdateViewCount();
    // Three ways of dismissing the dialog, its button, a reject and the title bar's close, must
    // behave alike. The selection is made once before the loop, so a change by one way would also
    // show in the next.
    for (const std::wstring& way : {std::wstring(L"buttonCancel"), std::wstring(L"reject"), std::wstring(L"trax_title_close")}) {
        Testing::QueueDialogAnswer(way);
        ASSERT_TRUE(Run()) << S(way);
        EXPECT_FALSE((Testing::GetModalDialogs().back().result == 1)) << S(way);
        EXPECT_EQ(S(Selected()), "W1 G1") << S(way);
        EXPECT_EQ(S(Highlighted()), "W1 G1") << S(way);
        EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), updates) << S(way);
    }
    // After the dismissals an accepted answer must still take effect, which shows that they left
    // the command usable.
    Testing::QueueDialogAnswer(ModalDialogAnswer{L"SelectInstanceBySearchDlg", {{L"treeWidget[墙]", L"false"}}, L"buttonOK"});
    ASSERT_TRUE(Run());
    EXPECT_EQ(S(Selected()), "G1");
    EXPECT_EQ(IActionManager::CurrentAction(), pTool) << "the tool that ran before still runs";
    EXPECT_TRUE(IActionManager::Get()->IsRunning(pTool));
}

TEST_F(FilterSelectionCmdTest, AJournalNarrowsTheSelectionAndPrintsIt) {
    // The journal addresses elements by number, so the fixture's names are turned into id text
    // first.
    const std::wstring w1 = std::to_wstring(m_ids[L"W1"].AsInt64()), g1 = std::to_wstring(m_ids[L"G1"].AsInt64()),
                       p = std::to_wstring(m_ids[L"P"].AsInt64());
    // Each answer line comes before the command that opens the dialog. The first run drops the
    // wall; the second clears every row but cancels, so the printed selection must be the same as
    // after the first.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"select " + w1 + L" " + g1 + L" " + p + L"\n"
        L"answer dialog SelectInstanceBySearchDlg treeWidget[墙]=false buttonOK\n"
        L"command zmFilterSelection\n"
        L"print selection\n"
        L"print highlights\n"
        L"answer dialog SelectInstanceBySearchDlg buttonSelectNone=click buttonCancel\n"
        L"command zmFilterSelection\n"
        L"print selection\n"
        L"print recorded-commands\n",
        L".");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    const std::string kept = S(p) + ", " + S(g1);
    // One search string covers three consecutive prints, so their order and adjacency are checked
    // along with their content.
    EXPECT_NE(replay.out.find("selected: " + kept + "\nhighlighted: " + kept + "\nselected: " + kept + "\n"),
              std::string::npos)
        << replay.out;
    // Both runs are recorded, including the cancelled one, with nothing between them.
    EXPECT_NE(replay.out.find("recorded: command zmFilterSelection\nrecorded: command zmFilterSelection"), std::string::npos)
        << replay.out;
}
