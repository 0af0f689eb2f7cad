// The sections that come before the forms: sketch planes and sketches, reference lines, 3D paths,
// profiles and profile families, each on its own and in an import through the command.
#include <gtest/gtest.h>

#include <algorithm>

#include "ImportFoundationFixture.h"
#include "import/ImportRevitFamily.h"
#include "import/foundation/Path3dConverter.h"
#include "import/foundation/ProfileConverter.h"
#include "import/foundation/ProfileFamilyInstanceConverter.h"
#include "import/foundation/ReferenceLineConverter.h"
#include "import/foundation/SketchConverter.h"
#include "import/foundation/SketchPlaneConverter.h"
#include "tfam/Constraint.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Instance.h"
#include "vexa/Parameters.h"

using namespace vexa;

// Runs single converter passes directly on the XML that Start loads and hands back just the log
// lines each run added. The passes share the id maps and the family of the base fixture, so a
// later pass finds what an earlier one made, and a test can read those maps or put entries in them
// between passes.
class ImportSketchSectionsTest : public ImportFoundationTest {
protected:
    // Takes the LogSize() read before a pass and returns what was appended since. The log is held
    // in a local so that both iterators come from the same vector; the count must not exceed the
    // present log length.
    std::vector<std::wstring> LogSince(size_t before) const {
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // The sketch-plane and sketch passes, as the orchestrator runs them; their log lines.
    std::vector<std::wstring> RunSketchPasses() {
        const size_t before = LogSize();
        // Planes go first: a sketch finds its plane through m_sketchPlaneMap, and one whose
        // sketchPlaneId has no entry there fails.
        foundation::SketchPlaneConverter(m_xml, Helper()).Do(L"InterOpToTRAX/SketchPlanes");
        foundation::SketchConverter(m_xml, Helper()).Do(L"InterOpToTRAX/Sketchs");
        return LogSince(before);
    }
    std::vector<std::wstring> RunReferenceLines() {
        const size_t before = LogSize();
        // One converter takes the straight section and then the arc section. Each section that is
        // present writes its own count line, and a missing one writes nothing.
        ReferenceLineConverter converter(m_xml, Helper());
        converter.Do(L"InterOpToTRAX/ModelLines");
        converter.Do(L"InterOpToTRAX/ModelArcs");
        return LogSince(before);
    }
    // ProfileConverter draws into sketches that already exist, so a test that expects curves has
    // to call RunSketchPasses first. The paths and the profile family instances do not need that.
    std::vector<std::wstring> RunProfilePasses() {
        const size_t before = LogSize();
        foundation::Path3dConverter(m_xml, Helper()).Do(L"InterOpToTRAX/Path3Ds");
        foundation::ProfileConverter(m_pFamily, m_xml, Helper()).Do(L"InterOpToTRAX/Profiles");
        ProfileFamilyInstanceConverter(m_pFamily, m_xml, Helper()).Do(L"InterOpToTRAX/ProfileFamilyInstances");
        return LogSince(before);
    }
    // Returns the ids in the map's own order; the expected lists in the tests are written in
    // ascending order to match.
    static std::vector<int64_t> Keys(const RevitIdMap& map) {
        std::vector<int64_t> keys;
        for (const auto& entry : map) keys.push_back(entry.first);
        return keys;
    }
    // Follows a package id through a map to its element. Gives null both when the id has no entry
    // and when the element it names is not a T, so one ASSERT_TRUE covers both.
    template <class T>
    T* Mapped(const RevitIdMap& map, int64_t id) const {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : dynamic_cast<T*>(m_pFamily->GetElement(it->second));
    }
};

namespace {

// A frame in the world XY plane at the origin. It carries no id, so each row puts its own in
// front, or leaves it out to test a missing one.
const char* const kPlaneUp = R"(origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0")";

// Each row is the attribute list of one SketchPlane element. The section element is written even
// for an empty list, which is not the same input as a missing section.
std::string SketchPlanes(const std::vector<std::string>& rows) {
    std::string xml = "  <SketchPlanes>\n";
    for (const std::string& row : rows) xml += "    <SketchPlane " + row + "/>\n";
    return xml + "  </SketchPlanes>\n";
}
// The section name is spelled as in the path the sketch pass reads, InterOpToTRAX/Sketchs; another
// spelling would count as a missing section.
std::string Sketchs(const std::vector<std::string>& rows) {
    std::string xml = "  <Sketchs>\n";
    for (const std::string& row : rows) xml += "    <Sketch " + row + "/>\n";
    return xml + "  </Sketchs>\n";
}

}  // namespace

