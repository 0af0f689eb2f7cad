/*
 * Runs the commands that create, rebuild and switch to 3D views against the simulated host of the
 * fixture and checks what they leave behind. A test sets up a document, makes some UI view current
 * and runs a command, since the commands take their input from the current view. It then reads the
 * results from the host: the model views by type, the committed steps, the ended tools' statuses,
 * the current view and the warnings. These lists grow during a test, so a test either resets the
 * host or compares with counts taken before. The undo and redo test goes through a journal instead
 * and compares its printed text.
 */
#include "ViewToolFixture.h"
#include "common/PlayJournal.h"
#include "vexa/ActionBase.h"
#include "vexa/Command.h"

using namespace vexa;

namespace {

// Vectors are compared as text so that a failure prints the coordinates. std::to_string writes six
// decimals, so 0.1234561 and 0.1234562 both give 0.123456 and count as equal. A negative zero
// prints as -0.000000 and would differ from 0.000000.
std::string Fmt(const Vector3d& v) {
    return "(" + std::to_string(v.X()) + "," + std::to_string(v.Y()) + "," + std::to_string(v.Z()) + ")";
}

// Adds nothing to the base class; it is a tool that can be left running while a command is run
// beside it.
class IdleTool : public ActionBase {};

}  // namespace

// The command runs twice from the same source view, so the second run also shows how a taken name
// is numbered.
TEST_F(ViewToolTest, OrthographicViewsByDocumentKind) {
    struct Case {
        const char* name;
        bool project;
        const wchar_t* viewType;
        bool copiesWorkLevel;
    };
    const Case cases[] = {{"family", false, L"QDVI_3D", false}, {"project", true, L"View3DViewType", true}};
    for (const Case& c : cases) {
        // The test framework has already called SetUp once before the body. It is repeated after
        // the reset so that the second case starts without the views, steps and statuses of the
        // first; the checks below expect exactly two of each.
        Testing::ResetHostState();
        SetUp();
        if (c.project) MakeProjectDocument();
        ASSERT_TRUE(Run(L"zmCreate3DViewCmd")) << c.name;
        // The first run made its new view current. Going back to the fixture's view gives the
        // second run the same source as the first.
        IActionManager::Get()->PopAllActions();
        IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
        ASSERT_TRUE(Run(L"zmCreate3DViewCmd")) << c.name;

        const std::vector<IModelView*> views = ViewsOf(c.viewType);
        ASSERT_EQ(views.size(), 2u) << c.name;
        EXPECT_EQ(views[0]->GetName(), L"新三维视图") << c.name;
        // The first view takes the bare name, and the number starts at 1 with the second.
        EXPECT_EQ(views[1]->GetName(), L"新三维视图1") << c.name;
        EXPECT_EQ(Committed(), std::vector<std::wstring>({L"创建三维视图", L"创建三维视图"})) << c.name;
        EXPECT_EQ(Actions()->GetEndedToolStatuses(), std::vector<int>({AFS_Finished, AFS_Finished})) << c.name;
        // The posted request switched to the new view once the tool had ended.
        EXPECT_EQ(CurrentModelView(), views[1]) << c.name;
        EXPECT_EQ(Actions()->GetActionCount(), 0u) << c.name;
        // A default ElementId stands for no work level: in the family the new view gets none, in
        // the project it gets the level of the view it was started from.
        const ElementId expectedLevel = c.copiesWorkLevel ? m_pLevel->GetElementId() : ElementId();
        EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(views[1]), expectedLevel) << c.name;
        // The components are rounded to six decimals, so their length is only nearly 1.
        // Normalizing them gives the same digits as the unit vector the view holds.
        EXPECT_EQ(Fmt(views[1]->GetViewDirection()), Fmt(Vector3d(0.191258, -0.614716, -0.765209).Normalized()))
            << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
    }
}

// The missing level stops the command after it has started: the tool ends as cancelled, no view
// and no step remain, and the plan stays current. Run still returns true, so the failure shows in
// the warning and the status.
TEST_F(ViewToolTest, OrthographicViewWithoutWorkLevelIsRolledBack) {
    MakeProjectDocument();
    DropWorkLevel();
    ASSERT_TRUE(Run(L"zmCreate3DViewCmd"));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"工作楼层不能设为空"}));
    EXPECT_TRUE(ViewsOf(L"View3DViewType").empty());
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(Actions()->GetEndedToolStatuses(), std::vector<int>({AFS_Cancelled}));
    EXPECT_EQ(CurrentModelView(), m_pPlan);
}

