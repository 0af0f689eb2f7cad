// The second reading of the "Dimensions" section: matching against the document's constraints,
// resolving references, the sketch side and the form side, and the category converters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "ImportDimensionFixture.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "import/dimension/CategoryDimensionConverters.h"
#include "import/form/ExtrusionConverter.h"
#include "tfam/FamilyManager.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;
using dimxml::Dim;
using dimxml::Ref;
using formxml::PlaneAndSketch;
using formxml::Rectangle;
using formxml::Sketches;

namespace {

// Convert() hands back the log as a list, and this is its first entry whenever the section has
// children. The failure lines of single dimensions come next and the count closes the list.
const std::wstring kCaption = L"[族]转换约束";
// The closing log line: first the dimensions read, then those that made a constraint. Count(3, 1)
// therefore says that two of three made none, whether they were matched, unresolved or refused.
std::wstring Count(int total, int converted) {
    return StringUtil::FormatWString(L"共%d种点式族模板，成功转换了%d个", total, converted);
}

class ImportDimensionConvertersTest : public ImportDimensionTest {
protected:
    // Sketch 2 on the ground, planes 7 (x 0), 8 (x 300) and 9 (y 0), lines 21 (x 0) and 22 (x 300)
    // along Y in the sketch, 23 a diagonal, arc 31 of radius 150.
    void StartSketchSide(const std::vector<std::string>& dimensions, const std::string& more = "",
                         const std::wstring& templateName = L"常规构件") {
        // The extra text goes between the sketches and the dimensions, so it has to consist of
        // complete sections.
        StartDimensions(templateName, Sketches({PlaneAndSketch(1, 2)}) + more + dimxml::Section(dimensions));
        m_p7 = MapPlane(7, L"p7", Vector3d(0, 0, 0), Vector3d(1, 0, 0));
        m_p8 = MapPlane(8, L"p8", Vector3d(300, 0, 0), Vector3d(1, 0, 0));
        m_p9 = MapPlane(9, L"p9", Vector3d(0, 0, 0), Vector3d(0, 1, 0));
        m_l21 = MapLine(21, Vector3d(0, 0, 0), Vector3d(0, 500, 0), 2);
        m_l22 = MapLine(22, Vector3d(300, 0, 0), Vector3d(300, 500, 0), 2);
        m_l23 = MapLine(23, Vector3d(0, 0, 0), Vector3d(400, 400, 0), 2);
        ElementId sketch, plane;
        Helper()->GetSketch(2, sketch, plane);
        // Centre (1000, 0, 0), start (1150, 0, 0) and end (1000, 150, 0) give a quarter arc of
        // radius 150, so its diameter is the 300 that the journal test expects.
        auto* pArc = tfam::Fam2DSketchArc::Create(m_pFamily, sketch, plane, Vector3d(1000, 0, 0), Vector3d(1150, 0, 0),
                                                  Vector3d(1000, 150, 0), true, 0);
        m_arc = pArc->GetElementId();
        // The arc is built by hand, so it has to be entered here for a reference to "31" to
        // resolve. emplace would keep an entry already there, so the map must not hold 31 at this
        // point.
        m_curveMap.emplace(31, m_arc);
    }
    // Asks the family again at each call, so sizes taken before and after Convert() can be
    // compared. Templates and planted chains count too, which is why several tests take a baseline
    // first.
    std::vector<tfam::FamMultiDistanceDimension*> Chains() const { return All<tfam::FamMultiDistanceDimension>(); }
    // Keeps the order of the constraint's references. Several tests check that order and not just
    // the set of ids.
    static std::vector<ElementId> RefIds(const tfam::FamDimConstraint* p) {
        std::vector<ElementId> ids;
        for (const tfam::DimensionReference& r : p->GetReferences()) ids.push_back(r.elementId);
        return ids;
    }
    // The point type of each reference, in the same order as RefIds, so the two lists can be read
    // side by side.
    static std::vector<int> RefTypes(const tfam::FamDimConstraint* p) {
        std::vector<int> types;
        for (const tfam::DimensionReference& r : p->GetReferences()) types.push_back(r.referenceType);
        return types;
    }
    // Plants a chain between two elements as if the document had it before the import. Call it
    // after the document is started and before matching or Convert(), or there is nothing to match
    // against. The tests treat a null result as a failed setup.
    tfam::FamMultiDistanceDimension* AddChain(const ElementId& a, const ElementId& b) {
        return tfam::FamMultiDistanceDimension::CreateOnReferences(m_pFamily, {{a, {}, GNRT_Node}, {b, {}, GNRT_Node}});
    }

