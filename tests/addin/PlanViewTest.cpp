#include "ViewToolFixture.h"
#include "common/PlayJournal.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;

namespace {

// Notes, at each activation, how often the canvas of the view the level was picked in was refreshed.
class ActivationProbe : public IUiViewEventHandler {
public:
    explicit ActivationProbe(IUiView* pPickView) : m_pPickView(pPickView) {}
    void On(IUiViewEventArgs* pArgs) override {
        if (pArgs->GetEventType() == UiViewEvent_Activated)
            refreshesAtActivation.push_back(m_pPickView->GetCanvas()->GetRefreshCount());
    }
    std::vector<int> refreshesAtActivation;

private:
    IUiView* m_pPickView;
};

}  // namespace

class PlanViewTest : public ViewToolTest {
protected:
    bool Pick(const IElement* pElement) {
        return ViewInput::Pick(m_pUiView, *IGraphicsNodeReference::Create(pElement->GetElementId()));
    }
    std::vector<IModelView*> Plans() const { return ViewsOf(L"QDVI_BaseLevel"); }
};

TEST_F(PlanViewTest, APickedLevelGetsItsPlanViewAndTheSwitch) {
    Level_Deprecated* pLevel2 = AddLevel(L"标高 2", 3000);
    ActivationProbe probe(m_pUiView);
    IUiDocumentViewManager::Get()->GetUiViewEvent()->Add(&probe);
    IHighlights::Get()->Add(ElementId(77));

    ASSERT_TRUE(Run(L"zmCreatePlanViewCmd"));
    EXPECT_EQ(TopPrompt(), L"创建平面视图 - 请选择标高");
    ASSERT_TRUE(Pick(pLevel2));

    ASSERT_EQ(Plans().size(), 2u);
    IModelView* pNew = Plans().back();
    EXPECT_EQ(pNew->GetName(), L"标高 2");
    EXPECT_EQ(pNew->GetLevelId(), pLevel2->GetElementId());
    EXPECT_EQ(pNew->GetOrigin().Z(), 3000);
    const PlanViewRange& range = pNew->GetViewRange();
    EXPECT_EQ(std::vector<double>({range.top, range.cutPlane, range.bottom, range.viewDepth}),
              std::vector<double>({3000, 1200, -150, -150}));
    // The host gives a new plan view its level as work level.
    EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(pNew), pLevel2->GetElementId());
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"创建平面视图"}));
    EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty());
    EXPECT_EQ(CurrentModelView(), pNew);
    // Refreshed once, before the switch.
    EXPECT_EQ(probe.refreshesAtActivation, std::vector<int>({1}));
    // The tool stays, with no pick and no finish status of its own.
    EXPECT_EQ(Actions()->GetActionCount(), 1u);
    EXPECT_TRUE(Warnings().empty());
    IUiDocumentViewManager::Get()->GetUiViewEvent()->Delete(&probe);
}

TEST_F(PlanViewTest, TheNameComesFromTheLevelAndDodgesExistingViews) {
    // The fixture's plan view already bears the level's name.
    ASSERT_TRUE(Run(L"zmCreatePlanViewCmd"));
    ASSERT_TRUE(Pick(m_pLevel));
    ASSERT_EQ(Plans().size(), 2u);
    EXPECT_EQ(Plans().back()->GetName(), L"标高 1(1)");
}

TEST_F(PlanViewTest, OnlyLevelsArePickedAndAPickWithoutOneCommitsNothing) {
    IModelView* pOther = AddView(L"QDVI_3D", L"三维", {}, {0, 0, -1}, {0, 1, 0});
    ASSERT_TRUE(Run(L"zmCreatePlanViewCmd"));
    auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
    ASSERT_NE(pPick, nullptr);
    ASSERT_TRUE(Pick(pOther));  // refused by the level filter: the pick goes on
    EXPECT_EQ(pPick->GetRefusedCount(), 1);
    EXPECT_EQ(Actions()->GetActionCount(), 2u);

    Key(KeyCode::Escape);  // the pick ends with no reference
    EXPECT_EQ(Plans().size(), 1u);
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(m_pDoc->GetOpenTransaction(), nullptr);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(CurrentModelView(), m_pPlan);
}

TEST_F(PlanViewTest, AViewWithoutModelViewStartsNoPick) {
    IUiView* pView = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, nullptr);
    IUiDocumentViewManager::Get()->ActivateUiView(pView);
    ASSERT_TRUE(Run(L"zmCreatePlanViewCmd"));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"view为空"}));
    EXPECT_EQ(Actions()->GetActionCount(), 1u);
}

// As the user goes: a plan view made by the tool, then an elevation picked in it, which takes
// the plan view's work level and is kept.
TEST_F(PlanViewTest, AnElevationPickedInANewPlanViewIsKept) {
    Level_Deprecated* pLevel2 = AddLevel(L"标高 2", 3000);
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmCreatePlanViewCmd\n"
        L"pick " + std::to_wstring(pLevel2->GetElementId().AsInt64()) + L"\n"
        L"print current-view\n"
        L"command zmCreateElevationViewCmd\n"
        L"point 0 -2000 0\n"
        L"point 3000 -2000 0\n",
        L".");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "current view: 标高 2 [QDVI_BaseLevel]\n");
    const std::vector<IModelView*> elevations = ViewsOf(L"QDVI_Elevation");
    ASSERT_EQ(elevations.size(), 1u);
    EXPECT_EQ(CurrentModelView(), elevations[0]);
    EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(elevations[0]), pLevel2->GetElementId());
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"创建平面视图", L"创建立面视图"}));
    EXPECT_TRUE(Warnings().empty());
}
