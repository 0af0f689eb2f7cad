// The host frame of the placement tools: transaction groups by id, the last command's data, the
// contextual ribbon group of a tool, the dynamic-panel base and the level order.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "common/FamilyFixtures.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using fixtures::Add;

namespace {

// Both documents and transaction groups live in the host, so a reset frames each test on either
// side. m_pDoc is shorthand for m_family.pDocument and goes stale with it once the document is
// closed.
class TransactionGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetHostState();
        m_family = fixtures::CreateSampleFamily(L"doc");
        m_pDoc = m_family.pDocument;
    }
    void TearDown() override { Testing::ResetHostState(); }

    // Commits one step that adds a level.
    void AddLevel(IDocument* pDoc, const std::wstring& name) {
        // A failed ASSERT in here returns from this helper, not from the test that called it, so
        // the test runs on and its own counts of elements and steps show the failure too.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, name);
        ASSERT_TRUE(op);
        Add<Level_Deprecated>(pDoc, name);
        ASSERT_TRUE(op->Commit());
    }

    fixtures::SampleFamily m_family;
    IDocument* m_pDoc = nullptr;
};

}  // namespace

TEST_F(TransactionGroupTest, MergeMakesOneStepNamedAfterTheGroupAndUndoTakesItAllBack) {
    const size_t elementsBefore = m_pDoc->GetElementCount();
    // The tests compare with what the sample family already had, since making it may leave
    // elements and steps of its own.
    const std::vector<std::wstring> stepsBefore = m_pDoc->GetUndoStepNames();
    // Starting at -1 lets the check for an id of 0 or more show that Start wrote one.
    int groupId = -1;
    ASSERT_TRUE(UserTransactionGroupUtils::Start(m_pDoc, L"放置对象到", groupId));
    EXPECT_GE(groupId, 0);
    AddLevel(m_pDoc, L"a");
    AddLevel(m_pDoc, L"b");
    // This call takes no id: it closes the group opened last on the document. The committed steps
    // a and b become one step under the group's name.
    ASSERT_TRUE(UserTransactionGroupUtils::CommitLatestActiveWithTransactionsMergedIntoOne(m_pDoc));
    EXPECT_FALSE(UserTransactionGroupUtils::IsActive(m_pDoc, groupId));

    std::vector<std::wstring> expected = stepsBefore;
    expected.push_back(L"放置对象到");
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), expected);
    EXPECT_EQ(m_pDoc->GetElementCount(), elementsBefore + 2);
    // One Undo must take away both levels. Had the steps stayed apart, it would have removed b
    // alone and left the count one too high.
    ASSERT_TRUE(m_pDoc->Undo());
    EXPECT_EQ(m_pDoc->GetElementCount(), elementsBefore);
    EXPECT_FALSE(UserTransactionGroupUtils::CommitLatestActiveWithTransactionsMergedIntoOne(m_pDoc))
        << "no group is open any more";
}

TEST_F(TransactionGroupTest, AbortUndoesTheGroupOnlyOnTheDocumentItWasStartedOn) {
    fixtures::SampleFamily other = fixtures::CreateSampleFamily(L"other");
    const size_t elementsBefore = m_pDoc->GetElementCount();
    const std::vector<std::wstring> stepsBefore = m_pDoc->GetUndoStepNames();
    int groupId = -1;
    ASSERT_TRUE(UserTransactionGroupUtils::Start(m_pDoc, L"g", groupId));
    AddLevel(m_pDoc, L"a");

    // The other document has no group of that id (its own first group would have the same one).
    EXPECT_FALSE(UserTransactionGroupUtils::Abort(other.pDocument, groupId));
    // The refused Abort must have had no effect here either: level a is still in the document.
    EXPECT_EQ(m_pDoc->GetElementCount(), elementsBefore + 1);

    // Abort reaches back over a step that was already committed: the level goes and so does its
    // name in the undo list.
    ASSERT_TRUE(UserTransactionGroupUtils::Abort(m_pDoc, groupId));
    EXPECT_EQ(m_pDoc->GetElementCount(), elementsBefore);
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), stepsBefore);
    EXPECT_FALSE(UserTransactionGroupUtils::Abort(m_pDoc, groupId)) << "aborted once";
}

