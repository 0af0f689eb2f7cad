// The dimension helper's creators and text conversions, and the first reading of the
// "Dimensions" section: which elements are recorded, in which reference order, and which forms a
// dimension ties to a reference plane.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ImportDimensionFixture.h"
#include "tfam/Sketch.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;
using dimxml::Dim;
using dimxml::Ref;
using formxml::PlaneAndSketch;
using formxml::Sketches;

namespace {

// The fixture gives each test here the same small scene. The records tests further down call
// StartDimensions again with their own section and work from the XML alone, while the creator
// tests use the element ids held here.
class ImportDimensionRecordsTest : public ImportDimensionTest {
protected:
    // The order matters: StartDimensions sets up the family and its sketches first, because
    // MapLine looks up sketch 2 and returns an invalid id when it is not found. Nothing is
    // asserted here, so a failed step shows up later as an invalid id in a test.
    void SetUp() override {
        ImportDimensionTest::SetUp();
        StartDimensions(L"常规构件", Sketches({PlaneAndSketch(1, 2)}));
        // Three parallel planes across X at 0, 300 and 700. The unequal gaps of 300 and 400 let a
        // test tell the first segment of a chain from the second.
        m_a = MapPlane(7, L"a", Vector3d(0, 0, 0), Vector3d(1, 0, 0));
        m_b = MapPlane(8, L"b", Vector3d(300, 0, 0), Vector3d(1, 0, 0));
        m_c = MapPlane(9, L"c", Vector3d(700, 0, 0), Vector3d(1, 0, 0));
        // One line runs along Y and the other rises at 45 degrees, so the two are not parallel and
        // can bound an angle.
        m_line = MapLine(21, Vector3d(0, 0, 0), Vector3d(0, 500, 0), 2);
        m_other = MapLine(22, Vector3d(100, 0, 0), Vector3d(600, 500, 0), 2);
        Helper()->GetSketch(2, m_sketch, m_sketchPlane);
    }
    // One reference per id, in the order given, and the creators' results depend on that order.
    // The ids are not looked up here, so a case can pass an id that no element has and leave the
    // check to the creator.
    static GraphicsNodeReferences Refs(const std::vector<ElementId>& ids) {
        GraphicsNodeReferences refs;
        for (const ElementId& id : ids) refs.push_back(IGraphicsNodeReference::Create(id, GraphicsNodeId(1), 0));
        return refs;
    }
    // Both points lie at the given distance from the origin: for 150 they are (150,0,0) and
    // (0,150,0), which is where the expected radius of 150 comes from. Needs the sketch ids filled
    // by SetUp, and returns an invalid id when no arc is made.
    ElementId Arc(double radius) {
        auto* p = tfam::Fam2DSketchArc::Create(m_pFamily, m_sketch, m_sketchPlane, Vector3d(), Vector3d(radius, 0, 0),
                                               Vector3d(0, radius, 0), true, 0);
        return p ? p->GetElementId() : ElementId();
    }

