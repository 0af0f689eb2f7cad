// Families loaded into a document: loading with the first type, loading again, refused loads and
// deleting family types.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyUi.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/UndoRedo.h"

using namespace vexa;
using fixtures::Add;

namespace {

using Values = std::map<std::wstring, std::wstring>;

// Gives a fixed answer and remembers how often it was asked and about which family. The counters
// are mutable because OnFamilyFound is const, and a test that reads them must keep the object
// instead of passing a temporary.
struct Options : IFamilyLoadOptions {
    explicit Options(bool go = true, FamilyFoundStrategy strategy = FamilyFoundStrategy::KeepExisting)
        : m_go(go), m_strategy(strategy) {}
    bool OnFamilyFound(const IFamily* pExisting, FamilyFoundStrategy& strategy) const override {
        ++m_asked;
        m_existing = pExisting ? pExisting->GetName() : L"";
        // Set even when the answer is not to go on, so a test can pair a strategy with a refusal
        // and show that the refusal wins.
        strategy = m_strategy;
        return m_go;
    }
    bool m_go;
    FamilyFoundStrategy m_strategy;
    mutable int m_asked = 0;
    mutable std::wstring m_existing;
};

class LoadedFamilyTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override { Reset(); }
    // Separate from SetUp because LoadingAgainFollowsTheStrategy needs a host without the family
    // for each case. A document or family pointer taken before the call must not be used after it.
    void Reset() {
        ResetHost();
        m_host = fixtures::CreateSampleFamily(L"host");
    }

    // A family file whose types are given in order, each with a width.
    std::wstring SaveFamily(const std::wstring& name, const std::vector<std::pair<std::wstring, std::wstring>>& types) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_DOOR);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        // The order of the types counts: LoadFamilyWithFirstType takes the first one.
        for (const auto& t : types) Add<FamilyType>(pDocument, t.first)->SetFamilyParameter(L"宽度", t.second);
        op->Commit();
        // The path depends on the name alone, so saving the same name again replaces the file. The
        // tests that load a family twice change it this way.
        const std::wstring path = Path(name + L".fmx");
        fixtures::SaveFamily(pDocument, path);
        // Closed again, so that the host stays the one open document; the refused loads check that
        // count.
        IDocumentManager::Get()->CloseDocument(pDocument);
        return path;
    }

    IFamily* Load(const std::wstring& path, std::wstring& error, const IFamilyLoadOptions& options = Options()) {
        // Opened before the load, which is refused outside a transaction. It is committed just
        // when a family came back; otherwise it goes out of scope uncommitted.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_host.pDocument, L"load");
        IFamily* pFamily = FamilyUtils::LoadFamilyWithFirstType(m_host.pDocument, path, error, options);
        if (pFamily) op->Commit();
        return pFamily;
    }

    // Keeps the family's own order, so the comparisons also check where an added type ends up.
    static std::vector<std::wstring> TypeNames(const IFamily* pFamily) {
        std::vector<std::wstring> names;
        for (const FamilyType* p : pFamily->GetInstanceTypes()) names.push_back(p->GetName());
        return names;
    }

    fixtures::SampleFamily m_host;
};

}  // namespace

