// What the family-loading and editing commands use of the host: the folder walk, full paths, the
// text input box and the journal's command data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "common/HostFolderTest.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// One step of a folder walk. Comparing two vectors of these checks the order of the walk as well
// as name, kind and full name.
struct Entry {
    std::wstring name;
    int kind;
    std::wstring fullName;
    bool operator==(const Entry& o) const { return name == o.name && kind == o.kind && fullName == o.fullName; }
};

// Copies what the iterator shows before each Next. An iterator that is not valid from the start
// gives an empty vector, so a missing folder and a plain file look the same here.
std::vector<Entry> Walk(const std::wstring& folder) {
    std::vector<Entry> entries;
    for (DirectoryIterator it(folder); it.IsValid(); it.Next()) entries.push_back({it.GetName(), it.GetKind(), it.GetFullName()});
    return entries;
}

// Used for the failure message alone. It leaves out the full names, so a mismatch in those prints
// a list that looks right.
std::string Text(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) text += StringUtil::ToString(e.name) + ":" + std::to_string(e.kind) + " ";
    return text;
}

class LoadingServicesTest : public fixtures::HostFolderTest {};

}  // namespace

// "." and ".." first, then by name whatever the order of creation; a link is neither file nor
// folder, so a walk never follows it round.
TEST_F(LoadingServicesTest, TheFolderWalkIsSortedByNameAndFollowsNoLink) {
    const std::wstring root = Path(L"walk");
    ASSERT_TRUE(FileUtility::CreateDirectories(root + L"/b"));
    // c.fmx is written before a.fmx, so a walk in order of creation would fail the comparison.
    ASSERT_TRUE(FileUtility::WriteFile(root + L"/c.fmx", "x"));
    ASSERT_TRUE(FileUtility::WriteFile(root + L"/a.fmx", "x"));
    // The link points back at the folder that holds it, so following it would lead into the same
    // entries again.
    ASSERT_EQ(::symlink(StringUtil::ToString(root).c_str(), StringUtil::ToString(root + L"/loop").c_str()), 0);
    // Kind 2 is a folder, 1 a file and 0 neither. The full names of "." and ".." are the root with
    // the name appended, not resolved to another folder.
    const std::vector<Entry> expected = {{L".", 2, root + L"/."},          {L"..", 2, root + L"/.."},
                                         {L"a.fmx", 1, root + L"/a.fmx"}, {L"b", 2, root + L"/b"},
                                         {L"c.fmx", 1, root + L"/c.fmx"}, {L"loop", 0, root + L"/loop"}};
    const std::vector<Entry> entries = Walk(root);
    EXPECT_TRUE(entries == expected) << Text(entries);
    EXPECT_TRUE(Walk(Path(L"missing")).empty());
    EXPECT_TRUE(Walk(root + L"/a.fmx").empty()) << "a file has no entries";
    // The getters may be called on an iterator that was never valid. The link above also has kind
    // 0, so only IsValid tells the end of a walk from such an entry.
    DirectoryIterator past(Path(L"missing"));
    EXPECT_EQ(past.GetName(), L"");
    EXPECT_EQ(past.GetKind(), 0);
}

TEST_F(LoadingServicesTest, AFullPathIsAbsoluteWithoutDotPartsAndKeepsLinks) {
    char buffer[4096];
    // The relative case depends on where the tests are run, so its expected value is built from
    // the current folder.
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::wstring cwd = StringUtil::ToWString(buffer);
    struct Case {
        std::wstring path;
        std::wstring full;
    };
    // In the first path "." is dropped and ".." takes "b" away, which leaves /a/c.fmx. An empty
    // path stays empty and does not become the current folder.
    const Case cases[] = {{L"/a/./b/../c.fmx", L"/a/c.fmx"}, {L"rel/x.fmx", cwd + L"/rel/x.fmx"}, {L"", L""}};
    for (const Case& c : cases) EXPECT_EQ(FilePath(c.path).GetFullPath(), c.full) << StringUtil::ToString(c.path);
    const std::wstring link = Path(L"link");
    // Resolving the link would give /tmp/x, so the expected path shows that the link's own name is
    // kept.
    ASSERT_EQ(::symlink("/tmp", StringUtil::ToString(link).c_str()), 0);
    EXPECT_EQ(FilePath(link + L"/x").GetFullPath(), link + L"/x");
}

