/*
 * Checks the import's helpers for reading points, splitting text, judging whether elements are
 * parallel and writing log lines, and the formatting of such lines. Apart from the log test, each
 * test walks a table of cases and names the failing one in its message. The geometry tests build a
 * family document of their own. The log test reads the same lines back twice, from the host's
 * channel and from the file in the logs folder.
 */
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "import/ImportUtility.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace {

// Besides the failure messages, this conversion also gives the text expected in the log file.
std::string Text(const std::wstring& w) { return StringUtil::ToString(w); }

}  // namespace

class ImportUtilityTest : public HostTest {
protected:
    // The folders are made after the base set-up and released after the base tear-down, so they
    // outlast the latter.
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
    }
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }
    std::unique_ptr<fixtures::HostFolders> m_folders;
};

// Exactly three parts are required; otherwise the whole point is zero with one warning, so
// "1,2,3," with its empty fourth part loses its good numbers too. Within three parts a number is
// read as far as it goes: "4.5mm" gives 4.5, and "a" or an empty part gives 0 without a warning.
TEST_F(ImportUtilityTest, PointTexts) {
    struct Case {
        const wchar_t* text;
        Vector3d point;
        bool warned;
    } cases[] = {
        {L"1,2,3", {1, 2, 3}, false},
        {L"1.5 , -2 ,0", {1.5, -2, 0}, false},
        {L"a,2,3", {0, 2, 3}, false},
        {L"4.5mm,2e2,-0.25", {4.5, 200, -0.25}, false},
        {L"1,2", {0, 0, 0}, true},
        {L"1,2,3,", {0, 0, 0}, true},
        {L"", {0, 0, 0}, true},
        {L"1,2,", {1, 2, 0}, false},
        {L",,", {0, 0, 0}, false},
        {L",,,", {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below does not include earlier warnings.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        const Vector3d p = ImportUtility::String2Point(c.text);
        EXPECT_TRUE(Vector3dUtils::IsEqual(p, c.point)) << Text(c.text);
        EXPECT_EQ(CountWarning(L"点的格式不对"), c.warned ? 1 : 0) << Text(c.text);
    }
    EXPECT_TRUE(Vector3dUtils::IsEqual(ImportUtility::String2Point(nullptr), Vector3d()));
}

// n delimiters give n + 1 parts with empty ones kept, so ";" gives two empty parts and an empty
// text gives one. A longer delimiter is matched as a whole.
TEST_F(ImportUtilityTest, Splitting) {
    struct Case {
        std::wstring text;
        std::wstring delimiter;
        std::vector<std::wstring> parts;
    } cases[] = {
        {L"a;;b", L";", {L"a", L"", L"b"}},
        {L"abc", L";", {L"abc"}},
        {L"", L";", {L""}},
        {L"a;b;", L";", {L"a", L"b", L""}},
        {L";", L";", {L"", L""}},
        {L"1, 2, 3", L", ", {L"1", L"2", L"3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportUtility::SplitByDelimiter(c.text, c.delimiter), c.parts) << Text(c.text);
}

// The return value says whether the pair could be judged, and parallel holds the answer. It must
// be false where no judgement is possible.
TEST_F(ImportUtilityTest, PlanesAreJudgedByTheirNormals) {
    IDocument* pDoc = IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    auto plane = [&](const Vector3d& normal) {
        IReferencePlane* p = fixtures::Add<IReferencePlane>(pDoc, L"p");
        p->SetNormal(normal);
        return p->GetElementId();
    };
    const ElementId x = plane({1, 0, 0});
    const ElementId minusX = plane({-1, 0, 0});
    const ElementId y = plane({0, 1, 0});
    const ElementId level = fixtures::Add<IModelView>(pDoc, L"v")->GetElementId();
    struct Case {
        const char* name;
        ElementId a, b;
        bool judged;
        bool parallel;
    } cases[] = {
        {"opposite normals", x, minusX, true, true},
        {"same plane", x, x, true, true},
        {"crossing planes", x, y, true, false},
        {"a plane and another element", x, level, false, false},
        {"another element and a plane", level, y, false, false},
        {"an invalid id", ElementId(), x, false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value makes the check fail if the function
        // leaves the variable untouched.
        bool parallel = !c.parallel;
        EXPECT_EQ(ImportUtility::AreElementsParallel(pDoc, c.a, c.b, parallel), c.judged) << c.name;
        EXPECT_EQ(parallel, c.parallel) << c.name;
    }
}

// Between a line and a plane the rule turns round: the line is parallel when it is perpendicular
// to the normal. For a line along X, (1,0,0)·(0,1,0) = 0, so it is parallel; along Y the product
// is 1, so it is not.
TEST_F(ImportUtilityTest, SketchLinesAreJudgedByTheirDirections) {
    IDocument* pDoc = IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, L"lines");
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(pDoc, Coordinate3d());
    ASSERT_TRUE(pSketchPlane);
    tfam::FamSketch* pSketch = tfam::FamSketch::Create(pDoc, pSketchPlane->GetElementId());
    ASSERT_TRUE(pSketch);
    // A line that could not be made gives an invalid id, which then fails in the loop under the
    // case's name.
    auto line = [&](const Vector3d& start, const Vector3d& end) {
        tfam::Fam2DSketchLine* p =
            tfam::Fam2DSketchLine::Create(pDoc, pSketch->GetElementId(), pSketchPlane->GetElementId(), start, end, 0);
        return p ? p->GetElementId() : ElementId();
    };
    const ElementId alongX = line({0, 0, 0}, {100, 0, 0});
    const ElementId backX = line({100, 50, 0}, {0, 50, 0});
    const ElementId alongY = line({0, 0, 0}, {0, 100, 0});
    IReferencePlane* pPlane = fixtures::Add<IReferencePlane>(pDoc, L"p");
    pPlane->SetNormal({0, 1, 0});
    const ElementId normalY = pPlane->GetElementId();
    struct Case {
        const char* name;
        ElementId a, b;
        bool parallel;
    } cases[] = {
        {"opposite directions", alongX, backX, true},
        {"crossing lines", alongX, alongY, false},
        {"a line along a plane", alongX, normalY, true},
        {"a plane and a line along it", normalY, backX, true},
        {"a line along the plane's normal", alongY, normalY, false},
    };
    for (const Case& c : cases) {
        bool parallel = !c.parallel;
        EXPECT_TRUE(ImportUtility::AreElementsParallel(pDoc, c.a, c.b, parallel)) << c.name;
        EXPECT_EQ(parallel, c.parallel) << c.name;
    }
}

TEST_F(ImportUtilityTest, LogLinesKeepTheirOrderInTheChannelAndItsFile) {
    const std::wstring lines[] = {L"[族]转换参照平面", L"[族]参照平面 id:12转换失败", L"共2个参照平面，成功转换了1个"};
    for (const std::wstring& line : lines) ImportUtility::WriteImportLogLine(line);
    EXPECT_EQ(Testing::GetLogLines(L"Revit转TRAX"), std::vector<std::wstring>(std::begin(lines), std::end(lines)));
    std::string file;
    ASSERT_TRUE(FileUtility::ReadFile(FilePath::Combine(LogManager::Get()->GetLogsFolder(), L"Revit转TRAX.log"), file));
    // The last line ends in a newline too, and lines left from another test would break this
    // comparison.
    EXPECT_EQ(file, Text(lines[0] + L"\n" + lines[1] + L"\n" + lines[2] + L"\n"));
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
// would change the last digit. A placeholder without an argument stays as written.
TEST_F(ImportUtilityTest, FormattedLinesTakeEachArgumentByItsType) {
    struct Case {
        std::wstring formatted;
        std::wstring expected;
    } cases[] = {
        {StringUtil::FormatWString(L"[族] 拉伸体 id:%ld转换失败", int64_t(9007199254740993)),
         L"[族] 拉伸体 id:9007199254740993转换失败"},
        {StringUtil::FormatWString(L"共%d个嵌套族，成功转换了%d个", 3, 1), L"共3个嵌套族，成功转换了1个"},
        {StringUtil::FormatWString(L"%s: %d%%", std::wstring(L"板"), -3), L"板: -3%"},
        {StringUtil::FormatWString(L"id %lld of %s", int64_t(-1), L"面"), L"id -1 of 面"},
        {StringUtil::FormatWString(L"%d and %s", 7), L"7 and %s"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.formatted, c.expected) << Text(c.expected);
}
