// The clipboard commands as the user reaches them, through the command manager and replayed
// journals: copy by view kind, cut, the interactive paste (the move table, Enter, cancel, cursor
// moves, the insert point moved), a paste into another project loading the chair, and the paste
// to levels onto the checked rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "vexa/ActionManager.h"
#include "vexa/ClipBoard.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/UndoRedo.h"

using namespace vexa;

namespace {

// A project "示例项目" with the chair placed at (1000, 1500) on "标高 1" (element 1) as element 50, and two
// levels "标高 2" at 3000 and 6000; the chair selected and copied in the plan.
const wchar_t* const kCopiedChair =
    L"new-project 示例项目\n"
    L"command zmCmdTestLoadFamilyWithFirstType FilePath=chair.fmx\n"
    L"command zmCreateTRAXFamilyInstance FamilyName=chair FamilyType=餐椅\n"
    L"point 1000 1500 0\n"
    L"key Escape\n"
    L"level \"标高 2\" 3000\n"
    L"level \"标高 2\" 6000\n"
    L"select 50\n"
    L"command zmCopyCmd\n";

// Gives each test its own host and folders with the chair file in them. A test replays journals
// through Play or PlayOk and then reads the outcome through the static helpers. Those look at the
// current document, so after a journal creates a second project they report on that one and no
// longer on the project the chair was copied from.
class ClipBoardCommandsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The folders outlive the host at both ends: they are created once the host is set up, and
        // TearDown lets the host go before it drops them.
        m_folders.reset(new fixtures::HostFolders());
        // A copy rather than the example itself, so that a test can delete it. The journals load
        // it by the bare name chair.fmx, so it has to be there before the first one is played.
        ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/chair.fmx", *m_folders / L"chair.fmx"));
    }
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }
    // Returns the failing record instead of failing the test, which is what a test needs when it
    // expects a command to be refused.
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, m_folders->Root().Path()); }
    // Plays the text and fails the test at a failing record.
    std::string PlayOk(const std::wstring& text) {
        const fixtures::Replay replay = Play(text);
        // An EXPECT, so the output is still returned after a failure and the caller carries on
        // with it.
        EXPECT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
        return replay.out;
    }
    static ClipBoard_Deprecated* ClipBoard() { return dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get()); }
    static IDocument* Doc() { return UiDocumentViewUtils::GetCurrentDocument(); }
    // Keeps the order in which the document hands out its instances. The test that pastes to
    // levels relies on the source chair coming first.
    static std::vector<IInstance*> Chairs() {
        std::vector<IInstance*> chairs;
        for (IInstance* p : Doc()->GetElementsOf<IInstance>())
            if (p->GetName() == L"chair") chairs.push_back(p);
        return chairs;
    }
    static std::vector<Vector3d> ChairPlaces() {
        std::vector<Vector3d> places;
        for (const IInstance* p : Chairs()) places.push_back(p->GetLocation()->GetPoint(0));
        return places;
    }
    // Oldest first.
    static std::wstring UndoNames() {
        // The document lists the latest step first, hence the reverse walk. Each name gets a
        // semicolon after it, so two pastes read "粘贴;粘贴;" and an empty list gives an empty string.
        std::wstring names;
        const std::vector<std::wstring> steps = UndoRedoUtils::GetUndoNames(Doc());
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) names += *it + L";";
        return names;
    }
    // One such point exists while a paste waits for its click. A count of zero afterwards shows
    // that the paste has cleaned up, whether it was finished, cancelled or refused.
    static size_t AuxiliaryPoints() { return Doc()->GetElementsOf<AuxiliaryPointOnClipBoard>().size(); }

    // Tests that loop over cases replace it together with the host state, and then have to copy
    // the chair in again.
    std::unique_ptr<fixtures::HostFolders> m_folders;
};

