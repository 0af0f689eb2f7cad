// The reference-plane and level passes on families of each category's template.
#include <gtest/gtest.h>

#include <sstream>

#include "ImportFoundationFixture.h"
#include "tfam/Sketch.h"
#include "import/foundation/level/LevelConverter.h"
#include "import/foundation/referencePlane/ReferencePlaneConverter.h"

using namespace vexa;
using foundation::referencePlane::ReferencePlaneConverter;
using fixtures::RefPlaneRow;

namespace {

// Seventeen digits let a value such as eps or eps / 2 come back from the package exactly. The
// limits tested below depend on that.
std::string Number(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

}  // namespace

// Start opens the family and sets the package, RunPass converts, and m_planeMap then tells which
// plane each package id led to.
class ReferencePlanePassTest : public ImportFoundationTest {
protected:
    // Runs the pass over the package's "RefPlanes"; the log lines it wrote.
    std::vector<std::wstring> RunPass() {
        // The log keeps growing during a test, so its size before the pass marks where the new
        // lines begin. The log must not be cleared in between, or the start of the slice would lie
        // past its end.
        const size_t before = LogSize();
        auto opFinder = ReferencePlaneConverter::CreateFinder(m_category);
        // The converter is a temporary that gets a plain pointer to the finder; opFinder owns it
        // and outlives the call.
        ReferencePlaneConverter(m_category, m_pFamily, m_xml, Helper(), opFinder.get()).Do(L"InterOpToTRAX/RefPlanes");
        // Kept in a local so that both iterators below belong to the same vector.
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // Looks the id up with find, so asking for an unknown id adds no entry and gives "(none)".
    std::wstring Mapped(int64_t id) const {
        const auto it = m_planeMap.find(id);
        return it == m_planeMap.end() ? L"(none)" : NameOf(it->second);
    }
};

// The index into the table is the isRef code: 0 gives 8, 13 gives 2 and 14 gives 1, while 9 to 12
// give 0.
TEST_F(ReferencePlanePassTest, IsRefCodesGiveTheHostReferenceTypes) {
    const int expected[] = {8, 4, 9, 6, 3, 7, 11, 5, 10, 0, 0, 0, 0, 2, 1};
    for (int isRef = 0; isRef <= 14; ++isRef)
        EXPECT_EQ(ReferencePlaneConverter::ConvertReferenceType(isRef), expected[isRef]) << "isRef " << isRef;
    // Codes just outside the table on either side, and one far beyond it, fall back to 0.
    for (int isRef : {-1, 15, 34})
        EXPECT_EQ(ReferencePlaneConverter::ConvertReferenceType(isRef), 0) << "isRef " << isRef;
}

// Two rows find the same template plane and two, under one id, find none and become new planes. A
// repeated id or a repeated match is no error.
TEST_F(ReferencePlanePassTest, MatchesCreatesMapsFirstIdsAndTypesByTheLastMatch) {
    Start(L"常规构件", fixtures::RefPlanes({
                           {"11", "A", "1", "1,0,0", "0,0,0"},
                           {"12", "B", "14", "1,0,0", "0,0,0"},  // matches nothing: a new plane
                           {"12", "C", "13", "0,1,0", "0,500,0", "200"},
                           {"13", "", "1", "1,0,0", "0,0,0"},  // the same template plane again
                       }));
    // All four rows count as converted: two by a match and two by a new plane.
    const std::vector<std::wstring> log = RunPass();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换参照平面", L"共4个参照平面，成功转换了4个"}));
    EXPECT_EQ(Mapped(11), L"中心(左/右)");
    // The first plane made under id 12 keeps the entry; C is created all the same but cannot be
    // reached through the map.
    EXPECT_EQ(Mapped(12), L"B");
    EXPECT_EQ(Mapped(13), L"中心(左/右)");
    // Both ids 12 made planes, typed each; the template plane took the type of its last match.
    ASSERT_TRUE(PlaneNamed(L"C"));
    // The types follow from the codes: 14 gives 1 for B, and 13 gives 2 for C.
    EXPECT_EQ(PlaneNamed(L"B")->GetReferenceType(), 1);
    EXPECT_EQ(PlaneNamed(L"C")->GetReferenceType(), 2);
    // The extent of 200 is laid out around the middle, so the maximum is 100 in both directions.
    EXPECT_EQ(PlaneNamed(L"C")->GetExtentMax(), Vector2d(100, 100));
    EXPECT_EQ(PlaneNamed(L"中心(左/右)")->GetReferenceType(), 4);
}

// Of seven rows, only 23, 26 and 27 are converted. The end planes with codes 0 and 2, the code 34
// and the unreadable code x are left out, yet all of them count in the total.
TEST_F(ReferencePlanePassTest, BeamSkipsItsEndPlanesButCountsThemAndTheLastMatchTypes) {
    Start(L"梁", fixtures::RefPlanes({
                      {"21", "", "0", "1,0,0", "0,0,0"},
                      {"22", "", "2", "1,0,0", "6000,0,0"},
                      {"23", "", "4", "0,1,0", "0,0,0"},
                      {"24", "", "34", "0,1,0", "0,0,0"},
                      {"25", "", "x", "0,1,0", "0,0,0"},
                      {"26", "杆件左", "1", "1,0,0", "0,0,0"},
                      {"27", "杆件左", "7", "1,0,0", "0,0,0"},
                  }));
    EXPECT_EQ(RunPass(), (std::vector<std::wstring>{L"[族]转换参照平面", L"共7个参照平面，成功转换了3个"}));
    // Rows that were left out must have no entry at all. Rows 26 and 27 share one plane but keep
    // an entry each.
    EXPECT_EQ(m_planeMap.size(), 3u);
    EXPECT_EQ(Mapped(23), L"中心(前/后)");
    EXPECT_EQ(Mapped(26), L"中心(左/右)");
    EXPECT_EQ(Mapped(27), L"中心(左/右)");
    // Matched twice by name: the later plane's code decides its type.
    EXPECT_EQ(PlaneNamed(L"中心(左/右)")->GetReferenceType(), 5);
}

TEST_F(ReferencePlanePassTest, WallFacesMoveTheWallPlanesAndOnlyFoundPlanesAreMapped) {
    // The window's only planes normal to Y besides the centre: the wall planes, set to ±0.05.
    Start(L"窗", fixtures::WallPlanarFaces({{"8101", "0,0.1,0", "0,1,0"},
                                            {"8102", "0,-0.1,0", "0,-1,0"},
                                            {"8103", "0,0,0", "0,1,0"},
                                            {"8104", "500,0,0", "1,0,0"}}) +
                          fixtures::RefPlanes({{"1", "", "1", "1,0,0", "0,0,0"}}));
    // The move is relative: from the template's y = 100, a shift of 0.05 - 100 ends at 0.05. A
    // plane found at 0.1 afterwards was therefore moved there by the pass.
    MoveUtils::MoveElement(PlaneNamed(L"外墙"), Vector3d(0, 0.05 - 100, 0), nullptr);
    MoveUtils::MoveElement(PlaneNamed(L"内墙"), Vector3d(0, 100 - 0.05, 0), nullptr);
    const std::vector<std::wstring> log = RunPass();
    // Only the one row of RefPlanes is counted; the four wall faces do not enter the totals.
    EXPECT_EQ(log.back(), L"共1个参照平面，成功转换了1个");
    // Compared with a tolerance, because moves such as 0.05 - 100 leave rounding errors in the
    // position.
    EXPECT_NEAR(PlaneNamed(L"外墙")->GetOrigin().Y(), 0.1, 1e-12);
    EXPECT_NEAR(PlaneNamed(L"内墙")->GetOrigin().Y(), -0.1, 1e-12);
    EXPECT_EQ(Mapped(8101), L"外墙");
    EXPECT_EQ(Mapped(8102), L"内墙");
    // The face at y = 0 finds no plane; the face normal to X was never read.
    EXPECT_EQ(Mapped(8103), L"(none)");
    EXPECT_EQ(Mapped(8104), L"(none)");
    // A face without a plane must be absent from the map, not stored with an invalid id.
    for (const auto& entry : m_planeMap) EXPECT_TRUE(entry.second.IsValid()) << entry.first;
}

// A missing section and an empty one behave alike: not even the heading line is logged.
TEST_F(ReferencePlanePassTest, NoSectionOrAnEmptyOneWritesNothing) {
    for (const char* sections : {"", "  <RefPlanes/>\n"}) {
        Start(L"常规构件", sections);
        EXPECT_TRUE(RunPass().empty()) << sections;
    }
}

// Builds on the plane pass because both passes fill the same map from package ids, and one test
// runs them one after the other.
class LevelPassTest : public ReferencePlanePassTest {
protected:
    // Takes the new log lines in the same way as RunPass, so it reports only its own lines even
    // when a plane pass ran before it.
    std::vector<std::wstring> RunLevels() {
        const size_t before = LogSize();
        auto opConverter = LevelConverter::CreateLevelConverter(m_category);
        LevelConverter(m_pFamily, m_xml, opConverter.get(), Helper()).Do(L"InterOpToTRAX/Levels");
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // Counts instead of looking up one plane, since several levels may create planes of the same
    // name. The comparison adds 1 for each plane that matches.
    size_t PlanesNamed(const std::wstring& name) const {
        size_t n = 0;
        for (const IReferencePlane* p : Planes()) n += p->GetName() == name;
        return n;
    }
};

// Each category treats heights differently. Below eps all but the wall take 上下中心; at exactly eps
// the beam gives up, the column still uses 上下中心, and the generic family creates a plane. At 3000
// the column uses 顶.
TEST_F(LevelPassTest, CategoryByElevation) {
    const double eps = Constants::DOUBLE_EPS;
    struct Case {
        const wchar_t* templateName;
        std::string elevation;
        const wchar_t* mapped;  // the plane recorded, "(none)" for none
        int converted;
        size_t heightPlanes;  // new "高度参照平面" planes
    };
    const Case cases[] = {
        {L"梁", "0", L"上下中心", 1, 0},
        {L"梁", "3000", L"(none)", 0, 0},
        {L"梁", Number(eps / 2), L"上下中心", 1, 0},
        {L"梁", Number(eps), L"(none)", 0, 0},
        {L"柱", "0", L"上下中心", 1, 0},
        {L"柱", "3000", L"顶", 1, 0},
        {L"柱", Number(eps / 2), L"上下中心", 1, 0},
        {L"柱", Number(eps), L"上下中心", 1, 0},
        {L"常规构件", "0", L"上下中心", 1, 0},
        {L"常规构件", "3000", L"高度参照平面", 1, 1},
        {L"常规构件", Number(eps / 2), L"上下中心", 1, 0},
        {L"常规构件", Number(eps), L"高度参照平面", 1, 1},
        {L"墙", "0", L"(none)", 0, 0},  // no plane "上下中心" in a wall
    };
    for (const Case& c : cases) {
        // Every case uses id 31 and needs a new family and an empty map: the second expects
        // "(none)" right after the first has mapped that id.
        Start(c.templateName, fixtures::Levels({{"31", c.elevation}}));
        const std::vector<std::wstring> log = RunLevels();
        const std::string what = StringUtil::ToString(c.templateName) + " at " + c.elevation;
        ASSERT_FALSE(log.empty()) << what;
        EXPECT_EQ(log.front(), L"[族]转换标高") << what;
        EXPECT_EQ(log.back(), L"共1个标高，成功转换了" + std::to_wstring(c.converted) + L"个") << what;
        EXPECT_EQ(Mapped(31), c.mapped) << what;
        EXPECT_EQ(PlanesNamed(L"高度参照平面"), c.heightPlanes) << what;
    }
}

// Two levels at the same height are not merged; each gets a plane and an entry of its own.
TEST_F(LevelPassTest, GenericLevelsGetPlanesOfTheirOwnAtTheirHeight) {
    Start(L"常规构件", fixtures::Levels({{"41", "2500"}, {"42", "2500"}}));
    RunLevels();
    ASSERT_EQ(PlanesNamed(L"高度参照平面"), 2u);
    EXPECT_NE(m_planeMap.at(41), m_planeMap.at(42));
    for (int64_t id : {41, 42}) {
        const auto* p = dynamic_cast<const IReferencePlane*>(m_pFamily->GetElement(m_planeMap.at(id)));
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->GetOrigin().Z(), 2500);
        // Parallel is enough: the normal may point up or down.
        EXPECT_TRUE(Vector3dUtils::IsParallel(p->GetNormal(), Vector3d::UnitZ()));
        EXPECT_EQ(p->GetPlaneProperty(), 2);
    }
}

TEST_F(LevelPassTest, BeamCountsHonestlyAndSharedIdsKeepThePlane) {
    Start(L"梁", fixtures::Levels({{"51", "0"}, {"52", "3000"}}));
    // The level at 3000 has no plane in a beam. It stays in the total of 2 but not among the
    // converted.
    EXPECT_EQ(RunLevels().back(), L"共2个标高，成功转换了1个");
    // A level under the id of an imported plane: the plane's entry stays, the level still counts.
    Start(L"常规构件", fixtures::RefPlanes({{"61", "P", "14", "0,0,1", "0,0,700"}}) + fixtures::Levels({{"61", "0"}}));
    // The plane pass has to run first, so that id 61 already leads to P when the level with the
    // same id arrives.
    RunPass();
    EXPECT_EQ(RunLevels().back(), L"共1个标高，成功转换了1个");
    EXPECT_EQ(Mapped(61), L"P");
}

TEST_F(LevelPassTest, ColumnWithoutTopLogsTheLevel) {
    Start(L"柱", fixtures::Levels({{"71", "3000"}}));
    // The column finds its top plane by name, so renaming it is enough to make the level at 3000
    // fail. The log then names the level's id, and the count stays at 0.
    PlaneNamed(L"顶")->SetName(L"顶部");
    const std::vector<std::wstring> log = RunLevels();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换标高", L"参照面71找不到", L"共1个标高，成功转换了0个"}));
}
