// The developer commands that delete the family type "测试" and load a family with its first type.
#include <algorithm>

#include "OpenFamilyFixture.h"
#include "common/PlayJournal.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/UndoRedo.h"

using namespace vexa;

namespace {

// These tests run the two commands against a saved host document and compare the message boxes,
// warnings, committed transactions and undo steps they leave behind. Families come from files that
// SaveFamily writes, either loaded by the command under test or put in place by LoadWithTypes.
// Answers to boxes and file dialogs are queued before the command runs, because it asks for them
// while it executes. Commits and undo steps are counted separately, since a transaction that
// changes nothing is committed without becoming a step.
const wchar_t* const kDelete = L"zmCmdTestDeleteFamilyType";
const wchar_t* const kLoad = L"zmCmdTestLoadFamilyWithFirstType";
// The host's reason for keeping the type "测试" of the family "窗".
const wchar_t* const kLastTypeRefused = L"族“窗”只有一个类型“测试”，不能删除族的最后一个类型";

bool RunCommand(const wchar_t* id, const CommandParameters& parameters = {}) {
    return ICommandManager::Get()->ExecuteCommand(id, parameters);
}

// Counts exact name matches in the document's commit list, empty transactions included, so the
// result can be higher than the number of undo steps.
int CountCommitted(const IDocument* pDocument, const std::wstring& name) {
    const auto& names = pDocument->GetCommittedTransactionNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace

class FamilyTypeTestCmdsTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        m_pHost = OpenSavedSample(L"host.fmx");
        ASSERT_TRUE(m_pHost);
    }
    // A family file with these types, in order.
    std::wstring SaveFamily(const std::wstring& name, const std::vector<std::wstring>& types) {
        // The family is built in a document of its own and closed once saved, so the caller gets
        // just a path. The path depends on the name alone: a second call with the same name saves
        // to the same file.
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_DOOR);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        // Each type stores its own name as the text of "宽度", so type "900" has the value 900 and
        // the types of one file differ in value.
        for (const std::wstring& t : types) fixtures::Add<FamilyType>(pDocument, t)->SetFamilyParameter(L"宽度", t);
        op->Commit();
        const std::wstring path = Path(name + L".fmx");
        fixtures::SaveFamily(pDocument, path);
        IDocumentManager::Get()->CloseDocument(pDocument);
        return path;
    }
    // Loads a family and gives it the further types, outside the commands under test.
    IFamily* LoadWithTypes(const std::wstring& name, const std::vector<std::wstring>& types) {
        // The name "prepare" keeps this commit out of the counts the tests make by the commands'
        // own transaction names.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"prepare");
        std::wstring error;
        IFamily* pFamily =
            FamilyUtils::LoadFamilyWithFirstType(m_pHost, SaveFamily(name, {types[0]}), error, KeepExisting());
        // The first type came from the file, so the loop starts at 1 and adds the rest without
        // values. The list needs at least one name, as types[0] is read unconditionally.
        for (size_t i = 1; i < types.size(); ++i) pFamily->AddFamilyType(types[i], {});
        op->Commit();
        return pFamily;
    }
    static const IFamilyLoadOptions& KeepExisting() {
        struct Keep : IFamilyLoadOptions {
            // Settles the conflict with a family of the same name by itself, without a message
            // box, so the preparation uses up none of the queued answers.
            bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
                strategy = FamilyFoundStrategy::KeepExisting;
                return true;
            }
        };
        // Static because the function returns a reference, which has to stay valid after it
        // returns.
        static const Keep s_keep;
        return s_keep;
    }

    IDocument* m_pHost = nullptr;
};

