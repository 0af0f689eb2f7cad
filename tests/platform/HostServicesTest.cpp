// Host services: paths and files, strings, the user-interaction seam, usage logs, the journal.
#include <gtest/gtest.h>

#include <sstream>

#include "common/FamilyFixtures.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {
// Queued answers, logs and folder settings are shared by the whole host, so they are reset before
// and after each test.
class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};
}  // namespace

// The extension starts at the last dot, so c.d.fmx splits into c.d and .fmx. A dot that opens the
// name does not count, which leaves .hidden without an extension. A file directly under the root
// has "/" as its directory, while a bare name has an empty one.
TEST_F(HostServicesTest, FilePathParts) {
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* stem;
        const wchar_t* extension;
        const wchar_t* directory;
    };
    const Case cases[] = {
        {L"/a/b/椅子.fmx", L"椅子.fmx", L"椅子", L".fmx", L"/a/b"},
        {L"c.d.fmx", L"c.d.fmx", L"c.d", L".fmx", L""},
        {L"/a/.hidden", L".hidden", L".hidden", L"", L"/a"},
        {L"/noext", L"noext", L"noext", L"", L"/"},
    };
    for (const Case& c : cases) {
        const FilePath p(c.path);
        EXPECT_EQ(p.GetFileName(), c.name) << StringUtil::ToString(c.path);
        EXPECT_EQ(p.GetFileNameWithoutExtension(), c.stem) << StringUtil::ToString(c.path);
        EXPECT_EQ(p.GetExtension(), c.extension) << StringUtil::ToString(c.path);
        EXPECT_EQ(p.GetDirectoryName(), c.directory) << StringUtil::ToString(c.path);
    }
    // An absolute second part replaces the first. Otherwise the parts are joined by a single
    // slash, however many the first one ends with, and an empty first part adds none.
    EXPECT_EQ(FilePath::Combine(L"/a/", L"/b"), L"/b");
    EXPECT_EQ(FilePath::Combine(L"/a//", L"b"), L"/a/b");
    EXPECT_EQ(FilePath::Combine(L"", L"b"), L"b");
    // Combining keeps ".." as written. Resolving dots is left to GetPurePath, which turns
    // /a/./b/../c// into /a/c.
    EXPECT_EQ(FilePath::Combine(L"/a", L"../Config"), L"/a/../Config");
    EXPECT_EQ(FileSystem::GetPurePath(L"/a/./b/../c//"), L"/a/c");
}

TEST_F(HostServicesTest, FoldersAndLogPaths) {
    fixtures::TempFolder root;
    Testing::SetLogFolder(root / L"logs");
    EXPECT_EQ(LogManager::Get()->GetLogsFolder(), root / L"logs");
    // A relative path is placed under the log folder, and an absolute one is returned unchanged.
    EXPECT_EQ(LogManager::Get()->GetAbsolutePathForLog(L"a/b.fmx"), root / L"logs/a/b.fmx");
    EXPECT_EQ(LogManager::Get()->GetAbsolutePathForLog(L"/x/b.fmx"), L"/x/b.fmx");
    LogManager::Get()->WriteLine(L"performance", L"一行");
    EXPECT_EQ(Testing::GetLogLines(L"performance"), std::vector<std::wstring>({L"一行"}));
    // Log lines are checked both in memory and on disk. The log's name gives the file name,
    // performance.log, and each line ends with a newline.
    std::string bytes;
    ASSERT_TRUE(FileUtility::ReadFile(root / L"logs/performance.log", bytes));
    EXPECT_EQ(bytes, "一行\n");
    // The default writer's typed lines go to the host's journal log as they stand.
    LogManager::LogWriter* pWriter = LogManager::Get()->CreateOrGetForWrite(L"", L"", false);
    pWriter->WriteLine(6, L"桌子", false);
    pWriter->WriteLine(6, L"1600x800", true);
    EXPECT_EQ(Testing::GetLogLines(L"journal"), std::vector<std::wstring>({L"桌子", L"1600x800"}));
    ASSERT_TRUE(FileUtility::ReadFile(root / L"logs/journal.log", bytes));
    EXPECT_EQ(bytes, "桌子\n1600x800\n");

    // During a replay relative paths are the journal's.
    JournalPlayer::RegisterPrinter(L"test-path", [](const JournalRecord&, JournalContext& context) {
        // While the journal plays, the base is the folder handed to PlayText, so f.fmx becomes
        // /journals/f.fmx even though a log folder is set.
        context.Print(LogManager::Get()->GetAbsolutePathForLog(L"f.fmx"));
        return true;
    });
    std::ostringstream out;
    EXPECT_EQ(JournalPlayer::PlayText(L"print test-path", L"/journals", out, nullptr), 0);
    EXPECT_EQ(out.str(), "/journals/f.fmx\n");

    Testing::SetTempFolder(root / L"t");
    Testing::SetWorkingFolder(root / L"w");
    EXPECT_EQ(FileSystem::GetTempDirPath(), root / L"t");
    EXPECT_EQ(FileSystem::GetWorkingDirPath(), root / L"w");
    // This reset in the middle of the test shows that both the folder setting and the remembered
    // log lines are dropped.
    Testing::ResetHostState();
    EXPECT_NE(FileSystem::GetTempDirPath(), root / L"t");
    EXPECT_TRUE(Testing::GetLogLines(L"performance").empty());
}