    ElementId m_a, m_b, m_c, m_line, m_other, m_sketch, m_sketchPlane;
};

TEST_F(ImportDimensionRecordsTest, TextsConvertExactly) {
    // Each text goes through three separate converters, so a row states what all three return,
    // including the fallback of the two it is not meant for.
    struct Case {
        const wchar_t* text;
        DimensionCategoryKind category;
        ReferenceKind kind;
        DimensionShape shape;
    };
    // Matching is exact and case-sensitive: "Wall" is a reference kind but "wall" falls back to
    // Unknown. An unmatched category becomes Other, and an unmatched kind or shape becomes
    // Unknown; empty text takes the same fallbacks.
    const Case cases[] = {
        {L"OST_Dimensions", DimensionCategoryKind_Dimension, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"OST_Constraints", DimensionCategoryKind_Constraint, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"OST_WeakDims", DimensionCategoryKind_WeakDimension, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"ost_weakdims", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"Wall", DimensionCategoryKind_Other, ReferenceKind_Wall, DimensionShape_Unknown},
        {L"wall", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"GeomCombination", DimensionCategoryKind_Other, ReferenceKind_GeomCombination, DimensionShape_Unknown},
        {L"SymbolicCurve", DimensionCategoryKind_Other, ReferenceKind_SymbolicCurve, DimensionShape_Unknown},
        {L"Linear", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Linear},
        {L"linear", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Unknown},
        {L"Diameter", DimensionCategoryKind_Other, ReferenceKind_Unknown, DimensionShape_Diameter},
    };
    for (const Case& c : cases) {
        const std::string what = StringUtil::ToString(c.text);
        EXPECT_EQ(helper::DimensionHelper::GetDimensionCategoryKind(c.text), c.category) << what;
        EXPECT_EQ(helper::DimensionHelper::GetReferenceKind(c.text), c.kind) << what;
        EXPECT_EQ(DimensionRecordCollector::GetDimensionShape(c.text), c.shape) << what;
    }
}

TEST_F(ImportDimensionRecordsTest, ADistanceChainsItsReferencesAndRegistersEachSegment) {
    // No label and two invalid sketch ids: a distance between planes can be made outside a sketch.
    const tfam::FamMultiDistanceDimension* pChain = helper::DimensionHelper::Get()->CreateDistanceConstraint(
        Vector3d(1, 2, 3), Coordinate3d(), Refs({m_a, m_b, m_c}), nullptr, ElementId(), ElementId());
    ASSERT_NE(pChain, nullptr);
    EXPECT_EQ(pChain->GetReferences().size(), 3u);
    EXPECT_TRUE(Vector3dUtils::IsEqual(pChain->GetPosition(), Vector3d(1, 2, 3)));
    // No argument carries 500; the offset is filled in during creation.
    EXPECT_DOUBLE_EQ(pChain->GetOffset(), 500.0);
    EXPECT_FALSE(pChain->GetSketchId().IsValid()) << "outside any sketch the ids stay invalid";
    // Three references give two segments, one for each neighbouring pair, with the middle plane
    // shared by both.
    const std::vector<tfam::FamDistanceConstraint*> segments = pChain->GetSegments();
    ASSERT_EQ(segments.size(), 2u);
    const std::pair<ElementId, ElementId> ends[] = {{m_a, m_b}, {m_b, m_c}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(segments[i]->GetReferences().size(), 2u);
        EXPECT_EQ(segments[i]->GetReferences()[0].elementId, ends[i].first) << i;
        EXPECT_EQ(segments[i]->GetReferences()[1].elementId, ends[i].second) << i;
        for (const ElementId& end : {ends[i].first, ends[i].second}) {
            // A segment must be listed with the elements at both of its ends, so the middle plane
            // has to carry the ids of both segments.
            const std::vector<ElementId> registered =
                m_pFamily->GetElement(end)->GetElementConstraintBehavior()->GetConstraintIds();
            EXPECT_NE(std::find(registered.begin(), registered.end(), segments[i]->GetElementId()), registered.end())
                << i;
        }
    }
    // The values are measured from the planes: 300 - 0 and 700 - 300.
    EXPECT_NEAR(segments[0]->CalcDimValue(), 300, 1e-9);
    EXPECT_NEAR(segments[1]->CalcDimValue(), 400, 1e-9);
}

TEST_F(ImportDimensionRecordsTest, CreatorsRefuseAWrongCountAndMakeNothing) {
    helper::DimensionHelper* p = helper::DimensionHelper::Get();
    const ElementId arc = Arc(150);
    struct Case {
        // The creators return pointers of different types; wrapping them as bool lets one loop
        // check them, with null read as false.
        const char* what;
        std::function<bool()> create;
    };
    // Distance and angle need at least two references, while radius takes exactly one: two arcs
    // are refused even though each is valid alone.
    const Case cases[] = {
        {"a distance with one reference",
         [&]() -> bool {
             return p->CreateDistanceConstraint(Vector3d(), Coordinate3d(), Refs({m_a}), nullptr, ElementId(),
                                                ElementId());
         }},
        {"an angle with one reference",
         [&]() -> bool {
             return p->CreateAngularConstraint(Vector3d(), Coordinate3d(), Refs({m_line}), nullptr, m_sketch,
                                               m_sketchPlane);
         }},
        {"a radius with two references",
         [&]() -> bool {
             return p->CreateRadiusConstraint(Vector3d(), Coordinate3d(), Refs({arc, arc}), nullptr, m_sketch,
                                              m_sketchPlane);
         }},
        {"a diameter with none",
         [&]() -> bool {
             return p->CreateDiameterConstraint(Vector3d(), Coordinate3d(), Refs({}), nullptr, m_sketch, m_sketchPlane);
         }},
    };
    for (const Case& c : cases) {
        // Counting around the call catches a creator that returns null but leaves an element
        // behind in the family.
        const size_t before = CountConstraintElements();
        EXPECT_FALSE(c.create()) << c.what;
        EXPECT_EQ(CountConstraintElements(), before) << c.what;
    }
}

TEST_F(ImportDimensionRecordsTest, RadiusAndDiameterComeFromTheArc) {
    const ElementId arc = Arc(150);
    helper::DimensionHelper* p = helper::DimensionHelper::Get();
    const tfam::FamRadiusConstraint* pRadius =
        p->CreateRadiusConstraint(Vector3d(5, 5, 0), Coordinate3d(), Refs({arc}), nullptr, m_sketch, m_sketchPlane);
    const tfam::FamDiameterConstraint* pDiameter =
        p->CreateDiameterConstraint(Vector3d(5, 5, 0), Coordinate3d(), Refs({arc}), nullptr, m_sketch, m_sketchPlane);
    ASSERT_TRUE(pRadius && pDiameter);
    // Both constraints refer to the same arc, so the diameter must read 2 x 150 = 300.
    EXPECT_NEAR(pRadius->CalcDimValue(), 150, 1e-9);
    EXPECT_NEAR(pDiameter->CalcDimValue(), 300, 1e-9);
    EXPECT_TRUE(pRadius->GetReferences().empty()) << "the arc reaches the host through its id";
    EXPECT_EQ(pRadius->GetSketchId(), m_sketch);
    // One reference passes the count check, but it is a line; the creator returns null and logs a
    // warning.
    EXPECT_FALSE(
        p->CreateRadiusConstraint(Vector3d(), Coordinate3d(), Refs({m_line}), nullptr, m_sketch, m_sketchPlane));
    EXPECT_TRUE(HasWarningContaining(L"pFam2DSketchArc1为空"));
}

TEST_F(ImportDimensionRecordsTest, AnglesTakeTheFirstTwoAndSignAPlaneAgainstALine) {
    tfam::FamParameterDefinition* pLabel = GetOrAddLength(L"角");
    struct Case {
        const char* what;
        std::vector<ElementId> ids;
        bool made;
        int sign;
        const wchar_t* warning;
    };
    // The third row has the same first two lines as the second, yet its sign is 1 instead of 0.
    // The plane in third place still sets the sign, although the constraint keeps two references.
    const Case cases[] = {
        {"a plane and a sketch line", {m_a, m_line}, true, 1, nullptr},
        {"two sketch lines", {m_line, m_other}, true, 0, nullptr},
        {"three, the third a plane", {m_line, m_other, m_b}, true, 1, nullptr},
        {"a missing second element", {m_line, ElementId(987654)}, false, 0, L"pElement2为空"},
    };
    for (const Case& c : cases) {
        const size_t before = CountConstraintElements();
        const tfam::FamAngleConstraint* pAngle = helper::DimensionHelper::Get()->CreateAngularConstraint(
            Vector3d(7, 8, 0), Coordinate3d(), Refs(c.ids), pLabel, m_sketch, m_sketchPlane);
        EXPECT_EQ(pAngle != nullptr, c.made) << c.what;
        // The missing element must be reported and must leave the constraint count unchanged, so
        // the lookup has to come before creation.
        if (c.warning) {
            EXPECT_TRUE(HasWarningContaining(c.warning)) << c.what;
            EXPECT_EQ(CountConstraintElements(), before) << c.what << ": nothing made before the check";
        }
        // Skips the refused row, and also keeps a failed creation from being dereferenced below.
        if (!pAngle) continue;
        EXPECT_EQ(pAngle->GetPlaneNormalSign(), c.sign) << c.what;
        EXPECT_EQ(pAngle->GetReferences().size(), 2u) << c.what;
        EXPECT_EQ(pAngle->GetLabelId(), pLabel->GetElementId()) << c.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pAngle->GetPosition(), Vector3d(7, 8, 0))) << c.what;
    }
}

