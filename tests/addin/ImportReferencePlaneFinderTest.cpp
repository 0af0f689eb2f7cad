// The finders of each category over the planes of its template and planes of the test's own.
#include <gtest/gtest.h>

#include <sstream>

#include "ImportFoundationFixture.h"
#include "import/foundation/referencePlane/ReferencePlaneConverter.h"

using namespace vexa;
using foundation::referencePlane::IMatchedReferencePlaneFinder;
using foundation::referencePlane::ReferencePlaneConverter;
using foundation::referencePlane::WallPlanarFace;
using foundation::referencePlane::WallPlanarFaceMap;
using fixtures::RefPlaneRow;

namespace {

// One plane of a package and the template plane it should find. The row holds id, name, isRef
// code, normal and origin, the last two as comma-separated text.
struct Case {
    const char* what;
    RefPlaneRow plane;
    const wchar_t* expected;  // the template plane's name; empty for no match
};

}  // namespace

// Start has to come first, because it opens the family and sets the category that Found uses. That
// family stays open over several calls of Check, so a plane excluded or added in a test also
// counts in its later checks.
class FinderTest : public ImportFoundationTest {
protected:
    // The template plane that a new finder of the category gives for one plane of the package.
    std::wstring Found(const std::vector<RefPlaneRow>& package, int which, const std::string& attributes = "",
                       const WallPlanarFaceMap& faces = {}) {
        // Only the package is replaced here; the planes of the open family stay as the test left
        // them.
        Parse(fixtures::RefPlanes(package), attributes);
        // A new finder for each lookup, so that nothing kept from one package can influence the
        // result for the next.
        OwnerPtr<IMatchedReferencePlaneFinder> opFinder = ReferencePlaneConverter::CreateFinder(m_category);
        // The finder gets the address of faces, which must stay alive until Find returns. The
        // default {} does, since a temporary argument lives until the call of Found is over.
        opFinder->SetContext(m_pFamily, m_xml, &faces);
        // which counts from 0 in document order. A lookup without a match comes out as an empty
        // name, which is what the tables expect as L"".
        return NameOf(opFinder->Find(Child("RefPlanes", which), Planes()));
    }
    /*! Each case's plane alone in the package, found among the planes of the template (and those
        the test added), in document order. */
    void Check(const std::wstring& templateName, const std::vector<Case>& cases, const std::string& attributes = "",
               const WallPlanarFaceMap& faces = {}) {
        // templateName only labels a failure; the planes searched are those of the family opened
        // by the last Start.
        for (const Case& c : cases)
            EXPECT_EQ(Found({c.plane}, 0, attributes, faces), c.expected)
                << "template " << StringUtil::ToString(templateName) << ", case " << c.what;
    }
};

// The name 杆件左 outweighs the geometry: code 9, normal 0,0,1 and origin 7,8,9 still give 中心(左/右),
// while 杆件左边, one character longer, gives nothing.
TEST_F(FinderTest, BeamRulesOverTheBeamTemplate) {
    Start(L"梁", "");
    // For the sides the sign of y counts: code 3 finds 梁左 at y = -150 but nothing at 0, and code 5
    // finds 梁右 at +150. For the bottom the direction of the normal counts too: 0,0,-1 finds 梁底,
    // 0,0,1 at the same height finds nothing.
    Check(L"梁", {
        {"杆件左 by name", {"1", "杆件左", "9", "0,0,1", "7,8,9"}, L"中心(左/右)"},
        {"a fourth character", {"1", "杆件左边", "9", "0,0,1", "7,8,9"}, L""},
        {"杆件右 by name", {"1", "杆件右", "9", "1,0,0", "0,0,0"}, L"终点"},
        {"front side", {"1", "", "3", "0,1,0", "0,-150,0"}, L"梁左"},
        {"front side on the axis", {"1", "", "3", "0,1,0", "0,0,0"}, L""},
        {"centre front/back", {"1", "", "4", "0,1,0", "0,0,0"}, L"中心(前/后)"},
        {"back side", {"1", "", "5", "0,1,0", "0,150,0"}, L"梁右"},
        {"centre top/bottom", {"1", "", "7", "0,0,1", "0,0,-300"}, L"上下中心"},
        {"bottom", {"1", "", "6", "0,0,-1", "0,0,-600"}, L"梁底"},
        {"bottom facing up", {"1", "", "6", "0,0,1", "0,0,-600"}, L""},
    });
}

