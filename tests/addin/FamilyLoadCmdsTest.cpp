// The family-load commands: one file by dialog or "FilePath", and a whole folder with a report.
#include <algorithm>

#include "PlacementFixture.h"
#include "common/PlayJournal.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"

using namespace vexa;
using placement::PlacementTest;

namespace {

const wchar_t* const kLoad = L"fam.Family.Load";
const wchar_t* const kBatch = L"zmCmdTestBatchLoadFamily";

std::wstring Example(const std::wstring& name) { return StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/") + name; }

int CountCommitted(const IDocument* pDocument, const std::wstring& name) {
    const auto& names = pDocument->GetCommittedTransactionNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

int CountLoadTracking() {
    int n = 0;
    for (const TrackEvent& e : Testing::GetTrackEvents()) n += e.module == L"aided_modeling" && e.event == L"loadComponent";
    return n;
}

}  // namespace

class FamilyLoadCmdsTest : public PlacementTest {
protected:
    // A copy of the example chair at the path below the folder, its folders made.
    void PutFamily(const std::wstring& folder, const std::wstring& relative) const {
        ASSERT_TRUE(FileUtility::Copy(Example(L"chair.fmx"), FilePath::Combine(folder, relative)));
    }
    void PutText(const std::wstring& folder, const std::wstring& relative) const {
        const std::wstring path = FilePath::Combine(folder, relative);
        ASSERT_TRUE(FileUtility::CreateDirectories(FilePath(path).GetDirectoryName()));
        ASSERT_TRUE(FileUtility::WriteFile(path, "text"));
    }
    static std::wstring LastMessageText() {
        const auto& boxes = Testing::GetMessageBoxes();
        return boxes.empty() ? L"" : boxes.back().text;
    }
};

// Files whose name ends with the family extension, in any case, at any depth, each listed by name in
// the walk's order (a subfolder at its place); other endings and folder names do not count.
TEST_F(FamilyLoadCmdsTest, TheBatchCollectsFilesByTheEndingOfTheirNameAtAnyDepth) {
    struct Case {
        const char* name;
        std::vector<std::wstring> families;  // copies of a family package
        std::vector<std::wstring> others;    // plain text files
        std::wstring report;
    };
    const Case cases[] = {
        {"depth", {L"a/b/c/deep.fmx", L"top.fmx"}, {},
         L"总共找到 2 个族文件\ndeep.fmx    load success\ntop.fmx    load success\n"},
        {"two of one name", {L"one/same.fmx", L"two/same.fmx"}, {},
         L"总共找到 2 个族文件\nsame.fmx    load success\nsame.fmx    load success\n"},
        {"upper-case ending", {L"LOUD.FMX", L"Mixed.FmX"}, {},
         L"总共找到 2 个族文件\nLOUD.FMX    load success\nMixed.FmX    load success\n"},
        {"another ending after it", {L"kept.fmx"}, {L"a.fmx.bak", L"notes.fmx.txt"},
         L"总共找到 1 个族文件\nkept.fmx    load success\n"},
        {"a folder named like a family", {L"x.fmx/inner.fmx"}, {L"x.fmx/readme.txt"},
         L"总共找到 1 个族文件\ninner.fmx    load success\n"},
        {"subfolders at their place", {L"a.fmx", L"m/b.fmx", L"z.fmx"}, {},
         L"总共找到 3 个族文件\na.fmx    load success\nb.fmx    load success\nz.fmx    load success\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring folder = *m_folders / (L"tree" + std::to_wstring(n++));
        ASSERT_TRUE(FileUtility::CreateDirectories(folder)) << c.name;
        for (const std::wstring& f : c.families) PutFamily(folder, f);
        for (const std::wstring& f : c.others) PutText(folder, f);
        const size_t boxes = Testing::GetMessageBoxes().size();
        ASSERT_TRUE(Run(kBatch, {{L"FilePath", folder}})) << c.name;
        ASSERT_EQ(Testing::GetMessageBoxes().size(), boxes + 1) << c.name;
        EXPECT_EQ(LastMessageText(), c.report) << c.name;
    }
}

// A failed file goes into the report with the loader's text and a warning; the others load, all in
// one undo step, and the report is a notice under "选择的文件夹".
TEST_F(FamilyLoadCmdsTest, TheBatchReportsEachFileAndCommitsWhatLoaded) {
    const std::wstring folder = *m_folders / L"batch";
    PutText(folder, L"broken.fmx");
    PutFamily(folder, L"chair.fmx");
    const std::wstring broken = FileSystem::GetCanonicalPath(FilePath::Combine(folder, L"broken.fmx"));
    const std::vector<std::wstring> steps = m_pDoc->GetUndoStepNames();

    ASSERT_TRUE(Run(kBatch, {{L"FilePath", folder}}));
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    const MessageBoxRecord& box = Testing::GetMessageBoxes()[0];
    EXPECT_EQ(box.title, L"选择的文件夹");
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(box.text, L"总共找到 2 个族文件\nbroken.fmx    load failed 族文件无法读取：" + broken +
                            L" \nchair.fmx    load success\n");
    EXPECT_EQ(CountWarning(L"载入族失败！族文件无法读取：" + broken + broken), 1);
    std::vector<std::wstring> expected = steps;
    expected.push_back(L"载入含有族的文件夹");
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), expected);
    ASSERT_NE(IFamily::GetFamilyByName(m_pDoc, L"chair"), nullptr);
    EXPECT_EQ(IFamily::GetFamilyByName(m_pDoc, L"chair")->GetFamilyTypes().size(), 2u) << "every type of the file";
    // A second batch overwrites the types it finds without a question.
    ASSERT_TRUE(Run(kBatch, {{L"FilePath", folder}}));
    EXPECT_EQ(Testing::GetMessageBoxes().size(), 2u);
    EXPECT_TRUE(Testing::GetDialogErrors().empty());
}

TEST_F(FamilyLoadCmdsTest, AnEmptyFolderReportsNoFileAndCommitsAnEmptyTransaction) {
    const std::wstring folder = *m_folders / L"empty";
    ASSERT_TRUE(FileUtility::CreateDirectories(folder));
    ASSERT_TRUE(Run(kBatch, {{L"FilePath", folder}}));
    EXPECT_EQ(LastMessageText(), L"总共找到 0 个族文件\n");
    EXPECT_EQ(CountCommitted(m_pDoc, L"载入含有族的文件夹"), 1);
}

// Cancelled dialogs: no transaction, no tracking, no message. The batch asks for a folder.
TEST_F(FamilyLoadCmdsTest, CancellingEitherDialogDoesNothing) {
    struct Case {
        const wchar_t* command;
        const wchar_t* title;
        const wchar_t* filter;
    };
    const Case cases[] = {{kLoad, L"打开族文件", L"Family(*.fmx *.tqz)"}, {kBatch, L"打开构件文件夹", L""}};
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.command);
        const size_t dialogs = Testing::GetFileDialogs().size();
        const size_t committed = m_pDoc->GetCommittedTransactionNames().size();
        Testing::QueueOpenFileAnswer(L"");
        ASSERT_TRUE(Run(c.command)) << name;
        ASSERT_EQ(Testing::GetFileDialogs().size(), dialogs + 1) << name;
        EXPECT_EQ(Testing::GetFileDialogs().back().title, c.title) << name;
        EXPECT_EQ(Testing::GetFileDialogs().back().filter, c.filter) << name;
        EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), committed) << name;
        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << name;
        EXPECT_EQ(CountLoadTracking(), 0) << name;
    }
}