TEST_F(ImportSketchSectionsTest, SketchPlanesAndSketches) {
    const std::string up = kPlaneUp;
    struct Case {
        const char* what;
        std::string sections;
        std::vector<std::wstring> log;
        std::vector<int64_t> planes, sketches;  // map keys
        // Elements are counted apart from map keys because the two can differ: two planes with id
        // 1 give two elements but one key.
        size_t planeElements, sketchElements;
    };
    // A missing section logs nothing, and an empty one logs a zero count without the caption. A
    // failing sketch ends its section: after 9876543210123, whose plane 7 is unmapped, sketch 5 is
    // not made and no count line follows. That id is too large for 32 bits, so it also checks that
    // ids keep their full width. A missing id reads as 0, which is why the sketch asking for plane
    // 0 finds the unnumbered plane.
    const Case cases[] = {
        {"no sections", "", {}, {}, {}, 0, 0},
        {"empty sections", "  <SketchPlanes/>\n  <Sketchs/>\n",
         {L"共0个草图平面，成功转换了0个", L"共0个草图，成功转换了0个"}, {}, {}, 0, 0},
        {"good ones, of any element name",
         SketchPlanes({"id=\"1\" name=\"A\" " + up, "id=\"2\" name=\"B\" " + up}) +
             "  <Sketchs>\n    <Sketch id=\"3\" sketchPlaneId=\"2\" name=\"S\"/>\n    <Other id=\"4\" "
             "sketchPlaneId=\"1\" name=\"T\"/>\n  </Sketchs>\n",
         {L"[族]转换草图平面", L"共2个草图平面，成功转换了2个", L"[族]转换草图", L"共2个草图，成功转换了2个"},
         {1, 2}, {3, 4}, 2, 2},
        {"a sketch failing in the middle",
         SketchPlanes({"id=\"1\" name=\"A\" " + up}) +
             Sketchs({"id=\"3\" sketchPlaneId=\"1\"", "id=\"9876543210123\" sketchPlaneId=\"7\"",
                      "id=\"5\" sketchPlaneId=\"1\""}),
         {L"[族]转换草图平面", L"共1个草图平面，成功转换了1个", L"[族]转换草图", L"[族]草图 id:9876543210123转换失败"},
         {1}, {3}, 1, 1},
        {"a duplicate id", SketchPlanes({"id=\"1\" name=\"A\" " + up, "id=\"1\" name=\"B\" " + up}) +
                                 Sketchs({"id=\"3\" sketchPlaneId=\"1\""}),
         {L"[族]转换草图平面", L"共2个草图平面，成功转换了2个", L"[族]转换草图", L"共1个草图，成功转换了1个"},
         {1}, {3}, 2, 1},
        {"a missing id", SketchPlanes({"name=\"A\" " + up}) + Sketchs({"sketchPlaneId=\"0\""}),
         {L"[族]转换草图平面", L"共1个草图平面，成功转换了1个", L"[族]转换草图", L"共1个草图，成功转换了1个"},
         {0}, {0}, 1, 1},
    };
    // The counts and keys are exact for each case, so they hold only if Start leaves nothing over
    // from the case before.
    for (const Case& c : cases) {
        Start(L"常规构件", c.sections);
        EXPECT_EQ(RunSketchPasses(), c.log) << c.what;
        EXPECT_EQ(Keys(m_sketchPlaneMap), c.planes) << c.what;
        EXPECT_EQ(Keys(m_sketchMap), c.sketches) << c.what;
        EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamSketchPlane>().size(), c.planeElements) << c.what;
        EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamSketch>().size(), c.sketchElements) << c.what;
        // One warning is expected when the last log line reports a failure. Sketches run last, so
        // that line is theirs. The empty() test must come first, because back() on an empty vector
        // is undefined.
        EXPECT_EQ(CountWarning(L"pSketch为空"), c.log.empty() || c.log.back().find(L"失败") == std::wstring::npos ? 0 : 1)
            << c.what;
        // Each sketch sits on a mapped plane, which records it.
        for (const auto& entry : m_sketchMap) {
            const auto* pSketch = Mapped<tfam::FamSketch>(m_sketchMap, entry.first);
            ASSERT_TRUE(pSketch) << c.what;
            const auto* pPlane = dynamic_cast<const tfam::FamSketchPlane*>(m_pFamily->GetElement(pSketch->GetSketchPlaneId()));
            ASSERT_TRUE(pPlane) << c.what;
            // With a duplicate plane id there are two plane elements but one map entry. Comparing
            // with the map's values shows that the sketch stands on the mapped plane and not on
            // the other.
            bool mappedPlane = false;
            for (const auto& plane : m_sketchPlaneMap) mappedPlane = mappedPlane || plane.second == pPlane->GetElementId();
            EXPECT_TRUE(mappedPlane) << c.what << ": the first plane of its id";
            EXPECT_EQ(pPlane->GetSketchId(), pSketch->GetElementId()) << c.what;
        }
    }
}

