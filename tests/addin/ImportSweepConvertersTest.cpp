// The sweep and swept-blend sections on inline XML: the dispatch between drawn and profile-family
// profiles and drawn and picked paths, where a drawn profile stands on its path, the host's checks,
// profile families placed on the computed planes, and the ends of swept blends.
#include <gtest/gtest.h>

#include "ImportFormFixture.h"
#include "PlacementFixture.h"
#include "common/FamilyFixtures.h"
#include "import/form/ExtrusionConverter.h"
#include "import/form/SweepConverter.h"
#include "import/form/SweptBlendConverter.h"
#include "import/foundation/Path3dConverter.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Instance.h"

using namespace vexa;
using formxml::PlaneAndSketch;
using formxml::Rectangle;
using formxml::Sketches;

namespace {

// Both converters are expected to log the one caption below, so a log of that caption alone
// reports no failure. It does not prove that a form was made: several cases expect the caption and
// no form.
const wchar_t* const kSweeps = L"InterOpToTRAX/Sweeps";
const wchar_t* const kSweptBlends = L"InterOpToTRAX/SweptBlends";
const wchar_t* const kSweepCaption = L"[族]转换融合体";

// Gives -1 for a null form and for a form without a body alike, so a volume check fails with its
// message where a dereference would end the test program.
double VolumeOf(const tfam::FamForm* pForm) {
    const std::shared_ptr<const tfam::FormBody> pBody = pForm ? pForm->GetFormBody() : nullptr;
    return pBody ? pBody->GetVolume() : -1;
}

// A rectangle w × h about (x, 0, 0) in the plane x = const.
std::string CrossRectangle(int x, int w, int h, int firstId) {
    // The width runs along Y and the height along Z. The halves are integer divisions, so an odd
    // size loses a unit: 5 gives -2 to 2. The first corner is repeated because the outline closes
    // only by returning to its start: (500, 100, 60, 51) goes 500,-50,-30, then 500,50,-30,
    // 500,50,30, 500,-50,30 and back.
    auto p = [x](int y, int z) { return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z); };
    return formxml::Lines({p(-w / 2, -h / 2), p(w / 2, -h / 2), p(w / 2, h / 2), p(-w / 2, h / 2), p(-w / 2, -h / 2)},
                          firstId);
}

}  // namespace

// The tests set up each case with StartSweeps. Every call must begin without the earlier case's
// forms: the numbers of sweeps and instances are checked per case as absolute counts, and ids such
// as 200 are used again.
class ImportSweepConvertersTest : public ImportFormTest {
protected:
    // The sections, their 3D paths converted, and profile types 9 (a 100 × 60 profile family) and
    // 10 (a point family drawing the same) in the profile-type map.
    void StartSweeps(const std::string& sections) {
        // The order counts: the paths are read from the XML handed over here, and the two profile
        // families are loaded into m_pFamily.
        StartForms(L"常规构件", sections);
        foundation::Path3dConverter(m_xml, Helper()).Do(L"InterOpToTRAX/Path3Ds");
        // The two families have the same outline and differ in name and category, so a different
        // outcome for 9 and 10 does not come from the geometry.
        m_profileMap[9] = LoadRectangleFamily(L"矩形轮廓", BuiltInCategoryUniIdentities::BICU_PROFILE);
        m_profileMap[10] = LoadRectangleFamily(L"矩形座", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    }
    // The instance type of a family whose model lines draw a 100 × 60 rectangle about its origin.
    ElementId LoadRectangleFamily(const std::wstring& name, const UniIdentity& category) {
        // The family is drawn in a document of its own, saved, closed and then loaded into
        // m_pFamily from the file. What comes back is the id of an instance type, not of the
        // family.
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, category);
        {
            // The inner scope ends the transaction object before the document is saved and closed.
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
            const ElementId level = fixtures::Add<Level_Deprecated>(pDocument, L"参照标高")->GetElementId();
            // At least one type is needed, because the end of this method takes the name of
            // GetFamilyTypes().front().
            fixtures::Add<FamilyType>(pDocument, L"默认");
            const Vector2d corners[] = {{-50, -30}, {50, -30}, {50, 30}, {-50, 30}};
            // The modulo leads the last line back: i = 3 draws from (-50, 30) to (-50, -30), which
            // closes the outline.
            for (int i = 0; i < 4; ++i)
                IModelLine::Create(pDocument, level, ILine2d::Create(corners[i], corners[(i + 1) % 4]), 0);
            op->Commit();
        }
        const std::wstring path = Path(name + L".fmx");
        EXPECT_TRUE(fixtures::SaveFamily(pDocument, path));
        IDocumentManager::Get()->CloseDocument(pDocument);
        std::wstring error;
        LoadFamilyInfos infos;
        infos.filePath = path;
        IFamily* pFamily = FamilyUtils::LoadFamily(m_pFamily, infos, error, placement::OverwriteOptions());
        // ASSERT macros need a void function, so a failed load is recorded with EXPECT and an
        // invalid id is returned. The test then goes on with that id in the profile map.
        EXPECT_NE(pFamily, nullptr) << StringUtil::ToString(error);
        if (!pFamily) return ElementId();
        InstanceType* pType = CreateInstanceUtility::CreateOrGetType(m_pFamily, pFamily->GetElementId(),
                                                                     pFamily->GetFamilyTypes().front()->GetName());
        return pType ? pType->GetElementId() : ElementId();
    }
    // Loading the profile families must not add to this list: the cases with drawn profiles expect
    // it to be empty.
    std::vector<IInstance*> Instances() const { return m_pFamily->GetElementsOf<IInstance>(); }
};