// With a model view as source, the eye lies 30000 behind its origin against the view direction.
// From (1000,0,0) looking along (1,0,0) that is 1000 - 30000 = -29000 in x; from the plan looking
// down it is 30000 in z. Without a model view a fixed eye point is expected.
TEST_F(ViewToolTest, PerspectiveNamesAndEyePoints) {
    MakeProjectDocument();
    struct Case {
        const char* name;
        bool withModelView;
        Vector3d origin, direction, up;
        Vector3d eye;
    };
    const Case cases[] = {
        {"from the plan", true, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 30000}},
        {"from a view looking along x", true, {1000, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-29000, 0, 0}},
        {"from a view without model view", false, {}, {}, {}, {0, 0, 35000}},
    };
    const std::wstring base = L"三维视图";
    // The number of the first view is read from its name, not assumed, and must be at least 1; -1
    // means not read yet. The later names are checked against it as first + n.
    int first = -1;
    int n = 0;
    for (const Case& c : cases) {
        IUiView* pSource = nullptr;
        if (c.withModelView) {
            IModelView* pView = AddView(L"View3DViewType", L"来源" + std::to_wstring(n), c.origin, c.direction, c.up);
            // The source needs a work level, or the command would roll back as in the last part of
            // this test.
            pView->SetWorkLevelId(m_pLevel->GetElementId());
            pSource = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, pView);
        } else {
            // A UI view may show no model view at all. The command then has nothing to copy from,
            // yet still creates a view, one without a work level.
            pSource = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, nullptr);
        }
        IUiDocumentViewManager::Get()->ActivateUiView(pSource);
        ASSERT_TRUE(Run(L"zmCreate3DPerspectiveViewCmd")) << c.name;

        const std::vector<IModelView*> views = ViewsOf(L"View3DViewTypePerspective");
        // The views of earlier cases stay in the document, so the count grows by one per case and
        // the last one listed is taken as the new one.
        ASSERT_EQ(views.size(), static_cast<size_t>(n + 1)) << c.name;
        IModelView* pNew = views.back();
        if (first < 0) first = TrailingNumber(pNew->GetName(), base);
        ASSERT_GE(first, 1) << c.name;
        EXPECT_EQ(pNew->GetName(), Numbered(base, first + n)) << c.name;
        EXPECT_EQ(Fmt(pNew->GetOrigin()), Fmt(c.eye)) << c.name;
        EXPECT_TRUE(pNew->GetCamera().perspective) << c.name;
        EXPECT_EQ(Fmt(pNew->GetCamera().eyePoint), Fmt(c.eye)) << c.name;
        const ModelViewCamera& camera = pNew->GetCamera();
        // Clipping distances and extents do not depend on the source, so one list serves all the
        // cases.
        EXPECT_EQ(std::vector<double>({camera.nearDistance, camera.farDistance, camera.leftExtent, camera.rightExtent,
                                       camera.bottomExtent, camera.topExtent}),
                  std::vector<double>({100, 200000, 100000, 100000, 100000, 100000}))
            << c.name;
        EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(pNew), c.withModelView ? m_pLevel->GetElementId() : ElementId())
            << c.name;
        EXPECT_EQ(CurrentModelView(), pNew) << c.name;
        ++n;
    }
    EXPECT_EQ(Committed(), std::vector<std::wstring>(3, L"创建三维透视图"));
    EXPECT_EQ(Actions()->GetEndedToolStatuses(), std::vector<int>(3, AFS_Finished));
    EXPECT_TRUE(Warnings().empty());

    // A view without work level: everything rolled back, and its number is used up all the same.
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    // The plan, current again, is now a source with a model view but no work level, unlike the
    // third case above, which had no model view.
    DropWorkLevel();
    ASSERT_TRUE(Run(L"zmCreate3DPerspectiveViewCmd"));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"工作楼层不能设为空"}));
    EXPECT_EQ(ViewsOf(L"View3DViewTypePerspective").size(), 3u);
    EXPECT_EQ(Committed().size(), 3u);
    EXPECT_EQ(Actions()->GetEndedToolStatuses().back(), AFS_Cancelled);
    EXPECT_EQ(CurrentModelView(), m_pPlan);
    // Gives the level back so that the next run succeeds and shows which number comes after the
    // lost one.
    m_pPlan->SetWorkLevelId(m_pLevel->GetElementId());
    ASSERT_TRUE(Run(L"zmCreate3DPerspectiveViewCmd"));
    // The three views hold first to first + 2, and the rolled-back run used up first + 3. With
    // first = 1 the names end in 1, 2 and 3, 4 is skipped, and this one ends in 5.
    EXPECT_EQ(ViewsOf(L"View3DViewTypePerspective").back()->GetName(), Numbered(base, first + 4));
}