TEST_F(HostServicesTest, FileInfoFacts) {
    fixtures::TempFolder root;
    FileUtility::WriteFile(root / L"f.txt", "12345");
    const FileInfo file(root / L"f.txt");
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.IsFile());
    EXPECT_EQ(file.Size(), 5);
    const FileInfo folder(root.Path());
    EXPECT_TRUE(folder.Exists());
    EXPECT_FALSE(folder.IsFile());
    // A folder exists but is not a file, and its size is reported as 0, whatever it contains.
    EXPECT_EQ(folder.Size(), 0);
    EXPECT_FALSE(FileInfo(root / L"none").Exists());
}

// The flag decides whether empty parts are kept: 1..2 gives three parts with it and two without.
// Splitting an empty text with the flag set still gives one empty part, not an empty list.
TEST_F(HostServicesTest, SplittingAndNumbers) {
    EXPECT_EQ(StringUtil::SplitString(L"1..2", L".", true), std::vector<std::wstring>({L"1", L"", L"2"}));
    EXPECT_EQ(StringUtil::SplitString(L"1..2", L".", false), std::vector<std::wstring>({L"1", L"2"}));
    EXPECT_EQ(StringUtil::SplitString(L"", L".", true), std::vector<std::wstring>({L""}));
    struct Case {
        const wchar_t* text;
        StringUtil::NumberParse parse;
        int64_t value;
    };
    // Whole allows spaces around the number, and Leading means that digits were read before other
    // text, as in 12abc. The last text has twenty digits, beyond the 64-bit range of about 9.2e18,
    // and counts as no number with value 0 instead of being cut to the limit.
    const Case cases[] = {{L" 42 ", StringUtil::NumberParse::Whole, 42},   {L"-7", StringUtil::NumberParse::Whole, -7},
                          {L"12abc", StringUtil::NumberParse::Leading, 12}, {L"abc", StringUtil::NumberParse::None, 0},
                          {L"", StringUtil::NumberParse::None, 0},          {L"99999999999999999999", StringUtil::NumberParse::None, 0}};
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(StringUtil::ParseInt64(c.text, v), c.parse) << StringUtil::ToString(c.text);
        EXPECT_EQ(v, c.value) << StringUtil::ToString(c.text);
    }
}