// ---- The first reading ----

struct RecordCase {
    const char* what;
    std::string dimension;
    bool recorded;
    // Ids in the order the record holds them; compared just for rows that are recorded.
    std::vector<int64_t> referenceIds;
};

TEST_F(ImportDimensionRecordsTest, TheFilterAndTheReadingOrder) {
    const std::string pair = Ref("7", "ReferencePlane") + Ref("42", "Extrusion");
    // A label, a lock or equal segments is each enough for a record, but the weak category
    // overrides them. One unknown reference type drops the whole dimension, not merely that
    // reference, whereas an empty reference list is still recorded. With needReverse the pair 7,
    // 42 is stored as 42, 7.
    const RecordCase cases[] = {
        {"weak, though labelled and locked",
         Dim(R"(id="1" category="OST_WeakDims" paramLabel="L" locked="True")", {pair}),
         false,
         {}},
        {"neither labelled, locked nor equal", Dim(R"(id="1" category="OST_Dimensions")", {pair}), false, {}},
        {"equal without a label", Dim(R"(id="1" category="OST_Dimensions" segsEqual="True")", {pair}), true, {7, 42}},
        {"locked", Dim(R"(id="1" category="OST_Constraints" locked="True")", {pair}), true, {7, 42}},
        {"reversed",
         Dim(R"(id="1" category="OST_Dimensions" paramLabel="L" needReverse="True")", {pair}),
         true,
         {42, 7}},
        {"an unknown reference type",
         Dim(R"(id="1" paramLabel="L")", {Ref("7", "ReferencePlane"), Ref("8", "Floor")}),
         false,
         {}},
        {"an unknown category still recorded", Dim(R"(id="1" category="Other" paramLabel="L")", {pair}), true, {7, 42}},
        {"no references", Dim(R"(id="1" paramLabel="L")", {}), true, {}},
    };
    for (const RecordCase& c : cases) {
        // Each row reuses id 1, so the records must be cleared between rows; otherwise an earlier
        // row's record would satisfy the count.
        StartDimensions(L"常规构件", dimxml::Section({c.dimension}));
        Collect();
        // The assertion stops the test before at(1), which would throw on a missing record.
        ASSERT_EQ(m_records.count(1), c.recorded ? 1u : 0u) << c.what;
        if (!c.recorded) continue;
        std::vector<int64_t> ids;
        for (const DimensionReference& r : m_records.at(1).references) ids.push_back(r.id);
        EXPECT_EQ(ids, c.referenceIds) << c.what;
    }
}

