// The foundation helper's lookups, creators and measures, each on a family of the category it serves.
#include <gtest/gtest.h>

#include "ImportFoundationFixture.h"
#include "tfam/Sketch.h"

using namespace vexa;
using fixtures::RefPlaneRow;

// Start has to come first in a test: it makes the family, parses the sections and hands the helper
// the maps, which the tests then fill by hand as they need entries.
class FoundationHelperTest : public ImportFoundationTest {};

// IsInSketch goes on to the end of the list and lets a later curve replace an earlier one, passing
// over ids that are no curve. Both sketches lie on one plane, so only the sketch id tells which
// curve won; the plane id merely shows that one was found.
TEST_F(FoundationHelperTest, SketchLookupsMissAndTheLastCurveDecides) {
    Start(L"常规构件", "");
    tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
    ASSERT_TRUE(pPlane);
    tfam::FamSketch* pFirst = tfam::FamSketch::Create(m_pFamily, pPlane->GetElementId());
    tfam::FamSketch* pSecond = tfam::FamSketch::Create(m_pFamily, pPlane->GetElementId());
    ASSERT_TRUE(pFirst && pSecond);
    auto* pA = tfam::Fam2DSketchLine::Create(m_pFamily, pFirst->GetElementId(), pPlane->GetElementId(),
                                             Vector3d(0, 0, 0), Vector3d(100, 0, 0), 0);
    auto* pB = tfam::Fam2DSketchLine::Create(m_pFamily, pSecond->GetElementId(), pPlane->GetElementId(),
                                             Vector3d(0, 0, 0), Vector3d(0, 100, 0), 0);
    ASSERT_TRUE(pA && pB);
    // Callers pass invalid ids in; what no curve touched stays so.
    const ElementId marker;
    struct Case {
        const char* what;
        std::vector<ElementId> ids;
        bool found;
        ElementId sketch;
    };
    const Case cases[] = {
        {"empty list", {}, false, marker},
        {"one curve", {pA->GetElementId()}, true, pFirst->GetElementId()},
        {"the last curve decides", {pA->GetElementId(), pB->GetElementId()}, true, pSecond->GetElementId()},
        {"a plane is passed over", {pB->GetElementId(), pPlane->GetElementId()}, true, pSecond->GetElementId()},
        {"no curve at all", {pPlane->GetElementId()}, false, marker},
    };
    for (const Case& c : cases) {
        ElementId sketch, plane;
        EXPECT_EQ(Helper()->IsInSketch(c.ids, sketch, plane), c.found) << c.what;
        EXPECT_EQ(sketch, c.sketch) << c.what;
        EXPECT_EQ(plane, c.found ? pPlane->GetElementId() : marker) << c.what;
    }

    // The number makes an untouched output visible: while 41 is not in the map, GetSketch answers
    // false and 999999 stays. An invalid id could not be told from an output that was cleared.
    ElementId sketch(999999), plane(999999);
    EXPECT_FALSE(Helper()->GetSketch(41, sketch, plane));
    EXPECT_EQ(sketch, ElementId(999999));
    m_sketchMap[41] = pSecond->GetElementId();
    // This entry points to a sketch plane, not to a sketch: the id is found in the map, but the
    // element behind it has the wrong type, so the answer is false and a warning is logged.
    m_sketchMap[42] = pPlane->GetElementId();
    EXPECT_TRUE(Helper()->GetSketch(41, sketch, plane));
    EXPECT_EQ(sketch, pSecond->GetElementId());
    EXPECT_EQ(plane, pPlane->GetElementId());
    EXPECT_FALSE(Helper()->GetSketch(42, sketch, plane));
    EXPECT_TRUE(HasWarningContaining(L"pSketch为空"));
}