// Notices return Ok without touching the queue, so the two answers queued first are still there
// for q1 and q2, and they are used in the order they were queued.
TEST_F(HostServicesTest, NoticesAreRecordedAndQuestionsTakeQueuedAnswers) {
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Cancel);
    EXPECT_EQ(UiCommonDialog::ShowMessageBox(L"t", L"notice", MessageBoxButtons::Notice), MessageBoxResult::Ok);
    EXPECT_EQ(UiCommonDialog::ShowMessageBox(L"t", L"dup", MessageBoxButtons::DuplicateNotice), MessageBoxResult::Ok);
    EXPECT_EQ(UiCommonDialog::ShowMessageBox(L"t", L"q1", MessageBoxButtons::YesNo), MessageBoxResult::Yes);
    EXPECT_EQ(UiCommonDialog::ShowMessageBox(L"t", L"q2", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);
    EXPECT_TRUE(Testing::GetDialogErrors().empty());
    // Nothing left to answer with: the question fails loudly and answers cancel.
    EXPECT_EQ(UiCommonDialog::ShowMessageBox(L"t", L"q3", MessageBoxButtons::YesNo), MessageBoxResult::Cancel);
    ASSERT_EQ(Testing::GetDialogErrors().size(), 1u);
    EXPECT_EQ(Testing::GetDialogErrors()[0], L"message box \"t\": q3");
    std::vector<std::wstring> texts;
    for (const MessageBoxRecord& r : Testing::GetMessageBoxes()) texts.push_back(r.text);
    // Every box is recorded in the order shown, including q3, which had no answer.
    EXPECT_EQ(texts, std::vector<std::wstring>({L"notice", L"dup", L"q1", L"q2", L"q3"}));

    Testing::QueueOpenFileAnswer(L"/a.fmx");
    // File dialogs have answers of their own. The second call finds none left, returns an empty
    // path, is recorded as unanswered and adds a second dialog error to the one from q3.
    EXPECT_EQ(UiCommonDialog::ShowOpenFileDialog(L"打开构件", L"/w", L"构件(*.fmx)", false), L"/a.fmx");
    EXPECT_EQ(UiCommonDialog::ShowOpenFileDialog(L"打开构件", L"/w", L"构件(*.fmx)", false), L"");
    ASSERT_EQ(Testing::GetFileDialogs().size(), 2u);
    EXPECT_EQ(Testing::GetFileDialogs()[0].folder, L"/w");
    EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"构件(*.fmx)");
    EXPECT_FALSE(Testing::GetFileDialogs()[1].answered);
    EXPECT_EQ(Testing::GetDialogErrors().size(), 2u);
}

// The three calls go to separate records, so each list must hold exactly one entry.
TEST_F(HostServicesTest, UsageLogAndTrackerRecordWhatTheyAreGiven) {
    wex::WexClientUtil::InsertAnotherActionAndLog(L"a", L"族文件", true, {{L"k", L"v"}}, {});
    int calls = 0;
    // The callback has to run exactly once, which the counter checks.
    wex::WexClientUtil::LogExtensibleData(L"prjname", Any(std::wstring(L"椅子")), [&] { ++calls; });
    UserBehaviorTrackManager::GetInstance()->Track(L"basics", L"e", {{L"g_c_x", L"1"}}, L"");
    ASSERT_EQ(Testing::GetUsageLog().size(), 1u);
    EXPECT_EQ(Testing::GetUsageLog()[0].actionName, L"族文件");
    ASSERT_EQ(Testing::GetExtensibleData().size(), 1u);
    EXPECT_EQ(Testing::GetExtensibleData()[0].value.ToWString(), L"椅子");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Testing::GetTrackEvents().size(), 1u);
    EXPECT_EQ(Testing::GetTrackEvents()[0].record.at(L"g_c_x"), L"1");
    Testing::SetFixedDateTime(DateTime(2021, 3, 5, 9, 7, 3));
    EXPECT_EQ(DateTime::Now().GetMinute(), 7);
}

