// The host journal's record of the commands that ran, with their extra parameters, and the
// printers of documents and families.
#include <gtest/gtest.h>

#include <sstream>

#include "common/FamilyFixtures.h"
#include "vexa/Command.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// The commands are handed over to the command manager, so they report to the running test through
// this pointer. It is null outside a test, and the outer command checks for that.
std::vector<CommandParameters>* g_received = nullptr;

// Keeps what it was given, adds an extra parameter when asked to and sends an inner command.
class RecordingCommand : public CommandBase {
public:
    RecordingCommand() : CommandBase(L"test.journal.outer", false) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override {
        if (g_received) g_received->push_back(parameters);
        auto it = parameters.find(L"extra");
        // The value is passed on with its type, so extra = 7 is recorded as "Added:int=7".
        if (it != parameters.end()) JournalUtils::RecordCommandExtraParameter(L"Added", it->second);
        ActionManager::SendCommand(L"test.journal.inner");
        return nullptr;
    }
};

class InnerCommand : public CommandBase {
public:
    InnerCommand() : CommandBase(L"test.journal.inner", false) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override {
        // Recorded while the outer command is still running, so the parameter has to land on the
        // outer command's record; the inner one has none of its own.
        IJournalManager::Get()->RecordExtraParameter(L"FromInner", CommandParameterValue(true));
        return nullptr;
    }
};

class JournalRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetHostState();
        ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<RecordingCommand>());
        ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<InnerCommand>());
        g_received = &m_received;
    }
    void TearDown() override {
        // Cleared first, since m_received goes away with the fixture.
        g_received = nullptr;
        // Unregistered by hand, because registrations outlive ResetHostState; the replay test
        // resets between its cases and goes on using the same commands.
        ICommandManager::Get()->UnregisterCommand(L"test.journal.outer");
        ICommandManager::Get()->UnregisterCommand(L"test.journal.inner");
        Testing::ResetHostState();
    }
    std::vector<CommandParameters> m_received;
};

}  // namespace

TEST_F(JournalRecordingTest, OnlyTheOutermostCommandIsRecordedAndTakesTheExtraParameters) {
    IJournalManager* pJournal = IJournalManager::Get();
    EXPECT_FALSE(pJournal->RecordExtraParameter(L"k", CommandParameterValue(L"v"))) << "nothing recorded yet";
    // Given as b, a, extra but recorded as a, b, extra. Added and FromInner follow in the order
    // they were recorded. Text is written as key=value, other values with their type, as in
    // extra:int=7.
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(
        L"test.journal.outer", {{L"b", CommandParameterValue(L"2")}, {L"a", CommandParameterValue(L"1")},
                                {L"extra", CommandParameterValue(7)}}));
    ASSERT_EQ(pJournal->GetCommandRecords().size(), 1u) << "the inner command is sent again by a replay";
    EXPECT_EQ(pJournal->GetJournalLines(),
              std::vector<std::wstring>({L"command test.journal.outer a=1 b=2 extra:int=7 Added:int=7 FromInner:bool=true"}));
    // After the command returned the newest record still takes parameters; a known key is replaced.
    EXPECT_TRUE(pJournal->RecordExtraParameter(L"a", CommandParameterValue(L"9")));
    // The new value takes the old one's place in the line; the key is neither moved nor written
    // twice.
    EXPECT_EQ(pJournal->GetJournalLines()[0],
              L"command test.journal.outer a=9 b=2 extra:int=7 Added:int=7 FromInner:bool=true");
    std::ostringstream out;
    // The printed text has the one record and nothing else, so playing a print line leaves no
    // record of its own.
    EXPECT_EQ(JournalPlayer::PlayText(L"print recorded-commands", L"/j", out, nullptr), 0);
    EXPECT_EQ(out.str(), "recorded: command test.journal.outer a=9 b=2 extra:int=7 Added:int=7 FromInner:bool=true\n");
    // A refused command is not recorded.
    struct Disabled : CommandBase {
        Disabled() : CommandBase(L"test.journal.disabled", false) {}
        // This alone makes ExecuteCommand return false; the command is registered like the others.
        bool IsEnabled() const override { return false; }
        OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return nullptr; }
    };
    ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<Disabled>());
    EXPECT_FALSE(ICommandManager::Get()->ExecuteCommand(L"test.journal.disabled"));
    // Done here because TearDown knows just the two commands of the fixture. The check above is an
    // EXPECT, so this line is reached even when it fails.
    ICommandManager::Get()->UnregisterCommand(L"test.journal.disabled");
    EXPECT_EQ(pJournal->GetCommandRecords().size(), 1u);
}

