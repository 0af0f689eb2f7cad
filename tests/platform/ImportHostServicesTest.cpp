// What the host offers the importer: lenient numbers and booleans, case-blind comparison, the ZIP
// reader's refusals, folder listings, modules by full path, all-type family loads, the kind
// initialiser, documents by runtime id and the log record of journals.
#include <gtest/gtest.h>

#include <sstream>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "tfam/FamilyUi.h"
#include "vexa/FamilyUtils.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/Zip.h"

using namespace vexa;

namespace {
// Most tests here run a table of cases through one loop and put the case's name or text into the
// failure message, for which wide strings are narrowed first. The services report failure through
// return values, such as false, null, an empty list or a line number, and the tests check those
// together with what was left behind in the test's folder or document. The family tests build
// their own documents and make changes inside user transactions, which are committed before the
// document is saved or closed.
std::string Narrow(const std::wstring& w) { return StringUtil::ToString(w); }
class ImportHostServicesTest : public fixtures::HostFolderTest {};
}  // namespace

TEST_F(ImportHostServicesTest, LenientNumbersBooleansAndCaseBlindComparison) {
    struct Number {
        const wchar_t* text;
        // Whole means that nothing but blanks surrounds the number, Leading that other text
        // follows it, and None that the text does not begin with a number.
        StringUtil::NumberParse parse;
        double value;
    } numbers[] = {
        {L"1.0001", StringUtil::NumberParse::Whole, 1.0001}, {L" 1.00010 ", StringUtil::NumberParse::Whole, 1.0001},
        {L"-2.5e2", StringUtil::NumberParse::Whole, -250},   {L"12mm", StringUtil::NumberParse::Leading, 12},
        {L".5", StringUtil::NumberParse::Whole, 0.5},         {L"3e", StringUtil::NumberParse::Leading, 3},
        {L"0x1A", StringUtil::NumberParse::Leading, 0},       {L"abc", StringUtil::NumberParse::None, 0},
        {L"", StringUtil::NumberParse::None, 0},              {L"inf", StringUtil::NumberParse::None, 0},
        {L"-", StringUtil::NumberParse::None, 0},
    };
    for (const Number& c : numbers) {
        // Starting from 99 shows that the parser writes its output even on failure: "abc" must
        // turn it into 0. "3e" yields 3, because an exponent without digits is left over, and
        // "0x1A" yields 0, because reading stops at the x.
        double v = 99;
        EXPECT_EQ(StringUtil::ParseDouble(c.text, v), c.parse) << Narrow(c.text);
        EXPECT_DOUBLE_EQ(v, c.value) << Narrow(c.text);
    }
    // Blanks and case are ignored, but the word must match as a whole. "truth" is therefore false,
    // and so is "2", although it is a nonzero number.
    struct Bool {
        const wchar_t* text;
        bool value;
    } bools[] = {{L"True", true}, {L" TRUE ", true}, {L"1", true}, {L"yes", true},
                 {L"False", false}, {L"", false}, {L"2", false}, {L"truth", false}};
    for (const Bool& c : bools) EXPECT_EQ(StringUtil::ToBool(c.text), c.value) << Narrow(c.text);
    struct Compare {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } compares[] = {{L"OST_Floors", L"ost_floors", 0}, {L"family", L"FAMILY", 0}, {L"a", L"b", -1},
                    {L"B", L"a", 1},                   {L"ab", L"a", 1},          {L"", L"", 0}};
    for (const Compare& c : compares) {
        const int r = StrICmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only the sign of a comparison counts and not its
        // size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << Narrow(c.a) << " " << Narrow(c.b);
    }
}