// The same chair is selected in a plan and in the 3D view. Copy stays runnable in both but fills
// the clipboard only in the plan, while cut is disabled in either.
TEST_F(ClipBoardCommandsTest, CopyWorksInPlansOnlyAndCutNever) {
    PlayOk(L"new-project 示例项目\n"
           L"command zmCmdTestLoadFamilyWithFirstType FilePath=chair.fmx\n"
           L"command zmCreateTRAXFamilyInstance FamilyName=chair FamilyType=餐椅\n"
           L"point 1000 1500 0\n"
           L"key Escape\n");
    ICommand* pCut = ICommandManager::Get()->GetCommand(L"zmCutCmd");
    ICommand* pCopy = ICommandManager::Get()->GetCommand(L"zmCopyCmd");
    ASSERT_TRUE(pCut && pCopy);
    EXPECT_FALSE(pCopy->IsEnabled()) << "nothing selected";
    EXPECT_FALSE(pCut->IsEnabled());
    struct Case {
        const char* name;
        const wchar_t* view;
        bool copies;
    };
    const Case cases[] = {{"the plan", L"标高 1", true}, {"the 3D view", L"三维", false}};
    for (const Case& c : cases) {
        // The boxes pile up over the cases, so a case is judged by how many it adds to this count.
        const size_t shown = Testing::GetMessageBoxes().size();
        // Without this the chair copied in the plan would still be there in the 3D case, and
        // HasContent would be true although that copy was refused.
        ClipBoard()->Clear();
        IModelView* pView = nullptr;
        for (IModelView* p : Doc()->GetElementsOf<IModelView>())
            if (p->GetName() == c.view) pView = p;
        ASSERT_TRUE(pView) << c.name;
        IUiDocument* pUiDoc = UiDocumentViewUtils::GetCurrentUiDocument();
        IUiView* pUiView = nullptr;
        for (IUiView* p : pUiDoc->GetAllUiViews())
            if (p->GetModelView() == pView) pUiView = p;
        // A view that is not open yet has no UI view to activate, so one is created for it.
        if (!pUiView) pUiView = pUiDoc->CreateUiView(pView);
        IUiDocumentViewManager::Get()->ActivateUiView(pUiView);
        ISelection::Get()->Add(Chairs().front()->GetElementId());
        EXPECT_FALSE(pCut->IsEnabled()) << c.name;
        // The command reports success in the 3D view too. The refusal shows in the empty clipboard
        // and in the message box, not in the return value.
        EXPECT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCopyCmd", {})) << c.name;
        EXPECT_EQ(ClipBoard()->HasContent(), c.copies) << c.name;
        const auto& boxes = Testing::GetMessageBoxes();
        if (c.copies) {
            EXPECT_EQ(boxes.size(), shown) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.size(), shown + 1) << c.name;
        EXPECT_EQ(boxes.back().title, L"复制不成功") << c.name;
        EXPECT_EQ(boxes.back().text, L"除了在草图编辑模式内，其他非平面视图暂不支持复制操作！") << c.name;
    }
    // Running the disabled command by its id is refused by the manager as well, even with a chair
    // selected.
    EXPECT_FALSE(ICommandManager::Get()->ExecuteCommand(L"zmCutCmd", {}));
}

// The second copy finds just the level selected, which cannot be copied. It must report that and
// leave the chair of the first copy, element 50, on the clipboard.
TEST_F(ClipBoardCommandsTest, NothingCopyableIsRefusedAndKeepsTheContent) {
    // The chair is deselected first; otherwise the second copy would still find something it can
    // take.
    PlayOk(std::wstring(kCopiedChair) + L"select none\nselect 1\ncommand zmCopyCmd\n");
    EXPECT_EQ(ClipBoard()->GetCopiedIds(), std::vector<ElementId>{ElementId(50)});
    EXPECT_FALSE(ClipBoard()->GetLastError().empty());
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L"复制");
    EXPECT_EQ(boxes.back().text, L"复制不成功！");
}