// Path sketch 4 on z = 0 runs along X from 0 to 1000; profile sketch 2 stands across its middle.
const std::string kDrawnPath = R"(<Path><Line id="41" start="0,0,0" end="1000,0,0"/></Path>)";
// The texts are the origin, the normal and the plane's X and Y axes: the plane x = 500 has world
// +X as its normal, world Y as its X and world Z as its Y.
const std::string kAcross = PlaneAndSketch(1, 2, "500,0,0", "1,0,0", "0,1,0", "0,0,1");
const std::string kPathPlane = PlaneAndSketch(3, 4);
// The picked path: the top front edge of box 100 (0…1000 × 0…500 × 0…300).
const std::string kPicked = R"(  <Path3Ds><Path3D id="60" name="edge"/></Path3Ds>
)";
// At y = 0 and z = 300 the line coincides with an edge of box 100, whose height is its endOffset
// of 300. If the box changes size, this line has to move with it.
const std::string kPickedCurves = R"(<Path3D><Line id="61" start="0,0,300" end="1000,0,300"/></Path3D>)";
const std::string kBox = R"(  <Extrusions>
    <Extrusion id="100" sketchId="6" endOffset="300"><Profile>)" + Rectangle(0, 0, 1000, 500, 71) +
                         R"(</Profile></Extrusion>
  </Extrusions>
)";