// The left and right rows share the normal -1,0,0, so it is the code and the sign of x that tell
// them apart. A left plane at x = 0 matches nothing, and the horizontal centre has to lie at z =
// 0: 10 is already too far.
TEST_F(FinderTest, ColumnRulesTemplateOrderAndExclusion) {
    Start(L"柱", "");
    const std::vector<Case> cases = {
        {"left", {"1", "", "0", "-1,0,0", "-200,0,0"}, L"左"},
        {"on the axis", {"1", "", "0", "-1,0,0", "0,0,0"}, L""},
        {"right", {"1", "", "2", "-1,0,0", "200,0,0"}, L"右"},
        {"centre left/right", {"1", "", "1", "1,0,0", "0,0,0"}, L"中心(左/右)"},
        {"front", {"1", "", "3", "0,-1,0", "0,-200,0"}, L"前"},
        {"back", {"1", "", "5", "0,-1,0", "0,200,0"}, L"后"},
        {"bottom centre", {"1", "", "12", "0,0,1", "0,0,0"}, L"上下中心"},
        {"bottom centre off zero", {"1", "", "12", "0,0,1", "0,0,10"}, L""},
        // The earlier template plane wins although it meets only the later rule.
        {"earlier plane, later rule", {"1", "", "4", "-1,0,0", "-200,0,0"}, L"中心(前/后)"},
    };
    Check(L"柱", cases);
    // An excluded plane is no candidate. The same row then falls through to 左, which shows that it
    // met the rules of both planes and that only the order of the template decided before.
    PlaneNamed(L"中心(前/后)")->SetIsExcluded(true);
    Check(L"柱", {{"the earlier plane excluded", {"1", "", "4", "-1,0,0", "-200,0,0"}, L"左"}});
}

// The wall planes of a door match only with the help of the wall faces, so the same two rows are
// looked up with the faces and without them.
TEST_F(FinderTest, DoorWallPlanesGoByTheWallFaces) {
    Start(L"门", "");
    const std::vector<Case> cases = {
        {"left", {"1", "", "0", "1,0,0", "-450,0,0"}, L"左"},
        {"centre", {"1", "", "1", "1,0,0", "0,0,0"}, L"中心(左/右)"},
        {"right", {"1", "", "2", "1,0,0", "450,0,0"}, L"右"},
        {"centre front/back", {"1", "", "12", "0,-1,0", "0,0,0"}, L"中心(前/后)"},
        {"top", {"1", "", "8", "0,0,1", "0,0,2100"}, L"顶"},
    };
    Check(L"门", cases);
    // Outer and inner have the same code and normal and differ only in y, +100 against -100.
    const Case outer = {"outer wall plane", {"1", "", "3", "0,-1,0", "0,100,0"}, L"外墙"};
    const Case inner = {"inner wall plane", {"1", "", "3", "0,-1,0", "0,-100,0"}, L"内墙"};
    // Each face is an origin and a normal under its id. The outer row matches although its normal
    // 0,-1,0 points against that of its face, 0,1,0.
    Check(L"门", {outer, inner}, "", {{8101, {Vector3d(0, 100, 0), Vector3d(0, 1, 0)}},
                                      {8102, {Vector3d(0, -100, 0), Vector3d(0, -1, 0)}}});
    // The default empty map is passed here, so the rows that have just matched now find nothing.
    Check(L"门", {{"outer without a face", outer.plane, L""}, {"inner without a face", inner.plane, L""}});
    // Without a face the wall plane is passed over and a later plane is tried.
    AddPlane(L"后加", Vector3d(0, 0, 5000), Vector3d(0, 0, 1), 10);
    // With 顶 out of the way, the plane added above is left as the later candidate for code 8. A
    // result of 后加 therefore shows that the search went on past the wall plane instead of ending
    // there.
    PlaneNamed(L"顶")->SetIsExcluded(true);
    Check(L"门", {{"wall side passed over, a later top", {"1", "", "8", "0,-1,0", "0,100,0"}, L"后加"}});
}