// The origin 1e999 is beyond the range of a double, so plane 2 fails. Plane 1, made before it,
// stays mapped; plane 3 is not reached, and sketch 4, which names plane 3, then fails in its turn.
// The failure ends the plane section but does not stop the sketch pass from running.
TEST_F(ImportSketchSectionsTest, ASketchPlaneThatCannotBeMadeEndsItsSection) {
    Start(L"常规构件", SketchPlanes({"id=\"1\" " + std::string(kPlaneUp),
                                     R"(id="2" origin="1e999,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0")",
                                     "id=\"3\" " + std::string(kPlaneUp)}) +
                           Sketchs({"id=\"4\" sketchPlaneId=\"3\""}));
    EXPECT_EQ(RunSketchPasses(), (std::vector<std::wstring>{L"[族]转换草图平面", L"[族]草图平面 id:2转换失败",
                                                            L"[族]转换草图", L"[族]草图 id:4转换失败"}));
    EXPECT_EQ(Keys(m_sketchPlaneMap), std::vector<int64_t>{1});
    EXPECT_EQ(CountWarning(L"pSketchPlane为空"), 2) << "the creator's and the section's";
}

// Puts the host planes into the maps by hand, so reference lines can be tested without running the
// sketch-plane pass.
class ImportReferenceLinesTest : public ImportSketchSectionsTest {
protected:
    // The package's sketch plane 50 at the world XY, on the package's reference plane 10.
    void StartWithPlane(const std::string& modelLines, const std::string& modelArcs = "") {
        Start(L"常规构件", modelLines + modelArcs);
        // This has to follow Start, since the plane is created in the family Start sets up.
        // ASSERT_TRUE works here because the function returns void; when it fails it leaves this
        // helper, not the test that called it.
        tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
        ASSERT_TRUE(pSketchPlane);
        m_sketchPlaneMap[50] = pSketchPlane->GetElementId();
        m_planeMap[10] = AddPlane(L"Host", Vector3d::Zero(), Vector3d::UnitZ(), 0)->GetElementId();
    }
    // The rows bring their own indentation and line ends; this adds just the section element
    // around them.
    static std::string Section(const char* name, const std::string& rows) {
        return std::string("  <") + name + ">\n" + rows + "  </" + name + ">\n";
    }
    ReferenceLine* Line(int64_t id) const { return Mapped<ReferenceLine>(m_curveMap, id); }
    // Counts the elements in the family, including a line that was created but lost its map key to
    // an earlier one.
    size_t LineCount() const { return m_pFamily->GetElementsOf<ReferenceLine>().size(); }
};