// The cases that make a sweep all end in a solid of the same volume, so the volume does not tell
// the variants apart. The instance count, the profile family's id and the path's edge reference
// do.
TEST_F(ImportSweepConvertersTest, TheDispatcherTakesTheVariantOfProfileAndPath) {
    // The profile at the start of the picked edge, across it.
    const std::string atEdge = PlaneAndSketch(7, 8, "0,0,300", "1,0,0", "0,1,0", "0,0,1");
    // The outline is centred on the edge: y from -50 to 50 and z from 270 to 330 about z = 300,
    // the same 100 × 60 as the profile family.
    const std::string profileAtEdge = R"(<Profile>)" + formxml::Lines({"0,-50,270", "0,50,270", "0,50,330", "0,-50,330", "0,-50,270"}, 81) +
                                      "</Profile>";
    struct Case {
        const char* what;
        std::string sweep;
        bool made;
        bool profileFamily;  // its profile an instance of the profile family
        bool edgeFollowed;   // the path curve took the box's edge
    };
    // The "-01" case shows that the mark of a profile family is compared as text. Read as a number
    // it would equal -1, and the ProfileFamily child would give a sweep; taken as a drawn profile
    // it names a sketch that does not exist, and nothing is made.
    const Case cases[] = {
        {"drawn profile, drawn path",
         R"(<Sweep id="200" profileSketchId="2" pathSketchId="4" IsProfileOriginOnPath="True"><Profile>)" +
             CrossRectangle(500, 100, 60, 51) + "</Profile>" + kDrawnPath + "</Sweep>",
         true, false, false},
        {"\"-01\" is a drawn profile", R"(<Sweep id="200" profileSketchId="-01" pathSketchId="4">)" + kDrawnPath +
                                           "<ProfileFamily profileId=\"9\"/></Sweep>",
         false, false, false},
        {"profile family, drawn path",
         R"(<Sweep id="200" profileSketchId="-1" pathSketchId="4">)" + kDrawnPath +
             R"(<ProfileFamily profileId="9" angle="0" isFlipped="False"/></Sweep>)",
         true, true, false},
        {"drawn profile, picked path",
         R"(<Sweep id="200" profileSketchId="8" path3DId="60">)" + profileAtEdge + kPickedCurves + "</Sweep>", true,
         false, true},
        {"profile family, no pathSketchId: picked path",
         R"(<Sweep id="200" profileSketchId="-1" path3DId="60">)" + kPickedCurves +
             R"(<ProfileFamily profileId="9" angle="0" isFlipped="False"/></Sweep>)",
         true, true, true},
    };
    for (const Case& c : cases) {
        StartSweeps(Sketches({kAcross, kPathPlane, PlaneAndSketch(5, 6), atEdge}) + kBox + kPicked + "  <Sweeps>\n    " +
                    c.sweep + "\n  </Sweeps>\n");
        // The box has to stand before the sweeps are converted, since a picked path takes its
        // reference from the box's edge.
        Run<form::ExtrusionConverter>(L"InterOpToTRAX/Extrusions");
        EXPECT_EQ(Run<form::SweepConverter>(kSweeps), std::vector<std::wstring>{kSweepCaption}) << c.what;
        const auto* pSweep = Form<tfam::FamSweep>(200);
        // The ASSERT guards the dereferences below. It ends the whole test, so the cases after a
        // mismatch do not run.
        ASSERT_EQ(pSweep != nullptr, c.made) << c.what;
        // The "-01" case carries a ProfileFamily child and must still leave no instance behind.
        EXPECT_EQ(Instances().size(), c.profileFamily ? 1u : 0u) << c.what;
        if (!pSweep) continue;
        // 100 × 60 × 1000 = 6,000,000, for the drawn line and the box's edge alike, as both are
        // 1000 long.
        EXPECT_NEAR(VolumeOf(pSweep), 100.0 * 60 * 1000, 1) << c.what << ": " << StringUtil::ToString(pSweep->GetErrorText());
        EXPECT_EQ(pSweep->GetInstanceIdOfProfileFamily().IsValid(), c.profileFamily) << c.what;
        // Set in both variants: a sweep with a profile family has a profile sketch besides the
        // instance.
        EXPECT_TRUE(pSweep->GetProfileSketchId().IsValid()) << c.what;
        // The cast to the common base FamSketchBase serves the drawn path sketch as well as the
        // picked FamPath3d.
        const auto* pPath = dynamic_cast<const tfam::FamSketchBase*>(m_pFamily->GetElement(pSweep->GetPathId()));
        ASSERT_TRUE(pPath) << c.what;
        EXPECT_FALSE(pPath->IsSwitchedOn()) << c.what << ": the sweep took its path";
        if (c.profileFamily) {
            // Placed on the sweep's profile plane, its coordinate-system parameter the default again.
            IInstance* pInstance = Instances().front();
            Coordinate3d plane;
            // The plane is computed again from the finished sweep and compared by its origin
            // alone; the axes are checked in the test that flips and turns the profile.
            ASSERT_TRUE(pSweep->ComputeProfilePlane(plane)) << c.what;
            EXPECT_TRUE(Vector3dUtils::IsEqual(pInstance->GetCoordinateSystem().GetOrigin(), plane.GetOrigin(), 1e-6)) << c.what;
            OwnerPtr<IParameter> opCs =
                pInstance->GetElementParameters()->GetParameterByUid(GetParamDef_CoordinateSystemBuiltInParameter());
            ASSERT_TRUE(IParameter::IsValidParameter(opCs)) << c.what;
            EXPECT_EQ(opCs->GetValueAsCoordinate().size(), 1u) << c.what;
            EXPECT_FALSE(pInstance->GetStatus()->IsVisible()) << c.what;
        }
        if (!c.edgeFollowed) continue;
        // A curve merely copied from the coordinates would give the right volume too, so the
        // reference itself is checked: it must exist and belong to the box.
        const auto* pPicked = dynamic_cast<const tfam::FamPath3d*>(m_pFamily->GetElement(pSweep->GetPathId()));
        ASSERT_TRUE(pPicked && pPicked->GetCurves().size() == 1u) << c.what;
        const IGraphicsNodeReference* pEdge = pPicked->GetCurves().front()->GetGNodeRefObj();
        ASSERT_TRUE(pEdge) << c.what;
        EXPECT_EQ(pEdge->GetElementId(), Form(100)->GetElementId()) << c.what;
    }
}

