// The foundation helper's sketch curves: outlines joined end to end, the single-curve creators with
// their direction flags, 3D path curves, and curve elements that cannot be built.
#include <gtest/gtest.h>

#include "ImportFoundationFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/Curve2d.h"
#include "vexa/Regenerator.h"

using namespace vexa;

// Each test calls StartWithSketch first: it gives a new family, the XML, an empty sketch and empty
// maps, and the other members read from these. The helper is then called directly, and results are
// read back from the document, from m_curveMap, which goes from XML ids to element ids, and from
// the log and the warnings.
class ImportSketchCurvesTest : public ImportFoundationTest {
protected:
    // A family with the sections, and a sketch on a plane of the coordinates (world XY by default).
    void StartWithSketch(const std::string& sections, const Coordinate3d& plane = Coordinate3d()) {
        Start(L"常规构件", sections);
        // The sketch hangs on the plane by id, so the plane has to be created first. With the
        // default coordinates a sketch point (x, y) is (x, y, 0) in the world, which the expected
        // points rely on.
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pFamily, plane);
        ASSERT_TRUE(pPlane);
        tfam::FamSketch* pSketch = tfam::FamSketch::Create(m_pFamily, pPlane->GetElementId());
        ASSERT_TRUE(pSketch);
        m_plane = pPlane->GetElementId();
        m_sketch = pSketch->GetElementId();
    }
    // The first child of "Curves" (the outline element), and the n-th child of that.
    pugi::xml_node Outline() const { return Section("Curves").first_child(); }
    // Counts from 0 over children of any name, so the number is the element's place in the XML and
    // not its id. Past the end the node is empty.
    pugi::xml_node Curve(int n) const {
        pugi::xml_node node = Outline().first_child();
        for (int i = 0; i < n && node; ++i) node = node.next_sibling();
        return node;
    }
    static std::string Curves(const std::string& name, const std::string& curves) {
        return "  <Curves>\n    <" + name + " sketchPlaneId=\"1\">\n" + curves + "    </" + name + ">\n  </Curves>\n";
    }
    std::vector<tfam::FamSketchCurve*> SketchCurves() const {
        return m_pFamily->GetElement(m_sketch)->QueryObject<tfam::FamSketch>()->GetCurves();
    }
    std::vector<const tfam::FamConstraint*> Constraints() const {
        std::vector<const tfam::FamConstraint*> constraints;
        for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>()) constraints.push_back(p);
        return constraints;
    }
    tfam::EnSketchState State() const {
        std::vector<tfam::SketchPolygon> polygons;
        return m_pFamily->GetElement(m_sketch)->QueryObject<tfam::FamSketch>()->GetPolygons(polygons);
    }
    // The argument must come from LogSize() on the same log: a reset in between could make it
    // larger than the log, and the iterator would start past the end.
    std::vector<std::wstring> LogSince(size_t before) const {
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // Null covers three cases: the element is no sketch curve, it holds no 2D curve, or that curve
    // is not a T. Callers assert on the result before using it.
    template <class T>
    const T* CurveAs(const IElement* pElement) const {
        const auto* pCurve = dynamic_cast<const tfam::FamSketchCurve*>(pElement);
        return pCurve && pCurve->GetCurve2d() ? pCurve->GetCurve2d()->QueryObject<T>() : nullptr;
    }

    ElementId m_plane, m_sketch;
};