// The paste moves the chair by the click minus the insert point. From (760, 1275) to (2000, 2000)
// that is (1240, 725), which takes the chair from (1000, 1500) to (2240, 2225). With the insert
// point moved to (1240, 1725), a click at (3000, 3000) gives (1760, 1275) and so (2760, 2775).
// Enter drops the offset, whatever the cursor or the insert point did before.
TEST_F(ClipBoardCommandsTest, TheClickMovesThePasteInTheLocalPlane) {
    // The chair's extent starts at (760, 1275); the insert point is that corner unless moved.
    struct Case {
        const char* name;
        // Journal text for the part after the paste command. AUX stands for the id of the
        // auxiliary point, which is known only once the paste runs.
        const wchar_t* input;
        Vector3d expected;
    };
    const Case cases[] = {
        {"a click", L"move 2000 2000 0\npoint 2000 2000 0\n", {2240, 2225, 0}},
        {"a click above the plane: Z ignored", L"move 2000 2000 0\npoint 2000 2000 500\n", {2240, 2225, 0}},
        {"Enter: in place", L"move 2000 2000 0\nkey Enter\n", {1000, 1500, 0}},
        {"the insert point moved, then a click",
         L"command zmMoveMoveInsertPointForPasteCmd ElementId:int64=AUX\npoint 1240 1725 0\nmove 3000 3000 0\npoint 3000 3000 0\n",
         {2760, 2775, 0}},
        {"the insert point moved, then Enter: in place",
         L"command zmMoveMoveInsertPointForPasteCmd ElementId:int64=AUX\npoint 1240 1725 0\nmove 3000 3000 0\nkey Enter\n",
         {1000, 1500, 0}},
        {"a move within the tolerance of the insert point, then a click: in place",
         L"move 760 1275 0\npoint 760 1275 0\n", {1000, 1500, 0}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new host and a new chair file. The journal selects the chair as
        // element 50 and the undo list is compared as a whole, so nothing may be left over from
        // the case before.
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/chair.fmx", *m_folders / L"chair.fmx"));
        // The paste goes into a second, empty project, so the one chair and the one undo step
        // found there later both come from it. The journal ends with the paste still waiting for
        // its point.
        const std::string out = PlayOk(std::wstring(kCopiedChair) + L"new-project 新项目\ncommand zmPasteCmd\nprint clipboard\n");
        const size_t at = out.find("auxiliary point ");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << out;
        // The label "auxiliary point " is 16 characters long, and the id is the rest of that line.
        const std::wstring pointId = StringUtil::ToWString(out.substr(at + 16, out.find('\n', at) - at - 16));
        std::wstring input = c.input;
        // Ends because the id that replaces AUX is a number and cannot contain AUX again.
        for (size_t p = input.find(L"AUX"); p != std::wstring::npos; p = input.find(L"AUX")) input.replace(p, 3, pointId);
        // A second journal that carries on with the paste left open by the first one.
        PlayOk(input);
        ASSERT_EQ(ChairPlaces().size(), 1u) << c.name;
        EXPECT_EQ(ChairPlaces().front(), c.expected) << c.name;
        EXPECT_EQ(UndoNames(), L"粘贴;") << c.name;
        EXPECT_EQ(AuxiliaryPoints(), 0u) << c.name;
        // The finished paste leaves the new chair, and nothing else, selected.
        EXPECT_EQ(ISelection::Get()->GetElementIds(), std::vector<ElementId>{Chairs().front()->GetElementId()}) << c.name;
        // One action may remain, such as a tool that runs by default. A pick left on top of it
        // would make two.
        EXPECT_TRUE(IActionManager::Get()->GetRunningActions().size() <= 1) << c.name;
    }
}

// The first paste brings the family along and the second one uses it again, so there is one family
// for two chairs. Loading it adds no step of its own to the undo list: it belongs to the first
// paste, and undoing both pastes removes the family too.
TEST_F(ClipBoardCommandsTest, APasteElsewhereLoadsTheChairOnceAndUndoTakesItAll) {
    const std::string out = PlayOk(std::wstring(kCopiedChair) +
                                   L"new-project 新项目\n"
                                   L"command zmPasteCmd\npoint 2000 2000 0\n"
                                   L"command zmPasteCmd\npoint 3000 3000 0\n"
                                   L"print families\n");
    // Both types arrive, although the copied chair uses just 餐椅.
    EXPECT_NE(out.find("family: chair [餐椅, 吧椅]"), std::string::npos) << out;
    EXPECT_EQ(IFamily::GetAllFamilies(Doc()).size(), 1u);
    EXPECT_EQ(Chairs().size(), 2u);
    EXPECT_EQ(UndoNames(), L"粘贴;粘贴;");
    // The loaded family keeps to the chair's own file, not the temporary copy.
    const auto* pFamily = dynamic_cast<const FamilyConfigElement*>(IFamily::GetFamilyByName(Doc(), L"chair"));
    ASSERT_TRUE(pFamily);
    EXPECT_EQ(pFamily->GetFamilyFilePath(Doc()), FileSystem::GetCanonicalPath(*m_folders / L"chair.fmx"));
    PlayOk(L"command zmUndoCmd\ncommand zmUndoCmd\n");
    EXPECT_TRUE(Chairs().empty());
    EXPECT_TRUE(IFamily::GetAllFamilies(Doc()).empty());
}

// The chair is copied while its file still exists, and the file is removed before the paste. The
// clipboard alone is not enough to bring the family into a project that lacks it.
TEST_F(ClipBoardCommandsTest, AFamilyThatCannotBeLoadedPastesNothing) {
    PlayOk(kCopiedChair);
    ASSERT_TRUE(FileUtility::Remove(*m_folders / L"chair.fmx"));
    // PlayOk passes here because a paste that gives up with a message box does not count as a
    // failing record.
    PlayOk(L"new-project 新项目\ncommand zmPasteCmd\n");
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L"粘贴");
    EXPECT_EQ(boxes.back().text, L"粘贴不成功，参考信息: \n族“chair”没有载入，无法粘贴");
    EXPECT_TRUE(Chairs().empty());
    EXPECT_TRUE(IFamily::GetAllFamilies(Doc()).empty());
    // The failed paste leaves no step behind, not even an empty one.
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_TRUE(IActionManager::Get()->GetRunningActions().size() <= 1);
}