// The model line lookup reads the XML, where the first node in document order wins when two share
// an id. The path lookup goes by the map instead: the section holds path 5 from the start, yet
// FindPath3D misses it until the entry is there.
TEST_F(FoundationHelperTest, ModelLineNodesAndPaths) {
    Start(L"常规构件", R"(  <ModelLines>
    <Line id="7" start="0,0,0" end="1,0,0" sketchPlaneId="1" tag="first"/>
    <Line id="7" start="0,0,0" end="2,0,0" sketchPlaneId="1" tag="second"/>
  </ModelLines>
  <Path3Ds>
    <Path3D id="5" name="Rail"/>
  </Path3Ds>
)");
    pugi::xml_node node;
    ASSERT_TRUE(Helper()->FindModelLineNode(7, node));
    EXPECT_STREQ(node.attribute("tag").value(), "first");
    pugi::xml_node none;
    EXPECT_FALSE(Helper()->FindModelLineNode(8, none));
    ElementId path;
    EXPECT_FALSE(Helper()->FindPath3D(5, path));
    tfam::FamPath3d* pPath = Helper()->CreatePath3D(Child("Path3Ds", 0));
    ASSERT_TRUE(pPath);
    EXPECT_EQ(pPath->GetName(), L"Rail");
    EXPECT_TRUE(pPath->GetCurves().empty());
    m_pathMap[5] = pPath->GetElementId();
    EXPECT_TRUE(Helper()->FindPath3D(5, path));
    EXPECT_EQ(path, pPath->GetElementId());
    // A profile whose type was never loaded, or an entry that is no instance type: no instance.
    EXPECT_EQ(Helper()->CreateProfileFamilyInstance(9), nullptr);
    m_profileMap[9] = pPath->GetElementId();
    EXPECT_EQ(Helper()->CreateProfileFamilyInstance(9), nullptr);
}

TEST_F(FoundationHelperTest, ReferencePlanesTakeTheirSquareAndName) {
    Start(L"常规构件", fixtures::RefPlanes({{"1", "", "14", "0,1,0", "0,300,0"},
                                           {"2", "Edge", "14", "1,0,0", "100,0,0", "200"}}));
    struct Case {
        int child;
        const wchar_t* name;
        double half;
        Vector3d origin;
    };
    // The last field of a row is the side of the square, laid evenly about the origin: 200 gives
    // extents from -100 to 100. The first row leaves it out and gets 5000, so 2500 each way, and
    // its empty name is replaced by a default one.
    const Case cases[] = {{0, L"墙转换的参照平面", 2500, Vector3d(0, 300, 0)}, {1, L"Edge", 100, Vector3d(100, 0, 0)}};
    for (const Case& c : cases) {
        IReferencePlane* pPlane = Helper()->CreateReferencePlane(Child("RefPlanes", c.child));
        ASSERT_TRUE(pPlane) << c.child;
        EXPECT_EQ(pPlane->GetName(), c.name);
        EXPECT_EQ(pPlane->GetExtentMin(), Vector2d(-c.half, -c.half)) << c.child;
        EXPECT_EQ(pPlane->GetExtentMax(), Vector2d(c.half, c.half)) << c.child;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pPlane->GetOrigin(), c.origin)) << c.child;
    }
}

TEST_F(FoundationHelperTest, SketchPlanesKeepTheirNormalAndSketchesNeedTheirPlane) {
    Start(L"常规构件", R"(  <SketchPlanes>
    <SketchPlane id="1" name="Up" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2" name="Down" origin="0,0,5" normal="0,0,1" xvec="1,0,0" yvec="0,-1,0"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="3" sketchPlaneId="2" name="S"/>
    <Sketch id="4" sketchPlaneId="9" name="Lost"/>
  </Sketchs>
)");
    // Plane 2 comes with X = (1,0,0) and Y = (0,-1,0), whose cross product (0,0,-1) is against its
    // normal. The normal and Y are kept and X gives way, so both planes must end with Z up.
    for (int i = 0; i < 2; ++i) {
        tfam::FamSketchPlane* pPlane = Helper()->CreateSketchPlane(Child("SketchPlanes", i));
        ASSERT_TRUE(pPlane) << i;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pPlane->GetPlane().GetZ(), Vector3d::UnitZ())) << i;
        // Child i has the id i + 1 in the XML. CreateSketch looks its plane up under that id, so
        // the planes have to be entered before the sketches are made.
        m_sketchPlaneMap[i + 1] = pPlane->GetElementId();
    }
    // X reversed so that X x Y is the normal.
    EXPECT_TRUE(Vector3dUtils::IsEqual(m_pFamily->GetElementsOf<tfam::FamSketchPlane>().back()->GetPlane().GetX(),
                                       Vector3d(-1, 0, 0)));
    tfam::FamSketch* pSketch = Helper()->CreateSketch(Child("Sketchs", 0));
    ASSERT_TRUE(pSketch);
    EXPECT_EQ(pSketch->GetName(), L"S");
    EXPECT_EQ(pSketch->GetSketchPlaneId(), m_sketchPlaneMap[2]);
    EXPECT_EQ(Helper()->CreateSketch(Child("Sketchs", 1)), nullptr);
    EXPECT_TRUE(HasWarningContaining(L"sketchPlaneIdItr为空"));
}