TEST_F(ImportDimensionRecordsTest, RecordFieldsAndTheirDefaults) {
    // Id 4 appears twice, so three elements give two records. The angular one carries an origin of
    // 9,9,9 that must not end up as its position.
    StartDimensions(
        L"常规构件",
        dimxml::Section({
            Dim(R"(id="3" dimShape="Angular" paramLabel="A" origin="9,9,9" start="100,0,0" center="0,0,0" normal="0,0,1")",
                {Ref("7", "ReferencePlane")}),
            Dim(R"(id="4" dimShape="linear" paramLabel="B" paramValue="250" origin="1,2,3" sketchPlaneId="12")",
                {Ref("7", "Wall", R"(assistId="70" refPoint="5,6,7")")}),
            Dim(R"(id="4" dimShape="Linear" paramLabel="second")", {}),
        }));
    Collect();
    ASSERT_EQ(m_records.size(), 2u);
    const DimensionRecord& angle = m_records.at(3);
    EXPECT_EQ(angle.shape, DimensionShape_Angular);
    // With no paramValue the value is -1, and the angular position is computed from that: about
    // (87.76, -47.94, 0).
    EXPECT_DOUBLE_EQ(angle.value, -1.0);
    // Half of the -1 default: the start turned by -0.5 radian about the centre.
    EXPECT_TRUE(Vector3dUtils::IsEqual(angle.position, Vector3d(100 * std::cos(-0.5), 100 * std::sin(-0.5), 0), 1e-9));
    // Absent ids read as -1, and an absent point as zero.
    EXPECT_EQ(angle.sketchPlaneId, -1);
    EXPECT_EQ(angle.references[0].assistId, -1);
    EXPECT_TRUE(angle.references[0].refPoint.IsZero());
    const DimensionRecord& linear = m_records.at(4);
    EXPECT_EQ(linear.label, L"B") << "the first element of an id stays";
    // The lowercase shape is not recognised, but the record is kept and its position is taken from
    // origin.
    EXPECT_EQ(linear.shape, DimensionShape_Unknown);
    EXPECT_DOUBLE_EQ(linear.value, 250);
    EXPECT_TRUE(Vector3dUtils::IsEqual(linear.position, Vector3d(1, 2, 3)));
    EXPECT_EQ(linear.sketchPlaneId, 12);
    EXPECT_EQ(linear.references[0].kind, ReferenceKind_Wall);
    EXPECT_EQ(linear.references[0].assistId, 70);
    EXPECT_TRUE(Vector3dUtils::IsEqual(linear.references[0].refPoint, Vector3d(5, 6, 7)));
}