// Pasting into the source project puts the second chair in the document at once, before any point
// is picked. Moving the cursor changes just the preview; Escape takes the chair and the auxiliary
// point away again.
TEST_F(ClipBoardCommandsTest, CancellingRollsThePasteBackAndCursorMovesChangeNothing) {
    PlayOk(std::wstring(kCopiedChair) + L"command zmPasteCmd\n");
    ASSERT_EQ(Chairs().size(), 2u);
    ASSERT_EQ(AuxiliaryPoints(), 1u);
    // Taken while the paste is running, so it includes the pasted chair and the auxiliary point.
    // The same printout after the cursor moves has to match it exactly.
    const std::string before = PlayOk(L"print elements\nprint undo\n");
    // The third move returns to the insert point itself, and the last one decides the preview.
    // With the extent's corner at (3000, 0) and a margin of 50, the left side of the outline lies
    // at x = 2950. It runs from y = -50 to 500, as the extent is 450 high.
    const std::string out = PlayOk(L"move 2000 2000 0\nmove 2500 2600 0\nmove 760 1275 0\nmove 3000 0 0\nprint preview\n");
    EXPECT_EQ(PlayOk(L"print elements\nprint undo\n"), before);
    // The source outline and the cursor's, 5 pixels outside the extent.
    EXPECT_NE(out.find("line (2950, -50, 0) (2950, 500, 0)"), std::string::npos) << out;
    PlayOk(L"key Escape\n");
    EXPECT_EQ(Chairs().size(), 1u);
    EXPECT_EQ(AuxiliaryPoints(), 0u);
    // These are the four steps of the setup journal; the cancelled paste adds none.
    EXPECT_EQ(UndoNames(), L"加载构件;创建TRAX普通点式族实例;创建标高;创建标高;");
    EXPECT_TRUE(UIRenderUtils::GetAllTempGreps().empty());
}

