#include "ViewToolFixture.h"
#include "vexa/GraphicsNodes.h"

using namespace vexa;

namespace {

std::string Fmt(const Vector3d& v) {
    auto n = [](double d) { return std::to_string(d == 0 ? 0.0 : d); };
    return "(" + n(v.X()) + "," + n(v.Y()) + "," + n(v.Z()) + ")";
}

std::string PreviewLines() {
    std::string text;
    for (const IGraphicsElementShape* pShape : IActionManager::Get()->GetAllTempGraphics())
        for (const IGraphicsLine* pLine : pShape->CollectNodesOf<IGraphicsLine>())
            text += (text.empty() ? "" : " ") + Fmt(pLine->GetStartPoint()) + "-" + Fmt(pLine->GetEndPoint());
    return text;
}

}  // namespace

class ElevationViewTest : public ViewToolTest {
protected:
    std::vector<IModelView*> Elevations() const { return ViewsOf(L"QDVI_Elevation"); }
};

TEST_F(ElevationViewTest, ViewVectorsFromTwoPointsInAPlanLookingDown) {
    struct Case {
        const char* name;
        Vector3d p1, p2;
        Vector3d viewDirection, origin, upDirection;
    };
    // The host's view looks along d x V with the picked line d as its right-hand side, up -V.
    const Case cases[] = {
        {"along +x", {0, 0, 0}, {1000, 0, 0}, {0, 1, 0}, {500, 0, 0}, {0, 0, 1}},
        {"along +y", {0, 0, 0}, {0, 300, 0}, {-1, 0, 0}, {0, 150, 0}, {0, 0, 1}},
        {"along -x, off the origin", {200, 100, 0}, {-800, 100, 0}, {0, -1, 0}, {-300, 100, 0}, {0, 0, 1}},
    };
    const std::wstring base = L"新立面视图";
    int first = -1;
    int n = 0;
    for (const Case& c : cases) {
        IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
        ASSERT_TRUE(Run(L"zmCreateElevationViewCmd")) << c.name;
        Click(c.p1.X(), c.p1.Y(), c.p1.Z());
        Click(c.p2.X(), c.p2.Y(), c.p2.Z());
        ASSERT_EQ(Elevations().size(), static_cast<size_t>(n + 1)) << c.name;
        IModelView* pView = Elevations().back();
        EXPECT_EQ(Fmt(pView->GetViewDirection()), Fmt(c.viewDirection)) << c.name;
        EXPECT_EQ(Fmt(pView->GetOrigin()), Fmt(c.origin)) << c.name;
        EXPECT_EQ(Fmt(pView->GetUpDirection()), Fmt(c.upDirection)) << c.name;
        if (first < 0) first = TrailingNumber(pView->GetName(), base);
        EXPECT_EQ(pView->GetName(), Numbered(base, first + n)) << c.name;
        // The work level of the view the points were picked in; then the switch.
        EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(pView), m_pLevel->GetElementId()) << c.name;
        EXPECT_EQ(CurrentModelView(), pView) << c.name;
        // The tool stays, with no pick, until the host ends it.
        ASSERT_EQ(Actions()->GetActionCount(), 1u) << c.name;
        Actions()->PopAllActions();
        ++n;
    }
    EXPECT_EQ(Committed(), std::vector<std::wstring>(3, L"创建立面视图"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ElevationViewTest, CancelTransitions) {
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    EXPECT_EQ(TopPrompt(), L"选择视图位置");
    Click(0, 0, 0);
    EXPECT_EQ(TopPrompt(), L"输入终止点确定视图方向");
    Key(KeyCode::Escape);  // back to the position, which is picked again
    EXPECT_EQ(TopPrompt(), L"选择视图位置");
    EXPECT_EQ(Actions()->GetActionCount(), 2u);
    Click(100, 0, 0);
    Click(100, 500, 0);
    ASSERT_EQ(Elevations().size(), 1u);
    EXPECT_EQ(Fmt(Elevations()[0]->GetOrigin()), Fmt({100, 250, 0}));

    Actions()->PopAllActions();
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Key(KeyCode::Escape);  // the first pick: the tool ends, finished rather than cancelled
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    EXPECT_EQ(Actions()->GetEndedToolStatuses(), std::vector<int>({AFS_Finished}));
    EXPECT_EQ(Elevations().size(), 1u);
}

TEST_F(ElevationViewTest, RubberLineFollowsTheCursorAndStaysOnTheFirstPoint) {
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Move(5, 5, 0);
    EXPECT_EQ(PreviewLines(), "");
    Click(0, 0, 0);
    Move(100, 0, 0);
    EXPECT_NE(PreviewLines().find(Fmt({0, 0, 0}) + "-" + Fmt({100, 0, 0})), std::string::npos);
    Move(0, 0, 0);  // onto the first point: the tool's last line stays
    EXPECT_EQ(PreviewLines(), Fmt({0, 0, 0}) + "-" + Fmt({100, 0, 0}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ElevationViewTest, ASecondPointOnTheFirstIsRefusedAndPickedAgain) {
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Click(10, 20, 0);
    Click(10, 20, 0);
    Click(10, 20 + Constants::DOUBLE_EPS / 2, 0);
    EXPECT_EQ(CountWarning(L"终止点与视图位置重合，请重新输入终止点"), 2);
    EXPECT_TRUE(Elevations().empty());
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(TopPrompt(), L"输入终止点确定视图方向");
    ASSERT_EQ(Actions()->GetActionCount(), 2u);

    Click(10, 520, 0);
    ASSERT_EQ(Elevations().size(), 1u);
    EXPECT_EQ(Fmt(Elevations()[0]->GetOrigin()), Fmt({10, 270, 0}));
    EXPECT_EQ(Fmt(Elevations()[0]->GetViewDirection()), Fmt({-1, 0, 0}));
}

TEST_F(ElevationViewTest, WithoutWorkLevelNothingIsKept) {
    DropWorkLevel();
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Click(0, 0, 0);
    Click(1000, 0, 0);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"工作楼层不能设为空"}));
    EXPECT_TRUE(Elevations().empty());
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(CurrentModelView(), m_pPlan);
    EXPECT_EQ(Actions()->GetEndedToolStatuses(), std::vector<int>({AFS_Cancelled}));
}