// The last two rows have the same normal and origin, so the code alone makes the difference: 8
// finds 顶 and 7 finds nothing.
TEST_F(FinderTest, WindowTakesItsSillAsCentre) {
    Start(L"窗", "");
    Check(L"窗", {
        {"sill", {"1", "", "6", "0,0,1", "0,0,900"}, L"底"},
        {"head", {"1", "", "8", "0,0,1", "0,0,2400"}, L"顶"},
        {"isRef 7", {"1", "", "7", "0,0,1", "0,0,2400"}, L""},
    });
}

// The start of a line family is matched to its left/right centre, and the end, at x = 1000, to 终点.
TEST_F(FinderTest, LineAndPointFamilies) {
    Start(L"线性构件", "");
    Check(L"线性构件", {
        {"start", {"1", "", "0", "1,0,0", "0,0,0"}, L"中心(左/右)"},
        {"end", {"1", "", "2", "1,0,0", "1000,0,0"}, L"终点"},
        {"horizontal", {"1", "", "12", "0,0,1", "0,0,0"}, L"上下中心"},
        {"front/back", {"1", "", "4", "0,1,0", "0,0,0"}, L"中心(前/后)"},
    });
    // The second Start changes the category. The row that found 终点 above is repeated as the last
    // case and must find nothing here. A horizontal plane may face down, but at z = 100 it is no
    // longer the centre.
    Start(L"常规构件", "");
    Check(L"常规构件", {
        {"left/right", {"1", "", "1", "1,0,0", "0,0,0"}, L"中心(左/右)"},
        {"front/back", {"1", "", "4", "0,1,0", "0,0,0"}, L"中心(前/后)"},
        {"horizontal", {"1", "", "12", "0,0,-1", "0,0,0"}, L"上下中心"},
        {"horizontal above", {"1", "", "12", "0,0,1", "0,0,100"}, L""},
        {"end of a line", {"1", "", "2", "1,0,0", "1000,0,0"}, L""},
    });
}

// The template alone does not settle the rules for a fitting: the builtInCategory attribute of the
// package says which kind it is.
TEST_F(FinderTest, FittingsByTheirKind) {
    Start(L"弯头", "");
    const char* elbow = "builtInCategory=\"OST_DuctFitting_Elbow\"";
    Check(L"弯头", {
        {"centre y", {"1", "", "12", "0,1,0", "5,0,5"}, L"中心(前/后)"},
        {"horizontal", {"1", "", "12", "0,0,1", "5,5,0"}, L"上下中心"},
        {"branch +y", {"1", "", "0", "0,-1,0", "0,150,0"}, L"接口2"},
        {"branch -x", {"1", "", "0", "1,0,0", "-150,0,0"}, L"接口1"},
    }, elbow);
    // This is the row that found 中心(前/后) as an elbow; under another kind it matches nothing.
    Check(L"弯头", {{"another fitting", {"1", "", "12", "0,1,0", "5,0,5"}, L""}},
          "builtInCategory=\"OST_DuctFitting_Wye\"");

    // Shared by tee and cross, which treat the x axis alike: +150 is 接口2, -150 is 接口1, and a plane
    // at 0 belongs to neither side.
    const std::vector<Case> sides = {
        {"at 0", {"1", "", "14", "1,0,0", "0,0,0"}, L""},
        {"+x", {"1", "", "14", "1,0,0", "150,0,0"}, L"接口2"},
        {"-x", {"1", "", "14", "-1,0,0", "-150,0,0"}, L"接口1"},
    };
    Start(L"三通", "");
    Check(L"三通", sides, "builtInCategory=\"OST_DuctFitting_Tee\"");
    // A tee has no match for a plane off the axis in y, where the cross below finds 接口3 and 接口4.
    Check(L"三通", {{"+y on a tee", {"1", "", "14", "0,1,0", "0,150,0"}, L""}},
          "builtInCategory=\"OST_DuctFitting_Tee\"");
    Start(L"四通", "");
    Check(L"四通", sides, "builtInCategory=\"OST_DuctFitting_Cross\"");
    // All three rows have the normal 0,1,0, so the sign of y picks the plane, and y = 0 picks
    // none.
    Check(L"四通", {{"+y on a cross", {"1", "", "14", "0,1,0", "0,150,0"}, L"接口3"},
                    {"-y on a cross", {"1", "", "14", "0,1,0", "0,-150,0"}, L"接口4"},
                    {"y at 0", {"1", "", "14", "0,1,0", "0,0,0"}, L""}},
          "builtInCategory=\"OST_DuctFitting_Cross\"");
}

