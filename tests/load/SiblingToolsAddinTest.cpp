// A sibling add-in, built against the published header of the dynamic-panel tools alone, runs the
// alignment tool with its own behaviour, the mirror tool with one that vetoes every mirror and the
// offset tool with one that only counts, and bends the published radial pattern behaviour.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "ryx/ValueInput.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/FileSystem.h"
#include "vexa/Curve2d.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

// Joins the lines of the "sibling" log in the order they were written, so one string comparison
// checks both which behaviour calls ran and their order. An extra or a missing call fails the test
// too. An empty log gives an empty string.
std::string SiblingLog() {
    std::string text;
    for (const std::wstring& line : Testing::GetLogLines(L"sibling")) text += (text.empty() ? "" : ", ") + StringUtil::ToString(line);
    return text;
}

// Gives each test a host with both add-ins loaded, a sample family, its plane and one vertical
// model line at x = 2000. Tests begin with no running tool, so an action count of 0 at the end
// means that the tool under test has gone.
class SiblingToolsAddinTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        ResetHost();
        Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_BUILD_LIB_DIR));
        ASSERT_TRUE(IAddinManager::Get()->LoadAddin(L"CarvelUiPlatform"));
        // The two libraries lie in different folders, so the add-ins folder is switched between
        // the loads. The platform is loaded first because the sibling runs the platform's tools.
        Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_SIBLING_LIB_DIR));
        ASSERT_TRUE(IAddinManager::Get()->LoadAddin(L"SiblingToolsAddin"));
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"sibling");
        m_pDoc = f.pDocument;
        m_plane = f.plane;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        m_line = IModelLine::Create(m_pDoc, f.level, ILine2d::Create(Vector2d(2000, 1000), Vector2d(2000, 3000)), 0)
                     ->GetElementId();
        op->Commit();
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        IActionManager::Get()->PopAllActions();
        // Taken last, so the transactions of the set-up itself are not counted by NewTransactions.
        m_committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
    }
    void TearDown() override {
        // Running tools hold code from the two libraries, so they are popped before the libraries
        // are unloaded. The sibling is then unloaded before the platform it builds on.
        IActionManager::Get()->PopAllActions();
        EXPECT_TRUE(IAddinManager::Get()->UnloadAddin(L"SiblingToolsAddin"));
        EXPECT_TRUE(IAddinManager::Get()->UnloadAddin(L"CarvelUiPlatform"));
        HostFolderTest::TearDown();
    }
    static IUiView* View() { return UiDocumentViewUtils::GetCurrentUiView(); }
    size_t NewTransactions() const { return Testing::GetCommittedTransactionNames(m_pDoc).size() - m_committed; }

    IDocument* m_pDoc = nullptr;
    ElementId m_plane, m_line;
    size_t m_committed = 0;
};

TEST_F(SiblingToolsAddinTest, AlignmentRunsTheSiblingsBehaviourStateByState) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"siblingAlignmentCmd"));
    ASSERT_NE(ryx::DynamicPanel::current(), nullptr);
    EXPECT_TRUE(ryx::DynamicPanel::current()->items().empty());
    EXPECT_TRUE(ViewInput::Pick(View(), IGraphicsNodeReference(m_plane, {})));
    EXPECT_TRUE(ViewInput::Pick(View(), IGraphicsNodeReference(m_line, {})));
    // The plane is picked first and the line second, and the log reads "line to plane": the first
    // pick is the target, the second is what gets aligned. The closing "filter 1" shows the tool
    // back in its first state, from which one Escape ends it.
    EXPECT_EQ(SiblingLog(), "panel, filter 1, picked 1, filter 2, picked 1, align " +
                                std::to_string(m_line.AsInt64()) + " to " + std::to_string(m_plane.AsInt64()) +
                                ", filter 1");
    ViewInput::Key(View(), KeyCode::Escape);
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
}

TEST_F(SiblingToolsAddinTest, AVetoingMirrorChangesNothingAndEndsTheTool) {
    // The line is selected before the command runs; it is the 1 in "veto 1".
    ISelection::Get()->Add(m_line);
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"siblingMirrorCmd"));
    // The sibling draws its axis.
    ViewInput::Click(View(), {0, 0, 0});
    ViewInput::Click(View(), {0, 1000, 0});
    EXPECT_EQ(SiblingLog(), "veto 1");
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << "finished, with no child left";
    EXPECT_EQ(NewTransactions(), 0u);
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
}

TEST_F(SiblingToolsAddinTest, TheRadialBehaviourAndItsCountAreReachedThroughTheHeader) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"siblingRadialCmd"));
    // No view input is sent, so these log lines come from running the command alone.
    EXPECT_EQ(SiblingLog(), "radial count 3 last 3, sibling centre, 径向阵列选中物体 - 请输入旋转角度起点");
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
}

TEST_F(SiblingToolsAddinTest, TheOffsetToolRunsTheSiblingsBehaviourInPlaceOfItsOwn) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"siblingOffsetCmd"));
    // The line from (2000, 1000) to (2000, 3000): a move beside it, then the pick there.
    ViewInput::MovePoint(View(), {2050, 2000, 0});
    IGraphicsNodeReference line(m_line, {});
    // The pick carries the same point as the move before it, 50 to the right of the line at x =
    // 2000, so hovering and picking agree on the side.
    line.SetPickedPoint({2050, 2000, 0});
    EXPECT_TRUE(ViewInput::Pick(View(), line));
    EXPECT_EQ(SiblingLog(), "panel, filter, preview 1, preview 1, offset 1 into 1, filter");
    EXPECT_EQ(NewTransactions(), 0u);
    ViewInput::Key(View(), KeyCode::Escape);
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
}

}  // namespace