// GetProfileLocationIndex answers with the position of a curve in the path, counted from 0, or
// with -1 if the profile stands on none of them.
TEST_F(ImportSweepConvertersTest, ADrawnProfileStandsOnThePathCurveItsPlaneCrosses) {
    struct Case {
        const char* what;
        std::string path;
        int index;
    };
    // In the second case the first curve ends at the plane's origin (500, 0, 0), yet index 1 is
    // expected, because the second curve crosses the plane at its middle. The reversed line covers
    // the same points as the first case and still gives -1, so the direction along the normal
    // matters and not just the position.
    const Case cases[] = {
        {"one line along the normal, its middle in the plane", kDrawnPath, 0},
        {"three curves, the second crossing",
         R"(<Path><Line id="41" start="500,-400,0" end="500,0,0"/><Line id="42" start="0,0,0" end="1000,0,0"/>)"
         R"(<Line id="43" start="1000,0,0" end="1000,300,0"/></Path>)",
         1},
        {"a line against the normal", R"(<Path><Line id="41" start="1000,0,0" end="0,0,0"/></Path>)", -1},
        {"a line ending at the plane's origin: the second pass", R"(<Path><Line id="41" start="0,0,0" end="500,0,0"/></Path>)",
         0},
    };
    for (const Case& c : cases) {
        // The node has no Profile child: the index depends on the profile's plane and the path's
        // curves.
        StartSweeps(Sketches({kAcross, kPathPlane}) + "  <Sweeps><Sweep id=\"200\" profileSketchId=\"2\" pathSketchId=\"4\">" +
                    c.path + "</Sweep></Sweeps>\n");
        form::SweepConverter converter(&m_category, m_pFamily, m_xml, Helper(), FormPlacementHelper::Get(),
                                       helper::FormHelper::Get(), helper::AssociatedParameterHelper::Get());
        // The curves must be drawn into sketch 4 before the index is asked for, because the query
        // gets only the ids of the two sketches.
        helper::FormHelper::Get()->ConvertPaths(Child("Sweeps", 0), SketchOf(4)->GetElementId(),
                                                SketchOf(4)->GetSketchPlaneId());
        int32_t index = -1;
        // The call returns true even where the index ends as -1, so a caller has to test the index
        // and not just the return value.
        EXPECT_TRUE(converter.GetProfileLocationIndex(SketchOf(2)->GetElementId(), SketchOf(4)->GetElementId(), index))
            << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
    // Without a curve the profile stands on, the node logs and makes nothing.
    StartSweeps(Sketches({kAcross, kPathPlane}) + R"(  <Sweeps><Sweep id="200" profileSketchId="2" pathSketchId="4"><Profile>)" +
                CrossRectangle(500, 100, 60, 51) + R"(</Profile><Path><Line id="41" start="1000,0,0" end="0,0,0"/></Path></Sweep></Sweeps>
)");
    // Run as a whole, the converter turns the index -1 into a failure line with the XML id of the
    // sweep.
    EXPECT_EQ(Run<form::SweepConverter>(kSweeps),
              (std::vector<std::wstring>{kSweepCaption, L"[族] 放样体 id:200的轮廓位置计算失败"}));
    EXPECT_TRUE(m_pFamily->GetElementsOf<tfam::FamSweep>().empty());
}

// Three outcomes are told apart: kept and mapped, deleted with a failure line, and left in the
// document without an entry in m_formMap. The last writes no failure line, so the log alone does
// not reveal it.
TEST_F(ImportSweepConvertersTest, TheHostsChecksKeepOrDeleteTheSweep) {
    // The loop below wraps this text in one Profile element. The tags in the middle split it into
    // two, a 100 × 60 outline and a 20 × 20 one inside it.
    const std::string twoLoops = CrossRectangle(500, 100, 60, 51) + "</Profile><Profile>" + CrossRectangle(500, 20, 20, 61);
    // Three points give two lines, from (y, z) = (-50, -30) over (50, -30) to (50, 30), with no
    // way back to the start.
    const std::string open = formxml::Lines({"500,-50,-30", "500,50,-30", "500,50,30"}, 51);
    const std::string twoChains =
        R"(<Path><Line id="41" start="0,0,0" end="1000,0,0"/></Path><Path><Line id="42" start="0,500,0" end="1000,500,0"/></Path>)";
    struct Case {
        const char* what;
        std::string profile;
        std::string path;
        std::vector<std::wstring> log;
        size_t sweeps;  // in the document
        bool mapped;
    };
    const Case cases[] = {
        {"checks 5 and 1: kept", CrossRectangle(500, 100, 60, 51), kDrawnPath, {kSweepCaption}, 1, true},
        {"two loops (9): deleted", twoLoops, kDrawnPath,
         {kSweepCaption, L"[族] 放样体 id:200转换失败, 暂不支持多个闭合轮廓的放样!"}, 0, false},
        {"two chains (path 3): deleted", CrossRectangle(500, 100, 60, 51), twoChains,
         {kSweepCaption, L"[族] 放样体 id:200转换失败, 放样路径不正确，无法生成放样体!"}, 0, false},
        {"an open profile: left in the document, unmapped", open, kDrawnPath, {kSweepCaption}, 1, false},
    };
    for (const Case& c : cases) {
        StartSweeps(Sketches({kAcross, kPathPlane}) + R"(  <Sweeps><Sweep id="200" profileSketchId="2" pathSketchId="4"><Profile>)" +
                    c.profile + "</Profile>" + c.path + "</Sweep></Sweeps>\n");
        // The whole log is compared, so an extra line fails the case just as a missing one does.
        EXPECT_EQ(Run<form::SweepConverter>(kSweeps), c.log) << c.what;
        EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamSweep>().size(), c.sweeps) << c.what;
        EXPECT_EQ(m_formMap.count(200), c.mapped ? 1u : 0u) << c.what;
    }
}