namespace {

// The defaults give a line of length 100 along x on sketch plane 50, the one StartWithPlane maps.
// The id is text, so that "07" and "7" can be told apart in the XML.
std::string RefLine(const std::string& id, const std::string& extra = "", const std::string& ends = "start=\"0,0,0\" end=\"100,0,0\"") {
    return "    <Line isRefLine=\"True\" id=\"" + id + "\" " + ends + " sketchPlaneId=\"50\" " + extra + "/>\n";
}
// Two semicircles of radius 60 under one id. Each starts where the other ends, around the same
// centre and normal, so together they make a full circle.
const char* const kHalves = R"(    <Arc isRefLine="True" id="8" isbound="True" start="-60,0,0" end="60,0,0" center="0,0,0" normal="0,0,1" sketchPlaneId="50"/>
    <Arc isRefLine="True" id="8" isbound="True" start="60,0,0" end="-60,0,0" center="0,0,0" normal="0,0,1" sketchPlaneId="50"/>
)";

}  // namespace

TEST_F(ImportReferenceLinesTest, GroupsCountsAndWordings) {
    struct Case {
        const char* what;
        std::string lines, arcs;
        std::vector<std::wstring> log;
        std::vector<int64_t> mapped;
        size_t created;
    };
    // Elements with the same id text form one group, and groups are what the log counts. Two half
    // arcs become one circle, counted as 1, while three lines or four arcs under one id fail. "07"
    // and "7" are separate groups, yet both give the numeric key 7, hence two lines created and
    // one key. Unlike a failed sketch, a failed group is still followed by the count line.
    // Elements not marked isRefLine="True" are left out of the count.
    const Case cases[] = {
        {"two bound halves: one circle",
         Section("ModelLines", RefLine("1")), Section("ModelArcs", kHalves),
         {L"共1个参照线（直线型），成功转换了1个", L"共1个参照线（弧形或圆形），成功转换了1个"}, {1, 8}, 2},
        {"three elements under one id",
         Section("ModelLines", RefLine("5") + RefLine("5") + RefLine("5")), "",
         {L"[族]参照线 id:5转换失败", L"共1个参照线（直线型），成功转换了0个"}, {}, 0},
        {"07 and 7: two groups, the first keeps the key",
         Section("ModelLines", RefLine("07") + RefLine("7", "", "start=\"0,50,0\" end=\"100,50,0\"")), "",
         {L"共2个参照线（直线型），成功转换了2个"}, {7}, 2},
        {"no reference line at all, an arc section too",
         Section("ModelLines", "    <Line isRefLine=\"False\" id=\"3\" start=\"0,0,0\" end=\"1,0,0\" sketchPlaneId=\"50\"/>\n"),
         Section("ModelArcs", "    <Arc id=\"4\" isbound=\"False\" center=\"0,0,0\" radius=\"5\" sketchPlaneId=\"50\"/>\n"),
         {L"共0个参照线（直线型），成功转换了0个", L"共0个参照线（直线型），成功转换了0个"}, {}, 0},
        {"an arc section whose lines all fail keeps the straight wording",
         "", Section("ModelArcs", kHalves + std::string(kHalves)),
         {L"[族]参照线 id:8转换失败", L"共1个参照线（直线型），成功转换了0个"}, {}, 0},
        {"a line on an unknown sketch plane",
         Section("ModelLines", "    <Line isRefLine=\"True\" id=\"9\" start=\"0,0,0\" end=\"1,0,0\" sketchPlaneId=\"51\"/>\n"), "",
         {L"[族]参照线 id:9转换失败", L"共1个参照线（直线型），成功转换了0个"}, {}, 0},
    };
    for (const Case& c : cases) {
        StartWithPlane(c.lines, c.arcs);
        EXPECT_EQ(RunReferenceLines(), c.log) << c.what;
        EXPECT_EQ(Keys(m_curveMap), c.mapped) << c.what;
        EXPECT_EQ(LineCount(), c.created) << c.what;
    }
    // The key of "07" and "7" holds the line of "07".
    StartWithPlane(Section("ModelLines", RefLine("07") + RefLine("7", "", "start=\"0,50,0\" end=\"100,50,0\"")));
    RunReferenceLines();
    ASSERT_TRUE(Line(7));
    EXPECT_TRUE(Vector3dUtils::IsEqual(Line(7)->GetCurve3d()->GetStartPoint(), Vector3d(0, 0, 0)));
}