// A reference line is hosted by a reference plane, not by the sketch plane its nodes name, so the
// helper has to find one lying on that sketch plane. Without one it makes no line, as for the node
// whose sketch plane is at z 800.
TEST_F(FoundationHelperTest, ReferenceLineGroupsOnThePlaneOfTheirSketchPlane) {
    Start(L"常规构件", R"(  <ModelLines>
    <Line id="1" start="0,0,0" end="300,0,0" sketchPlaneId="50"/>
    <Arc id="2" isbound="True" start="100,0,0" end="0,100,0" center="0,0,0" normal="0,0,1" sketchPlaneId="50"/>
    <Arc id="3" isbound="False" center="10,10,0" radius="40" normal="0,0,1" sketchPlaneId="50"/>
    <Arc id="4" isbound="True" start="-60,0,0" end="60,0,0" center="0,0,0" normal="0,0,1" sketchPlaneId="50"/>
    <Arc id="4" isbound="True" start="60,0,0" end="-60,0,0" center="0,0,0" normal="0,0,1" sketchPlaneId="50"/>
    <Arc id="5" isbound="False" center="0,0,0" radius="40" normal="0,0,1" sketchPlaneId="50"/>
    <Line id="6" start="0,0,0" end="300,0,0" sketchPlaneId="51"/>
  </ModelLines>
)");
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
    tfam::FamSketchPlane* pAbove = tfam::FamSketchPlane::Create(
        m_pFamily, Coordinate3d(Vector3d(0, 0, 800), Vector3d::UnitX(), Vector3d::UnitY()));
    ASSERT_TRUE(pSketchPlane && pAbove);
    m_sketchPlaneMap[50] = pSketchPlane->GetElementId();
    m_sketchPlaneMap[51] = pAbove->GetElementId();
    // Two planes of the package on the sketch plane: the smaller Revit id hosts the lines.
    IReferencePlane* pLater = AddPlane(L"Later", Vector3d::Zero(), Vector3d::UnitZ(), 0);
    IReferencePlane* pEarlier = AddPlane(L"Earlier", Vector3d::Zero(), Vector3d::UnitZ(), 0);
    // The plane made first gets the larger id, so picking a host by order of creation, or of entry
    // here, would give Later and fail the check.
    m_planeMap[20] = pLater->GetElementId();
    m_planeMap[10] = pEarlier->GetElementId();
    ElementId host;
    ASSERT_TRUE(Helper()->FindReferencePlaneOfSketchPlane(pSketchPlane->GetElementId(), host));
    EXPECT_EQ(host, pEarlier->GetElementId());

    // Goes by position from 0, not by id, because the two halves share the id 4: they are nodes 3
    // and 4, while node 5 is the unbound arc with the id 5.
    auto node = [this](int n) { return Child("ModelLines", n); };
    struct Case {
        const char* what;
        std::vector<pugi::xml_node> group;
        const char* curve;  // "line", "arc", "circle R", or null for none
    };
    // One node gives its own curve, and two give a circle when they are its bounded halves. The
    // halves carry no radius: their ends at x -60 and 60 about the centre 0 make it 60. Three
    // nodes are refused, even though the first two would join.
    const Case cases[] = {
        {"a line", {node(0)}, "line"},
        {"a bounded arc", {node(1)}, "arc"},
        {"an unbound arc", {node(2)}, "circle 40"},
        {"two halves", {node(3), node(4)}, "circle 60"},
        {"two unbound halves", {node(2), node(5)}, nullptr},
        {"three elements", {node(3), node(4), node(1)}, nullptr},
        {"a sketch plane on no reference plane", {node(6)}, nullptr},
    };
    for (const Case& c : cases) {
        ReferenceLine* pLine = Helper()->CreateReferenceLine(c.group);
        if (!c.curve) {
            EXPECT_EQ(pLine, nullptr) << c.what;
            continue;
        }
        ASSERT_TRUE(pLine) << c.what;
        EXPECT_EQ(pLine->GetSketchPlaneId(), pEarlier->GetElementId()) << c.what;
        const ICurve2d* pCurve = pLine->GetCurve().GetCurve2d();
        const auto* pArc = pCurve ? pCurve->QueryObject<IArc2d>() : nullptr;
        std::string kind = pCurve && pCurve->QueryObject<ILine2d>() ? "line" : "";
        if (pArc) kind = pArc->IsCircle() ? "circle " + std::to_string(static_cast<int>(pArc->GetRadius())) : "arc";
        EXPECT_EQ(kind, c.curve) << c.what;
    }
}