// OK gives the text (also an empty one), the other button 0 and the answer as it was; a box
// without an answer fails its record, and an answer nobody asked for fails on its own line.
TEST_F(LoadingServicesTest, TheInputBoxTakesQueuedAnswersAndRecordsEachBox) {
    // The answer starts as "unchanged" so that the printed line shows whether the box wrote to it.
    JournalPlayer::RegisterRecord(L"ask-text", [](const JournalRecord&, JournalContext& context) {
        std::wstring answer = L"unchanged";
        const int button = UiCommonDialog::ShowInputBox(L"标题", L"提示: ", L"1.00", answer);
        context.Print(std::to_wstring(button) + L" [" + answer + L"]");
        return true;
    });
    struct Case {
        const char* name;
        const wchar_t* journal;
        // 0 when the whole journal plays, otherwise the failing line counted from 1: the unused
        // answer stands on the second line, so its case expects 2.
        int failedLine;
        const char* output;
        const wchar_t* error;
    };
    // Spaces inside the quotes belong to the answer, so " 2.5 " arrives with both. In the
    // unanswered case the record still prints and returns true, yet its line fails.
    const Case cases[] = {
        {"ok", L"answer inputbox \" 2.5 \"\nask-text\nprint inputboxes", 0,
         "1 [ 2.5 ]\ninputbox: 标题 | 提示:  | \"1.00\" -> \" 2.5 \"\n", L""},
        {"empty", L"answer inputbox \"\"\nask-text", 0, "1 []\n", L""},
        {"cancel", L"answer inputbox cancel\nask-text\nprint inputboxes", 0,
         "0 [unchanged]\ninputbox: 标题 | 提示:  | \"1.00\" -> cancel\n", L""},
        {"none asked", L"print inputboxes", 0, "inputboxes: none\n", L""},
        {"unanswered", L"ask-text", 1, "0 [unchanged]\n", L"no answer for the input box \"标题\""},
        {"not asked for", L"echo a\nanswer inputbox 3", 2, "a\n",
         L"nothing asked for \"answer inputbox 3\" by the end of the journal"},
    };
    for (const Case& c : cases) {
        // Keeps the boxes and answers of one case out of the next. The record registered above the
        // loop is still found after it.
        Testing::ResetHostState();
        std::ostringstream out;
        std::wstring error;
        EXPECT_EQ(JournalPlayer::PlayText(c.journal, L"/j", out, &error), c.failedLine) << c.name;
        EXPECT_EQ(out.str(), c.output) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The factory's command data is recorded as a command line, after the command that ran.
TEST_F(LoadingServicesTest, TheJournalFactoryMakesCommandDataThatIsRecordedAsACommand) {
    ZmIJournalFactory* pFactory = ZmIJournalFactory::GetImpl();
    ASSERT_NE(pFactory, nullptr);
    EXPECT_FALSE(pFactory->CreateJournalData(L"JournalUiObject"));
    OwnerPtr<IJournalData> opData = pFactory->CreateJournalData(L"JournalCommandData");
    // The factory hands out the base interface, so the cast reaches the command's setters. opData
    // keeps the ownership and must outlive pCommand.
    auto* pCommand = dynamic_cast<IJournalCommandData*>(opData.get());
    ASSERT_NE(pCommand, nullptr);
    pCommand->SetCommandName(L"zmCarvelOpenProject");
    // FamilyName is given first but comes second in the recorded line. The flag is written with
    // its type, as bool=true, while the text value has no type before it.
    pCommand->SetCommandParameters({{L"FamilyName", CommandParameterValue(L"椅子")},
                                    {L"FamilyInProjectContainer", CommandParameterValue(true)}});
    IJournalManager::Get()->RecordCommandData(*pCommand);
    EXPECT_EQ(IJournalManager::Get()->GetJournalLines(),
              std::vector<std::wstring>{L"command zmCarvelOpenProject FamilyInProjectContainer:bool=true FamilyName=椅子"});
    EXPECT_FALSE(IJournalManager::Get()->IsInReplay());
}