TEST_F(ImportHostServicesTest, TheZipReaderRefusesEntriesThatLeaveItsFolder) {
    struct Case {
        const char* name;
        // Entries are packed in this order, which matters for the last case: "a" is already a file
        // when "a/b" needs it as a folder.
        std::vector<std::pair<std::wstring, std::string>> entries;
        // Names of the entries to be stored as links; the content of such an entry is the link's
        // target.
        std::vector<std::wstring> links;
        bool taken;
    } cases[] = {
        {"plain entries and a folder entry", {{L"a/b.xml", "<a/>"}, {L"c/", ""}, {L"a\\d.txt", "d"}}, {}, true},
        {"a parent part", {{L"../x", "x"}}, {}, false},
        {"an absolute name", {{L"/x", "x"}}, {}, false},
        {"a parent part inside", {{L"a/../../x", "x"}}, {}, false},
        {"a backslash parent part", {{L"..\\x", "x"}}, {}, false},
        {"a dot part", {{L"a/./x", "x"}}, {}, false},
        {"a link", {{L"l", "/etc"}}, {L"l"}, false},
        {"a file where a folder must be", {{L"a", "x"}, {L"a/b", "y"}}, {}, false},
    };
    for (const Case& c : cases) {
        const std::wstring package = Path(L"p.zip");
        // The packer has to accept the bad names, or the reader's refusal would never be reached.
        ASSERT_TRUE(ZipUtils::PackEntries(c.entries, package, nullptr, c.links)) << c.name;
        // The target lies one level below "box", so an entry "../x" would land at "box/x", inside
        // the test's folder, where the check below can see it.
        const std::wstring folder = Path(L"box/out");
        // Clears what the previous case unpacked; otherwise the files of the first case would
        // still be there when the refused ones expect none.
        FileUtility::RemoveAll(Path(L"box"));
        ZipInput zip;
        // Opening succeeds for the bad packages too. The names are judged when the entries are
        // taken.
        ASSERT_TRUE(zip.OpenZipFile(package)) << c.name;
        EXPECT_EQ(zip.TakeAll(folder), c.taken) << c.name << ": " << Narrow(zip.GetLastError());
        zip.CloseZipFile();
        EXPECT_FALSE(FileInfo(Path(L"box/x")).Exists()) << c.name;
        EXPECT_FALSE(FileInfo(Path(L"x")).Exists()) << c.name;
        // These three paths come from the first case, the one that is taken. They show that
        // "a\d.txt" is split at the backslash into a folder and a file, and that the entry "c/"
        // becomes a folder even though it has no content.
        EXPECT_EQ(FileInfo(Path(L"box/out/a/b.xml")).IsFile(), c.taken) << c.name;
        EXPECT_EQ(FileInfo(Path(L"box/out/a/d.txt")).IsFile(), c.taken) << c.name;
        EXPECT_EQ(FileInfo(Path(L"box/out/c")).IsDirectory(), c.taken) << c.name;
    }
    ZipInput none;
    EXPECT_FALSE(none.OpenZipFile(Path(L"missing.zip")));
    // A reader whose opening failed refuses to unpack instead of reporting an empty success.
    EXPECT_FALSE(none.TakeAll(Path(L"box")));
}

TEST_F(ImportHostServicesTest, FilesOfAFolderByEnding) {
    const std::wstring folder = Path(L"files");
    ASSERT_TRUE(FileUtility::CreateDirectories(FilePath::Combine(folder, L"sub")));
    // The ending is compared without regard to case, so "a.XML" counts, while "c.xml.bak" only
    // contains it.
    for (const wchar_t* name : {L"b.xml", L"a.XML", L"c.xml.bak", L"d.txt"})
        ASSERT_TRUE(FileUtility::WriteFile(FilePath::Combine(folder, name), "x"));
    // A folder whose name has the right ending must not be listed.
    ASSERT_TRUE(FileUtility::CreateDirectories(FilePath::Combine(folder, L"e.xml")));
    // Listing stays in the folder itself, so this file one level down is left out.
    ASSERT_TRUE(FileUtility::WriteFile(FilePath::Combine(folder, L"sub/f.xml"), "x"));
    // The link points to a file that does match, yet it is not listed either.
    ASSERT_EQ(::symlink(Narrow(FilePath::Combine(folder, L"b.xml")).c_str(), Narrow(FilePath::Combine(folder, L"g.xml")).c_str()), 0);
    // Full paths come back ordered by name: "a.XML" stands first although "b.xml" was written
    // before it.
    EXPECT_EQ(FileUtility::GetFiles(folder, L".xml"),
              (std::vector<std::wstring>{FilePath::Combine(folder, L"a.XML"), FilePath::Combine(folder, L"b.xml")}));
    EXPECT_TRUE(FileUtility::GetFiles(Path(L"missing"), L".xml").empty());
    EXPECT_EQ(FileSystem::GetLocalAppDataDirPath(L"AppTrax"), Path(L"appdata/AppTrax"));
}

TEST_F(ImportHostServicesTest, ModulesLoadOnlyByFullPath) {
    // The system's loader would find this library by its bare name through its search path, so
    // null shows that the name was refused.
    EXPECT_EQ(FileSystem::LoadModule(L"libc.so.6"), nullptr);
    EXPECT_EQ(FileSystem::LoadModule(Path(L"missing.so")), nullptr);
    EXPECT_EQ(FileSystem::GetModuleFunction(nullptr, "x"), nullptr);
    EXPECT_FALSE(FileSystem::UnloadModule(nullptr));
}

