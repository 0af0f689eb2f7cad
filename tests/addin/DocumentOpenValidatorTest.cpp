// The document open validator: where it finds the version file and how it compares versions.
#include "ShellFixture.h"
#include "Test/TestFamilyDocumentOpenValidator.h"
#include "common/FamilyFixtures.h"

using namespace vexa;

namespace {

// Checks whether a family's unpacked model data may be opened, judged by a version file near the
// data folder. Each test lays out a temporary root with a Data folder, writes the version file in
// one or more places and passes the Data folder to a validator. It then reads the verdict, the
// version found and the error text. The files have to be in place before Validate runs, since that
// call does the reading.
class ValidatorTest : public HostTest {
protected:
    // A model-data folder "<root>/Data" as an open unpacks it.
    std::wstring DataFolder() const { return m_root / L"Data"; }
    void PutVersion(const wchar_t* place, const std::string& content) const {
        const std::wstring folder = FilePath::Combine(m_root.Path(), place);
        FileUtility::CreateDirectories(folder);
        // The content is written as given, so tests can also supply broken XML or UTF-16 bytes.
        FileUtility::WriteFile(FilePath::Combine(folder, L"carvel_version.xml"), content);
    }
    void SetUp() override {
        HostTest::SetUp();
        FileUtility::CreateDirectories(DataFolder());
    }
    fixtures::TempFolder m_root;
};

// Little-endian UTF-16 with its byte-order mark.
std::string Utf16(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    // The low byte goes first, as the byte-order mark announces. Only 16 bits of each character
    // are kept, which is enough for the plain text used here.
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace

TEST_F(ValidatorTest, VersionsCompareByTheirFirstThreeParts) {
    struct Case {
        const wchar_t* editor;
        const wchar_t* file;
        bool accepted;
        // The first warning expected, or null when there must be none.
        const wchar_t* warning;
    };
    const Case cases[] = {
        {L"1.2.0.0", L"1.2.0.0", true, nullptr},
        {L"1.2.0.0", L"1.1.9.9", true, nullptr},
        {L"1.2.0.0", L"1.2.1.0", false, nullptr},
        {L"2.1.0.0", L"1.12.0.0", true, nullptr},
        {L"1.12.0.0", L"2.1.0.0", false, nullptr},
        {L"1.10.0.0", L"2.0.0.0", false, nullptr},
        {L"2.0.0.0", L"1.10.0.0", true, nullptr},
        {L"2.0.0.1", L"2.0.0.9", true, nullptr},
        {L" 1 . 2 . 0 . 0 ", L"1.2.0.0", true, nullptr},
        {L"1.2.0.0", L" 1 . 3 . 0 . 0 ", false, nullptr},
        {L"1.2.0.0", L"2.0.0", true, L"splitted的长度不符合预期"},
        {L"1.2.0.0", L"2..0.0.0", true, L"splitted的长度不符合预期"},
        {L"1.2.0.0", L"x.0.0.0", true, L"splitted[0]转换失败"},
        {L"1.2.0.0", L"2.y.0.0", true, L"splitted[1]转换失败"},
        {L"1.2.0.0", L"2.0.z.0", true, L"splitted[2]转换失败"},
        {L"1.2.0.0", L"2.0.0.x", true, L"splitted[3]转换失败"},
        {L"bad", L"0.0.0.5", true, L"splitted的长度不符合预期"},
        {L"bad", L"0.0.1.0", false, L"splitted的长度不符合预期"},
        {L"1.2.0.0", L"99999999999.0.0.0", false, nullptr},
        {L"1.2.0.0", L"1.2.2147483648.0", false, nullptr},
        {L"1.2.0.0", L"1.2.0.99999999999", true, nullptr},
        {L"1.2.0.0", L"2147483647.0.0.0", false, nullptr},
        {L"1.2.0.0", L"-99999999999.0.0.0", true, L"splitted[0]转换失败"},
        {L"99999999999.0.0.0", L"99999999999.0.0.0", true, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(std::wstring(c.editor) + L" opening " + c.file);
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        Testing::SetEditorVersion(c.editor);
        PutVersion(L"Config", tfam::CarvelVersionToXML::ToXml(c.file));
        TestFamilyDocumentOpenValidator validator;
        EXPECT_EQ(validator.Validate(DataFolder()), c.accepted) << name;
        EXPECT_EQ(validator.GetErrorMessage(), c.accepted ? L"" : L"该族文件的版本过高，文件打开失败。") << name;
        // The version is reported as written in the file, with its spaces, even when it could not
        // be parsed.
        EXPECT_EQ(validator.GetFileVersion(), c.file) << name;
        EXPECT_EQ(Warnings().empty(), c.warning == nullptr) << name;
        if (c.warning) {
            EXPECT_EQ(Warnings().front(), c.warning) << name;
        }
    }
}

TEST_F(ValidatorTest, TheVersionFileIsLookedForInThreePlaces) {
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> files;  // place, version
        const wchar_t* found;
    };
    // The fourth part differs from place to place, so the version reported tells which file was
    // read, while the verdict does not depend on it.
    const Case cases[] = {
        {"beside the data", {{L"Data", L"1.0.0.1"}, {L"Config", L"1.0.0.2"}, {L"Data/Config", L"1.0.0.3"}}, L"1.0.0.1"},
        {"../Config before ./Config", {{L"Config", L"1.0.0.2"}, {L"Data/Config", L"1.0.0.3"}}, L"1.0.0.2"},
        {"./Config", {{L"Data/Config", L"1.0.0.3"}}, L"1.0.0.3"},
    };
    for (const Case& c : cases) {
        FileUtility::RemoveAll(m_root / L"Config");
        // Removing Data also removes the Config folder inside it. Data is then made again, because
        // it is the folder handed to the validator.
        FileUtility::RemoveAll(DataFolder());
        FileUtility::CreateDirectories(DataFolder());
        for (const auto& f : c.files) PutVersion(f.first, tfam::CarvelVersionToXML::ToXml(f.second));
        TestFamilyDocumentOpenValidator validator;
        EXPECT_TRUE(validator.Validate(DataFolder(), DocumentLoadOptions())) << c.name;
        EXPECT_EQ(validator.GetFileVersion(), c.found) << c.name;
    }
}

TEST_F(ValidatorTest, MissingUnreadableAndUnusualVersionFiles) {
    TestFamilyDocumentOpenValidator validator;
    // With no version file at all, the family is refused as too old, not reported as a read error.
    EXPECT_FALSE(validator.Validate(DataFolder()));
    EXPECT_EQ(validator.GetErrorMessage(), L"该族版本较低，与本版本不兼容，无法载入。");
    // A folder named like the file is not the file.
    FileUtility::CreateDirectories(m_root / L"Config/carvel_version.xml");
    EXPECT_FALSE(TestFamilyDocumentOpenValidator().Validate(DataFolder()));
    // The folder has to go, because the cases below write a file at the same path.
    FileUtility::RemoveAll(m_root / L"Config");

    struct Case {
        const char* name;
        std::string content;
        bool accepted;
        const wchar_t* version;
    };
    const Case cases[] = {
        {"malformed", "<Root><CarvelVersion>1.0", false, L""},
        {"empty", "", false, L""},
        {"another root", "<Other><CarvelVersion>9.0.0.0</CarvelVersion></Other>", true, L""},
        {"no version element", "<Root><Other/></Root>", true, L""},
        {"UTF-16", Utf16(L"<Root><CarvelVersion>9.0.0.0</CarvelVersion></Root>"), false, L"9.0.0.0"},
    };
    for (const Case& c : cases) {
        PutVersion(L"Config", c.content);
        TestFamilyDocumentOpenValidator v;
        EXPECT_EQ(v.Validate(DataFolder()), c.accepted) << c.name;
        EXPECT_EQ(v.Validate(DataFolder(), DocumentLoadOptions(false, false, false, false, true, true, 0, L"x", false)),
                  c.accepted)
            << c.name << ": the options do not matter";
        EXPECT_EQ(v.GetFileVersion(), c.version) << c.name;
        // The names are turned into std::string because comparing two const char pointers would
        // compare addresses. Only the start of the message is checked.
        if (std::string(c.name) == "malformed" || std::string(c.name) == "empty") {
            EXPECT_TRUE(StringUtil::StartsWith(v.GetErrorMessage(), L"读取版本文件失败，")) << c.name;
        }
    }

    // A refusal's text stays after a later check succeeds.
    PutVersion(L"Config", tfam::CarvelVersionToXML::ToXml(L"9.0.0.0"));
    // This is the validator from the top of the test, so the new refusal replaces its earlier
    // message about an old version.
    EXPECT_FALSE(validator.Validate(DataFolder()));
    PutVersion(L"Config", tfam::CarvelVersionToXML::ToXml(L"1.0.0.0"));
    EXPECT_TRUE(validator.Validate(DataFolder()));
    // The message is therefore meaningful only after Validate has returned false.
    EXPECT_EQ(validator.GetErrorMessage(), L"该族文件的版本过高，文件打开失败。");
}