// Plane and path stay the same and just the ProfileFamily attributes change. A refused profile
// does not undo the sweep: it can still be found by its id, but has neither an attached instance
// nor a body.
TEST_F(ImportSweepConvertersTest, AProfileFamilyIsFlippedTurnedOrRefusedByTheHost) {
    struct Case {
        const char* what;
        std::string profileFamily;
        bool attached;
        double xAxisY;  // the instance's X along world Y: the plane's X is +Y, flipped -Y
    };
    // The angle is in radians. After a quarter turn the instance's X lies along world Z, so its Y
    // component is 0 whichever way it turned. The last case's xAxisY is not read, because the loop
    // leaves a case without an attached profile early.
    const Case cases[] = {
        {"as it is", R"(profileId="9" angle="0" isFlipped="False")", true, 1},
        {"flipped", R"(profileId="9" angle="0" isFlipped="True")", true, -1},
        {"turned a quarter", R"(profileId="9" angle="1.5707963267948966" isFlipped="False")", true, 0},
        {"a point family: the host's exception caught", R"(profileId="10" angle="0" isFlipped="False")", false, 1},
    };
    for (const Case& c : cases) {
        StartSweeps(Sketches({kAcross, kPathPlane}) + R"(  <Sweeps><Sweep id="200" profileSketchId="-1" pathSketchId="4">)" +
                    kDrawnPath + "<ProfileFamily " + c.profileFamily + "/></Sweep></Sweeps>\n");
        // The refusal of the point family leaves no line in the log either.
        EXPECT_EQ(Run<form::SweepConverter>(kSweeps), std::vector<std::wstring>{kSweepCaption}) << c.what;
        const auto* pSweep = Form<tfam::FamSweep>(200);
        ASSERT_TRUE(pSweep) << c.what << ": recorded before the profile is placed";
        EXPECT_EQ(pSweep->GetInstanceIdOfProfileFamily().IsValid(), c.attached) << c.what;
        EXPECT_EQ(pSweep->GetFormBody() != nullptr, c.attached) << c.what;
        if (!c.attached) continue;
        const IInstance* pInstance = Instances().front();
        EXPECT_NEAR(pInstance->GetCoordinateSystem().GetX().Y(), c.xAxisY, 1e-9) << c.what;
        // Flipping or turning the rectangle about its own centre keeps its area, so the three
        // attached cases share one volume.
        EXPECT_NEAR(VolumeOf(pSweep), 100.0 * 60 * 1000, 1) << c.what;
    }
}