// Each row plays a short journal and compares the failed line, the error text and the printed
// output. Answers are queued by journal lines ahead of the line that asks for them.
TEST_F(HostServicesTest, JournalAnswersAndTheirFailures) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        int failedLine;
        const wchar_t* error;
        const char* output;
    };
    // The handler is registered once, before the loop, and each row resets the host, so registered
    // records must outlive a reset. It asks for the message box first and the file second, then
    // prints the number and the path.
    JournalPlayer::RegisterRecord(L"ask", [](const JournalRecord&, JournalContext& context) {
        const int a = UiCommonDialog::ShowMessageBox(L"问", L"是否继续？", MessageBoxButtons::YesNo);
        const std::wstring p = UiCommonDialog::ShowOpenFileDialog(L"打开构件", L"", L"", false);
        context.Print(std::to_wstring(a) + L" " + p);
        return true;
    });
    // In the first row yes becomes 2 and a/b.fmx is taken relative to /j, giving "2 /j/a/b.fmx". A
    // cancelled file dialog gives an empty path, hence "3 " with its trailing space. In the
    // unanswered row the handler still prints and returns true, yet the missing answer makes the
    // line fail.
    const Case cases[] = {
        {"answered", L"answer messagebox yes\nanswer openfile a/b.fmx\nask", 0, L"", "2 /j/a/b.fmx\n"},
        {"numbers and cancel", L"answer messagebox 3\nanswer openfile cancel\nask", 0, L"", "3 \n"},
        {"unanswered", L"# c\nanswer messagebox no\nask", 3, L"no answer for the open-file dialog \"打开构件\"", "3 \n"},
        {"bad answer", L"answer messagebox maybe", 1, L"a message-box answer is a number or ok, yes, no, cancel", ""},
        {"unknown question", L"answer colour red", 1, L"nothing called \"colour\" to answer", ""},
        {"message box shown", L"answer messagebox 2\nanswer openfile x\nask\nexpect-messagebox 是否继续？", 0, L"",
         "2 /j/x\n"},
        {"message box not shown", L"expect-messagebox 没有", 1, L"no message box \"没有\"", ""},
    };
    for (const Case& c : cases) {
        // Answers left over and boxes recorded by one row would otherwise be seen by the next.
        Testing::ResetHostState();
        std::ostringstream out;
        std::wstring error;
        EXPECT_EQ(JournalPlayer::PlayText(c.journal, L"/j", out, &error), c.failedLine) << c.name;
        // The error text is compared only for rows that are meant to fail.
        if (c.failedLine) {
            EXPECT_EQ(error, c.error) << c.name;
        }
        EXPECT_EQ(out.str(), c.output) << c.name;
    }
}

TEST_F(HostServicesTest, JournalRefusesAnswersTheCommandDidNotAskFor) {
    std::ostringstream out;
    std::wstring error;
    EXPECT_EQ(JournalPlayer::PlayText(L"answer messagebox yes\ncommand zmModifyCmd", L"/j", out, &error), 2);
    EXPECT_EQ(error, L"command \"zmModifyCmd\" did not ask for the answer messagebox 2");
    EXPECT_TRUE(Testing::GetPendingAnswers().empty());
}

TEST_F(HostServicesTest, JournalPrintsTheCurrentDocumentAndItsViews) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"椅子");
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDocument = pManager->CreateUiDocument(f.pDocument);
    // Opening the plan makes it the current view, which is why the output below marks that one and
    // no other.
    pManager->OpenUiView(pUiDocument->GetId(), f.plan, L"", 0);
    std::ostringstream out;
    EXPECT_EQ(JournalPlayer::PlayText(L"print document\nprint current-view\nprint views", L"/j", out, nullptr), 0);
    // Each view is printed as its name followed by its identifier in brackets, and the list
    // includes views that have not been opened.
    EXPECT_EQ(out.str(),
              "document: 椅子 (family)\n"
              "current view: 参照标高 [QDVI_BaseLevel]\n"
              "view: 三维 [QDVI_3D]\n"
              "view: 参照标高 [QDVI_BaseLevel] (current)\n"
              "view: 前 [QDVI_Elevation]\n");
    Testing::ResetHostState();
    std::wstring error;
    EXPECT_EQ(JournalPlayer::PlayText(L"print document", L"/j", out, &error), 1);
    EXPECT_EQ(error, L"no current document");
}