TEST_F(TransactionGroupTest, StartRefusedWhileATransactionIsOpenAndAGroupClosesWithItsDocument) {
    {
        // The braces matter: op is destroyed at their end without a Commit, which closes the
        // transaction. If it stayed open, the second Start further down would be refused as well.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"open");
        // The 7 is there to be overwritten: a refused Start sets the id to -1 and does not leave
        // the caller's old value.
        int groupId = 7;
        EXPECT_FALSE(UserTransactionGroupUtils::Start(m_pDoc, L"g", groupId));
        EXPECT_EQ(groupId, -1);
    }
    int groupId = -1;
    ASSERT_TRUE(UserTransactionGroupUtils::Start(m_pDoc, L"g", groupId));
    // This gives the open group a committed step to hold when its document goes. After CloseAll
    // neither m_pDoc nor m_family.pDocument may be used, and TearDown uses neither.
    AddLevel(m_pDoc, L"a");
    // Closing the document with the group open must not touch the freed document.
    IDocumentManager::Get()->CloseAll();
}

namespace {

// Makes the saved data readable from a test. Two objects of it stand for two commands, which shows
// that the data is shared and not kept in the command that saved it.
class DataCommand : public VexaCommandBase {
public:
    DataCommand() : VexaCommandBase(L"dataCmd", false) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return nullptr; }
    std::wstring Read(int key) const { return GetLastCommandData(key); }
};

}  // namespace

TEST(LastCommandDataTest, KeptAcrossCommandsAndReplacedWhole) {
    Testing::ResetHostState();
    DataCommand writer;
    DataCommand reader;
    writer.SaveCurrentCommandData({{1, L"椅子"}, {2, L"餐椅"}, {5, L"0"}});
    EXPECT_EQ(reader.Read(1), L"椅子");
    EXPECT_EQ(reader.Read(5), L"0");
    // A missing key reads as empty text, not as an error, so Read alone can't tell it from a key
    // saved with empty text.
    EXPECT_EQ(reader.Read(3), L"") << "a key never saved";
    writer.SaveCurrentCommandData({{1, L"桌子"}, {2, L"方桌"}});
    EXPECT_EQ(reader.Read(1), L"桌子");
    EXPECT_EQ(reader.Read(5), L"") << "the old map is replaced, not merged";
    Testing::ResetHostState();
    // The data outlives the commands, so a reset of the host has to clear it.
    EXPECT_TRUE(VexaCommandBase::GetCurrentCommandData().empty());
}

namespace {

// Shows a ribbon group while it runs; Escape ends it.
class RibbonTool : public VexaActionBase {
public:
    void InitAction(IUiView*) override {
        OwnerPtr<IRibbonGroup> opGroup = IRibbonGroup::Create(L"grp", L"放置");
        opGroup->AddButton(ICommandButtonDefinition::Create(L"b", L"c", L"c", L"cmd", L"", ButtonStyle::Large));
        // AddDynamicGroup takes a vector of owners, so the group is moved in and opGroup is empty
        // from then on. The tool keeps no pointer to it and has no code to remove it.
        std::vector<OwnerPtr<IRibbonGroup>> groups;
        groups.push_back(std::move(opGroup));
        IUIConfiguration_Deprecated::GetImpl()->AddDynamicGroup(L"Family", groups, L"");
    }
};

class RibbonToolTest : public actiontest::ActionTest {};

}  // namespace