// Pins what was pasted, so that moving it is refused.
struct PinPasted : IDoExtraThingAfterPaste {
    void Execute(IDocument* pDocument, const std::vector<ElementId>& pastedIds) override {
        // Lets the test tell a hook that ran once from one that was never called, in which case
        // the move would not have been refused.
        ++runs;
        for (const ElementId& id : pastedIds) Testing::SetElementPinned(pDocument->GetElement(id), true);
    }
    int runs = 0;
};

// The hook pins the pasted chair before the click, so the move to (3000, 3000) fails. The paste
// must then show the document's reason and undo itself as a cancel would, leaving the source chair
// alone.
TEST_F(ClipBoardCommandsTest, AMoveTheDocumentRefusesIsShownAndRolledBack) {
    PinPasted hook;
    // Passed by address, so the hook has to stay alive while the journal plays.
    Platform::GetPlatform()->SetDoExtraThingAfterPasteForTest(&hook);
    PlayOk(std::wstring(kCopiedChair) + L"command zmPasteCmd\npoint 3000 3000 0\n");
    EXPECT_EQ(hook.runs, 1);
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L"粘贴");
    // Looks for a part of the text, because the box wraps the document's message in its own.
    EXPECT_NE(boxes.back().text.find(L"已锁定"), std::wstring::npos) << StringUtil::ToString(boxes.back().text);
    EXPECT_EQ(Chairs().size(), 1u);
    EXPECT_EQ(AuxiliaryPoints(), 0u);
    EXPECT_EQ(UndoNames(), L"加载构件;创建TRAX普通点式族实例;创建标高;创建标高;");
    EXPECT_TRUE(IActionManager::Get()->GetRunningActions().size() <= 1);
}

// The source chair stands at height 0, and each checked level gets a chair at the same X and at
// that level's height. Two checked levels still make a single undo step.
TEST_F(ClipBoardCommandsTest, PasteToLevelsGoesOntoTheCheckedRowsInOneStep) {
    struct Case {
        const char* name;
        // Two levels share the name 标高 2, so their rows carry a number: #1 is the one at 3000 and
        // #2 the one at 6000.
        const wchar_t* entries;
        std::vector<double> heights;  // of the pasted chairs
    };
    const Case cases[] = {
        {"the second 标高 2", L"\"CheckBox标高 2#2=true\"", {6000}},
        {"both 标高 2", L"\"CheckBox标高 2#1=true\" \"CheckBox标高 2#2=true\"", {3000, 6000}},
        {"标高 1 and the first 标高 2", L"\"CheckBox标高 1=true\" \"CheckBox标高 2#1=true\"", {0, 3000}},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/chair.fmx", *m_folders / L"chair.fmx"));
        // The answer is queued ahead of the command, because the dialog opens and closes while the
        // command runs.
        PlayOk(std::wstring(kCopiedChair) + L"answer dialog QtCopyToLevelDlg " + c.entries + L" pushButtonOk\ncommand zmPasteToLevelCmd\n");
        const std::vector<Vector3d> places = ChairPlaces();
        ASSERT_EQ(places.size(), c.heights.size() + 1) << c.name;
        std::vector<double> heights;
        // Starts at 1 to skip the source chair, which the document lists first.
        for (size_t i = 1; i < places.size(); ++i) {
            EXPECT_EQ(places[i].X(), 1000) << c.name;
            heights.push_back(places[i].Z());
        }
        // Compares the order as well as the values, so the chairs have to be created from the
        // lowest checked level up.
        EXPECT_EQ(heights, c.heights) << c.name;
        EXPECT_EQ(UndoNames(), L"加载构件;创建TRAX普通点式族实例;创建标高;创建标高;粘贴到标高;") << c.name;
        // A # in the entries addresses a row whose name is shared. Each of the three cases has
        // one, so the warning about equal level names is expected every time.
        const bool sameNames = std::wstring(c.entries).find(L"#") != std::wstring::npos;
        EXPECT_EQ(CountWarning(L"Level有重名") > 0, sameNames) << c.name;
    }
}