TEST_F(ImportReferenceLinesTest, IsRefGivesTheReferenceType) {
    struct Case {
        const char* isRef;  // null: no attribute
        int type;
    };
    // Just 1 and 2 are taken over; other numbers, a word and a missing attribute give 0. "2.9"
    // gives 2, so the fraction is dropped: rounding would make it 3, which counts as 0.
    const Case cases[] = {{"1", 1}, {"2", 2}, {"0", 0}, {"3", 0}, {"-1", 0}, {"two", 0}, {nullptr, 0}, {"2.9", 2}};
    std::string rows;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        rows += RefLine(std::to_string(i + 1), cases[i].isRef ? std::string("isRef=\"") + cases[i].isRef + "\"" : "",
                        "start=\"0," + std::to_string(10 * i) + ",0\" end=\"100," + std::to_string(10 * i) + ",0\"");
    StartWithPlane(Section("ModelLines", rows));
    RunReferenceLines();
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const ReferenceLine* pLine = Line(static_cast<int64_t>(i + 1));
        const std::string what = cases[i].isRef ? cases[i].isRef : "(missing)";
        ASSERT_TRUE(pLine) << what;
        EXPECT_EQ(pLine->GetProjectReferenceType(), cases[i].type) << what;
    }
}

// Adds nothing to the base; it gives the path and profile tests a suite name of their own.
class ImportProfileSectionsTest : public ImportSketchSectionsTest {};