// The usage event comes before the load, also for a load that fails; the failure is the loader's
// text under "打开文件" and leaves the document as it was.
TEST_F(FamilyLoadCmdsTest, AFailedSingleLoadIsTrackedAndShowsTheLoadersText) {
    const std::wstring missing = *m_folders / L"missing.fmx";
    const size_t committed = m_pDoc->GetCommittedTransactionNames().size();
    ASSERT_TRUE(Run(kLoad, {{L"FilePath", missing}}));
    EXPECT_EQ(CountLoadTracking(), 1);
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Testing::GetMessageBoxes()[0].title, L"打开文件");
    EXPECT_EQ(Testing::GetMessageBoxes()[0].text, L"族文件不存在：" + missing);
    EXPECT_EQ(Testing::GetMessageBoxes()[0].buttons, 1);
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), committed);
    EXPECT_TRUE(IFamily::GetAllFamilies(m_pDoc).empty());

    ASSERT_TRUE(Run(kLoad, {{L"FilePath", Example(L"chair.fmx")}}));
    EXPECT_EQ(CountLoadTracking(), 2);
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"加载构件"});
    ASSERT_NE(IFamily::GetFamilyByName(m_pDoc, L"chair"), nullptr);
    EXPECT_EQ(IFamily::GetFamilyByName(m_pDoc, L"chair")->GetFamilyTypes().size(), 2u);
}

// A journal loads by the dialog and by a path relative to it; a family loaded already asks the
// host's question, whose cancel is the loader's refusal.
TEST_F(FamilyLoadCmdsTest, AJournalLoadsByDialogAndByPathAndAsksAboutAFamilyLoadedAlready) {
    const fixtures::Replay replay = fixtures::PlayJournal(L"new-project 项目\n"
                                                          L"answer openfile chair.fmx\n"
                                                          L"command fam.Family.Load\n"
                                                          L"command fam.Family.Load FilePath=table.fmx\n"
                                                          L"answer messagebox cancel\n"
                                                          L"command fam.Family.Load FilePath=chair.fmx\n"
                                                          L"answer messagebox yes\n"
                                                          L"command fam.Family.Load FilePath=chair.fmx\n"
                                                          L"print families\n"
                                                          L"print undo\n"
                                                          L"print messageboxes\n",
                                                          Example(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    EXPECT_EQ(replay.out,
              "family: chair [餐椅, 吧椅]\n"
              "family: table [1200x600, 1600x800]\n"
              "undo: 加载构件, 加载构件, 加载构件\nredo: none\n"
              "messagebox: 载入族 | 族“chair”已存在。是否覆盖其类型的参数值？ | 11 -> 0\n"
              "messagebox: 打开文件 | 族“chair”已存在，载入已取消 | 1 -> 1\n"
              "messagebox: 载入族 | 族“chair”已存在。是否覆盖其类型的参数值？ | 11 -> 2\n");
}

TEST_F(FamilyLoadCmdsTest, TheSingleLoadIsOffInPlaceEditingAndTheBatchIsNot) {
    EXPECT_TRUE(ICommandManager::Get()->GetCommand(kLoad)->IsEnabled());
    Testing::SetInPlaceEditMode(true);
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kLoad)->IsEnabled());
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kLoad)->IsVisible());
    EXPECT_TRUE(ICommandManager::Get()->GetCommand(kBatch)->IsEnabled());
    Testing::SetInPlaceEditMode(false);
    // Neither runs without a document.
    IUiDocumentViewManager::Get()->CloseAll();
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kLoad)->IsEnabled());
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kBatch)->IsEnabled());
}
