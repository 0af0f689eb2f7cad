/*
 * Drives the zmExportRevitAutoTest command against a stub library that answers with the text of
 * the input file, so a test scripts the library's reply by writing a file. What the command did is
 * then read from the message boxes, the logged warnings and the folders left on disk. The fixture
 * swaps the add-ins folder for the stub's around each test, on top of the base fixture's own
 * set-up. The largest table pins down which export folders the command may delete once it is done.
 */
#include <unistd.h>

#include "ImportRevitFixture.h"

using namespace vexa;

namespace {

std::string Narrow(const std::wstring& w) { return StringUtil::ToString(w); }

}  // namespace

class ExportRevitTest : public ImportRevitTest {
protected:
    void SetUp() override {
        ImportRevitTest::SetUp();
        // Read before it is replaced, because TearDown hands this value back; otherwise the stub's
        // folder would stay set after the test.
        m_addins = Testing::GetAddinsFolder();
        Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_STUB_LIB_DIR));
    }
    void TearDown() override {
        Testing::SetAddinsFolder(m_addins);
        ImportRevitTest::TearDown();
    }
    // Runs the export on a file whose text the stub library answers.
    bool Export(const std::string& answer) {
        const std::wstring input = Path(L"project.pvd");
        FileUtility::WriteFile(input, answer);
        // A true result does not mean that the export succeeded: the tests expect it for an
        // unreadable answer and for a missing library too, so they judge success by the message
        // boxes.
        return Run(L"zmExportRevitAutoTest", {{L"FilePath", input}});
    }
    // The path goes into the attribute unescaped, so it must hold no quote, ampersand or less-than
    // sign. It names a file, and the folder at stake is what precedes its last separator:
    // /exp/run/out.xml stands for /exp/run.
    static std::string Answer(const std::wstring& dir, const char* element = "XmlDir") {
        return "<InterOpToRevit><" + std::string(element) + " dir=\"" + Narrow(dir) + "\"/></InterOpToRevit>";
    }

    std::wstring m_addins;
};

TEST_F(ExportRevitTest, RemovesOnlyAFolderStrictlyBelowTheTemporaryFolder) {
    const std::wstring temp = FileSystem::GetTempDirPath();
    const std::wstring outside = Path(L"outside");
    const std::wstring beside = Path(L"home");
    ASSERT_TRUE(FileUtility::CreateDirectories(outside) && FileUtility::CreateDirectories(beside));
    // By its text, temp/link/inner lies below the temporary folder, but it resolves to
    // outside/inner. The case using it fails if only the text of the path is compared.
    ASSERT_EQ(::symlink(Narrow(outside).c_str(), Narrow(temp + L"/link").c_str()), 0);
    struct Case {
        const char* name;
        std::wstring made;     // a folder made before the export
        std::string answer;
        std::wstring removed;  // the folder that must be gone, or empty
        std::vector<std::wstring> kept;
        bool warned;
    } cases[] = {
        {"a folder below the temporary folder", temp + L"/exp/run", Answer(temp + L"/exp/run/out.xml"),
         temp + L"/exp/run", {temp + L"/exp"}, false},
        {"cut at a backslash", temp + L"/exp/run", Answer(temp + L"/exp/run\\out.xml"), temp + L"/exp/run",
         {temp + L"/exp"}, false},
        {"the family folder when there is no other", temp + L"/fam", Answer(temp + L"/fam/f.xml", "FamilyXmlDir"),
         temp + L"/fam", {temp}, false},
        {"the temporary folder itself", L"", Answer(temp + L"/out.xml"), L"", {temp}, true},
        {"the root", L"", Answer(L"/out.xml"), L"", {temp}, true},
        {"a folder beside the temporary folder", L"", Answer(beside + L"/out.xml"), L"", {beside}, true},
        {"a parent part", L"", Answer(temp + L"/../out.xml"), L"", {temp}, true},
        {"a parent part back inside", L"", Answer(temp + L"/exp/../out.xml"), L"", {temp}, true},
        {"a link leading out", outside + L"/inner", Answer(temp + L"/link/inner/out.xml"), L"",
         {outside + L"/inner", temp + L"/link"}, true},
        {"no separator", L"", Answer(L"out.xml"), L"", {temp}, false},
    };
    for (const Case& c : cases) {
        // Warnings pile up, so one from an earlier case would satisfy the check for this one.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        ASSERT_TRUE(c.made.empty() || FileUtility::CreateDirectories(c.made)) << c.name;
        const size_t boxes = Boxes().size();
        EXPECT_TRUE(Export(c.answer)) << c.name;
        EXPECT_TRUE(c.removed.empty() || !FileInfo(c.removed).Exists()) << c.name;
        for (const std::wstring& kept : c.kept) {
            EXPECT_TRUE(FileInfo(kept).Exists()) << c.name << ": " << Narrow(kept);
        }
        EXPECT_EQ(HasWarningContaining(L"导出目录不在临时目录下，不删除"), c.warned) << c.name;
        ASSERT_EQ(Boxes().size(), boxes + 1) << c.name;
        // A refused deletion is only a warning: the export still reports success.
        EXPECT_EQ(Boxes().back(), L"导出Revit | 导出成功 | 1") << c.name;
    }
}

TEST_F(ExportRevitTest, AnswersThatEndTheCommand) {
    struct Case {
        const char* name;
        std::string answer;
        bool success;
    } cases[] = {
        {"an empty answer", "", false},
        {"an answer that does not parse", "<InterOpToRevit", false},
        {"another root", "<Other/>", false},
        {"no folder element", "<InterOpToRevit/>", true},
        {"an empty folder", "<InterOpToRevit><XmlDir dir=\"\"/></InterOpToRevit>", true},
    };
    for (const Case& c : cases) {
        const size_t boxes = Boxes().size();
        EXPECT_TRUE(Export(c.answer)) << c.name;
        // The root element decides: without InterOpToRevit no box appears, while a missing or
        // empty folder still counts as success with nothing to delete.
        EXPECT_EQ(Boxes().size(), boxes + (c.success ? 1 : 0)) << c.name;
    }
}

TEST_F(ExportRevitTest, AMissingLibraryIsNamedAndACancelledDialogEnds) {
    const std::wstring empty = Path(L"no-addins");
    ASSERT_TRUE(FileUtility::CreateDirectories(empty));
    Testing::SetAddinsFolder(empty);
    EXPECT_TRUE(Export("<InterOpToRevit/>"));
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"导出Revit | 找不到导出库：" + FileSystem::GetCanonicalPath(empty) +
                                                L"/libInterOpRevitProject.so | 1"});

    // An empty queued answer stands for a cancelled dialog, which the command opens because no
    // FilePath is given. The box count below stays at the one from the missing library.
    Testing::QueueOpenFileAnswer(L"");
    EXPECT_TRUE(Run(L"zmExportRevitAutoTest"));
    EXPECT_EQ(Boxes().size(), 1u);
    ASSERT_EQ(Testing::GetFileDialogs().size(), 1u);
    EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"pvd(*.pvd)");
}