    // Each name carries the package id, and the value is the id of the host element mapped to it.
    ElementId m_p7, m_p8, m_p9, m_l21, m_l22, m_l23, m_arc;
};

TEST_F(ImportDimensionConvertersTest, ASectionWithoutChildrenLogsNothing) {
    StartDimensions(L"常规构件", "  <Dimensions/>\n");
    // An empty section gives an empty log: neither the caption nor a count of zero is written.
    EXPECT_TRUE(Convert().empty());
}

// Matching and resolution: which elements are passed over, which convert, and the count of those
// that made a constraint.
TEST_F(ImportDimensionConvertersTest, MatchingAndResolution) {
    // Starts after the id attribute in each case below, so that one string serves every linear
    // case.
    const std::string locked = R"(category="OST_Dimensions" dimShape="Linear" locked="True")";
    // The chains are counted on top of those there before Convert(), the two planted ones among
    // them. The radii are an absolute number.
    struct Case {
        const char* what;
        std::vector<std::string> dimensions;
        std::wstring count;
        size_t newChains;
        size_t radii;
    };
    const Case cases[] = {
        {"a radius on its arc",
         {Dim(R"(id="1" category="OST_Dimensions" dimShape="Radial" paramLabel="R" paramValue="150")",
              {Ref("31", "ModelArc")})},
         Count(1, 1),
         0,
         1},
        {"a reference that does not resolve: a count mismatch",
         {Dim(R"(id="1" )" + locked, {Ref("7", "ReferencePlane"), Ref("99", "ReferencePlane")})},
         Count(1, 0),
         0,
         0},
        {"a degenerate dimension: one line, one point",
         {Dim(R"(id="1" )" + locked,
              {Ref("21", "ModelLine", R"(refPoint="0,0,0")"), Ref("21", "ModelLine", R"(refPoint="0,0,0")")})},
         Count(1, 0),
         0,
         0},
        {"the same line at two points",
         {Dim(R"(id="1" )" + locked,
              {Ref("21", "ModelLine", R"(refPoint="0,0,0")"), Ref("21", "ModelLine", R"(refPoint="0,500,0")")})},
         Count(1, 1),
         1,
         0},
        {"an invalid wall-plane id is no plane found",
         {Dim(R"(id="1" )" + locked, {Ref("7", "ReferencePlane"), Ref("50", "Wall", R"(assistId="77")")})},
         Count(1, 0),
         0,
         0},
        {"planes the document already ties, twice, and lines it ties",
         {Dim(R"(id="1" )" + locked, {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")}),
          Dim(R"(id="2" )" + locked, {Ref("8", "ReferencePlane"), Ref("7", "ReferencePlane")}),
          Dim(R"(id="3" )" + locked, {Ref("21", "ModelLine"), Ref("22", "ModelLine")})},
         Count(3, 1),
         1,
         0},
    };
    for (const Case& c : cases) {
        StartSketchSide(c.dimensions);
        // Id 77 is present in the map but leads to an invalid element id. The wall case names it
        // as its assisting id and must fare as if the lookup had found nothing, which gives a
        // count of 0 and no chain.
        m_planeMap.emplace(77, ElementId());
        // The document ties planes 7 and 8, and lines 21 and 22.
        ASSERT_TRUE(AddChain(m_p7, m_p8) && AddChain(m_l21, m_l22)) << c.what;
        // Taken after the two chains are planted, so the difference below is what the conversion
        // alone added.
        const size_t chains = Chains().size();
        // Comparing the whole log also proves that no failure line was written: a dimension that
        // does not resolve or is degenerate lowers the count without a message of its own.
        EXPECT_EQ(Convert(), (std::vector<std::wstring>{kCaption, c.count})) << c.what;
        EXPECT_EQ(Chains().size(), chains + c.newChains) << c.what;
        EXPECT_EQ(All<tfam::FamRadiusConstraint>().size(), c.radii) << c.what;
    }
}

// Ids 61 and 62 are never mapped. Dimension 3 ties 61 to plane 7 and dimension 4 ties 62 to plane
// 8, so dimension 5, which names 61 and 62, can be placed between planes 7 and 8.
TEST_F(ImportDimensionConvertersTest, LinesTheImportDidNotMakeStandForThePlanesTheyAreTiedTo) {
    StartSketchSide({
        Dim(R"(id="3" category="OST_Dimensions" dimShape="Linear" paramLabel="A" paramValue="111")",
            {Ref("61", "ModelLine"), Ref("7", "ReferencePlane")}),
        Dim(R"(id="4" category="OST_Dimensions" dimShape="Linear" paramLabel="W" paramValue="300" origin="5,5,0")",
            {Ref("62", "ModelLine"), Ref("8", "ReferencePlane")}),
        Dim(R"(id="5" category="OST_Constraints" dimShape="Linear" locked="True")",
            {Ref("61", "ModelLine"), Ref("62", "ModelLine")}),
    });
    // The first two records serve as links and make no constraint themselves. All three are still
    // counted as read, hence 3 and 1.
    EXPECT_EQ(Convert(), (std::vector<std::wstring>{kCaption, Count(3, 1)}));
    ASSERT_EQ(Chains().size(), 1u) << "the alternate record's category: a dimension";
    // The planes follow the order of the lines they stand for: 61 gives plane 7 and 62 gives plane
    // 8.
    EXPECT_EQ(RefIds(Chains()[0]), (std::vector<ElementId>{m_p7, m_p8}));
    // Dimension 5 has no label of its own, and both linking records carry one: A with 111 and W
    // with 300. W comes from the later of the two.
    const tfam::FamParameterDefinition* pLabel = Chains()[0]->GetSegments()[0]->GetLabel();
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->GetName(), L"W") << "with the last alternate's label";
    // The position comes from the origin of dimension 4, the one record here that has an origin.
    EXPECT_TRUE(Vector3dUtils::IsEqual(Chains()[0]->GetPosition(), Vector3d(5, 5, 0)));
}

// The sketch side: which creator each shape reaches, and its line when the host refuses.
TEST_F(ImportDimensionConvertersTest, SketchSideShapesAndTheirLines) {
    // Ends in a space and is joined after the id and the shape. The angular case writes its
    // attributes out in full because it needs an angle as its value.
    const std::string dims = R"(category="OST_Dimensions" paramLabel="L" paramValue="300" )";
    // One dimension per case. The four counts are absolute, so a shape that reached the wrong
    // creator would show up as a number in the wrong column.
    struct Case {
        const char* what;
        std::string dimension;
        std::vector<std::wstring> lines;  // between the caption and the count
        size_t chains, angles, radii, diameters;
        bool eq;
    };
    const Case cases[] = {
        {"linear between two planes",
         Dim(R"(id="5" dimShape="Linear" )" + dims, {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")}),
         {},
         1,
         0,
         0,
         0,
         false},
        {"an angle between two lines",
         Dim(R"(id="5" dimShape="Angular" category="OST_Dimensions" paramLabel="A" paramValue="0.785398")",
             {Ref("21", "ModelLine"), Ref("23", "ModelLine")}),
         {},
         0,
         1,
         0,
         0,
         false},
        {"a diameter of the arc",
         Dim(R"(id="5" dimShape="Diameter" )" + dims, {Ref("31", "ModelArc")}),
         {},
         0,
         0,
         0,
         1,
         false},
        {"a radius of a line",
         Dim(R"(id="5" dimShape="Radial" )" + dims, {Ref("21", "ModelLine")}),
         {L"[族] 半径约束 id:5转换失败, 其约束应用对象个数为:1"},
         0,
         0,
         0,
         0,
         false},
        {"two segments on two references",
         Dim(R"(id="5" dimShape="Linear" segments="2" segsEqual="True" )" + dims,
             {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")}),
         {},
         0,
         0,
         0,
         0,
         false},
        {"three segments made equal",
         Dim(R"(id="5" dimShape="Linear" segments="3" segsEqual="True" )" + dims,
             {Ref("7", "ReferencePlane"), Ref("21", "ModelLine"), Ref("22", "ModelLine"), Ref("8", "ReferencePlane")}),
         {},
         1,
         0,
         0,
         0,
         true},
        {"three segments, equality in lower case",
         Dim(R"(id="5" dimShape="Linear" segments="3" segsEqual="true" )" + dims,
             {Ref("7", "ReferencePlane"), Ref("21", "ModelLine"), Ref("22", "ModelLine"), Ref("8", "ReferencePlane")}),
         {},
         1,
         0,
         0,
         0,
         false},
        {"a reporting dimension",
         Dim(R"(id="5" dimShape="Linear" isReporting="True" )" + dims,
             {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")}),
         {},
         0,
         0,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        StartSketchSide({c.dimension});
        // The expected log is built without the count, because the count is not what this test is
        // about.
        std::vector<std::wstring> expected{kCaption};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        const std::vector<std::wstring> log = Convert();
        // Guards the range below, which drops the last entry: at least the caption and the count
        // must be there.
        ASSERT_GE(log.size(), 2u) << c.what;
        EXPECT_EQ(std::vector<std::wstring>(log.begin(), log.end() - 1), expected) << c.what;
        EXPECT_EQ(Chains().size(), c.chains) << c.what;
        EXPECT_EQ(All<tfam::FamAngleConstraint>().size(), c.angles) << c.what;
        // A diameter constraint is also found when radius constraints are asked for, so the
        // diameter case expects one in both queries. That is why the two columns are added here.
        EXPECT_EQ(All<tfam::FamRadiusConstraint>().size(), c.radii + c.diameters) << c.what;
        EXPECT_EQ(All<tfam::FamDiameterConstraint>().size(), c.diameters) << c.what;
        // Cases without a chain have no first element to look at.
        if (c.chains) {
            EXPECT_EQ(Chains()[0]->IsEQConstraint(), c.eq) << c.what;
        }
    }
}

TEST_F(ImportDimensionConvertersTest, ALabelIsFoundOrMadeAndAReportingOneMakesNone) {
    // The value is what the parameter must hold after the conversion, which is not always the one
    // in the package.
    struct Case {
        const char* what;
        std::string extra;
        bool existing;
        double value;
        bool hasParameter;
    };
    // In the second case the family already has the label at 123 and the dimension brings 300. The
    // result stays 123, so an import does not overwrite a parameter the family already has.
    const Case cases[] = {
        {"a new label", "", false, 300, true},
        {"an existing label keeps its value", "", true, 123, true},
        {"a reporting dimension", R"(isReporting="True")", false, 0, false},
    };
    for (const Case& c : cases) {
        StartSketchSide(
            {Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear" paramLabel="宽" paramValue="300" )" + c.extra,
                 {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")})});
        // Has to stand between the start of the document, which sets up the family, and Convert(),
        // which looks the label up.
        if (c.existing) GetOrAddLength(L"宽", 123);
        Convert();
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
        const tfam::FamParameterDefinition* pDefinition = pManager->GetParameterDefinition(L"宽");
        ASSERT_EQ(pDefinition != nullptr, c.hasParameter) << c.what;
        // The reporting case ends here, as the checks below need both a definition and a chain.
        if (!pDefinition) continue;
        // The definition gives its value as text. A parameter is made from that text so the value
        // can be compared as a number.
        OwnerPtr<IParameter> op = pDefinition->MakeParameter(pDefinition->GetValueText());
        EXPECT_NEAR(op->GetValueAsDouble(), c.value, 1e-9) << c.what;
        ASSERT_EQ(Chains().size(), 1u) << c.what;
        // The label is tied to the segment by element id, so finding a parameter of the right name
        // would not be enough.
        EXPECT_EQ(Chains()[0]->GetSegments()[0]->GetLabelId(), pDefinition->GetElementId()) << c.what;
    }
}

TEST_F(ImportDimensionConvertersTest, PointTypesComeFromTheReferenceThatGaveTheId) {
    // Gives both lines a sketch plane id in the package itself. It is passed as the extra section,
    // ahead of the dimensions.
    const std::string lines =
        "  <ModelLines>\n    <Line id=\"21\" sketchPlaneId=\"1\"/>\n    <Line id=\"22\" sketchPlaneId=\"1\"/>\n  "
        "</ModelLines>\n";
    // The expected ids and the expected types are given separately, so that a swap of one without
    // the other is caught.
    struct Case {
        const char* what;
        const char* reverse;
        bool line22First;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"in reading order", "False", false, {1, 2}},
        {"reversed", "True", true, {2, 1}},
    };
    for (const Case& c : cases) {
        StartSketchSide(
            {Dim(std::string(R"(id="5" category="OST_Dimensions" dimShape="Linear" locked="True" needReverse=")") +
                     c.reverse + "\"",
                 {Ref("21", "ModelLine", R"(refPoint="0,0,0")"), Ref("22", "ModelLine", R"(refPoint="300,500,0")")})},
            lines);
        Convert();
        ASSERT_EQ(Chains().size(), 1u) << c.what;
        const std::vector<ElementId> order =
            c.line22First ? std::vector<ElementId>{m_l22, m_l21} : std::vector<ElementId>{m_l21, m_l22};
        EXPECT_EQ(RefIds(Chains()[0]), order) << c.what;
        EXPECT_EQ(RefTypes(Chains()[0]), c.types) << c.what << ": the start of 21, the end of 22";
    }
}

TEST_F(ImportDimensionConvertersTest, AlignmentsOnlyBetweenElementsThatRunAlong) {
    struct Case {
        const char* what;
        const char* plane;
        bool made;
    };
    const Case cases[] = {
        {"a line along a plane: the plane first", "7", true},
        {"a line across a plane", "9", false},
    };
    for (const Case& c : cases) {
        StartSketchSide({Dim(R"(id="5" category="OST_Constraints" dimShape="Linear" locked="True")",
                             {Ref("21", "ModelLine"), Ref(c.plane, "ReferencePlane")})});
        // A baseline is needed because the family may hold alignments before the conversion.
        const size_t before = CountConstraints(tfam::ECT_Alignment);
        Convert();
        ASSERT_EQ(CountConstraints(tfam::ECT_Alignment), before + (c.made ? 1 : 0)) << c.what;
        if (!c.made) continue;
        // Keeps the last alignment met, which is taken to be the new one. This relies on elements
        // being listed in the order they were made.
        const tfam::FamConstraint* pLast = nullptr;
        for (const tfam::FamConstraint* p : All<tfam::FamConstraint>())
            if (p->GetConstraintType() == tfam::ECT_Alignment) pLast = p;
        // The dimension names the line first and the plane second. The constraint has them the
        // other way round.
        EXPECT_EQ(pLast->GetReferenceObjects()[0]->GetElementId(), m_p7) << c.what;
        EXPECT_EQ(pLast->GetReferenceObjects()[1]->GetElementId(), m_l21) << c.what;
    }
}

// One dimension for each kind of constraint the listing prints. The alignment names its line first
// on purpose, since the listing has to show the plane first.
TEST_F(ImportDimensionConvertersTest, TheJournalListsEachKindWithItsReferences) {
    StartSketchSide({
        Dim(R"(id="1" category="OST_Dimensions" dimShape="Linear" segments="3" segsEqual="True" origin="1,2,0")",
            {Ref("7", "ReferencePlane"), Ref("21", "ModelLine"), Ref("22", "ModelLine"), Ref("8", "ReferencePlane")}),
        Dim(R"(id="2" category="OST_Dimensions" dimShape="Angular" paramLabel="角" paramValue="0.5")",
            {Ref("21", "ModelLine"), Ref("23", "ModelLine")}),
        Dim(R"(id="3" category="OST_Dimensions" dimShape="Diameter" paramLabel="直径" paramValue="300")", {Ref("31", "ModelArc")}),
        Dim(R"(id="4" category="OST_Constraints" dimShape="Linear" locked="True")",
            {Ref("21", "ModelLine"), Ref("7", "ReferencePlane")}),
    });
    Convert();
    // Added directly in the family and not through a dimension. It has a label and no references,
    // so its line in the listing ends with the label alone.
    ASSERT_NE(tfam::FamDistanceRatioConstraint::Create(m_pFamily, GetOrAddLength(L"比")->GetElementId()), nullptr);
    const fixtures::Replay r = fixtures::PlayJournal(L"print constraints\n", Path(L""));
    // The listing means something only if the journal played to its end; a failed line of 0 stands
    // for that.
    ASSERT_EQ(r.failedLine, 0) << r.error;
    // The listing names elements by their host ids, which are known only at run time, so the
    // expected text has to be put together from them.
    const std::string p7 = std::to_string(m_p7.AsInt64()), p8 = std::to_string(m_p8.AsInt64());
    const std::string l21 = std::to_string(m_l21.AsInt64()), l22 = std::to_string(m_l22.AsInt64());
    const std::string l23 = std::to_string(m_l23.AsInt64()), arc = std::to_string(m_arc.AsInt64());
    // The number after each slash is the reference's point type. The chain reads 300.00 because it
    // runs from plane 7 at x 0 to plane 8 at x 300, with the two lines lying in those planes. The
    // diameter is twice the arc's 150. The angle is checked without its value.
    const std::string parts[] = {
        ": 300.00 between " + p7 + "/1, " + l21 + "/1, " + l22 + "/1, " + p8 + "/1 at (1, 2, 0) label none EQ\n",
        "angle ", " between " + l21 + "/1, " + l23 + "/1 at ", " label 角\n",
        "diameter ", ": 300.00 on " + arc + " at (0, 0, 0) label 直径\n",
        ": alignment between " + p7 + "/1, " + l21 + "/1\n",
        ": label 比\n",
    };
    // Each part is looked for anywhere in the output, so the order of the entries does not matter.
    // On failure both the part and the whole output are shown.
    for (const std::string& part : parts) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// ---- The form side ----

TEST_F(ImportDimensionConvertersTest, TheRearrangementAsAPlan) {
    using E = dimension::Rearrangement::Entry;
    // Made-up ids are enough: the plan is worked out from the category and the shapes alone,
    // without a document.
    const ElementId f0(101), f1(102), p(201), k(301);
    // The flag says that the form is already dimensioned to a plane. It decides which of two forms
    // is marked in the plan.
    auto form = [](ElementId id, bool planeDimensioned = false) {
        dimension::ReferenceShape s;
        s.elementId = id;
        s.isForm = true;
        s.isPlaneDimensioned = planeDimensioned;
        return s;
    };
    dimension::ReferenceShape plane;
    plane.elementId = p;
    plane.isPlane = true;
    dimension::ReferenceShape curve;
    curve.elementId = k;
    curve.isCurve = true;
    dimension::ReferenceShape other;
    other.elementId = ElementId(401);
    // An entry gives the index of an incoming shape and whether that shape is marked. An empty
    // list is a plan that keeps nothing. sketchOf is the index of the first marked entry, or -1
    // when none is marked.
    struct Case {
        const char* what;
        const wchar_t* category;
        std::vector<dimension::ReferenceShape> shapes;
        std::vector<E> references;
        int sketchOf;
    };
    // With two different forms, an alignment puts the marked one first and a dimension keeps the
    // incoming order. When the first form is already plane dimensioned, the second is marked: the
    // alignment plan is {1, true}, {0, false} and the dimension plan is {0, false}, {1, true}. A
    // form with a plane or a curve comes first whichever way they arrive, but with a curve nothing
    // is marked. Patterns of three keep their order.
    const Case cases[] = {
        {"one reference: kept", L"OST_Dimensions", {form(f0)}, {{0, false}}, -1},
        {"four: kept",
         L"OST_Dimensions",
         {form(f0), plane, plane, curve},
         {{0, false}, {1, false}, {2, false}, {3, false}},
         -1},
        {"one form, both faces", L"OST_Dimensions", {form(f0), form(f0)}, {{0, true}, {1, true}}, 0},
        {"one plane twice", L"OST_Dimensions", {plane, plane}, {}, -1},
        {"no form", L"OST_Dimensions", {plane, curve}, {}, -1},
        {"a form and a plane", L"OST_Dimensions", {plane, form(f0)}, {{1, true}, {0, false}}, 1},
        {"a form and a curve", L"OST_Constraints", {curve, form(f0)}, {{1, false}, {0, false}}, -1},
        {"a form and something else", L"OST_Dimensions", {form(f0), other}, {}, -1},
        {"alignment, neither marked", L"OST_Constraints", {form(f0), form(f1)}, {{0, true}, {1, false}}, 0},
        {"alignment, the second marked", L"OST_Constraints", {form(f0), form(f1, true)}, {{0, true}, {1, false}}, 0},
        {"alignment, the first marked", L"OST_Constraints", {form(f0, true), form(f1)}, {{1, true}, {0, false}}, 1},
        {"dimension, both marked", L"OST_Dimensions", {form(f0, true), form(f1, true)}, {{0, false}, {1, true}}, 1},
        {"dimension, the second marked", L"OST_Dimensions", {form(f0), form(f1, true)}, {{0, true}, {1, false}}, 0},
        {"dimension, the first marked", L"OST_Dimensions", {form(f0, true), form(f1)}, {{0, false}, {1, true}}, 1},
        {"two forms, another category", L"OST_WeakDims", {form(f0), form(f1)}, {}, -1},
        {"face, plane, same face's form",
         L"OST_Dimensions",
         {form(f0), plane, form(f0)},
         {{0, true}, {1, false}, {2, true}},
         0},
        {"plane, then one form twice",
         L"OST_Dimensions",
         {plane, form(f1), form(f1)},
         {{0, false}, {1, true}, {2, true}},
         1},
        {"one form twice, then a plane",
         L"OST_Dimensions",
         {form(f0), form(f0), plane},
         {{0, true}, {1, true}, {2, false}},
         0},
        {"three of no pattern", L"OST_Dimensions", {form(f0), plane, form(f1)}, {}, -1},
    };
    for (const Case& c : cases) {
        // A static call with no state behind it, so the cases cannot affect one another.
        const dimension::Rearrangement r = dimension::DimensionConverterBase::PlanRearrangement(c.category, c.shapes);
        EXPECT_EQ(r.references, c.references) << c.what;
        EXPECT_EQ(r.sketchOf, c.sketchOf) << c.what;
    }
}

// Adds a real extrusion, so that references can name its faces. The face dimensions then end up
// either on the form itself or on the curves of its profile sketch, and the tests tell the two
// apart by the element ids in the constraints.
class ImportDimensionFormSideTest : public ImportDimensionTest {
protected:
    // Extrusion 100 from 0 to 300 over the rectangle 0..1000 x 0..500 of sketch 2; the fixed
    // horizontal plane 7 at the ground and plane 8 at x 0.
    void StartFormSide(const std::vector<std::string>& dimensions) {
        StartDimensions(L"常规构件", Sketches({PlaneAndSketch(1, 2)}) +
                                         "  <Extrusions>\n    <Extrusion id=\"100\" sketchId=\"2\" startOffset=\"0\" "
                                         "endOffset=\"300\"><Profile>" +
                                         Rectangle(0, 0, 1000, 500, 11) + "</Profile></Extrusion>\n  </Extrusions>\n" +
                                         dimxml::Section(dimensions));
        // The extrusion must exist before Convert() runs, because references to id 100 are
        // resolved against the forms already made.
        Run<form::ExtrusionConverter>(L"InterOpToTRAX/Extrusions");
        // Horizontal and at the bottom of the extrusion, so its distance to the top face is the
        // extrusion's height of 300.
        m_ground = MapPlane(7, L"中心(上/下)", Vector3d(0, 0, 0), Vector3d(0, 0, 1));
        // Lies in the left side face at x 0. The right face is therefore 1000 away from it, the
        // value the labelled case gives.
        m_side = MapPlane(8, L"p8", Vector3d(0, 0, 0), Vector3d(1, 0, 0));
    }
    // Null if the extrusion was not made, so each test asserts it before it is used.
    tfam::FamExtrusion* Extrusion() const { return Form<tfam::FamExtrusion>(100); }

    ElementId m_ground, m_side;
};

// The package describes a face by a point on it and its normal. This is the middle of the top cap
// at the end offset of 300.
const char* const kTopFace = R"(origin="500,250,300" normal="0,0,1")";
// The middle of the side face at x 1000.
const char* const kRightFace = R"(origin="1000,250,150" normal="1,0,0")";
// The middle of the side face at x 0, with the normal pointing out of the body and so along
// negative X.
const char* const kLeftFace = R"(origin="0,250,150" normal="-1,0,0")";

// The cap is 300 above the ground plane and the label asks for 450. Converting ties the two
// without moving anything; it is the solver that then brings the geometry to the label's value.
TEST_F(ImportDimensionFormSideTest, AThicknessDimensionMovesTheCapWhenSolved) {
    StartFormSide({Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear" paramLabel="厚度" paramValue="450")",
                       {Ref("7", "ReferencePlane"), Ref("100", "Extrusion", kTopFace)})});
    ASSERT_NE(Extrusion(), nullptr);
    EXPECT_EQ(Convert(), (std::vector<std::wstring>{kCaption, Count(1, 1)}));
    std::vector<tfam::FamMultiDistanceDimension*> chains = All<tfam::FamMultiDistanceDimension>();
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0]->GetReferences().size(), 2u);
    // The form comes first although the package names the plane first, the same order as in the
    // plan for a form and a plane.
    EXPECT_EQ(chains[0]->GetReferences()[0].elementId, Extrusion()->GetElementId()) << "a cap stands for itself";
    EXPECT_EQ(chains[0]->GetReferences()[1].elementId, m_ground);
    // Still the drawn distance, since nothing has been solved yet.
    EXPECT_NEAR(chains[0]->CalcDimValue(), 300, 1e-6);
    // A result of 0 is success. The ground plane is fixed, so the cap is the part that has to
    // move.
    EXPECT_EQ(tfam::SolverHelper::SolveSketchOrDocument(m_pFamily, nullptr, nullptr, nullptr), 0);
    // Brings the family up to date with the solved values before the offset is read.
    m_pFamily->GetRegenerator()->Regenerate();
    EXPECT_NEAR(Extrusion()->GetEndOffset(), 450, 1e-6) << "the label moved the cap";
}

// A side face is an edge of the profile seen from the side, so a dimension on it can be carried by
// the sketch. Each case gives the constraints this must leave and the failure line when it cannot
// be done.
TEST_F(ImportDimensionFormSideTest, FacesBecomeTheirProfileCurves) {
    struct Case {
        const char* what;
        std::string dimension;
        std::vector<std::wstring> lines;
        size_t chains, alignments;
        bool inSketch;
    };
    // The first case and "a form to itself" span the same two faces. The first names the second
    // face through id 101 with 100 as its assisting id and makes a chain; the other gives id 100
    // twice and makes nothing, with no line. In the two failing cases one of the two references is
    // lost, an unknown plane 99 or a face at x 5000 where the body has none, and the message
    // reports the one left.
    const Case cases[] = {
        {"between two faces of one extrusion, unlabelled",
         Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear")",
             {Ref("100", "Extrusion", kLeftFace),
              Ref("101", "Extrusion", std::string(R"(assistId="100" )") + kRightFace)}),
         {},
         1,
         0,
         true},
        {"a plane and a face, labelled",
         Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear" paramLabel="进深" paramValue="1000")",
             {Ref("8", "ReferencePlane"), Ref("100", "Extrusion", kRightFace)}),
         {},
         1,
         0,
         true},
        {"a locked alignment of a plane and a face",
         Dim(R"(id="5" category="OST_Constraints" dimShape="Linear" locked="True")",
             {Ref("100", "Extrusion", kLeftFace), Ref("8", "ReferencePlane")}),
         {},
         0,
         1,
         true},
        {"an angle with one resolved reference",
         Dim(R"(id="5" category="OST_Dimensions" dimShape="Angular")",
             {Ref("100", "Extrusion", kLeftFace), Ref("99", "ReferencePlane")}),
         {L"[族]角度约束 id:5转换失败，其约束应用对象个数为:1"},
         0,
         0,
         false},
        {"a form to itself",
         Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear")",
             {Ref("100", "Extrusion", kLeftFace), Ref("100", "Extrusion", kRightFace)}),
         {},
         0,
         0,
         false},
        {"a face that matches nothing",
         Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear")",
             {Ref("8", "ReferencePlane"), Ref("100", "Extrusion", R"(origin="5000,0,0" normal="1,0,0")")}),
         {L"[族]距离约束 id:5转换失败, 其约束应用对象个数为:1"},
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        StartFormSide({c.dimension});
        ASSERT_NE(Extrusion(), nullptr) << c.what;
        // Counted after the extrusion is made, because its profile may bring alignments of its
        // own.
        const size_t alignments = CountConstraints(tfam::ECT_Alignment);
        const std::vector<std::wstring> log = Convert();
        ASSERT_GE(log.size(), 2u) << c.what;
        std::vector<std::wstring> expected{kCaption};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(std::vector<std::wstring>(log.begin(), log.end() - 1), expected) << c.what;
        const std::vector<tfam::FamMultiDistanceDimension*> chains = All<tfam::FamMultiDistanceDimension>();
        EXPECT_EQ(chains.size(), c.chains) << c.what;
        EXPECT_EQ(CountConstraints(tfam::ECT_Alignment), alignments + c.alignments) << c.what;
        if (c.chains) {
            // The chain has to belong to the extrusion's own sketch, since that is where the
            // curves it names live.
            EXPECT_EQ(chains[0]->GetSketchId(), Extrusion()->GetSketchId()) << c.what;
            // No reference may still point at the extrusion. A side face left as a form reference
            // would not drive the profile.
            for (const tfam::DimensionReference& r : chains[0]->GetReferences())
                EXPECT_NE(r.elementId, Extrusion()->GetElementId()) << c.what << ": no face stays";
        }
    }
}

// A weak dimension is let through far enough to create its label and then stops: the count is 0 of
// 1 and the number of constraints does not change.
TEST_F(ImportDimensionFormSideTest, AWeakDimensionOnAFormMakesItsParameterOnly) {
    StartFormSide({Dim(R"(id="5" category="OST_WeakDims" dimShape="Linear" paramLabel="临时" paramValue="77")",
                       {Ref("8", "ReferencePlane"), Ref("100", "Extrusion", kRightFace)})});
    // Counts constraints of every kind, so that one of an unexpected type would be noticed as
    // well.
    const size_t before = CountConstraintElements();
    EXPECT_EQ(Convert(), (std::vector<std::wstring>{kCaption, Count(1, 0)}));
    EXPECT_EQ(CountConstraintElements(), before);
    EXPECT_NE(tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily)->GetParameterDefinition(L"临时"), nullptr);
}

// Calls the step on its own with references made by hand, first with a face id that does not exist
// and then with a real one.
TEST_F(ImportDimensionFormSideTest, AnAngleOnAFaceGetsAHiddenPlaneOrFailsWithoutOne) {
    StartFormSide({});
    // Template and mapped planes are already there, so one new plane shows as a difference from
    // this number.
    const size_t planes = All<IReferencePlane>().size();
    GraphicsNodeReferences references;
    const tfam::FamExtrusion* pExtrusion = Extrusion();
    ASSERT_NE(pExtrusion, nullptr);
    const IGraphicsBRepBody* pBody = pExtrusion->GetGraphicsBRepBody();
    // The path goes from the body to a face inside it. The body id is real and the face id is not,
    // so the lookup fails at the last step.
    references.push_back(IGraphicsNodeReference::Create(
        pExtrusion->GetElementId(), GraphicsNodeIdPath{pBody->GetGraphicsNodeId(), GraphicsNodeId(987654)}, 0));
    // A plane already, so it needs no replacement. It makes the list a full pair, as an angle
    // would have.
    references.push_back(IGraphicsNodeReference::Create(m_side, GraphicsNodeId(1), 0));
    EXPECT_FALSE(dimension::DimensionConverterBase::HandleFacePlane(m_pFamily, references)) << "no face of that id";
    EXPECT_EQ(All<IReferencePlane>().size(), planes) << "nothing made";
    // After a failure the caller's list must be as it was, with the first reference still on the
    // extrusion.
    EXPECT_EQ(references[0]->GetElementId(), pExtrusion->GetElementId());

    // Any face will do here, so the body's first one is taken.
    const GraphicsNodeId face = pBody->GetFaces().front()->GetGraphicsNodeId();
    references[0] = IGraphicsNodeReference::Create(pExtrusion->GetElementId(),
                                                   GraphicsNodeIdPath{pBody->GetGraphicsNodeId(), face}, 0);
    EXPECT_TRUE(dimension::DimensionConverterBase::HandleFacePlane(m_pFamily, references));
    ASSERT_EQ(All<IReferencePlane>().size(), planes + 1);
    // The reference was replaced in place: it now leads to the new plane and no longer to the
    // extrusion.
    const IElement* pPlane = m_pFamily->GetElement(references[0]->GetElementId());
    ASSERT_NE(dynamic_cast<const IReferencePlane*>(pPlane), nullptr);
    // The plane is a helper for the angle and should not appear among those the user sees.
    EXPECT_FALSE(pPlane->GetStatus()->IsVisible());
}

// ---- The category converters ----

TEST_F(ImportDimensionConvertersTest, TheRegistryChoosesByCategory) {
    namespace C = BuiltInCategoryUniIdentities;
    // The check is a function because some cases must also rule a type out, which a single
    // expected type could not express.
    struct Case {
        const char* what;
        UniIdentity category;
        std::function<bool(dimension::IDimensionConverter*)> is;
    };
    const Case cases[] = {
        {"column", C::BICU_COLUMN,
         [](dimension::IDimensionConverter* p) {
             return dynamic_cast<dimension::ColumnDimensionConverter*>(p) != nullptr;
         }},
        {"beam", C::BICU_BEAM,
         [](dimension::IDimensionConverter* p) {
             return dynamic_cast<dimension::BeamDimensionConverter*>(p) != nullptr;
         }},
        {"window", C::BICU_WINDOW,
         [](dimension::IDimensionConverter* p) {
             return dynamic_cast<dimension::WindowDimensionConverter*>(p) != nullptr;
         }},
        {"door", C::BICU_DOOR,
         [](dimension::IDimensionConverter* p) {
             // A cast also succeeds for derived converters, so the second test makes sure that a
             // door does not get the window converter.
             return dynamic_cast<dimension::DoorDimensionConverter*>(p) &&
                    !dynamic_cast<dimension::WindowDimensionConverter*>(p);
         }},
        {"a wall: generic", C::BICU_WALL,
         [](dimension::IDimensionConverter* p) {
             // The cast to the generic type would also accept a converter derived from it, so the
             // special ones are ruled out by name.
             return dynamic_cast<dimension::GenericDimensionConverter*>(p) &&
                    !dynamic_cast<dimension::BeamDimensionConverter*>(p) &&
                    !dynamic_cast<dimension::ColumnDimensionConverter*>(p) &&
                    !dynamic_cast<dimension::DoorDimensionConverter*>(p);
         }},
    };
    for (const Case& c : cases) {
        // The same two steps a caller takes: the category picks the factory and the factory makes
        // the converter.
        OwnerPtr<dimension::IDimensionConverterFactory> op =
            dimension::DimensionConverter::CreateConverterFactory(c.category);
        ASSERT_TRUE(op) << c.what;
        OwnerPtr<dimension::IDimensionConverter> opConverter = op->CreateConverter();
        EXPECT_TRUE(c.is(opConverter.get())) << c.what;
    }
}

TEST_F(ImportDimensionConvertersTest, BeamsAddAnEqualityAcrossTheCentrePlanes) {
    const std::string refs = Ref("7", "ReferencePlane") + Ref("8", "ReferencePlane");
    // With the planes there, the chain across them adds to the one the dimension itself makes, so
    // the total is 2.
    struct Case {
        const char* what;
        std::string segments;
        bool addPlanes;
        size_t chains;  // the element's own included
        size_t beamReferences;
    };
    // The added equality depends on two things at once: a dimension with two equal segments, and
    // all three planes in the family. Taking away either leaves 1 chain, the dimension's own.
    const Case cases[] = {
        {"two equal segments, the three planes there", "2", true, 2, 3},
        {"two equal segments, only the template's centre", "2", false, 1, 0},
        {"three segments: not post-processed", "3", true, 1, 0},
    };
    for (const Case& c : cases) {
        StartSketchSide(
            {Dim(
                R"(id="5" category="OST_Dimensions" dimShape="Linear" segsEqual="True" sketchPlaneId="1" origin="0,0,0" segments=")" +
                    c.segments + "\"",
                {Ref("7", "ReferencePlane"), Ref("21", "ModelLine"), Ref("8", "ReferencePlane")})},
            "", L"梁");
        // Added to the freshly started family before Convert(), which looks for them.
        if (c.addPlanes) {
            AddPlane(L"左右中心", Vector3d(0, 0, 0), Vector3d(0, 1, 0), 0);
            AddPlane(L"右", Vector3d(0, 900, 0), Vector3d(0, 1, 0), 0);
        }
        Convert();
        EXPECT_EQ(Chains().size(), c.chains) << c.what;
        if (c.beamReferences) {
            // The added chain is made after the dimension's own, so it is the last. It has three
            // references and is set equal, which keeps the centre in the middle.
            EXPECT_EQ(Chains().back()->GetReferences().size(), c.beamReferences) << c.what;
            EXPECT_TRUE(Chains().back()->IsEQConstraint()) << c.what;
        }
    }
}

// Calls the column converter's methods directly, without Convert(), on a family started from the
// column template with no dimensions.
TEST_F(ImportDimensionConvertersTest, ColumnsTieTheBaseLevelAndBindTheSectionLabels) {
    StartSketchSide({}, "", L"柱");
    dimension::ColumnDimensionConverter column;
    // A horizontal plane just like the next one, but of type 0. It is there so that the test fails
    // if the replacement takes just any horizontal plane.
    MapPlane(40, L"type 0", Vector3d(0, 0, 10), Vector3d(0, 0, 1), 0);
    const ElementId type5 = MapPlane(41, L"type 5", Vector3d(0, 0, 20), Vector3d(0, 0, 1), 5);
    // The two levels are made in the same way and differ in name, so the name is what decides
    // which one is replaced.
    auto* pBase = fixtures::Add<Level_Deprecated>(m_pFamily, L"基础标高");
    auto* pOther = fixtures::Add<Level_Deprecated>(m_pFamily, L"其他标高");
    struct LevelCase {
        const char* what;
        ElementId id;
        bool replaced;
        ElementId result;
    };
    const LevelCase levels[] = {
        {"the base level", pBase->GetElementId(), true, type5},
        {"another level", pOther->GetElementId(), false, pOther->GetElementId()},
        {"a plane", m_p7, false, m_p7},
    };
    for (const LevelCase& c : levels) {
        // The list is changed in place. Plane 8 in front must stay untouched in every case, and
        // the result says whether anything was replaced.
        std::vector<ElementId> ids{m_p8, c.id};
        EXPECT_EQ(column.ReplaceReferenceIds(m_pFamily, Helper(), ids), c.replaced) << c.what;
        EXPECT_EQ(ids, (std::vector<ElementId>{m_p8, c.result})) << c.what;
    }
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
    struct LabelCase {
        const wchar_t* name;
        UniIdentity builtIn;  // invalid: the family's own of that name
    };
    // Two names lead to each section size: b and 宽度 to its width, h and 深度 to its height. 高度 is
    // the height of the column itself and not of the section, so it must not be confused with h.
    const LabelCase labels[] = {
        {L"b", GetParamDef_RectSectionWidthBuiltInParameter()},
        {L"宽度", GetParamDef_RectSectionWidthBuiltInParameter()},
        {L"h", GetParamDef_RectSectionHeightBuiltInParameter()},
        {L"深度", GetParamDef_RectSectionHeightBuiltInParameter()},
        {L"高度", GetParamDef_ColumnHeightBuiltInParameter()},
    };
    for (const LabelCase& c : labels) {
        const tfam::FamParameterDefinition* p = column.FindParameterDefinition(pManager, c.name);
        ASSERT_NE(p, nullptr) << StringUtil::ToString(c.name);
        EXPECT_EQ(p->GetParameterUid(), c.builtIn) << StringUtil::ToString(c.name);
    }
    // Taken first so that a duplicate parameter would show up in the count.
    const size_t parameters = pManager->GetFamilyParameters().size();
    // The 5 is the value for a new parameter. Since 高度 exists, the existing definition is
    // returned.
    EXPECT_EQ(column.GetOrCreateLengthParameter(pManager, L"高度", 5), pManager->GetParameterDefinition(L"高度"))
        << "an existing parameter is found by name, not added again";
    EXPECT_EQ(pManager->GetFamilyParameters().size(), parameters);
    // Looking up an unknown name gives null; creating a parameter is left to
    // GetOrCreateLengthParameter.
    EXPECT_EQ(column.FindParameterDefinition(pManager, L"新"), nullptr);
}

// The template's own height dimension, labelled with the built-in height, stands for the first
// dimension of the package labelled with the family's height parameter.
TEST_F(ImportDimensionConvertersTest, DoorsAndWindowsPassOverTheTemplateHeightOnce) {
    struct Case {
        const char* what;
        const wchar_t* templateName;
        const char* bp;
    };
    // Doors and windows differ in the built-in name the package gives to the height parameter, and
    // both must lead to the same result.
    const Case cases[] = {
        {"a door", L"门", "door_height"},
        {"a window", L"窗", "FURNITURE_HEIGHT"},
    };
    for (const Case& c : cases) {
        // The family's type list calls the parameter Height, while the dimensions below write
        // their label in lower case. They are still expected to match.
        const std::string types = fixtures::FamilyTypes("T", {{"T", {{"Height", "2100", "Length", c.bp}}}});
        const std::string height = R"(category="OST_Dimensions" dimShape="Linear" paramLabel="height" paramValue="2100")";
        // Two dimensions that differ only in their id, so which of them is matched depends on
        // their order alone.
        StartSketchSide({Dim(R"(id="5" )" + height, {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")}),
                         Dim(R"(id="6" )" + height, {Ref("7", "ReferencePlane"), Ref("8", "ReferencePlane")})},
                        types, c.templateName);
        // Found by its built-in parameter and not by name, since the template names it 高度 and the
        // package does not.
        const tfam::FamDistanceConstraint* pTemplate = nullptr;
        for (const tfam::FamDistanceConstraint* p : All<tfam::FamDistanceConstraint>())
            if (p->GetLabel() && p->GetLabel()->GetParameterUid() == GetParamDef_DoorOrWindowHeightBuiltInParameter())
                pTemplate = p;
        ASSERT_NE(pTemplate, nullptr) << c.what << ": the template's height dimension";
        EXPECT_EQ(pTemplate->GetLabel()->GetName(), L"高度") << c.what;

        // Maps a package dimension's id to the host constraint that already stands for it.
        dimension::ExistingConstraintMap existing;
        OwnerPtr<dimension::IDimensionConverter> opConverter =
            dimension::DimensionConverter::CreateConverterFactory(m_category)->CreateConverter();
        // Run by itself first to look at the map. The map is local, so Convert() below does its
        // own matching from the start.
        opConverter->MatchTemplateConstraints(m_pFamily, m_xml, Helper(), Section("Dimensions"), existing);
        ASSERT_EQ(existing.size(), 1u) << c.what;
        EXPECT_EQ(existing.at(5), pTemplate->GetElementId()) << c.what << ": the first labelled one only";

        // The template's own dimension and any other chain are in this number, so just the
        // conversion of dimension 6 may raise it.
        const size_t chains = Chains().size();
        // Dimension 5 is passed over for the template's constraint and dimension 6 is converted,
        // which gives 1 of 2.
        EXPECT_EQ(Convert(), (std::vector<std::wstring>{kCaption, Count(2, 1)})) << c.what;
        EXPECT_EQ(Chains().size(), chains + 1) << c.what << ": the second is converted";
    }
}

// The wall reference has id 50, which is not mapped, and names plane 8 as its assisting id. Read
// through that id the pair is planes 7 and 8, which a chain already ties.
TEST_F(ImportDimensionConvertersTest, WindowsCompareWallReferencesThroughTheirAssistingId) {
    struct Case {
        const char* what;
        const wchar_t* templateName;
        size_t matched;
    };
    const Case cases[] = {
        {"a window: through the assisting id", L"窗", 1},
        {"a generic family: through the id", L"常规构件", 0},
    };
    for (const Case& c : cases) {
        StartSketchSide({Dim(R"(id="5" category="OST_Dimensions" dimShape="Linear" locked="True")",
                             {Ref("7", "ReferencePlane"), Ref("50", "Wall", R"(assistId="8")")})},
                        "", c.templateName);
        // The chain has to be there before matching, as it is what the dimension is compared with.
        ASSERT_TRUE(AddChain(m_p7, m_p8)) << c.what;
        dimension::ExistingConstraintMap existing;
        OwnerPtr<dimension::IDimensionConverter> opConverter =
            dimension::DimensionConverter::CreateConverterFactory(m_category)->CreateConverter();
        // Matching alone is run, without Convert(), so the result shows the comparison and not
        // what a later conversion would make of it.
        opConverter->MatchExistingConstraints(m_pFamily, m_xml, Helper(), Section("Dimensions"), existing);
        EXPECT_EQ(existing.count(5), c.matched) << c.what;
    }
}

}  // namespace

namespace {

// Uses the whole import command in place of the single converters, so the parts have to work in
// their real order.
class ImportDimensionCommandTest : public ImportRevitTest {};

// Through the command: the profile lines of an extrusion dimensioned and held, then listed by the journal.
TEST_F(ImportDimensionCommandTest, AHeldWidthWidensTheBodyAndIsListed) {
    // The rectangle's lines are numbered from 11, and 14 and 12 are the two sides at x 0 and x
    // 1000. The dimension between them is drawn at 1000 and labelled 1200, so the two values can
    // be told apart in the results.
    const std::string sections =
        Sketches({PlaneAndSketch(1, 2)}) +
        "  <Extrusions>\n    <Extrusion id=\"100\" sketchId=\"2\" startOffset=\"0\" endOffset=\"300\"><Profile>" +
        Rectangle(0, 0, 1000, 500, 11) + "</Profile></Extrusion>\n  </Extrusions>\n" +
        dimxml::Section({Dim(
            R"(id="5" category="OST_Dimensions" dimShape="Linear" paramLabel="宽" paramValue="1200" origin="500,-200,0")",
            {Ref("14", "ModelLine"), Ref("12", "ModelLine")})});
    // The hold value goes into the family's attributes and decides whether the label's value is
    // put into effect. The width is what the body must have afterwards.
    struct Case {
        const char* what;
        const char* hold;
        double width;
    };
    const Case cases[] = {{"held", "True", 1200}, {"free", "False", 1000}};
    for (const Case& c : cases) {
        // Each case imports into a new family, so the extrusion of the case before is not counted.
        ResetWithFamily();
        ASSERT_TRUE(Import(fixtures::RevitPackage().Main(
            fixtures::RevitFamilyXml(fixtures::FamilyAttributes("W.rfa", c.hold), sections))))
            << c.what;
        const std::vector<std::wstring> log = Log();
        // The command logs other sections too, so the count is searched for and not expected at a
        // fixed place. The dimension converts in both cases; holding it makes no difference to
        // that.
        EXPECT_NE(std::find(log.begin(), log.end(), Count(1, 1)), log.end()) << c.what;
        const std::vector<tfam::FamExtrusion*> forms = m_pFamily->GetElementsOf<tfam::FamExtrusion>();
        ASSERT_EQ(forms.size(), 1u) << c.what;
        // Depth 500 and height 300 stay as they are. Held, the volume is 1200 * 500 * 300 =
        // 180,000,000; free, it is 150,000,000.
        EXPECT_NEAR(forms[0]->GetFormBody()->GetVolume(), c.width * 500 * 300, 1e-3) << c.what;
        const fixtures::Replay r = fixtures::PlayJournal(L"print constraints\n", Path(L""));
        ASSERT_EQ(r.failedLine, 0) << r.error;
        char width[32];
        // Two decimals, as the journal prints them: 1200.00 or 1000.00.
        std::snprintf(width, sizeof width, "%.2f", c.width);
        EXPECT_NE(r.out.find("dimension "), std::string::npos) << r.out;
        // The listing shows the distance measured on the geometry. In the free case it therefore
        // reads 1000.00 even though the label holds 1200.
        EXPECT_NE(r.out.find(std::string(": ") + width + " between "), std::string::npos) << c.what << "\n" << r.out;
        // The position is the dimension's origin from the package and does not change when the
        // body widens.
        EXPECT_NE(r.out.find(" at (500, -200, 0) label 宽"), std::string::npos) << c.what << "\n" << r.out;
    }
}

}  // namespace