TEST_F(LoadedFamilyTest, AFamilyLoadsWithItsFirstTypeInOneUndoStep) {
    // Two types in the file, so that the load has one to leave out.
    const std::wstring path = SaveFamily(L"门", {{L"900", L"900"}, {L"1200", L"1200"}});
    const std::string before = m_host.pDocument->GetModelDataXml();
    std::wstring error;
    IFamily* pFamily = Load(path, error);
    ASSERT_NE(pFamily, nullptr) << StringUtil::ToString(error);
    EXPECT_EQ(error, L"");
    EXPECT_EQ(pFamily->GetName(), L"门");
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"900"}));
    EXPECT_EQ(pFamily->GetInstanceTypes()[0]->GetParameterValues(), Values({{L"宽度", L"900"}}));
    // The family remembers the canonical path, so the path given is brought into that form before
    // comparing.
    EXPECT_EQ(static_cast<FamilyConfigElement*>(pFamily)->GetFamilyFilePath(m_host.pDocument),
              FileSystem::GetCanonicalPath(path));
    // Compares pointers: the list must hold the very element that the load returned.
    EXPECT_EQ(IFamily::GetAllFamilies(m_host.pDocument), std::vector<IFamily*>({pFamily}));
    EXPECT_EQ(IFamily::GetFamilyByName(m_host.pDocument, L"门"), pFamily);
    // The document's own type belongs to no family.
    EXPECT_FALSE(static_cast<FamilyType*>(m_host.pDocument->GetElement(m_host.type))->GetFamilyId().IsValid());
    const std::string after = m_host.pDocument->GetModelDataXml();
    const size_t countAfter = m_host.pDocument->GetElementCount();

    // One Undo must take back the family, its type and the type's values together, since the
    // document's whole text is compared.
    ASSERT_TRUE(UndoRedoUtils::Undo(m_host.pDocument, nullptr));
    EXPECT_EQ(m_host.pDocument->GetModelDataXml(), before);
    EXPECT_TRUE(IFamily::GetAllFamilies(m_host.pDocument).empty());
    ASSERT_TRUE(UndoRedoUtils::Redo(m_host.pDocument));
    EXPECT_EQ(m_host.pDocument->GetModelDataXml(), after);

    // Saved and opened again, the family keeps its type; the own type is written as before.
    ASSERT_TRUE(fixtures::SaveFamily(m_host.pDocument, Path(L"host.fmx")));
    EXPECT_EQ(m_host.pDocument->GetElementCount(), countAfter + 1) << "the family manager, made at the save";
    // Read after the save and not taken from the earlier text, because saving added the family
    // manager to the document.
    const std::string saved = m_host.pDocument->GetModelDataXml();
    // The host and its family pointer end here; the checks on the contents below go through
    // pAgain.
    IDocumentManager::Get()->CloseDocument(m_host.pDocument);
    DocumentOpenError openError;
    IDocument* pAgain = IDocumentManager::Get()->OpenDocument(Path(L"host.fmx"), DocumentLoadOptions(), openError, nullptr);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->GetModelDataXml(), saved);
    ASSERT_EQ(IFamily::GetAllFamilies(pAgain).size(), 1u);
    EXPECT_EQ(TypeNames(IFamily::GetAllFamilies(pAgain)[0]), std::vector<std::wstring>({L"900"}));
    // The document's own type has no family, and this must not be written as a family of -1.
    EXPECT_EQ(after.find("family=\"-1\""), std::string::npos);
}

