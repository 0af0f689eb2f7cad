// The sample packages of examples/ are written by this generator. Run it with VEXA_WRITE_EXAMPLES=1
// to write examples/shelf.2fmx and examples/window.2fmx again; otherwise it checks that the
// committed files are its output, and imports them.
#include <cstdlib>

#include "ImportRevitFixture.h"
#include "common/RevitExamples.h"

using namespace vexa;

TEST_F(ImportRevitTest, ExampleRevitPackagesAreWhatTheGeneratorWrites) {
    struct Case {
        const wchar_t* file;
        fixtures::RevitPackage (*build)();
        std::vector<std::wstring> families;
        std::wstring summary;
    } cases[] = {
        {L"shelf.2fmx", fixtures::ShelfPackage, {L"Bracket"},
         importText::Summary(L"Shelf", L"\n共1个嵌套族，成功转换了1个")},
        {L"window.2fmx", fixtures::WindowPackage, {}, importText::Summary(L"Window")},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file);
        ResetWithFamily();
        const std::wstring generated = Path(c.file);
        ASSERT_TRUE(c.build().Write(generated)) << name;
        const std::wstring committed = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + c.file;
        const char* write = std::getenv("VEXA_WRITE_EXAMPLES");
        if (write && std::string(write) == "1") {
            ASSERT_TRUE(FileUtility::Copy(generated, committed)) << name;
        }
        std::string generatedBytes;
        std::string committedBytes;
        ASSERT_TRUE(FileUtility::ReadFile(generated, generatedBytes)) << name;
        ASSERT_TRUE(FileUtility::ReadFile(committed, committedBytes)) << name << ": write it with VEXA_WRITE_EXAMPLES=1";
        EXPECT_TRUE(generatedBytes == committedBytes) << name << ": the package differs, regenerate with VEXA_WRITE_EXAMPLES=1";

        ASSERT_TRUE(ImportPath(committed)) << name;
        EXPECT_EQ(Families(), c.families) << name;
        EXPECT_EQ(Boxes().back(), c.summary) << name;
        EXPECT_TRUE(Leftovers().empty()) << name;
    }
}
