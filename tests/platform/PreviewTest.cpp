/*
 * Checks the temporary graphics of running tools and the helper that makes their curves. The tool
 * tests drive the pointer and keys through the fixture, then read back the host's temporary shapes
 * as text, so one string shows which lines exist and in what order. A shape stays until its tool
 * replaces it, cleans it up or ends, so each expectation builds on the moves before it. The curve
 * test needs no tool or document: it checks the geometry made and the null results for degenerate
 * input.
 */
#include <cmath>

#include "ActionFixture.h"

using namespace vexa;
using namespace actiontest;

namespace {

// A null shape gives empty text, the same as a shape without lines.
std::string Lines(const IGraphicsElementShape* pShape) {
    std::vector<std::string> lines;
    if (pShape)
        for (const IGraphicsLine* pLine : pShape->CollectNodesOf<IGraphicsLine>())
            lines.push_back(Fmt(pLine->GetStartPoint()) + "-" + Fmt(pLine->GetEndPoint()));
    return Join(lines);
}

// Keeps the order in which the host lists the shapes, so the tool's line is expected before the
// pick's band.
std::string AllLines() {
    std::vector<std::string> parts;
    for (const IGraphicsElementShape* pShape : IActionManager::Get()->GetAllTempGraphics()) parts.push_back(Lines(pShape));
    return Join(parts);
}

}  // namespace

TEST_F(ActionTest, PreviewIsRecordedPerToolAndCleanedWithIt) {
    TwoPointTool* pTool = StartTwoPointTool();
    Move(5, 5, 0);  // no base point yet: nothing drawn
    EXPECT_EQ(AllLines(), "");
    Click(0, 0, 0);
    Move(10, 0, 0);
    // The tool's rubber line, then the pick's band from its base point.
    EXPECT_EQ(AllLines(), "(0 0 0)-(10 0 0), (0 0 0)-(10 0 0)");
    EXPECT_EQ(Actions()->GetTempGraphics(pTool)->GetRenderLayer(), GraphicsRenderLayer::TransientObject);

    Move(0, 0, 0);  // onto the base point: the band goes, the tool's last line stays
    EXPECT_EQ(AllLines(), "(0 0 0)-(10 0 0)");
    Move(0, 20, 0);
    Click(0, 20, 0);  // the pick ends and its band with it
    EXPECT_EQ(AllLines(), "(0 0 0)-(0 20 0)");

    pTool->CleanupTempGraphicsShape();
    EXPECT_EQ(AllLines(), "");

    auto opGroup = IGraphicsNodeGroup::Create();
    opGroup->AddChild(GCurveCreator::CreateGLine({1, 0, 0}, {2, 0, 0}));
    pTool->DrawTempGraphicsNodeGroup(std::move(opGroup));
    EXPECT_EQ(AllLines(), "(1 0 0)-(2 0 0)");
    // Taken while the tool still runs. The last check compares with it to show that the action the
    // host doesn't run added no draw.
    const int draws = Actions()->GetTempGraphicsDrawCount();
    Key(KeyCode::Escape);  // the tool ends: its graphics go
    EXPECT_EQ(Actions()->GetAllTempGraphics().size(), 0u);

    ActionBase notRunning;  // an action the host does not run draws nothing
    notRunning.DrawTempGraphicsElementShape(IGraphicsElementShape::Create());
    EXPECT_EQ(Actions()->GetTempGraphicsDrawCount(), draws);
}

TEST(GCurveCreator, ArcsThroughThreePointsAndDegenerateCurves) {
    const double pi = Constants::MATH_PI;
    struct Case {
        const char* name;
        Vector3d start, onArc, end;
        bool made;
        Vector3d center;
        double radius, sweep;
    };
    // Sweeps are positive whichever way the points turn; the direction is in the normal. From (2,
    // 0) by (0, -2) to (-2, 0) gives pi, not -pi. From (1, 0) by (-1, 0) to (0, -1) the long way
    // round is needed: 1.5 pi, not pi / 2.
    const Case cases[] = {
        {"quarter turn", {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, true, {0, 0, 0}, 1, pi / 2},
        {"half turn, clockwise seen from +z", {2, 0, 5}, {0, -2, 5}, {-2, 0, 5}, true, {0, 0, 5}, 2, pi},
        {"three quarters through the far side", {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, true, {0, 0, 0}, 1, 1.5 * pi},
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false, {}, 0, 0},
        {"two points coincide", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsArc> opArc = GCurveCreator::CreateGArcBy3Points(c.start, c.onArc, c.end);
        ASSERT_EQ(static_cast<bool>(opArc), c.made) << c.name;
        // Collinear and coinciding points give no arc, so there is nothing further to measure.
        if (!opArc) continue;
        EXPECT_TRUE(Vector3dUtils::IsEqual(opArc->GetCenter(), c.center, 1e-9)) << c.name;
        EXPECT_NEAR(opArc->GetRadius(), c.radius, 1e-9) << c.name;
        EXPECT_NEAR(opArc->GetSweepAngle(), c.sweep, 1e-9) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(opArc->GetEndPoint(), c.end, 1e-9)) << c.name;
        // onArc lies within the sweep, so the arc passes through it.
        const Vector3d rs = c.start - c.center;
        const Vector3d ro = c.onArc - c.center;
        // The signed angle from start to onArc about the arc's normal. atan2 gives at most pi, so
        // a negative angle gets a full turn added to be comparable with the sweep.
        double at = std::atan2(opArc->GetNormal().Dot(rs.Cross(ro)), rs.Dot(ro));
        if (at < 0) at += 2 * pi;
        EXPECT_LT(at, opArc->GetSweepAngle()) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(opArc->GetPointAt(at), c.onArc, 1e-9)) << c.name;
    }
    OwnerPtr<IGraphicsArc> opCircle = GCurveCreator::CreateGCircle({1, 2, 3}, {0, 0, 2}, 4);
    ASSERT_TRUE(opCircle);
    EXPECT_TRUE(opCircle->IsCircle());
    EXPECT_NEAR(opCircle->GetRadius(), 4, 1e-12);
    // The normal was given with length 2; a dot product of 0 shows that the start point lies in
    // the circle's plane.
    EXPECT_NEAR(opCircle->GetNormal().Dot(opCircle->GetStartPoint() - opCircle->GetCenter()), 0, 1e-12);
    // No direction, no radius and no length each give a null owner instead of a curve.
    EXPECT_FALSE(GCurveCreator::CreateGCircle({0, 0, 0}, {0, 0, 0}, 1));
    EXPECT_FALSE(GCurveCreator::CreateGCircle({0, 0, 0}, {0, 0, 1}, 0));
    EXPECT_FALSE(GCurveCreator::CreateGLine({1, 1, 1}, {1, 1, 1}));
}