TEST_F(LoadedFamilyTest, ARefusedLoadLeavesTheDocumentAsItWas) {
    const std::wstring noTypes = SaveFamily(L"空", {});
    // A project saved under the same extension as a family, so the loader has to tell from the
    // contents that it is none.
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"project");
    fixtures::AddView(pProject, L"3D", L"View3DViewType", 0);
    bool written = false;
    DocumentSaveResult result;
    pProject->SaveAs(Path(L"project.fmx"), written, result);
    IDocumentManager::Get()->CloseDocument(pProject);
    // Plain text under the family extension: the file exists but cannot be opened as a document.
    FileUtility::WriteFile(Path(L"damaged.fmx"), "no package");
    // Gives the host a file of its own, which the case of loading a document into itself needs.
    ASSERT_TRUE(fixtures::SaveFamily(m_host.pDocument, Path(L"host.fmx")));

    struct Case {
        const char* name;
        std::wstring path;
        bool inTransaction;
        std::wstring error;
    };
    // The first and the last case load the same file and differ just in the transaction, so the
    // first one shows that the transaction is checked before the types. A folder is reported like
    // a missing file. These two messages repeat the path as given, while those about a file that
    // was read name its canonical path.
    const Case cases[] = {
        {"outside a transaction", noTypes, false, L"载入族必须在事务中进行"},
        {"no such file", Path(L"none.fmx"), true, L"族文件不存在：" + Path(L"none.fmx")},
        {"a folder", m_folders->Root().Path(), true, L"族文件不存在：" + m_folders->Root().Path()},
        {"the document's own file", Path(L"host.fmx"), true, L"不能将族载入到它自身中"},
        {"damaged", Path(L"damaged.fmx"), true, L"族文件无法读取：" + FileSystem::GetCanonicalPath(Path(L"damaged.fmx"))},
        {"not a family", Path(L"project.fmx"), true, L"不是族文件：" + FileSystem::GetCanonicalPath(Path(L"project.fmx"))},
        {"no types", noTypes, true, L"族文件中没有族类型：" + FileSystem::GetCanonicalPath(noTypes)},
    };
    // Taken after the host was saved, because the first save adds the family manager and changes
    // the text.
    const std::string before = m_host.pDocument->GetModelDataXml();
    for (const Case& c : cases) {
        std::wstring error;
        // Declared outside the if so that the transaction stays open through the load and the
        // checks of this round.
        OwnerPtr<IUserTransaction> op;
        if (c.inTransaction) op = IUserTransaction::Create(m_host.pDocument, L"load");
        EXPECT_EQ(FamilyUtils::LoadFamilyWithFirstType(m_host.pDocument, c.path, error, Options()), nullptr) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Compared while the transaction is still open, so the load itself must have left nothing
        // behind; a rollback would come too late to help.
        EXPECT_EQ(m_host.pDocument->GetModelDataXml(), before) << c.name;
    }
    std::wstring error;
    // A null document gives a null family; the error text is not checked here.
    EXPECT_EQ(FamilyUtils::LoadFamilyWithFirstType(nullptr, noTypes, error, Options()), nullptr);
    // Reading a family leaves no document open and no working folder behind.
    EXPECT_EQ(IDocumentManager::Get()->GetDocumentCount(), 1);
    // The files listed below are compared by a path that begins with the name of the document's
    // folder. The slash keeps a folder whose name merely starts the same from matching.
    const std::wstring hostFolder = FilePath(m_host.pDocument->GetWorkingFolder()).GetFileName() + L"/";
    for (const std::wstring& file : FileUtility::GetFilesRecursively(*m_folders / L"temp/documents"))
        EXPECT_TRUE(StringUtil::StartsWith(file, hostFolder)) << StringUtil::ToString(file);
}

TEST_F(LoadedFamilyTest, LoadingAgainFollowsTheStrategy) {
    struct Case {
        const char* name;
        bool go;
        FamilyFoundStrategy strategy;
        bool loaded;
        std::vector<std::wstring> types;
        std::wstring width;  // of the type "900" afterwards
    };
    // The second file gives the type "900" a width of 950 and has a further type "1200". That type
    // appears in none of the results, since just the first type of the file is taken. The last
    // case pairs overwriting with a refusal, and the width must stay 900.
    const Case cases[] = {
        {"overwrite", true, FamilyFoundStrategy::OverwriteParameterValues, true, {L"900"}, L"950"},
        {"keep", true, FamilyFoundStrategy::KeepExisting, true, {L"900"}, L"900"},
        {"called off", false, FamilyFoundStrategy::OverwriteParameterValues, false, {L"900"}, L"900"},
    };
    for (const Case& c : cases) {
        // Each case starts with a host that lacks the family; otherwise the first load would
        // already find one.
        Reset();
        std::wstring error;
        IFamily* pFamily = Load(SaveFamily(L"门", {{L"900", L"900"}}), error);
        ASSERT_NE(pFamily, nullptr) << c.name;
        SaveFamily(L"门", {{L"900", L"950"}, {L"1200", L"1200"}});
        // A named object, because its counters are read after the load.
        const Options options(c.go, c.strategy);
        // A load that goes on must return the family already there and not a second one; a refused
        // load returns null, which differs from it.
        EXPECT_EQ(Load(Path(L"门.fmx"), error, options) == pFamily, c.loaded) << c.name;
        EXPECT_EQ(options.m_asked, 1) << c.name;
        EXPECT_EQ(options.m_existing, L"门") << c.name;
        // The variable is used for both loads of a case, and after a load that went through it
        // must be empty.
        EXPECT_EQ(error, c.loaded ? L"" : L"族“门”已存在，载入已取消") << c.name;
        EXPECT_EQ(IFamily::GetAllFamilies(m_host.pDocument).size(), 1u) << c.name;
        EXPECT_EQ(TypeNames(pFamily), c.types) << c.name;
        EXPECT_EQ(pFamily->GetFamilyTypeByName(L"900")->GetFamilyParameter(L"宽度"), c.width) << c.name;
    }

    // A first type the family lacks is added whatever the strategy.
    Reset();
    std::wstring error;
    IFamily* pFamily = Load(SaveFamily(L"门", {{L"900", L"900"}}), error);
    SaveFamily(L"门", {{L"1500", L"1500"}});
    EXPECT_EQ(Load(Path(L"门.fmx"), error, Options(true, FamilyFoundStrategy::KeepExisting)), pFamily);
    // The type "900" stays although the new file no longer has it: loading again adds or changes
    // types but does not remove them.
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"900", L"1500"}));
}