// Neighbours are joined where their ends meet, in either direction, and the last curve is joined
// to the first. The rectangle therefore gives 4 coincidences. Two curves alone are joined twice,
// once at each end; with an unusable element between them only one joint is tried, so those cases
// expect 1 coincidence, or 1 log line for the ellipse, whose neighbours do not meet.
TEST_F(ImportSketchCurvesTest, OutlinesAreJoinedEndToEnd) {
    struct Case {
        const char* what;
        std::string curves;
        // Two arcs that share an id and complete a circle become one curve, which needs no joint.
        // A third arc under the id makes the whole group fail, so only the two lines remain.
        size_t created;      // curves in the sketch
        // Smaller than created for the ellipse: it is drawn in the sketch, but gets no entry and
        // takes no part in the joints.
        size_t mapped;       // curve-map entries
        size_t constraints;  // coincidences
        int logged;          // lines "..无法建立共点约束"
        const wchar_t* warning;
        std::string outlineName = "Profile";
    };
    const Case cases[] = {
        {"a rectangle",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="100,50,0"/>
      <Line id="13" start="100,50,0" end="0,50,0"/>
      <Line id="14" start="0,50,0" end="0,0,0"/>
)",
         4, 4, 4, 0, nullptr},
        {"lines given head to head",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,100,0" end="100,0,0"/>
      <Line id="13" start="100,100,0" end="0,0,0"/>
)",
         3, 3, 3, 0, nullptr},
        {"a circle of two halves",
         R"(      <Arc id="21" center="0,0,0" start="50,0,0" end="-50,0,0" normal="0,0,1"/>
      <Arc id="21" center="0,0,0" start="-50,0,0" end="50,0,0" normal="0,0,1"/>
)",
         1, 1, 0, 0, nullptr},
        {"three arcs under one id",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Arc id="21" center="0,0,0" start="50,0,0" end="-50,0,0" normal="0,0,1"/>
      <Arc id="21" center="0,0,0" start="-50,0,0" end="50,0,0" normal="0,0,1"/>
      <Arc id="21" center="0,0,0" start="50,0,0" end="-50,0,0" normal="0,0,1"/>
      <Line id="12" start="100,0,0" end="0,0,0"/>
)",
         2, 2, 1, 0, L"不是2弧圆，无法处理"},
        {"an ellipse between lines",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Ellipse id="31" center="100,50,0" normal="0,0,1" xDirection="1,0,0" yDirection="0,1,0" radiusX="20" radiusY="10" startAngle="0" endAngle="3.14159"/>
      <Line id="12" start="100,50,0" end="0,50,0"/>
)",
         3, 2, 0, 1, nullptr},
        {"a line of no length",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="100,0,0"/>
      <Line id="13" start="100,0,0" end="0,0,0"/>
)",
         2, 2, 1, 0, nullptr},
        {"another element name",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="0,50,0"/>
)",
         0, 0, 0, 0, nullptr, "Profil"},
        {"two curves meeting at both ends",
         R"(      <Line id="11" start="-50,0,0" end="50,0,0"/>
      <Arc id="21" center="0,0,0" start="50,0,0" end="-50,0,0" normal="0,0,1"/>
)",
         2, 2, 2, 0, nullptr},
        {"an element that is no curve",
         R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Spline id="41" start="100,0,0" end="0,0,0"/>
      <Line id="12" start="100,0,0" end="0,0,0"/>
)",
         2, 2, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        StartWithSketch(Curves(c.outlineName, c.curves));
        const size_t before = LogSize();
        // The second argument is the element name to accept. The case that offers Profil creates
        // nothing and logs nothing, because the names do not match.
        Helper()->ConvertProfileNode(Outline(), L"Profile", m_sketch, m_plane);
        EXPECT_EQ(SketchCurves().size(), c.created) << c.what;
        EXPECT_EQ(m_curveMap.size(), c.mapped) << c.what;
        EXPECT_EQ(Constraints().size(), c.constraints) << c.what;
        for (const tfam::FamConstraint* p : Constraints()) {
            EXPECT_EQ(p->GetConstraintType(), tfam::ECT_Coincident) << c.what;
            EXPECT_EQ(p->GetSketchId(), m_sketch) << c.what;
            EXPECT_EQ(p->GetSketchPlaneId(), m_plane) << c.what;
        }
        const std::vector<std::wstring> log = LogSince(before);
        EXPECT_EQ(static_cast<int>(log.size()), c.logged) << c.what;
        if (c.warning) {
            EXPECT_EQ(CountWarning(c.warning), 1) << c.what;
        }
    }
}