TEST_F(FamilyTypeTestCmdsTest, TheDeleteCommandAsksThenListsEveryFamilyAfterTheDeletion) {
    struct Case {
        const char* name;
        int answer;
        const wchar_t* summary;
        int transactions;
        std::vector<std::wstring> warnings;
    };
    // With Yes, three families give three commits but one deletion: 门 loses "测试", 窗 keeps its last
    // type, and 柜 has no type of that name. No and Cancel give the same result, with no commit at
    // all.
    const Case cases[] = {
        {"yes", MessageBoxResult::Yes,
         L"族名称：门\n instanceTypes：900、\n族名称：窗\n instanceTypes：测试、\n族名称：柜\n instanceTypes：A、B、\n", 3,
         {kLastTypeRefused}},
        {"no", MessageBoxResult::No,
         L"族名称：门\n instanceTypes：900、测试、\n族名称：窗\n instanceTypes：测试、\n族名称：柜\n instanceTypes：A、B、\n", 0,
         {}},
        {"the box closed", MessageBoxResult::Cancel,
         L"族名称：门\n instanceTypes：900、测试、\n族名称：窗\n instanceTypes：测试、\n族名称：柜\n instanceTypes：A、B、\n", 0,
         {}},
    };
    for (const Case& c : cases) {
        // SetUp runs again for every case, so each has a new host document and its own boxes and
        // warnings; the exact count of two boxes below depends on that.
        SetUp();
        LoadWithTypes(L"门", {L"900", L"测试"});
        // The only type of a family is not deleted: its transaction commits empty.
        LoadWithTypes(L"窗", {L"测试"});
        LoadWithTypes(L"柜", {L"A", L"B"});
        // Taken after the three loads, so that their own undo steps do not count as the command's.
        const size_t steps = m_pHost->GetUndoStepNames().size();
        // One answer is queued for two boxes: the question uses it, and the summary that follows
        // needs no choice.
        Testing::QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(RunCommand(kDelete)) << c.name;
        const auto& boxes = Testing::GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 2u) << c.name;
        EXPECT_EQ(boxes[0].title, L"提示") << c.name;
        EXPECT_EQ(boxes[0].text, L"是否要删除familyType“测试”") << c.name;
        EXPECT_EQ(boxes[0].buttons, 10) << c.name;
        EXPECT_EQ(boxes[1].title, L"族类型信息") << c.name;
        EXPECT_EQ(boxes[1].text, c.summary) << c.name;
        EXPECT_EQ(boxes[1].buttons, 1) << c.name;
        EXPECT_EQ(CountCommitted(m_pHost, L"删除familyType测试"), c.transactions) << c.name;
        // Only the family that lost a type made an undo step.
        EXPECT_EQ(m_pHost->GetUndoStepNames().size(), steps + (c.transactions ? 1 : 0)) << c.name;
        // The host says why it keeps the last type of 窗.
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
    }
}

// As the user meets it: a family loaded with its first type has that type only, and deleting it is
// refused with the host's reason while the summary lists it still there.
TEST_F(FamilyTypeTestCmdsTest, TheLastTypeOfALoadedFamilyStaysAndTheHostSaysWhy) {
    // The order of the types matters. "测试" comes first and is therefore the one type loaded; with
    // "其他" first, the delete command would find nothing to refuse.
    SaveFamily(L"窗", {L"测试", L"其他"});
    const fixtures::Replay replay = fixtures::PlayJournal(L"command zmCmdTestLoadFamilyWithFirstType FilePath=窗.fmx\n"
                                                          L"answer messagebox yes\n"
                                                          L"command zmCmdTestDeleteFamilyType\n"
                                                          L"print families\n"
                                                          L"print warnings\n",
                                                          Path(L""));
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "family: 窗 [测试]\nwarning: " + StringUtil::ToString(kLastTypeRefused) + "\n");
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 2u);
    EXPECT_EQ(Testing::GetMessageBoxes()[1].text, L"族名称：窗\n instanceTypes：测试、\n");
}

TEST_F(FamilyTypeTestCmdsTest, TheDeleteCommandOnADocumentWithoutFamiliesShowsAnEmptySummary) {
    // Yes takes the command past its question, so the empty summary and the missing commit come
    // from having no families, not from a refusal.
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    ASSERT_TRUE(RunCommand(kDelete));
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 2u);
    EXPECT_EQ(Testing::GetMessageBoxes()[1].text, L"");
    EXPECT_EQ(CountCommitted(m_pHost, L"删除familyType测试"), 0);
}