TEST_F(LoadedFamilyTest, TheLoadOptionsWithUiAskTheUserWhenTheFamilyIsThere) {
    std::wstring error;
    const std::wstring path = SaveFamily(L"门", {{L"900", L"900"}});
    // Starts as Ask, so that a strategy left untouched can be told from one that was chosen.
    FamilyFoundStrategy strategy = FamilyFoundStrategy::Ask;
    // Not there yet: nothing asked, the strategy as it was.
    EXPECT_TRUE(tfam::FamilyUIUtility::GetFamilyLoadStrategy(m_host.pDocument, path, strategy));
    EXPECT_EQ(strategy, FamilyFoundStrategy::Ask);
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
    ASSERT_NE(Load(path, error, tfam::FamilyLoadOptionsWithUI(strategy)), nullptr);
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
    // A null document cannot be loaded into, so the answer is not to go on.
    EXPECT_FALSE(tfam::FamilyUIUtility::GetFamilyLoadStrategy(nullptr, path, strategy));

    struct Case {
        int answer;
        bool goesOn;
        FamilyFoundStrategy strategy;
    };
    // Yes overwrites and No keeps, and both let the load go on. Cancel stops it and leaves the
    // strategy at Ask.
    const Case cases[] = {{MessageBoxResult::Yes, true, FamilyFoundStrategy::OverwriteParameterValues},
                          {MessageBoxResult::No, true, FamilyFoundStrategy::KeepExisting},
                          {MessageBoxResult::Cancel, false, FamilyFoundStrategy::Ask}};
    for (const Case& c : cases) {
        // Queued before the call, because the question is asked and answered inside it. Each round
        // asks twice and so queues its answer twice.
        Testing::QueueMessageBoxAnswer(c.answer);
        // Set back in each round, or the choice of the round before would hide a strategy that was
        // not written.
        strategy = FamilyFoundStrategy::Ask;
        EXPECT_EQ(tfam::FamilyUIUtility::GetFamilyLoadStrategy(m_host.pDocument, path, strategy), c.goesOn) << c.answer;
        EXPECT_EQ(strategy, c.strategy) << c.answer;
        EXPECT_EQ(Testing::GetMessageBoxes().back().text, L"族“门”已存在。是否覆盖其类型的参数值？") << c.answer;
        EXPECT_EQ(Testing::GetMessageBoxes().back().buttons, MessageBoxButtons::YesNoCancel) << c.answer;

        // The same question from the options that were left to ask.
        Testing::QueueMessageBoxAnswer(c.answer);
        FamilyFoundStrategy chosen = FamilyFoundStrategy::Ask;
        // Called directly, without a load. The family is handed over as an element here, while the
        // call above found it by the path of its file, and the question and the answers must
        // agree.
        EXPECT_EQ(tfam::FamilyLoadOptionsWithUI(FamilyFoundStrategy::Ask).OnFamilyFound(
                      IFamily::GetFamilyByName(m_host.pDocument, L"门"), chosen),
                  c.goesOn)
            << c.answer;
        EXPECT_EQ(chosen, c.strategy) << c.answer;
    }
    // A chosen strategy asks nothing.
    const size_t asked = Testing::GetMessageBoxes().size();
    FamilyFoundStrategy chosen = FamilyFoundStrategy::Ask;
    // The family may be null here, since with a chosen strategy there is no question that would
    // need its name.
    EXPECT_TRUE(tfam::FamilyLoadOptionsWithUI(FamilyFoundStrategy::KeepExisting).OnFamilyFound(nullptr, chosen));
    EXPECT_EQ(chosen, FamilyFoundStrategy::KeepExisting);
    EXPECT_EQ(Testing::GetMessageBoxes().size(), asked);
}