TEST_F(ImportHostServicesTest, ALoadTakesEveryTypeOfTheFileAndOverwritesWhenAsked) {
    IDocument* pSource = tfam::FamilyDocumentUtility::CreateFamilyDocument(BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, L"rack");
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pSource, L"types");
        // B is added before A so that the order after loading can be told from an alphabetical
        // one. The parameter holds the type's own name, which shows later whose value was loaded.
        for (const wchar_t* name : {L"B", L"A"}) {
            FamilyType* pType = fixtures::Add<FamilyType>(pSource, name);
            pType->SetFamilyParameter(L"w", name);
        }
        op->Commit();
    }
    const std::wstring path = Path(L"rack.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(pSource, path));
    // Read while the document is still open, since the pointer must not be used after the close.
    // The second close with the same id finds nothing and returns false.
    const int64_t sourceRuntime = pSource->GetRuntimeId();
    EXPECT_TRUE(IDocumentManager::Get()->CloseDocument(sourceRuntime));
    EXPECT_FALSE(IDocumentManager::Get()->CloseDocument(sourceRuntime));

    IDocument* pTarget = IDocumentManager::Get()->CreateFamilyDocument(L"t", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    // A closed document's runtime id is not handed to the next one.
    EXPECT_NE(pTarget->GetRuntimeId(), sourceRuntime);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pTarget, L"load");
    LoadFamilyInfos infos;
    infos.filePath = path;
    std::wstring error;
    LoadFamilyResult result;
    IFamily* pFamily = FamilyUtils::LoadFamily(pTarget, infos, error, tfam::FamilyLoadOptionsWithUI(1), &result);
    ASSERT_NE(pFamily, nullptr) << Narrow(error);
    EXPECT_EQ(result.familyId, pFamily->GetElementId());
    std::vector<std::wstring> names;
    for (const FamilyType* p : pFamily->GetInstanceTypes()) names.push_back(p->GetName());
    // The file's types follow a "默认" type that this test did not add itself.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"默认", L"B", L"A"}));
    // A local change for the second load to overwrite. That load must return the same family
    // object, put "A" back and leave three types, so types are matched by name and not added
    // again.
    pFamily->GetFamilyTypeByName(L"A")->SetFamilyParameter(L"w", L"changed");
    ASSERT_EQ(FamilyUtils::LoadFamily(pTarget, infos, error, tfam::FamilyLoadOptionsWithUI(1)), pFamily);
    EXPECT_EQ(pFamily->GetFamilyTypeByName(L"A")->GetFamilyParameter(L"w"), L"A");
    EXPECT_EQ(pFamily->GetInstanceTypes().size(), 3u);
    op->Commit();
}

TEST_F(ImportHostServicesTest, TheKindInitialiserByCategory) {
    namespace C = BuiltInCategoryUniIdentities;
    struct Case {
        const char* name;
        const UniIdentity& category;
        // Names the kind of pipe fitting. Empty selects the elbow, and an unknown name such as
        // "Wye" makes the initialiser return false.
        std::wstring fitting;
        bool done;
        const wchar_t* plane;  // a reference plane the kind adds, or null
    } cases[] = {
        {"window", C::BICU_WINDOW, L"", true, nullptr},
        {"point family", C::BICU_POINT_FAMILY, L"", true, nullptr},
        {"elbow by default", C::BICU_AIR_PIPE_FITTINGS, L"", true, L"接口1"},
        {"transition", C::BICU_AIR_PIPE_FITTINGS, L"Transition", true, L"入口"},
        {"an unknown fitting", C::BICU_AIR_PIPE_FITTINGS, L"Wye", false, nullptr},
        {"a category without a kind", C::BICU_MODEL_LINE, L"", false, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from a point family, so for the window and the fittings the category
        // check proves that the initialiser changed it.
        IDocument* pDoc = tfam::FamilyDocumentUtility::CreateFamilyDocument(C::BICU_POINT_FAMILY, L"");
        ASSERT_NE(pDoc, nullptr) << c.name;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"init");
        EXPECT_EQ(tfam::FamTemplateUtility::InitFamilyDocument(pDoc, c.category, 2, false, c.fitting), c.done) << c.name;
        // Written as an implication: the category is compared only where the initialiser is
        // expected to succeed, and the plane below only where the case names one.
        EXPECT_TRUE(!c.done || pDoc->GetFamilyCategory() == c.category) << c.name;
        EXPECT_TRUE(!c.plane || !DocUtil::GetElementsByName(pDoc, c.plane).empty()) << c.name;
        op->Commit();
        IDocumentManager::Get()->CloseDocument(pDoc);
    }
}

TEST_F(ImportHostServicesTest, JournalsPrintALogChannel) {
    LogManager::Get()->CreateOrGetForWrite(L"", L"通道", false)->DumpLineToSpecialFile(L"通道", L"第一行", false, false);
    // Asking for the channel again continues the same log, so both lines are printed in the order
    // they were written.
    LogManager::Get()->CreateOrGetForWrite(L"", L"通道", false)->DumpLineToSpecialFile(L"通道", L"second", false, false);
    struct Case {
        std::wstring journal;
        int failedLine;
        std::string out;
    } cases[] = {
        {L"print log 通道\n", 0, "log: 第一行\nlog: second\n"},
        {L"print log empty\n", 0, "log: none\n"},
        {L"print log\n", 1, ""},
        {L"print log 通道 more\n", 1, ""},
    };
    for (const Case& c : cases) {
        // A fresh stream for each case, so that the output compared belongs to one journal only.
        std::ostringstream out;
        std::wstring error;
        EXPECT_EQ(JournalPlayer::PlayText(c.journal, L".", out, &error), c.failedLine) << Narrow(c.journal);
        EXPECT_EQ(out.str(), c.out) << Narrow(c.journal);
    }
}