TEST_F(ViewToolTest, PerspectiveCommandsOnlyInAProjectOutsideAnimation) {
    struct Case {
        const char* name;
        bool project;
        bool animation;
        bool enabled;
    };
    const Case cases[] = {{"project", true, false, true},
                          {"project in animation", true, true, false},
                          {"family", false, false, false}};
    for (const Case& c : cases) {
        // The family case comes after project cases, so the fixture is set up anew to get rid of
        // the project document.
        if (c.project) MakeProjectDocument();
        else SetUp();
        // Set in every case, also to false, so that the animation case does not carry over into
        // the family one.
        Testing::SetAnimationEnvironment(c.animation);
        for (const wchar_t* id : {L"zmCreate3DPerspectiveViewCmd", L"zmReBuild3DPerspectiveCmd"}) {
            EXPECT_EQ(ICommandManager::Get()->GetCommand(id)->IsEnabled(), c.enabled) << c.name;
            EXPECT_EQ(ICommandManager::Get()->GetCommand(id)->IsVisible(), c.enabled) << c.name;
        }
    }
}

// Copying and redrawing are decided separately: the copy needs a camera on the canvas, the redraw
// needs a perspective view. The third case redraws although there was nothing to copy.
TEST_F(ViewToolTest, RebuildCopiesTheCameraAndRedrawsOnlyPerspectives) {
    MakeProjectDocument();
    struct Case {
        const char* name;
        const wchar_t* viewType;
        bool hasCamera;
        bool copies;
        bool redraws;
    };
    const Case cases[] = {{"orthographic 3D", L"View3DViewType", true, true, false},
                          {"perspective", L"View3DViewTypePerspective", true, true, true},
                          {"perspective, canvas without camera", L"View3DViewTypePerspective", false, false, true}};
    for (const Case& c : cases) {
        IModelView* pView = AddView(c.viewType, c.name ? StringUtil::ToWString(c.name) : L"", {0, 0, 0}, {0, 0, -1},
                                    {0, 1, 0});
        IUiView* pUiView = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, pView);
        IUiDocumentViewManager::Get()->ActivateUiView(pUiView);
        ICanvas* pCanvas = pUiView->GetCanvas();
        // All three vectors differ from those given to AddView, so a copy that missed one of them
        // would be noticed.
        ASSERT_TRUE(pCanvas->GetCamera()->Set({1, 2, 3}, {0, 1, 0}, {0, 0, 1})) << c.name;
        pCanvas->SetHasCamera(c.hasCamera);
        // Steps pile up over the cases, so the check below asks for one more than this count, or
        // for no more.
        const size_t committed = Committed().size();

        ASSERT_TRUE(Run(L"zmReBuild3DPerspectiveCmd")) << c.name;
        EXPECT_EQ(Fmt(pView->GetOrigin()), Fmt(c.copies ? Vector3d(1, 2, 3) : Vector3d(0, 0, 0))) << c.name;
        EXPECT_EQ(Fmt(pView->GetViewDirection()), Fmt(c.copies ? Vector3d(0, 1, 0) : Vector3d(0, 0, -1))) << c.name;
        EXPECT_EQ(Fmt(pView->GetUpDirection()), Fmt(c.copies ? Vector3d(0, 0, 1) : Vector3d(0, 1, 0))) << c.name;
        EXPECT_EQ(Committed().size(), committed + (c.copies ? 1 : 0)) << c.name;
        if (c.copies) { EXPECT_EQ(Committed().back(), L"同步相机参数") << c.name; }
        // Each case opens its own UI view, so the canvas counters are expected at exactly 1 or 0
        // and not as running totals.
        EXPECT_EQ(pCanvas->GetForcedUpdateCount(), c.redraws ? 1 : 0) << c.name;
        EXPECT_EQ(pCanvas->GetRefreshCount(), c.redraws ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(Warnings().empty());

    // Without a canvas the command still runs, but ends in a warning. The warnings were found
    // empty just before, so this must be the only one.
    m_pUiView->SetHasCanvas(false);
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmReBuild3DPerspectiveCmd"));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pCanvas为空"}));
}

// Unlike the create command, this one makes a view only when the document has none of the type.
TEST_F(ViewToolTest, SwitchTo3DCreatesTheDefaultViewOnceThenFindsIt) {
    ASSERT_TRUE(ViewsOf(L"QDVI_3D").empty());
    ASSERT_TRUE(Run(L"zmSwitchTo3DView"));
    const std::vector<IModelView*> views = ViewsOf(L"QDVI_3D");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->GetName(), L"三维");
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"初始化三维视图"}));
    EXPECT_EQ(CurrentModelView(), views[0]);  // at once: no request is posted
    EXPECT_EQ(Actions()->GetExecutedRequestCount(), 0);

    // The command is disabled while a family 3D view is current, so the plan must be current
    // before it runs again.
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmSwitchTo3DView"));
    EXPECT_EQ(ViewsOf(L"QDVI_3D").size(), 1u);
    EXPECT_EQ(Committed().size(), 1u);
    EXPECT_EQ(CurrentModelView(), views[0]);
    // The plan and the 3D view: the second run reused the open UI view and did not open another on
    // the same model view.
    EXPECT_EQ(m_pUiDoc->GetAllUiViews().size(), 2u);

    // With several, the first the host lists.
    AddView(L"QDVI_3D", L"另一个", {}, {0, 0, -1}, {0, 1, 0});
    IUiDocumentViewManager::Get()->ActivateUiView(m_pUiView);
    ASSERT_TRUE(Run(L"zmSwitchTo3DView"));
    EXPECT_EQ(CurrentModelView(), views[0]);
    EXPECT_TRUE(Warnings().empty());
}