TEST_F(ImportProfileSectionsTest, PathsInsertAndProfilesDrawInTheSketchOfTheirPlane) {
    // Plane 1 has sketch 3, plane 2 has no sketch, and plane 99 does not exist. The four profile
    // children cover a good triangle, a wrong element name, and these two planes that offer no
    // sketch to draw in.
    Start(L"常规构件", SketchPlanes({"id=\"1\" " + std::string(kPlaneUp), "id=\"2\" " + std::string(kPlaneUp)}) +
                           Sketchs({"id=\"3\" sketchPlaneId=\"1\""}) + R"(  <Path3Ds>
    <Path3D id="5" name="First"/>
    <Path3D id="5" name="Second"/>
    <Path3D id="6" name="Third"/>
  </Path3Ds>
  <Profiles>
    <Profile sketchPlaneId="1">
      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="0,80,0"/>
      <Line id="13" start="0,80,0" end="0,0,0"/>
    </Profile>
    <Profiles sketchPlaneId="1">
      <Line id="21" start="0,0,0" end="50,0,0"/>
    </Profiles>
    <Profile sketchPlaneId="2">
      <Line id="31" start="0,0,0" end="50,0,0"/>
    </Profile>
    <Profile sketchPlaneId="99">
      <Line id="41" start="0,0,0" end="50,0,0"/>
    </Profile>
  </Profiles>
)");
    // Fills the plane and sketch maps by which a profile gets from its sketchPlaneId to the sketch
    // it draws in.
    RunSketchPasses();
    const std::vector<std::wstring> log = RunProfilePasses();
    // The profile section writes its caption but no count, and the three children passed over
    // leave no line in the log, so the checks on curves below are what show they were skipped.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换3d路径", L"共3个3d路径，成功转换了3个", L"[族]转换轮廓"}));
    // Both paths of id 5 exist; the map keeps the first.
    EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamPath3d>().size(), 3u);
    ASSERT_TRUE(Mapped<tfam::FamPath3d>(m_pathMap, 5));
    EXPECT_EQ(Mapped<tfam::FamPath3d>(m_pathMap, 5)->GetName(), L"First");
    // The profile closed its triangle in the sketch of plane 1; the misnamed child, the plane
    // without a sketch and the unmapped plane drew nothing.
    EXPECT_EQ(Keys(m_curveMap), (std::vector<int64_t>{11, 12, 13}));
    const auto* pSketch = Mapped<tfam::FamSketch>(m_sketchMap, 3);
    ASSERT_TRUE(pSketch);
    std::vector<tfam::SketchPolygon> polygons;
    EXPECT_EQ(pSketch->GetPolygons(polygons), tfam::ESS_Closed);
    EXPECT_EQ(pSketch->GetCurves().size(), 3u);
    // One constraint for each corner of the triangle: (100,0,0), (0,80,0) and (0,0,0).
    EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamConstraint>().size(), 3u);
    // Counted over the whole family, so a curve drawn into some other sketch would show up here,
    // though the check on sketch 3 alone would miss it.
    EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamSketchCurve>().size(), 3u);
    // Drawn profiles enter their lines in m_curveMap under the line ids and leave this map alone.
    EXPECT_TRUE(m_profileMap.empty());
}

TEST_F(ImportProfileSectionsTest, EmptyOrMissingSectionsStaySilent) {
    // The inputs are no section, self-closed sections, and a section holding nothing but white
    // space. Here an empty section writes no zero count, unlike the sketch sections.
    for (const char* sections : {"", "  <Path3Ds/>\n  <Profiles/>\n  <ProfileFamilyInstances/>\n",
                                 "  <Path3Ds>\n  </Path3Ds>\n"}) {
        Start(L"常规构件", sections);
        EXPECT_TRUE(RunProfilePasses().empty()) << sections;
    }
    // Records whose family or type is not loaded are passed over after the caption.
    Start(L"常规构件", R"(  <ProfileFamilyInstances>
    <ProfileFamilyInstance profileId="9" profileName="None" profileTypeName="A"/>
  </ProfileFamilyInstances>
)");
    EXPECT_EQ(RunProfilePasses(), std::vector<std::wstring>{L"[族]转换轮廓族族实例"});
    EXPECT_TRUE(m_profileMap.empty());
}

// A plane id missing from the map merely skips its profile, but a mapped id whose element is not a
// sketch plane stops the section. The bad profile comes first so that the good one after it shows
// the difference.
TEST_F(ImportProfileSectionsTest, AMappedSketchPlaneThatIsGoneEndsTheProfiles) {
    Start(L"常规构件", SketchPlanes({"id=\"1\" " + std::string(kPlaneUp)}) + Sketchs({"id=\"3\" sketchPlaneId=\"1\""}) +
                           R"(  <Profiles>
    <Profile sketchPlaneId="2">
      <Line id="11" start="0,0,0" end="100,0,0"/>
    </Profile>
    <Profile sketchPlaneId="1">
      <Line id="12" start="0,0,0" end="100,0,0"/>
    </Profile>
  </Profiles>
)");
    RunSketchPasses();
    // The entry of plane 2 names an element that is no sketch plane.
    m_sketchPlaneMap[2] = m_sketchMap.at(3);
    EXPECT_EQ(RunProfilePasses(), std::vector<std::wstring>{L"[族]转换轮廓"});
    EXPECT_EQ(CountWarning(L"pSketchPlane为空"), 1);
    EXPECT_TRUE(m_curveMap.empty()) << "the profile after it is not drawn";
}

