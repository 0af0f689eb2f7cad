/*
 * Checks the temporary dimensions drawn while something is being measured: linear ones, rotation
 * ones and the text of their values. A test builds a context or calls the utility directly, then
 * looks at the returned graphics group and at the record the manager keeps of each dimension it
 * made. Expected coordinates are compared as formatted text. The manager is shared by the whole
 * process, so the fixture resets the host around every test that uses it, and the loops clear its
 * records before each case. Refused input must give no group and, where the records are checked,
 * no record either.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/PointText.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Testing.h"

using namespace vexa;
using fixtures::Fmt;

namespace {

// Writes each line of the group as start-end, separated by a comma and a space, so one string
// comparison covers number, order and coordinates. A group without lines gives an empty string.
std::string Lines(const IGraphicsGroupBase& group) {
    std::string text;
    for (const IGraphicsLine* pLine : group.CollectNodesOf<IGraphicsLine>())
        text += (text.empty() ? "" : ", ") + Fmt(pLine->GetStartPoint()) + "-" + Fmt(pLine->GetEndPoint());
    return text;
}

// Resets before the test, so that nothing left by others counts, and after it, so that its own
// records do not outlive it.
class TemporaryDimensionTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
    static ITemporaryDimensionManager* Manager() { return ITemporaryDimensionManager::Get(); }
};

}  // namespace

TEST_F(TemporaryDimensionTest, LinearDimensionHasLineAndTextGroupsAndIsRecorded) {
    struct Case {
        const char* name;
        Vector3d start, end;
        bool showValue, showWitnessLines;
        const char* lines;
        const wchar_t* text;  // null: no text
    };
    // The dimension line lies 300 to the left of the direction from start to end. For (3, 4) the
    // length is 5 and the left normal (-0.8, 0.6), so the start moves to (-240, 180) and the end
    // to (-237, 184). Heights are dropped first: from z = 50 to z = 0 over 3.5 along Y still reads
    // 3.5.
    const Case cases[] = {
        {"along X", {0, 0, 0}, {1000, 0, 0}, true, true,
         "(0 300 0)-(1000 300 0), (0 0 0)-(0 300 0), (1000 0 0)-(1000 300 0)", L"1000"},
        {"measured on the plane", {0, 0, 50}, {0, -3.5, 0}, true, false, "(300 0 0)-(300 -3.5 0)", L"3.5"},
        {"no value", {0, 0, 0}, {3, 4, 0}, false, false, "(-240 180 0)-(-237 184 0)", nullptr},
    };
    for (const Case& c : cases) {
        Manager()->ClearRecords();
        OwnerPtr<ITemporaryDimensionContext> opContext =
            ITemporaryDimensionContext::CreateLinearContext(c.start, c.end, c.showValue, c.showWitnessLines, Coordinate3d());
        OwnerPtr<IGraphicsNodeGroup> opGroup = Manager()->GenerateTemporaryDimension(opContext.get());
        ASSERT_TRUE(opGroup) << c.name;
        const std::vector<IGraphicsNode*> children = opGroup->GetChildren();
        // Both groups are present even when no value is shown; the second one is then empty. The
        // order is fixed, lines first and texts second.
        ASSERT_EQ(children.size(), 2u) << c.name;
        const IGraphicsGroupBase* pLines = children[0]->QueryObject<IGraphicsGroupBase>();
        const IGraphicsGroupBase* pTexts = children[1]->QueryObject<IGraphicsGroupBase>();
        ASSERT_TRUE(pLines && pTexts) << c.name;
        EXPECT_EQ(Lines(*pLines), c.lines) << c.name;
        const auto texts = pTexts->CollectNodesOf<IGraphicsText>();
        ASSERT_EQ(texts.size(), c.text ? 1u : 0u) << c.name;
        if (c.text) { EXPECT_EQ(texts[0]->GetText(), c.text) << c.name; }
        ASSERT_EQ(Manager()->GetRecords().size(), 1u) << c.name;
        const TemporaryDimensionRecord& record = Manager()->GetRecords()[0];
        EXPECT_EQ(record.kind, TemporaryDimensionRecord::Kind::Linear) << c.name;
        // The record keeps the points as they were given and not their projection, so the z of 50
        // in the second case must still be there.
        EXPECT_EQ(Fmt(record.points[0]) + Fmt(record.points[1]), Fmt(c.start) + Fmt(c.end)) << c.name;
    }
    // Points that coincide on the plane measure nothing.
    OwnerPtr<ITemporaryDimensionContext> opUpright =
        ITemporaryDimensionContext::CreateLinearContext({1, 1, 0}, {1, 1, 9}, true, true, Coordinate3d());
    // The two points differ by 9 in height and by nothing on the plane, so the measured length is
    // 0.
    EXPECT_FALSE(Manager()->GenerateTemporaryDimension(opUpright.get()));
    EXPECT_FALSE(Manager()->GenerateTemporaryDimension(nullptr));
}

TEST_F(TemporaryDimensionTest, RotationDimensionShowsTheAngleBetweenTheArms) {
    // None of these lengths is used as it stands: the factor 0.5 passed below turns radius 200
    // into 100 and font size 16 into a text height of 8.
    TemporaryDimensionStyle style;
    style.m_precision = 2;
    style.m_radius = 200;
    style.m_fontSize = 16;
    struct Case {
        const char* name;
        Vector3d first, second;
        const wchar_t* text;
        double normalZ;  // the arc turns about +Z or -Z
        const char* arcEnd;
    };
    // The arc starts on the first arm and takes the shorter way to the second. From (10, 0) to (5,
    // -5) that is 45 degrees clockwise, so the normal points to -Z and the arc ends at 100 times
    // (0.7071, -0.7071). In the last case z is dropped, leaving (3, 0) and (-3, 3), which are 135
    // degrees apart.
    const Case cases[] = {
        {"a right angle, counter-clockwise", {10, 0, 0}, {0, 10, 0}, L"90.00°", 1, "(0 100 0)"},
        {"clockwise the short way", {10, 0, 0}, {5, -5, 0}, L"45.00°", -1, "(70.7107 -70.7107 0)"},
        {"arms off the plane", {3, 0, 7}, {-3, 3, -2}, L"135.00°", 1, "(-70.7107 70.7107 0)"},
    };
    for (const Case& c : cases) {
        Manager()->ClearRecords();
        TemporaryDimensionData data;
        OwnerPtr<IGraphicsNodeGroup> opGroup = TemporaryDimensionCommonsUtils::GenerateRotationDimension(
            {0, 0, 0}, c.first, c.second, Coordinate3d(), InputState_Fixed, style, 0.5, data);
        ASSERT_TRUE(opGroup) << c.name;
        EXPECT_EQ(data.m_text, c.text) << c.name;
        const auto arcs = opGroup->CollectNodesOf<IGraphicsArc>();
        ASSERT_EQ(arcs.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(arcs[0]->GetRadius(), 100) << c.name;
        EXPECT_DOUBLE_EQ(arcs[0]->GetNormal().Z(), c.normalZ) << c.name;
        EXPECT_EQ(Fmt(arcs[0]->GetEndPoint()), c.arcEnd) << c.name;
        const auto texts = opGroup->CollectNodesOf<IGraphicsText>();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(texts[0]->GetHeight(), 8) << c.name;
        // The utility records the dimension itself, although the manager was not asked to generate
        // it.
        ASSERT_EQ(Manager()->GetRecords().size(), 1u) << c.name;
        const TemporaryDimensionRecord& record = Manager()->GetRecords()[0];
        EXPECT_EQ(record.kind, TemporaryDimensionRecord::Kind::Rotation) << c.name;
        EXPECT_EQ(record.inputState, InputState_Fixed) << c.name;
        EXPECT_EQ(record.style.m_radius, 200) << c.name;
        EXPECT_EQ(record.data.m_text, c.text) << c.name;
    }
    // The last case left a record behind; it has to go so that the empty list at the end speaks
    // for the two refusals.
    Manager()->ClearRecords();
    TemporaryDimensionData data;
    // The first arm points straight up, so nothing of it is left on the plane and there is no
    // angle to measure.
    EXPECT_FALSE(TemporaryDimensionCommonsUtils::GenerateRotationDimension({0, 0, 0}, {0, 0, 5}, {1, 0, 0}, Coordinate3d(),
                                                                           InputState_Fixed, style, 0.5, data));
    // Sound arms, but a factor of 0 would shrink the radius and the text height to nothing.
    EXPECT_FALSE(TemporaryDimensionCommonsUtils::GenerateRotationDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Coordinate3d(),
                                                                           InputState_Fixed, style, 0, data));
    EXPECT_TRUE(Manager()->GetRecords().empty());
}

TEST_F(TemporaryDimensionTest, ARotationContextGeneratesTheAngleInTheDefaultStyle) {
    struct Case {
        const char* name;
        Vector3d centre, first, second;
        double pixel;
        const wchar_t* text;  // null: nothing generated
        const char* arcEnd;
    };
    // Arms are measured from the centre: (300, 100) and (100, 500) about (100, 100) become (200,
    // 0) and (0, 400), a quarter turn. Their lengths do not matter, since the arc end lies at the
    // style's radius: 100 up from the centre at pixel width 1, and 200 to the left at width 2.
    const Case cases[] = {
        {"a quarter turn", {100, 100, 0}, {300, 100, 0}, {100, 500, 0}, 1.0, L"90°", "(100 200 0)"},
        {"a wider pixel", {0, 0, 0}, {0, -10, 0}, {-10, 0, 0}, 2.0, L"90°", "(-200 0 0)"},
        {"an arm on the centre", {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1.0, nullptr, ""},
        {"no pixel width", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0.0, nullptr, ""},
    };
    for (const Case& c : cases) {
        Manager()->ClearRecords();
        OwnerPtr<ITemporaryDimensionContext> opContext =
            ITemporaryDimensionContext::CreateRotationContext(c.centre, c.first, c.second, Coordinate3d());
        ASSERT_EQ(opContext->GetKind(), ITemporaryDimensionContext::Kind::Rotation) << c.name;
        EXPECT_EQ(Fmt(opContext->GetCenter()), Fmt(c.centre)) << c.name;
        opContext->SetWorldWidthOfOnePixel(c.pixel);
        OwnerPtr<IGraphicsNodeGroup> opGroup = Manager()->GenerateTemporaryDimension(opContext.get());
        EXPECT_EQ(bool(opGroup), c.text != nullptr) << c.name;
        // A refused context must leave no trace in the records, and there are no graphics to look
        // at further.
        if (!opGroup) {
            EXPECT_TRUE(Manager()->GetRecords().empty()) << c.name;
            continue;
        }
        const auto texts = opGroup->CollectNodesOf<IGraphicsText>();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0]->GetText(), c.text) << c.name;
        const auto arcs = opGroup->CollectNodesOf<IGraphicsArc>();
        ASSERT_EQ(arcs.size(), 1u) << c.name;
        // Taken from a default style instead of a fixed number, to show that the context, which
        // was given no style, falls back on that one.
        EXPECT_DOUBLE_EQ(arcs[0]->GetRadius(), TemporaryDimensionStyle().m_radius * c.pixel) << c.name;
        EXPECT_EQ(Fmt(arcs[0]->GetEndPoint()), c.arcEnd) << c.name;
        ASSERT_EQ(Manager()->GetRecords().size(), 1u) << c.name;
        const TemporaryDimensionRecord& record = Manager()->GetRecords()[0];
        EXPECT_EQ(record.kind, TemporaryDimensionRecord::Kind::Rotation) << c.name;
        // A rotation record holds three points, in the order centre, first arm, second arm.
        EXPECT_EQ(Fmt(record.points[0]) + Fmt(record.points[1]) + Fmt(record.points[2]),
                  Fmt(c.centre) + Fmt(c.first) + Fmt(c.second))
            << c.name;
    }
    // A linear context's centre is its start.
    OwnerPtr<ITemporaryDimensionContext> opLinear =
        ITemporaryDimensionContext::CreateLinearContext({1, 2, 3}, {4, 5, 6}, true, true, Coordinate3d());
    EXPECT_EQ(opLinear->GetKind(), ITemporaryDimensionContext::Kind::Linear);
    EXPECT_EQ(Fmt(opLinear->GetCenter()), "(1 2 3)");
}

TEST(TemporaryDimensionCommonsUtils, FormatsValues) {
    struct Case {
        double value;
        int precision;
        bool trimmed;
        const wchar_t* text;
    };
    // Trimming removes trailing zeros after the point, and the point if nothing follows it:
    // 1000.00 becomes 1000 and 3.50 becomes 3.5, while the zeros of 100 stay. A value that rounds
    // to zero loses its minus sign, so -0.001 gives 0.00.
    const Case cases[] = {
        {1000, 2, true, L"1000"},    {3.5, 2, true, L"3.5"},   {1414.21356, 2, true, L"1414.21"},
        {45, 2, false, L"45.00"},    {-0.001, 2, false, L"0.00"}, {2.675, 0, false, L"3"},
        {100.0, 1, true, L"100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemporaryDimensionCommonsUtils::FormatValue(c.value, c.precision, c.trimmed), c.text) << c.value;
}