TEST_F(RibbonToolTest, TheContextualGroupLeavesWithTheTool) {
    IUIConfiguration_Deprecated* pConfig = IUIConfiguration_Deprecated::GetImpl();
    Actions()->StartAction(NewOwnerPtr<RibbonTool>());
    // These are borrowed pointers into the configuration. They are read while the tool runs and
    // not after Escape, when the group is gone.
    std::vector<const IRibbonGroup*> shown = pConfig->GetDynamicGroups(L"Family");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetCaption(), L"放置");
    ASSERT_EQ(shown[0]->GetButtons().size(), 1u);
    EXPECT_EQ(shown[0]->GetButtons()[0]->GetCommandId(), L"cmd");
    EXPECT_EQ(shown[0]->GetButtons()[0]->GetStyle(), ButtonStyle::Large);
    EXPECT_TRUE(pConfig->GetDynamicGroups(L"Project").empty());

    // RibbonTool handles no keys itself, so it is the base class that ends it here.
    Key(KeyCode::Escape);
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    EXPECT_TRUE(pConfig->GetDynamicGroups(L"Family").empty());
}

namespace {

class PanelTool : public tfam::RyxActionBaseWithDynamicPanel {
public:
    // InitDynamicPanel belongs to the base and calls back into InitDynamicPanelItems below. Its
    // result is stored because InitAction returns nothing to the test.
    void InitAction(IUiView*) override { answer = InitDynamicPanel(); }
    bool InitDynamicPanelItems() override {
        ++itemCalls;
        return true;
    }
    int itemCalls = 0;
    bool answer = false;
};

}  // namespace

TEST_F(RibbonToolTest, DynamicPanelBaseAsksTheToolForItsItemsOnce) {
    auto op = NewOwnerPtr<PanelTool>();
    // Taken before the owner is moved into StartAction. It stays usable because the tool is still
    // running when the test ends its checks.
    PanelTool* pTool = op.get();
    EXPECT_FALSE(pTool->IsDynamicPanelShown());
    Actions()->StartAction(std::move(op));
    EXPECT_TRUE(pTool->IsDynamicPanelShown());
    EXPECT_EQ(pTool->itemCalls, 1);
    EXPECT_TRUE(pTool->answer);
    // Going through the interface pointer shows that the base is a notification handler; a null
    // event is answered with false.
    ryx::INotificationCenterEventHandler* pHandler = pTool;
    EXPECT_FALSE(pHandler->onEvent(nullptr));
}

TEST_F(TransactionGroupTest, LevelsFromLowToHighThenById) {
    // The sample family's own level is at 0; two more share an elevation below it.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"levels");
    // Added before b, so it is expected to have the lower id, which decides the order once both
    // elevations are -300.
    auto* pA = Add<Level_Deprecated>(m_pDoc, L"a");
    auto* pB = Add<Level_Deprecated>(m_pDoc, L"b");
    pA->SetElevation(-300);
    pB->SetElevation(-300);
    ASSERT_TRUE(op->Commit());
    std::vector<ElementId> order;
    for (const auto& entry : LevelUtil::GetAllLevelsFromLowToHigh(m_pDoc)) order.push_back(entry.second);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], pA->GetElementId());
    EXPECT_EQ(order[1], pB->GetElementId());
    EXPECT_EQ(order[2], m_family.level);
    EXPECT_EQ(LevelUtil::GetLowestLevelId(m_pDoc), pA->GetElementId());
    // A null document gives an invalid id instead of a crash.
    EXPECT_FALSE(LevelUtil::GetLowestLevelId(nullptr).IsValid());
}

TEST(FamilyCmdAvailibilityTest, FamilyEditModeIsTheHostRule) {
    Testing::ResetHostState();
    Testing::CreateDocumentWithView(L"fam", L"QDVI_BaseLevel", 1, L"plan");
    for (bool on : {false, true}) {
        Testing::SetEditMode(on);
        // The two functions are compared with each other, with edit mode off and then on, so the
        // host's rule can change without a change here.
        EXPECT_EQ(FamilyCmdAvailibilityUtils::IsInFamilyEditMode(), CmdAvailibilityUtils::IsInFamilyEditMode())
            << "edit mode " << on;
    }
    Testing::ResetHostState();
}