TEST_F(ImportDimensionRecordsTest, APlaneToAFormMarksTheFormWithoutAPhantomForAnAbsentOne) {
    struct Case {
        const char* what;
        bool formMapped;
        const char* otherType;
        size_t planeForms;
    };
    // A form is marked when the other reference is a plane and the form itself is in the form map.
    // The last row maps the form but pairs it with another extrusion, so nothing is marked.
    const Case cases[] = {
        {"a mapped extrusion", true, "ReferencePlane", 1},
        {"an extrusion the form map lacks", false, "ReferencePlane", 0},
        {"two forms, no plane", true, "Extrusion", 0},
    };
    for (const Case& c : cases) {
        StartDimensions(
            L"常规构件",
            dimxml::Section({Dim(R"(id="1" paramLabel="L")", {Ref("7", c.otherType), Ref("42", "Extrusion")})}));
        if (c.formMapped) m_formMap.emplace(42, ElementId(1001));
        // A copy taken before the reading shows up any entry that a lookup of a missing id would
        // insert.
        const RevitIdMap formsBefore = m_formMap;
        Collect();
        EXPECT_EQ(m_formMap, formsBefore) << c.what << ": the form map is only read";
        ASSERT_EQ(m_planeForms.size(), c.planeForms) << c.what;
        if (c.planeForms) {
            // The direction is the reverse of the form map: the converted element's id is the key
            // and the Revit id 42 the value.
            EXPECT_EQ(m_planeForms.at(ElementId(1001)), 42) << c.what;
        }
        // The dimension is recorded in each row, whether or not a form was marked.
        EXPECT_EQ(m_records.count(1), 1u) << c.what;
    }
}

}  // namespace