TEST_F(LoadedFamilyTest, AFamilyKeepsItsLastType) {
    std::wstring error;
    IFamily* pFamily = Load(SaveFamily(L"门", {{L"900", L"900"}}), error);
    // One transaction around the adding and the deleting, so that the single Undo below takes back
    // both.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_host.pDocument, L"types");
    ASSERT_NE(pFamily->AddFamilyType(L"测试", {{L"宽度", L"1"}}), nullptr);
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"900", L"测试"}));
    // Deleting a name the family does not have reports false and changes nothing, as the remaining
    // types show.
    EXPECT_FALSE(pFamily->DeleteFamilyType(L"没有"));
    EXPECT_TRUE(pFamily->DeleteFamilyType(L"900"));
    // With "900" gone this is the one type left, so the same call that worked a line above is
    // refused.
    EXPECT_FALSE(pFamily->DeleteFamilyType(L"测试")) << "the last type stays";
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"测试"}));
    ASSERT_TRUE(op->Commit());
    ASSERT_TRUE(UndoRedoUtils::Undo(m_host.pDocument, nullptr));
    // The deleted type is back and the added one gone, seen through the same family pointer,
    // because the family itself was not part of the step.
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"900"}));
}

// The UI platform's loader takes every type; without options a family found asks the host's
// question, and the default options by number 1 overwrite the values without asking.
TEST_F(LoadedFamilyTest, TheUiPlatformLoaderTakesEveryTypeAndItsOptionsFollowTheStrategyNumber) {
    const std::wstring path = SaveFamily(L"门", {{L"900", L"900"}, {L"1200", L"1200"}});
    // Stays open to the end of the test, so the loads below run inside it.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_host.pDocument, L"load");
    std::wstring error;
    ASSERT_TRUE(UiPlatformUtils::LoadFamily(m_host.pDocument, path, error)) << StringUtil::ToString(error);
    // This loader returns just whether it worked, so the family has to be fetched by its name.
    IFamily* pFamily = IFamily::GetFamilyByName(m_host.pDocument, L"门");
    ASSERT_NE(pFamily, nullptr);
    EXPECT_EQ(TypeNames(pFamily), std::vector<std::wstring>({L"900", L"1200"}));
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());

    // Replaces the file at the same path: the type "900" is now 950 wide, so the width tells
    // whether a load wrote the values.
    SaveFamily(L"门", {{L"900", L"950"}});
    struct Case {
        const char* name;
        int answer;       // -1: the options by number 1, which ask nothing
        bool loaded;
        const wchar_t* width;
    };
    // The cases share one family and are not reset in between. The two that leave the width at 900
    // come first, as the overwriting one changes it to 950 for good.
    const Case cases[] = {{"no keeps", MessageBoxResult::No, true, L"900"},
                          {"cancel calls it off", MessageBoxResult::Cancel, false, L"900"},
                          {"strategy 1 overwrites", -1, true, L"950"}};
    for (const Case& c : cases) {
        const size_t asked = Testing::GetMessageBoxes().size();
        bool loaded = false;
        if (c.answer < 0) {
            loaded = UiPlatformUtils::LoadFamily(m_host.pDocument, path, error, FamilyLoadOptionsDefaultImpl(1));
        } else {
            // Queued just for the cases that ask; with the options by number an answer would be
            // left over in the queue.
            Testing::QueueMessageBoxAnswer(c.answer);
            loaded = UiPlatformUtils::LoadFamily(m_host.pDocument, path, error);
        }
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_EQ(error, c.loaded ? L"" : L"族“门”已存在，载入已取消") << c.name;
        // Exactly one question without options and none with them, counted from the boxes already
        // there.
        EXPECT_EQ(Testing::GetMessageBoxes().size(), asked + (c.answer < 0 ? 0 : 1)) << c.name;
        EXPECT_EQ(pFamily->GetFamilyTypeByName(L"900")->GetFamilyParameter(L"宽度"), c.width) << c.name;
    }
    // The loader's own reasons come through as they are.
    EXPECT_FALSE(UiPlatformUtils::LoadFamily(m_host.pDocument, Path(L"none.fmx"), error));
    EXPECT_EQ(error, L"族文件不存在：" + Path(L"none.fmx"));
}