TEST_F(ImportSketchCurvesTest, AJointThatCannotBeMadeNamesBothCurvesInOrder) {
    StartWithSketch(Curves("Profile", R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="100,50,0"/>
      <Line id="9876543210123" start="0,60,0" end="0,10,0"/>
)"));
    const size_t before = LogSize();
    Helper()->ConvertProfileNode(Outline(), L"Profile", m_sketch, m_plane);
    // The log names the curves by element id, not by XML id, so the expected text is put together
    // from the map. The third XML id does not fit 32 bits, so the map lookup also needs the full
    // 64-bit key.
    const std::wstring second = std::to_wstring(m_curveMap.at(12).AsInt64());
    const std::wstring third = std::to_wstring(m_curveMap.at(9876543210123).AsInt64());
    const std::wstring first = std::to_wstring(m_curveMap.at(11).AsInt64());
    EXPECT_EQ(LogSince(before), (std::vector<std::wstring>{second + L"和" + third + L"无法建立共点约束",
                                                           third + L"和" + first + L"无法建立共点约束"}));
    EXPECT_EQ(Constraints().size(), 1u);
}

// The coincidences must be live constraints and not just matching numbers: after one end moves, a
// solve has to bring its neighbour along.
TEST_F(ImportSketchCurvesTest, TheRectangleStaysClosedWhenASolveMovesACorner) {
    StartWithSketch(Curves("Profile", R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <Line id="12" start="100,0,0" end="100,50,0"/>
      <Line id="13" start="100,50,0" end="0,50,0"/>
      <Line id="14" start="0,50,0" end="0,0,0"/>
)"));
    Helper()->ConvertProfileNode(Outline(), L"Profile", m_sketch, m_plane);
    ASSERT_EQ(State(), tfam::ESS_Closed);
    auto* pFirst = dynamic_cast<tfam::FamSketchCurve*>(m_pFamily->GetElement(m_curveMap.at(11)));
    ASSERT_TRUE(pFirst);
    // The corner at the origin is dragged away, as a tool does.
    ASSERT_TRUE(pFirst->SetCurve2d(ILine2d::Create(Vector2d(-20, -10), Vector2d(100, 0))));
    EXPECT_EQ(State(), tfam::ESS_Open);
    const std::vector<tfam::SolverReference> held = {tfam::SolverReference(pFirst->GetElementId(), tfam::EDRT_StartPoint)};
    ASSERT_EQ(tfam::SolverHelper::SolveSketchOrDocument(m_pFamily, nullptr, nullptr, &held), tfam::SolveResult_Success);
    EXPECT_EQ(State(), tfam::ESS_Closed);
    const auto* pLast = dynamic_cast<const tfam::FamSketchCurve*>(m_pFamily->GetElement(m_curveMap.at(14)));
    EXPECT_TRUE(Vector3dUtils::IsEqual(pLast->GetEndPoint(), Vector3d(-20, -10, 0), 1e-6));
}

// The first case lacks all four things yet warns only about the document, and each later case
// supplies one more. So the creators stop at the first thing missing, in the order document,
// element, sketch, plane.
TEST_F(ImportSketchCurvesTest, PreconditionsInTheirOrder) {
    StartWithSketch(Curves("Profile", R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
)"));
    const pugi::xml_node line = Curve(0);
    const pugi::xml_node none;
    struct Case {
        const char* what;
        bool document;
        pugi::xml_node node;
        bool sketch, plane;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no document", false, none, false, false, L"m_pDoc为空"},
        {"no element", true, none, false, false, L"curveNode为空"},
        {"no sketch", true, line, false, false, L"sketchId无效"},
        {"no sketch plane", true, line, true, false, L"sketchPlaneId无效"},
    };
    for (const Case& c : cases) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // The helper is set up anew over the same maps; only the document changes. The last case
        // passes the document, and the two calls after the loop depend on that.
        Helper()->Init(&m_category, c.document ? m_pFamily : nullptr, m_xml, &m_planeMap, &m_sketchMap,
                       &m_sketchPlaneMap, &m_pathMap, &m_curveMap, &m_profileMap);
        const ElementId sketch = c.sketch ? m_sketch : ElementId();
        const ElementId plane = c.plane ? m_plane : ElementId();
        EXPECT_EQ(Helper()->Create2DSketchLine(c.node, sketch, plane), nullptr) << c.what;
        EXPECT_EQ(Helper()->Create2DSketchArc(c.node, sketch, plane), nullptr) << c.what;
        EXPECT_EQ(Helper()->Create2DSketchEllipse(c.node, sketch, plane), nullptr) << c.what;
        EXPECT_EQ(Helper()->Create2DSketchNurbs(c.node, sketch, plane), nullptr) << c.what;
        EXPECT_EQ(Warnings(), std::vector<std::wstring>(4, c.warning)) << c.what;
    }
    // The 3D forms need no sketch plane, the group form no element.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    EXPECT_EQ(Helper()->Create3DSketchLine(line, ElementId()), nullptr);
    EXPECT_EQ(Helper()->Create2DSketchArc(helper::CurveGroup{L"1", {}}, m_sketch, ElementId()), nullptr);
    EXPECT_EQ(Warnings(), (std::vector<std::wstring>{L"sketchId无效", L"sketchPlaneId无效"}));
}

// Only a normal opposite to the sketch plane's turns the arc clockwise; its length does not
// matter, so (0,0,-3) counts as (0,0,-1). The slanted (1,0,-1) also points below the plane, but it
// is not opposite, and the arc stays counter-clockwise. A test on the sign of the dot product,
// here -1, would get this case wrong.
TEST_F(ImportSketchCurvesTest, ArcsTurnTheirPlanesWayUnlessTheirNormalIsOpposite) {
    struct Case {
        const char* what;
        // Without ends, or with empty ones, the arc is a full circle built from radius, xDir and
        // yDir.
        std::string arc;
        bool counterClockwise;
    };
    const Case cases[] = {
        {"along", R"(<Arc id="1" center="0,0,0" start="100,0,0" end="0,100,0" normal="0,0,1"/>)", true},
        {"opposite", R"(<Arc id="1" center="0,0,0" start="100,0,0" end="0,100,0" normal="0,0,-1"/>)", false},
        {"opposite, not unit", R"(<Arc id="1" center="0,0,0" start="100,0,0" end="0,100,0" normal="0,0,-3"/>)", false},
        {"slanted", R"(<Arc id="1" center="0,0,0" start="100,0,0" end="0,100,0" normal="1,0,-1"/>)", true},
        {"a full circle, opposite",
         R"(<Arc id="1" center="0,0,0" start="" end="" radius="40" xDir="1,0,0" yDir="0,1,0" normal="0,0,-1"/>)", false},
        {"a full circle, along",
         R"(<Arc id="1" center="0,0,0" radius="40" xDir="1,0,0" yDir="0,1,0" normal="0,0,1"/>)", true},
    };
    for (const Case& c : cases) {
        StartWithSketch(Curves("Profile", "      " + c.arc + "\n"));
        const tfam::Fam2DSketchArc* pArc = Helper()->Create2DSketchArc(Curve(0), m_sketch, m_plane);
        ASSERT_TRUE(pArc) << c.what;
        const IArc2d* pCurve = CurveAs<IArc2d>(pArc);
        ASSERT_TRUE(pCurve) << c.what;
        EXPECT_EQ(pCurve->IsCounterClockwise(), c.counterClockwise) << c.what;
    }
    // A start on the centre is no arc, and says nothing.
    StartWithSketch(Curves("Profile", R"(      <Arc id="1" center="5,5,0" start="5,5,0" end="0,100,0" normal="0,0,1"/>
)"));
    EXPECT_EQ(Helper()->Create2DSketchArc(Curve(0), m_sketch, m_plane), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

// Swapped radii: 2 along X and 5 along Y make 5 the major radius and Y the major axis. The angles
// 0 to 90 degrees are counted from that axis, so the curve runs from (0,5,0) to (-2,0,0).
TEST_F(ImportSketchCurvesTest, EllipsesTakeTheLargerRadiusAndThePlanesNormal) {
    struct Case {
        const char* what;
        std::string ellipse;
        double major, minor;
        // With the opposite normal the major axis becomes -X, so that the curve can be given about
        // the plane's own normal while its ends stay at (5,0,0) and (0,-2,0), where the XML puts
        // them.
        Vector3d axis;         // the major axis in the world
        Vector3d start, end;   // the ends in the world
    };
    const Case cases[] = {
        {"as given",
         R"(<Ellipse id="1" center="0,0,0" normal="0,0,1" xDirection="1,0,0" yDirection="0,1,0" radiusX="5" radiusY="2" startAngle="0" endAngle="1.5707963267948966"/>)",
         5, 2, Vector3d(1, 0, 0), Vector3d(5, 0, 0), Vector3d(0, 2, 0)},
        {"radii swapped",
         R"(<Ellipse id="1" center="0,0,0" normal="0,0,1" xDirection="1,0,0" yDirection="0,1,0" radiusX="2" radiusY="5" startAngle="0" endAngle="1.5707963267948966"/>)",
         5, 2, Vector3d(0, 1, 0), Vector3d(0, 5, 0), Vector3d(-2, 0, 0)},
        {"normal opposite: the same curve about the plane's normal",
         R"(<Ellipse id="1" center="0,0,0" normal="0,0,-1" xDirection="1,0,0" yDirection="0,-1,0" radiusX="5" radiusY="2" startAngle="0" endAngle="1.5707963267948966"/>)",
         5, 2, Vector3d(-1, 0, 0), Vector3d(5, 0, 0), Vector3d(0, -2, 0)},
    };
    for (const Case& c : cases) {
        StartWithSketch(Curves("Profile", "      " + c.ellipse + "\n"));
        const tfam::Fam2DSketchEllipse* pEllipse = Helper()->Create2DSketchEllipse(Curve(0), m_sketch, m_plane);
        ASSERT_TRUE(pEllipse) << c.what;
        const IEllipse2d* pCurve = CurveAs<IEllipse2d>(pEllipse);
        ASSERT_TRUE(pCurve) << c.what;
        EXPECT_DOUBLE_EQ(pCurve->GetMajorRadius(), c.major) << c.what;
        EXPECT_DOUBLE_EQ(pCurve->GetMinorRadius(), c.minor) << c.what;
        const Vector2d axis = pCurve->GetMajorAxis();
        EXPECT_TRUE(Vector3dUtils::IsEqual(Vector3d(axis.X(), axis.Y(), 0), c.axis, 1e-9)) << c.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pEllipse->GetStartPoint(), c.start, 1e-9)) << c.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pEllipse->GetEndPoint(), c.end, 1e-9)) << c.what;
    }
}

TEST_F(ImportSketchCurvesTest, NurbsThatDoNotReadAreSkippedAndTheOutlineGoesOn) {
    const std::string good = R"(degree="2" closed="False" rational="False" weights="1;1;1" knots="0;0;0;1;1;1" ctrlPoints="100,0,0;100,50,0;0,50,0")";
    struct Case {
        const char* what;
        // The degree 4294967298 is 2^32 + 2: cut to 32 bits it would be 2, a degree that fits
        // these knots, so the number has to be refused for its range and not wrapped.
        std::string attributes;
        bool created;
    };
    const Case cases[] = {
        {"good", good, true},
        {"a trailing ; in the knots",
         R"(degree="2" weights="1;1;1" knots="0;0;0;1;1;1;" ctrlPoints="100,0,0;100,50,0;0,50,0")", false},
        {"a weight that is no number", R"(degree="2" weights="1;x;1" knots="0;0;0;1;1;1" ctrlPoints="100,0,0;100,50,0;0,50,0")",
         false},
        {"no weights", R"(degree="2" knots="0;0;0;1;1;1" ctrlPoints="100,0,0;100,50,0;0,50,0")", false},
        {"a degree that is no number", R"(degree="two" weights="1;1;1" knots="0;0;0;1;1;1" ctrlPoints="100,0,0;100,50,0;0,50,0")",
         false},
        {"a degree beyond 32 bits",
         R"(degree="4294967298" weights="1;1;1" knots="0;0;0;1;1;1" ctrlPoints="100,0,0;100,50,0;0,50,0")", false},
    };
    for (const Case& c : cases) {
        StartWithSketch(Curves("Profile", R"(      <Line id="11" start="0,0,0" end="100,0,0"/>
      <NurbSpline id="12" )" + c.attributes + R"(/>
      <Line id="13" start="0,50,0" end="0,0,0"/>
)"));
        Helper()->ConvertProfileNode(Outline(), L"Profile", m_sketch, m_plane);
        EXPECT_EQ(m_curveMap.count(12), c.created ? 1u : 0u) << c.what;
        EXPECT_EQ(SketchCurves().size(), c.created ? 3u : 2u) << c.what;
        EXPECT_EQ(m_curveMap.count(13), 1u) << c.what << ": the outline goes on";
        EXPECT_EQ(HasWarningContaining(L"NurbSpline"), !c.created) << c.what;
        if (!c.created) continue;
        // Joined on both sides and closed; the new curve was handed to the regenerator.
        EXPECT_EQ(Constraints().size(), 3u) << c.what;
        EXPECT_EQ(State(), tfam::ESS_Closed) << c.what;
        EXPECT_EQ(m_pFamily->GetRegenerator()->GetMarkedIds().count(m_curveMap.at(12)), 1u) << c.what;
    }
}

// Uses one path for all the creators, so the final count of 3 shows that the line, the circle and
// the arc were added and that the two refused elements left nothing behind.
TEST_F(ImportSketchCurvesTest, PathCurves) {
    StartWithSketch(R"(  <Curves>
    <Path>
      <Line id="1" start="0,0,0" end="0,0,100"/>
      <Line id="2" start="0,0,100" end="0,0,100"/>
      <Arc id="3" center="0,0,0" radius="40" xDir="1,0,0" yDir="0,1,0" normal="0,0,-1"/>
      <Arc id="4" center="0,0,100" start="50,0,100" end="0,50,100" normal="0,0,1"/>
      <Arc id="5" center="0,0,0" normal="0,0,1"/>
    </Path>
  </Curves>
)");
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pFamily);
    ASSERT_TRUE(pPath);
    const ElementId path = pPath->GetElementId();
    ASSERT_TRUE(Helper()->Create3DSketchLine(Curve(0), path));
    EXPECT_EQ(Helper()->Create3DSketchLine(Curve(1), path), nullptr) << "no length";
    // The full circle turns clockwise about xDir x yDir: its normal is the opposite.
    const tfam::Fam3DSketchArc* pCircle = Helper()->Create3DSketchArc(Curve(2), path);
    ASSERT_TRUE(pCircle);
    // A full circle starts and ends at centre + radius * xDir, here (40,0,0).
    EXPECT_TRUE(Vector3dUtils::IsEqual(pCircle->GetStartPoint(), Vector3d(40, 0, 0), 1e-9));
    EXPECT_TRUE(Vector3dUtils::IsEqual(pCircle->GetEndPoint(), Vector3d(40, 0, 0), 1e-9));
    // Normal (0,0,-1) crossed with the radius direction (1,0,0) gives (0,-1,0); a
    // counter-clockwise circle would start towards (0,1,0).
    EXPECT_TRUE(Vector3dUtils::IsEqual(pCircle->GetTangentAt(pCircle->GetStartLimit()), Vector3d(0, -1, 0), 1e-9));
    const tfam::Fam3DSketchArc* pArc = Helper()->Create3DSketchArc(Curve(3), path);
    ASSERT_TRUE(pArc);
    // A quarter of radius 50 has its middle at 45 degrees, about (35.36, 35.36). The three-quarter
    // way round would have it on the opposite side of the centre.
    EXPECT_TRUE(Vector3dUtils::IsEqual(pArc->GetMiddlePoint(), Vector3d(50 / std::sqrt(2.0), 50 / std::sqrt(2.0), 100), 1e-9))
        << "the short way";
    EXPECT_EQ(Helper()->Create3DSketchArc(Curve(4), path), nullptr) << "neither ends nor radius";
    EXPECT_EQ(pPath->GetCurves().size(), 3u);
    // A sketch is no path.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    // The id is valid, but the element is not a path, so the creator warns and returns null.
    EXPECT_EQ(Helper()->Create3DSketchArc(Curve(3), m_sketch), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>{L"pSketch无效"});
}

TEST_F(ImportSketchCurvesTest, LinesFromPointsAndAxes) {
    StartWithSketch(Curves("Profile", R"(      <Line id="1" start="0,0,0" end="0,100,0"/>
      <Line id="2" start="7,7,0" end="7,7,0"/>
)"));
    const tfam::Fam2DSketchLine* pAxis = Helper()->Create2DSketchLineAsAxis(Curve(0), m_sketch, m_plane);
    ASSERT_TRUE(pAxis);
    EXPECT_TRUE(pAxis->IsAxis());
    EXPECT_TRUE(Vector3dUtils::IsEqual(pAxis->GetDirection(), Vector3d(0, 1, 0)));
    EXPECT_EQ(Helper()->Create2DSketchLineAsAxis(Curve(1), m_sketch, m_plane), nullptr);
    const tfam::Fam2DSketchLine* pLine =
        Helper()->Create2DSketchLine(Vector3d(0, 0, 0), Vector3d(30, 40, 0), m_sketch, m_plane);
    ASSERT_TRUE(pLine);
    EXPECT_FALSE(pLine->IsAxis());
    // This also covers the refused axis above: a line of no length gives null without a warning.
    EXPECT_TRUE(Warnings().empty());
    // Meeting ends, in the order of the table: A's end on B's end.
    OwnerPtr<IGraphicsNodeReference> opA = IGraphicsNodeReference::Create();
    OwnerPtr<IGraphicsNodeReference> opB = IGraphicsNodeReference::Create();
    const tfam::Fam2DSketchLine* pOther =
        Helper()->Create2DSketchLine(Vector3d(0, 100, 0), Vector3d(30, 40, 0), m_sketch, m_plane);
    ASSERT_TRUE(pOther);
    // The two lines run from (0,0) and (0,100) to the shared point (30,40), so both references
    // have to name an end point.
    ASSERT_TRUE(Helper()->GetCoincidentEndReferences(pLine->GetElementId(), pOther->GetElementId(), opA, opB));
    EXPECT_EQ(opA->GetGraphicsNodeReferenceType(), tfam::EDRT_EndPoint);
    EXPECT_EQ(opB->GetGraphicsNodeReferenceType(), tfam::EDRT_EndPoint);
    EXPECT_EQ(opA->GetElementId(), pLine->GetElementId());
    // The plane's id belongs to no curve, so no pair of ends can be found.
    EXPECT_FALSE(Helper()->GetCoincidentEndReferences(pLine->GetElementId(), m_plane, opA, opB));
}