// Undo and redo as the user reaches them: a step that takes the current view away hands the
// current view to another view of the document.
TEST_F(ViewToolTest, UndoingOrRedoingAwayTheCurrentViewSwitchesToAnother) {
    // Redo brings 三维 back but leaves the plan current, hence the third printed line. Switching
    // after the undone removal only finds the view and commits no step, so the redo of the removal
    // is still available and takes away the view that is then current.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmSwitchTo3DView\n"
        L"print current-view\n"
        L"command zmUndoCmd\n"
        L"print current-view\n"
        L"command zmRedoCmd\n"
        L"print current-view\n"
        L"command zmCreate3DViewCmd\n"
        L"print current-view\n"
        L"command zmUndoCmd\n"
        L"print current-view\n"
        L"answer messagebox ok\n"
        L"command zmFamilyRemoveSelectedModelViewCmd ModelViewType=QDVI_3D ModelViewName=三维\n"
        L"command zmUndoCmd\n"
        L"command zmSwitchTo3DView\n"
        L"print current-view\n"
        L"command zmRedoCmd\n"
        L"print current-view\n"
        L"print views\n",
        L".");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out,
              "current view: 三维 [QDVI_3D]\n"
              "current view: 标高 1 [QDVI_BaseLevel]\n"
              "current view: 标高 1 [QDVI_BaseLevel]\n"
              "current view: 新三维视图 [QDVI_3D]\n"
              "current view: 标高 1 [QDVI_BaseLevel]\n"
              "current view: 三维 [QDVI_3D]\n"
              "current view: 标高 1 [QDVI_BaseLevel]\n"
              "view: 标高 1 [QDVI_BaseLevel] (current)\n");
    // The views whose model view went are closed, the current one too.
    EXPECT_EQ(m_pUiDoc->GetAllUiViews(), std::vector<IUiView*>({m_pUiView}));
    EXPECT_TRUE(Warnings().empty());
}

// Only the exact type text disables the command: the near miss differs by one trailing space and
// stays enabled. Visibility does not follow this rule; it follows the document environment.
TEST_F(ViewToolTest, SwitchTo3DIsDisabledOnlyInAFamily3DView) {
    struct Case {
        const char* name;
        const wchar_t* viewType;  // null: a UI view without model view; empty: no current view
        bool enabled;
    };
    const Case cases[] = {{"family 3D view", L"QDVI_3D", false},
                          {"3D view of another kind", L"View3DViewType", true},
                          {"near miss", L"QDVI_3D ", true},
                          {"plan view", L"QDVI_BaseLevel", true},
                          {"view without model view", nullptr, true},
                          {"no current view", L"", false}};
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmSwitchTo3DView");
    for (const Case& c : cases) {
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        // The null test must come first, as the text is read through the pointer. Closing all
        // views is left to the last case, so no later one has to do without them.
        if (c.viewType && !*c.viewType) {
            pManager->CloseAll();
        } else {
            IModelView* pView = c.viewType ? AddView(c.viewType, L"v", {}, {0, 0, -1}, {0, 1, 0}) : nullptr;
            pManager->ActivateUiView(pManager->CreateUiView(m_pUiDoc, pView));
        }
        EXPECT_EQ(pCommand->IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(pCommand->IsVisible(), CmdAvailibilityUtils::IsInDocumentEnvironment()) << c.name;
    }
}

TEST_F(ViewToolTest, SwitchTo3DLeavesARunningToolInPlace) {
    auto opTool = NewOwnerPtr<IdleTool>();
    // The raw pointer is taken before the move, because the owner gives the tool up to the action
    // manager and can no longer be asked for it.
    IdleTool* pTool = opTool.get();
    Actions()->StartAction(std::move(opTool));
    ASSERT_TRUE(Run(L"zmSwitchTo3DView"));
    EXPECT_TRUE(Actions()->IsRunning(pTool));
    EXPECT_EQ(CurrentModelView()->GetViewType(), L"QDVI_3D");
}