// Each end is chosen on its own, so the table goes through the four pairings and then the ends
// that fail. Even a case that makes no blend logs the caption alone.
TEST_F(ImportSweepConvertersTest, SweptBlendEndsAreDrawnOrProfileFamilies) {
    // Path sketch 4 in the plane x = 0 runs up from 0 to 800; ends 2 (z = 0) and 6 (z = 800).
    const std::string sketches = Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4, "0,0,0", "1,0,0", "0,1,0", "0,0,1"),
                                           PlaneAndSketch(5, 6, "0,0,800")});
    const std::string path = R"(<Path><Line id="41" start="0,0,0" end="0,0,800"/></Path>)";
    // 60 along X, 100 along Y: where the profile family's rectangle stands at either end.
    const std::string bottom = R"(<Profile bottomSketchId="2">)" + Rectangle(-30, -50, 30, 50, 51) + "</Profile>";
    // The last argument lifts the rectangle to z = 800, the plane of sketch 6.
    const std::string top = R"(<Profile topSketchId="6">)" + Rectangle(-30, -50, 30, 50, 61, 800) + "</Profile>";
    // The outline stops at (30, 50) and does not return to (-30, -50).
    const std::string openBottom =
        R"(<Profile bottomSketchId="2">)" + formxml::Lines({"-30,-50,0", "30,-50,0", "30,50,0"}, 51) + "</Profile>";
    struct Case {
        const char* what;
        std::string attributes;
        std::string children;
        bool made;
        int profileInstances;  // attached: 1 for profile 1, 2 for profile 2, 3 for both; -1 no body
    };
    // The unclosed bottom must stay last, because the check after the loop reads the family that
    // the last case leaves. Type 5 is not one that StartSweeps maps, so the second case relies on
    // the later child's 9 replacing it. A missing top id prevents the blend altogether, whereas a
    // refused top leaves a blend without a body.
    const Case cases[] = {
        {"both drawn", R"(bottomSketchId="2" topSketchId="6" pathSketchId="4")", bottom + top + path, true, 0},
        {"a profile-family bottom, a drawn top", R"(bottomSketchId="-1" topSketchId="6" pathSketchId="4")",
         top + path + R"(<ProfileFamilys><A bottomProfileId="5"/><B bottomProfileId="9"/></ProfileFamilys>)", true, 1},
        {"a drawn bottom, a profile-family top", R"(bottomSketchId="2" topSketchId="-1" pathSketchId="4")",
         bottom + path + R"(<ProfileFamilys><A topProfileId="9"/></ProfileFamilys>)", true, 2},
        {"both profile families", R"(bottomSketchId="-1" topSketchId="-1" pathSketchId="4")",
         path + R"(<ProfileFamilys><A bottomProfileId="9" topProfileId="9"/></ProfileFamilys>)", true, 3},
        {"both profile families, no top id", R"(bottomSketchId="-1" topSketchId="-1" pathSketchId="4")",
         path + R"(<ProfileFamilys><A bottomProfileId="9"/></ProfileFamilys>)", false, 0},
        {"a point family's top: the host's refusal caught, the end left empty",
         R"(bottomSketchId="2" topSketchId="-1" pathSketchId="4")",
         bottom + path + R"(<ProfileFamilys><A topProfileId="10"/></ProfileFamilys>)", true, -1},
        {"an unclosed bottom", R"(bottomSketchId="2" topSketchId="6" pathSketchId="4")", openBottom + top + path, false, 0},
    };
    for (const Case& c : cases) {
        StartSweeps(sketches + "  <SweptBlends><SweptBlend id=\"300\" " + c.attributes + ">" + c.children +
                    "</SweptBlend></SweptBlends>\n");
        EXPECT_EQ(Run<form::SweptBlendConverter>(kSweptBlends), std::vector<std::wstring>{kSweepCaption}) << c.what;
        const auto* pBlend = Form<tfam::FamSweptLoft>(300);
        ASSERT_EQ(pBlend != nullptr, c.made) << c.what;
        if (!pBlend) continue;
        // This has to come before the mask tests: -1 has all its bits set, so -1 & 1 and -1 & 2
        // are both nonzero and would demand two attached profiles.
        if (c.profileInstances < 0) {
            EXPECT_FALSE(pBlend->GetFormBody()) << c.what;
            EXPECT_FALSE(pBlend->GetInstanceIdOfProfileFamily2().IsValid()) << c.what;
            continue;
        }
        // 60 × 100 × 800 = 4,800,000. Drawn and profile-family ends have the same size and
        // position, so mixed pairs give the same prism.
        EXPECT_NEAR(VolumeOf(pBlend), 60.0 * 100 * 800, 1) << c.what << ": " << StringUtil::ToString(pBlend->GetErrorText());
        // Number 1 is the bottom and number 2 the top. For the value 3 both masks are nonzero, so
        // both ends must hold an instance.
        EXPECT_EQ(pBlend->GetInstanceIdOfProfileFamily1().IsValid(), (c.profileInstances & 1) != 0) << c.what;
        EXPECT_EQ(pBlend->GetInstanceIdOfProfileFamily2().IsValid(), (c.profileInstances & 2) != 0) << c.what;
        // Both ends have a sketch, also where a profile family supplies the outline.
        EXPECT_TRUE(pBlend->GetProfileSketch1Id().IsValid() && pBlend->GetProfileSketch2Id().IsValid()) << c.what;
        if (c.profileInstances & 2) {
            EXPECT_NE(pBlend->GetProfileSketch2Id(), SketchOf(6)->GetElementId()) << c.what << ": a new sketch";
        }
        if (c.profileInstances == 1) {
            EXPECT_EQ(pBlend->GetProfileSketch2Id(), SketchOf(6)->GetElementId()) << c.what << ": the drawn top";
        }
    }
    EXPECT_TRUE(SketchOf(6)->GetCurves().empty()) << "after an unclosed bottom the top is not drawn";
}