TEST_F(JournalRecordingTest, RecordedLinesReplayTheSameParameters) {
    // Values that are easily lost in a line of text: spaces and quotes, a real line break beside a
    // written backslash and n, an integer too large for 32 bits, a fraction without an exact
    // binary form and an empty text.
    const CommandParameters cases[] = {
        {{L"FilePath", CommandParameterValue(L"/a b/c \"d\".fmx")}},
        {{L"Text", CommandParameterValue(L"两行\n文字 \\ 与\\n")}},
        {{L"Flag", CommandParameterValue(false)}, {L"Count", CommandParameterValue(int64_t(-9000000000))},
         {L"Scale", CommandParameterValue(0.1)}, {L"Empty", CommandParameterValue(L"")}},
    };
    for (const CommandParameters& parameters : cases) {
        Testing::ResetHostState();
        // Emptied so that index 0 is the direct call and index 1 the replay.
        m_received.clear();
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"test.journal.outer", parameters));
        const std::wstring line = IJournalManager::Get()->GetJournalLines().at(0);
        std::ostringstream out;
        std::wstring error;
        ASSERT_EQ(JournalPlayer::PlayText(line, L"/j", out, &error), 0) << StringUtil::ToString(line + L": " + error);
        ASSERT_EQ(m_received.size(), 2u);
        // The replay gets what the command was given, and the extra parameter the inner one added.
        CommandParameters expected = parameters;
        // The first run put FromInner on the record, so the replay passes it in as an ordinary
        // parameter. There is no Added, as no case contains "extra".
        expected[L"FromInner"] = CommandParameterValue(true);
        // Compares the typed values, so a number that came back as text would fail.
        EXPECT_EQ(m_received[1], expected) << StringUtil::ToString(line);
    }
}

TEST_F(JournalRecordingTest, DocumentsAndFamiliesArePrinted) {
    std::ostringstream out;
    EXPECT_EQ(JournalPlayer::PlayText(L"print documents", L"/j", out, nullptr), 0);
    EXPECT_EQ(out.str(), "documents: none\n");

    fixtures::HostFolders folders;
    fixtures::SampleFamily chair = fixtures::CreateSampleFamily(L"椅子");
    ASSERT_TRUE(fixtures::SaveFamily(chair.pDocument, folders / L"椅子.fmx"));
    fixtures::SampleFamily table = fixtures::CreateSampleFamily(L"桌子");
    IDocumentManager::Get()->CreateDocument(L"项目");
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Opening a view of the table is what makes it the current document in the printout below.
    pManager->OpenUiView(pManager->CreateUiDocument(table.pDocument)->GetId(), table.plan, L"", 0);
    // Empties the stream, or the text of the earlier play would still stand in front.
    out.str("");
    // Two lines are played as one text. No families are printed although two family documents are
    // open: just families loaded into a document count.
    EXPECT_EQ(JournalPlayer::PlayText(L"print documents\nprint families", L"/j", out, nullptr), 0);
    EXPECT_EQ(out.str(),
              "document: 椅子 (family)\ndocument: 桌子 (family) (current)\ndocument: 项目\nfamilies: none\n");

    // Loading needs an open transaction; the loader refuses without one.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(table.pDocument, L"load");
    std::wstring error;
    struct Keep : IFamilyLoadOptions {
        bool OnFamilyFound(const IFamily*, FamilyFoundStrategy&) const override { return true; }
    };
    IFamily* pFamily = FamilyUtils::LoadFamilyWithFirstType(table.pDocument, folders / L"椅子.fmx", error, Keep());
    ASSERT_NE(pFamily, nullptr);
    // A second type, to show the separator and the order in the printed list.
    pFamily->AddFamilyType(L"高", {});
    op->Commit();
    out.str("");
    EXPECT_EQ(JournalPlayer::PlayText(L"print families", L"/j", out, nullptr), 0);
    EXPECT_EQ(out.str(), "family: 椅子 [默认, 高]\n");
}