// Names taken by views of the document are skipped; when the host still makes no view the step is
// rolled back and the tool ends, rather than waiting for a pick it never starts.
TEST_F(ElevationViewTest, ATakenNameIsSkippedAndAViewTheHostRefusesEndsTheTool) {
    const std::wstring base = L"新立面视图";
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Click(0, 0, 0);
    Click(1000, 0, 0);
    ASSERT_EQ(Elevations().size(), 1u);
    const int n = TrailingNumber(Elevations()[0]->GetName(), base);
    ASSERT_GT(n, 0);
    // The next two numbers are taken, by an elevation and by a view of another type.
    AddView(L"QDVI_Elevation", Numbered(base, n + 1), {}, {0, 1, 0}, {0, 0, 1});
    AddView(L"QDVI_BaseLevel", Numbered(base, n + 2), {}, {0, 0, -1}, {0, 1, 0});
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Click(0, 0, 0);
    Click(0, 1000, 0);
    ASSERT_EQ(Elevations().size(), 3u);
    EXPECT_EQ(CurrentModelView()->GetName(), Numbered(base, n + 3));
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"创建立面视图", L"创建立面视图"}));
    EXPECT_TRUE(Warnings().empty());

    // A direction along the view's own: the host makes no view of it.
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmCreateElevationViewCmd"));
    Click(0, 0, 0);
    Click(0, 0, 1000);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"modelView为空"}));
    EXPECT_EQ(Elevations().size(), 3u);
    EXPECT_EQ(Committed().size(), 2u) << "rolled back, not committed empty";
    EXPECT_EQ(CurrentModelView(), m_pPlan);
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    EXPECT_EQ(Actions()->GetEndedToolStatuses().back(), AFS_Cancelled);
}