TEST_F(FamilyTypeTestCmdsTest, TheLoadCommandLoadsTheFirstTypeInOneStep) {
    const std::wstring path = SaveFamily(L"门", {L"900", L"1200"});
    // The whole model is kept as text, so the comparison after the undo would also show a change
    // the load had made outside its undo step.
    const std::string before = m_pHost->GetModelDataXml();
    // "FilePath" counts whatever else is given.
    ASSERT_TRUE(RunCommand(kLoad, {{L"FilePath", path}, {L"Other", true}, {L"More", 3}}));
    ASSERT_EQ(IFamily::GetAllFamilies(m_pHost).size(), 1u);
    IFamily* pFamily = IFamily::GetAllFamilies(m_pHost)[0];
    EXPECT_EQ(pFamily->GetName(), L"门");
    ASSERT_EQ(pFamily->GetInstanceTypes().size(), 1u);
    EXPECT_EQ(pFamily->GetInstanceTypes()[0]->GetName(), L"900");
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pHost), std::vector<std::wstring>({L"加载构件"}));
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
    ASSERT_TRUE(RunCommand(L"zmUndoCmd"));
    EXPECT_EQ(m_pHost->GetModelDataXml(), before);

    // A relative "FilePath" is taken from the log folder.
    FileUtility::CreateDirectories(LogManager::Get()->GetLogsFolder());
    // The copy is what the relative name has to find, as SaveFamily writes to the test's own
    // folder. The log folder is created first so that the copy has a place to go.
    FileUtility::Copy(SaveFamily(L"窗", {L"W"}), LogManager::Get()->GetLogsFolder() + L"/窗.fmx");
    ASSERT_TRUE(RunCommand(kLoad, {{L"FilePath", std::wstring(L"窗.fmx")}}));
    EXPECT_NE(IFamily::GetFamilyByName(m_pHost, L"窗"), nullptr);

    // The dialog form.
    Testing::QueueOpenFileAnswer(path);
    ASSERT_TRUE(RunCommand(kLoad));
    EXPECT_NE(IFamily::GetFamilyByName(m_pHost, L"门"), nullptr);
    EXPECT_EQ(Testing::GetFileDialogs().back().title, L"打开族文件");
    EXPECT_EQ(Testing::GetFileDialogs().back().filter, L"Family(*.fmx *.tqz)");
    EXPECT_EQ(Testing::GetFileDialogs().back().folder, FileSystem::GetWorkingDirPath());
    const std::vector<std::wstring> steps = m_pHost->GetUndoStepNames();
    // An empty path is how a cancelled file dialog is queued. The command still reports success,
    // so the unchanged undo steps are what show that nothing was loaded.
    Testing::QueueOpenFileAnswer(L"");
    ASSERT_TRUE(RunCommand(kLoad));
    EXPECT_EQ(m_pHost->GetUndoStepNames(), steps) << "a cancelled dialog loads nothing";
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FamilyTypeTestCmdsTest, NothingIsCommittedWhenTheStrategyIsRefusedOrTheLoadFails) {
    const std::wstring path = SaveFamily(L"门", {L"900"});
    ASSERT_TRUE(RunCommand(kLoad, {{L"FilePath", path}}));
    SaveFamily(L"门", {L"900"});
    // Both snapshots are taken after the first load, so every case below is compared with a host
    // that already holds 门.
    const std::string loaded = m_pHost->GetModelDataXml();
    const std::vector<std::wstring> committed = m_pHost->GetCommittedTransactionNames();

    struct Case {
        const char* name;
        std::wstring path;
        std::vector<int> answers;
        std::vector<std::wstring> messages;  // after the question about the found family, if any
    };
    const Case cases[] = {
        {"the user calls it off", path, {MessageBoxResult::Cancel}, {L"族“门”已存在。是否覆盖其类型的参数值？"}},
        {"no such file", Path(L"none.fmx"), {}, {L"族文件不存在：" + Path(L"none.fmx")}},
        {"the document's own file", Path(L"host.fmx"), {}, {L"不能将族载入到它自身中"}},
    };
    for (const Case& c : cases) {
        // The cases share one SetUp and the boxes pile up, so each case looks just at those added
        // since this count.
        const size_t before = Testing::GetMessageBoxes().size();
        for (int a : c.answers) Testing::QueueMessageBoxAnswer(a);
        ASSERT_TRUE(RunCommand(kLoad, {{L"FilePath", c.path}})) << c.name;
        std::vector<std::wstring> shown;
        for (size_t i = before; i < Testing::GetMessageBoxes().size(); ++i) shown.push_back(Testing::GetMessageBoxes()[i].text);
        EXPECT_EQ(shown, c.messages) << c.name;
        // A queued answer means the question about the existing family was the last box; without
        // one, the last box is the error message, which has another title.
        if (!c.answers.empty()) {
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"载入族") << c.name;
        } else {
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"打开文件") << c.name;
        }
        EXPECT_EQ(m_pHost->GetModelDataXml(), loaded) << c.name;
        // An unchanged list rules out even an empty commit, and the next check rules out a
        // transaction left open, which the following case would otherwise start in.
        EXPECT_EQ(m_pHost->GetCommittedTransactionNames(), committed) << c.name;
        EXPECT_FALSE(IUserTransaction::IsInUserTransaction(m_pHost, nullptr)) << c.name;
    }

    // Yes overwrites the values of the type there.
    SaveFamily(L"门", {L"900"});
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    ASSERT_TRUE(RunCommand(kLoad, {{L"FilePath", path}}));
    // Two commits: the load at the top of the test and this overwriting one. The three failed
    // cases in between added none.
    EXPECT_EQ(CountCommitted(m_pHost, L"加载构件"), 2);
}

TEST_F(FamilyTypeTestCmdsTest, AvailabilityAndWarnings) {
    for (const wchar_t* id : {kDelete, kLoad}) {
        ICommand* pCommand = ICommandManager::Get()->GetCommand(id);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_TRUE(pCommand->IsEnabled());
        EXPECT_TRUE(pCommand->IsVisible());
    }
    IDocumentManager::Get()->CloseAll();
    for (const wchar_t* id : {kDelete, kLoad}) {
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsEnabled());
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsVisible());
    }
    // Run as the host would before it noticed: the delete command says nothing, the load says why.
    ICommandManager::Get()->GetCommand(kDelete)->ExecuteCommand({});
    ICommandManager::Get()->GetCommand(kLoad)->ExecuteCommand({});
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pUiView为空？"}));
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
}