// Confirming the dialog with no row checked is an error with its own text. Cancelling with a row
// checked pastes nothing either.
TEST_F(ClipBoardCommandsTest, PasteToNoLevelIsRefusedAndRolledBack) {
    PlayOk(std::wstring(kCopiedChair) + L"answer dialog QtCopyToLevelDlg pushButtonOk\ncommand zmPasteToLevelCmd\n");
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L"粘贴");
    EXPECT_EQ(boxes.back().text, L"粘贴不成功，参考信息: \n没有要粘贴到的标高");
    EXPECT_EQ(Chairs().size(), 1u);
    EXPECT_EQ(UndoNames(), L"加载构件;创建TRAX普通点式族实例;创建标高;创建标高;");
    // Cancel changes nothing either.
    PlayOk(L"answer dialog QtCopyToLevelDlg \"CheckBox标高 1=true\" pushButtonCancel\ncommand zmPasteToLevelCmd\n");
    EXPECT_EQ(Chairs().size(), 1u);
}

// Two separate conditions. With an empty clipboard both paste commands are disabled; with content
// but in a 3D view the paste can be started and then refuses with a message.
TEST_F(ClipBoardCommandsTest, PastesNeedContentAndAPlan) {
    PlayOk(L"new-project 示例项目\n");
    for (const wchar_t* id : {L"zmPasteCmd", L"zmPasteToLevelCmd"})
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsEnabled()) << StringUtil::ToString(id);
    // The second half starts from a new host so that the clipboard is filled by the journal below
    // and the view is the one thing that stands in the way.
    Testing::ResetHostState();
    m_folders.reset(new fixtures::HostFolders());
    ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/chair.fmx", *m_folders / L"chair.fmx"));
    PlayOk(std::wstring(kCopiedChair) + L"command zmCreate3DViewCmd\ncommand zmPasteCmd\n");
    const auto& boxes = Testing::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L"粘贴不成功");
    EXPECT_EQ(boxes.back().text, L"除了在草图编辑模式内，其他非平面视图暂不支持粘贴操作！");
    EXPECT_EQ(Chairs().size(), 1u);
}

// The count is checked before the key: two parameters are refused for their number even though
// ElementId is among them. Zero and a negative id pass both checks and are turned down for their
// value, without a warning.
TEST_F(ClipBoardCommandsTest, TheInsertPointCommandTakesExactlyOnePositiveElementId) {
    struct Case {
        const char* name;
        CommandParameters parameters;
        // Null means that the command must fail without logging anything.
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no parameter", {}, L"参数数量不正确"},
        {"two parameters", {{L"ElementId", CommandParameterValue(int64_t(13))}, {L"X", CommandParameterValue(L"1")}}, L"参数数量不正确"},
        {"another key", {{L"Id", CommandParameterValue(int64_t(13))}}, L"所需参数modedId不存在"},
        {"zero", {{L"ElementId", CommandParameterValue(int64_t(0))}}, nullptr},
        {"negative", {{L"ElementId", CommandParameterValue(int64_t(-4))}}, nullptr},
    };
    PlayOk(L"new-project 示例项目\n");
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmMoveMoveInsertPointForPasteCmd");
    ASSERT_TRUE(pCommand);
    // The command runs in the middle of a paste. Popping the running actions first would end the
    // very pick whose insert point it is to move.
    EXPECT_FALSE(pCommand->ShouldPopExistingActionsBeforeExecution());
    for (const Case& c : cases) {
        // The log is emptied before each case because the checks below expect exactly one warning
        // or none.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_FALSE(pCommand->ExecuteCommand(c.parameters)) << c.name;
        if (c.warning) EXPECT_EQ(CountWarning(c.warning), 1) << c.name;
        else EXPECT_TRUE(Warnings().empty()) << c.name;
    }
}

}  // namespace