// Through the command: a package with a nested profile family of two types, and the shelf sample.
class ImportProfileFamilyTest : public ImportRevitTest {};
class ImportShelfTest : public ImportRevitTest {};

// Two records share profile id 9, first with type A and then with type B, and the map ends with B.
// This is the opposite of the path map and the curve map, where the first entry stays.
TEST_F(ImportProfileFamilyTest, TheProfileTypeMapTakesTheLaterRecord) {
    // The same guid names the directory entry in the main family and the nested file, which ties
    // the Rib family to the package.
    const char* const guid = "7c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
    const std::string types = fixtures::FamilyTypes(
        "A", {{"A", {{"Size", "10"}}}, {"B", {{"Size", "20"}}}});
    const std::string main = fixtures::NestedFamilyDirs({guid}) + R"(  <ProfileFamilyInstances>
    <ProfileFamilyInstance profileId="9" profileName="Rib" profileTypeName="A"/>
    <ProfileFamilyInstance profileId="9" profileName="Rib" profileTypeName="B"/>
    <ProfileFamilyInstance profileId="10" profileName="Rib" profileTypeName="C"/>
    <ProfileFamilyInstance profileId="11" profileName="Rib" profileTypeName="A"/>
  </ProfileFamilyInstances>
)";
    RevitIdMap profileTypes;
    // The map is read from the running import at its "restore" step and copied out by value, so
    // the checks can use it after the import has returned.
    ImportRevitFamily::SetStepObserver([&profileTypes](const std::wstring& step, ImportRevitFamily& context) {
        if (step == L"restore" && context.GetFoundationHelper())
            profileTypes = *context.GetFoundationHelper()->GetProfileFamilyTypeMap();
    });
    const bool imported = Import(fixtures::RevitPackage()
                                     .Main(fixtures::RevitFamilyXml(fixtures::FamilyAttributes("Beam.rfa"), main))
                                     .Nested(guid, "Rib.xml",
                                             fixtures::RevitFamilyXml(fixtures::FamilyAttributes("Rib.rfa") +
                                                                          " builtInCategory=\"OST_ProfileFamilies\"",
                                                                      types)));
    // The observer holds a reference to the local profileTypes, so it is cleared before the first
    // ASSERT, which could leave the test early with the observer still set.
    ImportRevitFamily::SetStepObserver(nullptr);
    ASSERT_TRUE(imported);
    ASSERT_EQ(Families(), std::vector<std::wstring>{L"Rib"});
    EXPECT_EQ(profileTypes.size(), 2u) << "type C is not loaded";
    // Goes from the profile id to the instance type and on to the family type's name. A break at
    // either step gives "(none)", so a failed check prints a readable value instead of following a
    // null pointer.
    const auto type = [this, &profileTypes](int64_t id) -> std::wstring {
        const auto it = profileTypes.find(id);
        const auto* pType = it == profileTypes.end() ? nullptr : dynamic_cast<InstanceType*>(m_pFamily->GetElement(it->second));
        const IElement* pFamilyType = pType ? m_pFamily->GetElement(pType->GetFamilyTypeId()) : nullptr;
        return pFamilyType ? pFamilyType->GetName() : L"(none)";
    };
    EXPECT_EQ(type(9), L"B");
    EXPECT_EQ(type(11), L"A");
    const std::vector<std::wstring> log = Log();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), L"[族]转换轮廓族族实例"));
}