// The rows are the same in each case, so only the template's category changes the answers. For the
// beam, the width 400 spans y -150 to 250, the length is the x of the named plane, and the height
// 800 is twice the farther z of 400, not the 300 between the two planes.
TEST_F(FoundationHelperTest, MeasuresByCategory) {
    const std::string planes = fixtures::RefPlanes({{"1", "", "12", "0,0,1", "0,0,100"},
                                                    {"2", "", "12", "0,0,-1", "0,0,400"},
                                                    {"3", "", "1", "0,1,0", "0,-150,0"},
                                                    {"4", "", "1", "0,1,0", "0,250,0"},
                                                    {"5", "杆件右", "2", "1,0,0", "5000,0,0"},
                                                    {"6", "", "6", "0,0,1", "0,0,900"},
                                                    {"7", "", "1", "1,0,0", "250,0,0"},
                                                    {"8", "", "4", "0,1,0", "0,-80,0"}});
    struct Case {
        const wchar_t* templateName;
        double height, length, width, sill;
    };
    const Case cases[] = {
        {L"梁", 800, 5000, 400, 0},
        {L"窗", 0, 0, 0, 900},
        {L"常规构件", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Start(c.templateName, planes);
        const std::string what = StringUtil::ToString(c.templateName);
        EXPECT_DOUBLE_EQ(Helper()->GetBeamHeight(), c.height) << what;
        EXPECT_DOUBLE_EQ(Helper()->GetBeamLength(), c.length) << what;
        EXPECT_DOUBLE_EQ(Helper()->GetBeamWidth(), c.width) << what;
        EXPECT_DOUBLE_EQ(Helper()->GetDefaultWindowSillHeight(), c.sill) << what;
    }
    // The offset of a point family reads the last planes of "isRef" 1 and 4, whatever the category.
    Vector3d offset(1, 2, 3);
    // X comes from row 7 and Y from row 8. Rows 3 and 4 also have "isRef" 1 but lie at x 0, so
    // stopping at the first match would give 0. Z is left alone, as the 3 put in before shows.
    Helper()->GetOriginOffsetFromRefPlane4Generic(offset);
    EXPECT_EQ(offset, Vector3d(250, -80, 3));
}

TEST_F(FoundationHelperTest, OriginRulesOfNewPlanesByCategory) {
    const std::string planes = fixtures::RefPlanes({{"1", "", "6", "0,0,1", "0,0,900"},
                                                    {"2", "", "1", "1,0,0", "250,0,0"},
                                                    {"3", "", "12", "0,0,1", "0,0,100"},
                                                    {"4", "", "12", "0,0,1", "0,0,400"},
                                                    {"5", "杆件右", "2", "1,0,0", "5000,0,0"},
                                                    {"6", "", "14", "0,1,0", "0,60,0"}});
    struct Case {
        const wchar_t* templateName;
        int child;
        Vector3d origin;
    };
    // The child counts from 0, so child 2 is the row with id 3. The beam plane at z 100 goes to
    // 100 - 400 = -300, the one at x 5000 to 5000 + 2500 = 7500. A plane that meets no rule of its
    // category stays put, such as the generic one at z 900.
    const Case cases[] = {
        {L"窗", 0, Vector3d(0, 0, 0)},        // horizontal: down by the sill
        {L"窗", 1, Vector3d(250, 0, 0)},      // vertical: kept
        {L"常规构件", 1, Vector3d(0, 0, 0)},  // normal to X: back by the "isRef" 1 plane's X
        {L"常规构件", 0, Vector3d(0, 0, 900)},
        {L"梁", 2, Vector3d(0, 0, -300)},     // horizontal: down by half the height (800)
        {L"梁", 4, Vector3d(7500, 0, 0)},     // normal to X: on by half the length (5000)
        {L"梁", 5, Vector3d(0, 60, 0)},
    };
    for (const Case& c : cases) {
        Start(c.templateName, planes);
        IReferencePlane* pPlane = Helper()->CreateReferencePlane(Child("RefPlanes", c.child));
        ASSERT_TRUE(pPlane);
        EXPECT_TRUE(Vector3dUtils::IsEqual(pPlane->GetOrigin(), c.origin))
            << StringUtil::ToString(c.templateName) << " child " << c.child;
    }
    Start(L"梁", planes);
    const bool ignored[] = {false, false, false, false, true, false};
    // The question is put to the XML node, before a plane exists. Child 4 alone is ignored, yet
    // CreateReferencePlane made it when asked above, so skipping such a plane is up to the caller.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Helper()->IsIgnoredBeamRefPlane(Child("RefPlanes", i)), ignored[i]) << i;
}