// Two parts share one family: a full conversion along the box's edge, then direct calls of
// CreateSweptBlendWithProfileFamilies, whose two ways of returning null differ in what they log.
TEST_F(ImportSweepConvertersTest, APickedSweptBlendPathIsAlwaysANewOneAndAFailureIsTheRevolutionsLine) {
    // The ends stand at x = 0 and x = 1000 on z = 300, the end points of the picked edge. Sketch 6
    // belongs to the box.
    const std::string sketches = Sketches({PlaneAndSketch(1, 2, "0,0,300", "1,0,0", "0,1,0", "0,0,1"),
                                           PlaneAndSketch(3, 4, "1000,0,300", "1,0,0", "0,1,0", "0,0,1"),
                                           PlaneAndSketch(5, 6)});
    const std::string ends = R"(<Profile bottomSketchId="2">)" +
                             formxml::Lines({"0,-50,270", "0,50,270", "0,50,330", "0,-50,330", "0,-50,270"}, 51) +
                             R"(</Profile><Profile topSketchId="4">)" +
                             formxml::Lines({"1000,-50,270", "1000,50,270", "1000,50,330", "1000,-50,330", "1000,-50,270"}, 61) +
                             "</Profile>";
    StartSweeps(sketches + kBox + kPicked + R"(  <SweptBlends>
    <SweptBlend id="300" bottomSketchId="2" topSketchId="4" path3DId="60">)" + ends + kPickedCurves + R"(</SweptBlend>
  </SweptBlends>
)");
    Run<form::ExtrusionConverter>(L"InterOpToTRAX/Extrusions");
    // StartSweeps has already converted path 60, so the list is expected to hold it;
    // before.front() below needs at least one entry.
    const std::vector<tfam::FamPath3d*> before = m_pFamily->GetElementsOf<tfam::FamPath3d>();
    EXPECT_EQ(Run<form::SweptBlendConverter>(kSweptBlends), std::vector<std::wstring>{kSweepCaption});
    const auto* pBlend = Form<tfam::FamSweptLoft>(300);
    ASSERT_TRUE(pBlend);
    EXPECT_NEAR(VolumeOf(pBlend), 100.0 * 60 * 1000, 1) << StringUtil::ToString(pBlend->GetErrorText());
    const std::vector<tfam::FamPath3d*> after = m_pFamily->GetElementsOf<tfam::FamPath3d>();
    // Exactly one path is added, and the one converted earlier stays in the document.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(pBlend->GetPathId(), before.front()->GetElementId()) << "a new path, not the one of path3DId";
    const auto* pPath = dynamic_cast<const tfam::FamPath3d*>(m_pFamily->GetElement(pBlend->GetPathId()));
    ASSERT_TRUE(pPath && pPath->GetCurves().size() == 1u);
    EXPECT_TRUE(pPath->GetCurves().front()->GetGNodeRefObj()) << "it follows the box's edge";

    // The host's refusal logs the revolutions' line.
    form::SweptBlendConverter converter(&m_category, m_pFamily, m_xml, Helper(), FormPlacementHelper::Get(),
                                        helper::FormHelper::Get(), helper::AssociatedParameterHelper::Get());
    // The size is taken here so that the lines of the runs above do not count.
    const size_t logged = LogSize();
    EXPECT_EQ(converter.CreateSweptBlendWithProfileFamilies(L"302", tfam::FamPath3d::Create(m_pFamily)->GetElementId(),
                                                            ElementId(), ElementId(), L"-1", L"-1", nullptr, nullptr),
              nullptr);
    EXPECT_EQ(LogSize(), logged) << "no instance: nothing logged";
    // One instance stands for both ends, and the path made in the next call is given no curves.
    IInstance* pInstance = Helper()->CreateProfileFamilyInstance(9);
    ASSERT_TRUE(pInstance);
    EXPECT_EQ(converter.CreateSweptBlendWithProfileFamilies(L"302", tfam::FamPath3d::Create(m_pFamily)->GetElementId(),
                                                            ElementId(), ElementId(), L"-1", L"-1", pInstance, pInstance),
              nullptr);
    // An ASSERT, because back() needs a line to return and would show an older one if nothing had
    // been added.
    ASSERT_EQ(LogSize(), logged + 1);
    EXPECT_EQ(Log().back(), L"[族] 旋转体 id:302转换失败");
}

// ReadProfileFamilys is called on the class and needs just an XML node, so the test does without
// the fixture.
TEST(ImportSweptBlendProfileFamilys, ALaterChildOverridesAnEarlierOne) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(R"(<SweptBlend><ProfileFamilys><A bottomProfileId="5"/><B bottomProfileId="8" topProfileId=""/>)"
                                R"(<C topProfileId="3"/></ProfileFamilys></SweptBlend>)"));
    // The pair is bottom, then top. The bottom goes from 5 to 8 and stays 8, because the last
    // child has no bottomProfileId; the top ends as the 3 of that child.
    const std::pair<int64_t, int64_t> later(8, 3), none(-1, -1);
    EXPECT_EQ(form::SweptBlendConverter::ReadProfileFamilys(xml.first_child()), later);
    pugi::xml_document empty;
    ASSERT_TRUE(empty.load_string("<SweptBlend/>"));
    // first_child() is the SweptBlend node itself. Without a ProfileFamilys child both ids are -1,
    // the value that also marks a profile-family end in the sketch ids.
    EXPECT_EQ(form::SweptBlendConverter::ReadProfileFamilys(empty.first_child()), none);
}