TEST_F(ImportShelfTest, TheShelfBringsItsSketchesProfileAndReferenceLines) {
    ASSERT_TRUE(ImportPath(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/shelf.2fmx"));
    const std::vector<std::wstring> log = Log();
    // Guards the subtraction below: with fewer than 25 lines, end() - 25 would point before the
    // start of the vector.
    ASSERT_GE(log.size(), 25u);
    // Compares the end of the log, from the levels on; the lines before that are left open. A new
    // log line in this stretch changes both the list and the number 25.
    const std::vector<std::wstring> tail(log.end() - 25, log.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{L"共1个标高，成功转换了1个", L"[族]转换草图平面", L"共13个草图平面，成功转换了13个",
                                               L"[族]转换草图", L"共13个草图，成功转换了13个",
                                               L"共1个参照线（直线型），成功转换了1个",
                                               L"共1个参照线（弧形或圆形），成功转换了1个", L"[族]转换3d路径",
                                               L"共1个3d路径，成功转换了1个", L"[族]转换轮廓", L"[族]转换轮廓族族实例",
                                               L"[族]转换拉伸体", L"[族]转换融合体", L"[族]转换旋转体", L"[族]转换融合体",
                                               L"[族]转换融合体", L"[族]转换MEP连接件", L"共3个MEP连接件，成功转换了3个",
                                               L"[族]转换拉伸体", L"[族]转换约束", L"共8种点式族模板，成功转换了8个",
                                               L"[族]检查模型线参照平面对齐", L"[族]转换族实例",
                                               L"共4个族实例，成功转换了4个", L"转换族: Shelf 完成"}))
        << "extrusions, sweeps, revolutions, blends, swept blends (the sweeps' caption), connectors and combinations";
    // Each entry is the sketch's name, its polygon state as a number and its curve count. "Board 7
    // 4" is a closed profile of four lines, "Edge path 0 1" an open path of one.
    std::vector<std::wstring> sketches;
    for (const tfam::FamSketch* p : m_pFamily->GetElementsOf<tfam::FamSketch>()) {
        std::vector<tfam::SketchPolygon> polygons;
        sketches.push_back(p->GetName() + L" " + std::to_wstring(p->GetPolygons(polygons)) + L" " +
                           std::to_wstring(p->GetCurves().size()));
    }
    // Each form's profiles drawn (the knob's with its axis, the paths open), and the empty sketch the
    // profile family's instance stands on.
    EXPECT_EQ(sketches, (std::vector<std::wstring>{L"Board 7 4", L"Lip 7 4", L"Left side 7 4", L"Right side 7 4",
                                                   L"Slot 7 4", L"Knob 7 5", L"Foot bottom 7 4", L"Foot top 7 4",
                                                   L"Edge path 0 1", L"Edge profile 7 4", L"Post path 0 1",
                                                   L"Post bottom 7 4", L"Post top 7 4", L" 0 0"}));
    // The checks take the board to be element 0, so they rely on the order in which the extrusions
    // are returned.
    const auto boards = m_pFamily->GetElementsOf<tfam::FamExtrusion>();
    ASSERT_EQ(boards.size(), 4u) << "the board, the sides and the slot";
    EXPECT_DOUBLE_EQ(boards[0]->GetEndOffset(), 25) << "bound to 板厚";
    // 1200 * 300 * 25 is 9,000,000, so a wrong width, depth or thickness misses the tolerance by
    // far.
    EXPECT_NEAR(boards[0]->GetFormBody()->GetVolume(), 1200.0 * 300 * 25, 1e-3) << "solved at 1200 x 300";
    EXPECT_EQ(m_pFamily->GetElementsOf<ReferenceLine>().size(), 2u);
    int coincident = 0;
    int aligned = 0;
    // Each comparison adds 1 or 0. Ten profiles of four lines and the knob's four without its axis
    // give 11 * 4 = 44 corners; the axis and the two open paths add none.
    for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>()) {
        coincident += p->GetConstraintType() == tfam::ECT_Coincident;
        aligned += p->GetConstraintType() == tfam::ECT_Alignment;
    }
    EXPECT_EQ(coincident, 44) << "the corners of every closed profile: eleven of four lines";
    EXPECT_EQ(aligned, 18) << "the profile lines lying in the package's planes, the lip's and the board's among them";
}