// A transition plane is matched by its rank among the positions of the package's planes, not by
// its distance. With planes at 0, 0.3 and 0.6, rank 0 gives 中心(左/右), rank 1 gives 出口, and rank 2
// has no template plane left.
TEST_F(FinderTest, TransitionRanksPositionsAlongTheirAxis) {
    Start(L"过渡件", "");
    const double eps = Constants::DOUBLE_EPS;
    std::ostringstream near;
    // Seventeen significant digits bring a double back unchanged from text. With fewer, the half
    // eps could be rounded away and the row would simply repeat 0.1.
    near.precision(17);
    near << 0.1 + eps / 2;
    const std::string nearFirst = near.str();
    // Holds a whole package instead of one plane, because a rank depends on the other planes;
    // Check, which looks up each plane alone, would not do.
    struct Rank {
        const char* what;
        std::vector<RefPlaneRow> package;
        int which;  // the package plane looked up
        const wchar_t* expected;
    };
    // In the eps case, 0.1 and 0.1 + eps/2 count as one position, so 0.6 has rank 1 and finds 出口.
    // Counted apart, they would push it to rank 2, which finds nothing.
    const Rank ranks[] = {
        {"rank 0", {{"1", "", "0", "1,0,0", "0,0,0"}, {"2", "", "0", "1,0,0", "0.3,0,0"}, {"3", "", "0", "1,0,0", "0.6,0,0"}}, 0, L"中心(左/右)"},
        {"rank 1", {{"1", "", "0", "1,0,0", "0,0,0"}, {"2", "", "0", "1,0,0", "0.3,0,0"}, {"3", "", "0", "1,0,0", "0.6,0,0"}}, 1, L"出口"},
        {"beyond the template", {{"1", "", "0", "1,0,0", "0,0,0"}, {"2", "", "0", "1,0,0", "0.3,0,0"}, {"3", "", "0", "1,0,0", "0.6,0,0"}}, 2, L""},
        {"one group within eps", {{"1", "", "0", "1,0,0", "0.1,0,0"}, {"2", "", "0", "1,0,0", nearFirst + ",0,0"}, {"3", "", "0", "1,0,0", "0.6,0,0"}}, 2, L"出口"},
        {"width offset", {{"1", "宽度偏移参照", "0", "0,1,0", "0,40,0"}}, 0, L"中心(前/后)"},
        {"centre z", {{"1", "", "12", "0,0,1", "0,0,0"}}, 0, L"上下中心"},
    };
    for (const Rank& r : ranks)
        EXPECT_EQ(Found(r.package, r.which, "builtInCategory=\"OST_DuctFitting_Transition\""), r.expected) << r.what;
}