// While the paste waits for its point, the commands tried here are refused and leave the pick as
// it was. The command that moves the insert point is let through and works as a nested pick.
TEST_F(ClipBoardCommandsTest, OnlyTheInsertPointCommandRunsWhileThePastePicks) {
    const std::string out = PlayOk(std::wstring(kCopiedChair) + L"new-project 新项目\ncommand zmPasteCmd\nprint clipboard\n");
    const size_t at = out.find("auxiliary point ");
    ASSERT_NE(at, std::string::npos) << out;
    const std::wstring pointId = StringUtil::ToWString(out.substr(at + 16, out.find('\n', at) - at - 16));
    // Taken with the paste's pick running. It is the level to which the action count must return
    // after each command.
    const size_t running = IActionManager::Get()->GetRunningActions().size();
    struct Case {
        const wchar_t* command;
    };
    const Case refused[] = {{L"zmCopyCmd"}, {L"zmPasteCmd"}, {L"zmZoomFitCmd"}, {L"zmSnapSettingCmd"}, {L"zmUndoCmd"}};
    for (const Case& c : refused) {
        // Uses Play, since a refused command is a failing record and PlayOk would fail the test.
        EXPECT_NE(Play(std::wstring(L"command ") + c.command + L"\n").failedLine, 0) << StringUtil::ToString(c.command);
        EXPECT_EQ(IActionManager::Get()->GetRunningActions().size(), running) << StringUtil::ToString(c.command);
    }
    // The allowed one runs on top of the pick, which goes on once it ends.
    PlayOk(L"command zmMoveMoveInsertPointForPasteCmd ElementId:int64=" + pointId + L"\n");
    EXPECT_GT(IActionManager::Get()->GetRunningActions().size(), running);
    // This point goes to the nested pick and ends it. The paste's own pick is running again
    // afterwards and has not taken the point as its click.
    PlayOk(L"point 1240 1725 0\n");
    EXPECT_EQ(IActionManager::Get()->GetRunningActions().size(), running);
    PlayOk(L"key Enter\n");
    // Enter still pastes in place, although the insert point was moved in between.
    EXPECT_EQ(ChairPlaces(), std::vector<Vector3d>{Vector3d(1000, 1500, 0)});
    EXPECT_EQ(UndoNames(), L"粘贴;");
    EXPECT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmZoomFitCmd", {})) << "any command once the paste is over";
}

// Starts a pick directly, without a paste, to show that the list of allowed commands belongs to
// the pick itself. A command on the list runs and the pick survives; one that is not on it is
// refused and the pick survives too.
TEST_F(ClipBoardCommandsTest, APicksAllowedCommandRunsOnTopOfItWithoutPoppingIt) {
    PlayOk(L"new-project 示例项目\n");
    Vector3d point;
    bool cancelled = false;
    std::vector<Vector3d> points;
    const std::vector<std::wstring> allowed{L"zmZoomFitCmd"};
    IActionManager::Get()->StartAction(OwnerPtr<IAction>(
        IPickPointAction::Create(PickPointExchangeData(&point, &cancelled, &points, nullptr, &allowed), nullptr)));
    // Kept to ask later whether this very action is still running; the action manager owns it.
    IAction* pPick = IActionManager::CurrentAction();
    ASSERT_NE(pPick, nullptr);
    EXPECT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmZoomFitCmd", {}));
    EXPECT_TRUE(IActionManager::Get()->IsRunning(pPick)) << "a popping command allowed by the pick leaves it running";
    EXPECT_FALSE(ICommandManager::Get()->ExecuteCommand(L"zmSwitchTo3DView", {}));
    EXPECT_TRUE(IActionManager::Get()->IsRunning(pPick));
}
