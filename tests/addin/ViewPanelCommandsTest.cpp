/*
 * Runs the commands for toggling the view manager, zooming to fit and tiling windows, and checks
 * their effect on docks, widgets and the canvas. Most go by id through the command manager; the
 * zoom's missing-piece cases call the command object itself. The fixture shows one 3D view as the
 * current view, and each table case then changes the host and compares the recorded result. A
 * missing piece must end in exactly one warning. Since several switches belong to the host and not
 * to the fixture, the tests set or restore them from case to case.
 */
#include <QWidget>

#include "Actions/ViewManipulationActions.h"
#include "ShellFixture.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "vexa/ActionBase.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

const double kInf = Constants::MATH_INFINITY;

// Boxes are compared as text so that a mismatch prints readable corners. std::to_string writes six
// decimals, so smaller differences vanish, but a negative zero keeps its sign and would not match
// a plain zero.
std::string Fmt(const Box3d& box) {
    auto p = [](const Vector3d& v) {
        return "(" + std::to_string(v.X()) + "," + std::to_string(v.Y()) + "," + std::to_string(v.Z()) + ")";
    };
    return box.IsEmpty() ? "empty" : p(box.GetMinPoint()) + "-" + p(box.GetMaxPoint());
}

// Adds nothing to the base action; it is just something that can be running while a panel command
// executes.
class IdleTool : public ActionBase {};

}  // namespace

class ViewPanelCommandsTest : public HostTest {
protected:
    // The view must be activated and not merely created, because zoom to fit works on the current
    // view.
    void SetUp() override {
        HostTest::SetUp();
        m_view = Testing::CreateDocumentWithView(L"doc", L"QDVI_3D", 0, L"三维");
        IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    }
    // The result tells whether the command ran, not whether it found what it needed: the tests
    // expect true even where a command merely warns.
    static bool Run(const wchar_t* id, const CommandParameters& parameters = {}) {
        return ICommandManager::Get()->ExecuteCommand(id, parameters);
    }
    // Looks the dock up afresh on each call and dereferences both managers, so they must be
    // available when it is used.
    static IDock* ViewManagerDock() { return IUiManager::Get()->GetDockManager()->GetDock(L"traxModelViewDlg"); }
    ICanvas* Canvas() { return m_view.pUiView->GetCanvas(); }

    Testing::ViewFixture m_view;
};

TEST_F(ViewPanelCommandsTest, ViewManagerTogglesTheClassicDock) {
    Testing::SetNewUiEnabled(false);
    IDockManager* pDocks = IUiManager::Get()->GetDockManager();
    IDock* pDock = ViewManagerDock();
    ASSERT_NE(pDock, nullptr);
    // Added after the view manager's dock so that it starts on top of the stacking order. Without
    // a second dock, raising the first could not be observed.
    IDock* pOther = pDocks->AddDock(L"traxPropertyPalette");
    ASSERT_FALSE(pDock->IsHidden());

    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd"));
    EXPECT_TRUE(pDock->IsHidden());
    EXPECT_EQ(pDocks->GetDocksInStackingOrder().back(), pOther);  // hiding raises nothing

    // The command takes no parameters, and an unknown one must not disturb the toggle.
    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd", {{L"ignored", CommandParameterValue(L"x")}}));
    EXPECT_FALSE(pDock->IsHidden());
    EXPECT_EQ(pDocks->GetDocksInStackingOrder().back(), pDock);  // shown and raised

    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd"));
    EXPECT_TRUE(pDock->IsHidden());
    EXPECT_TRUE(Warnings().empty());
    // The new UI's explorer is no concern of the classic UI.
    EXPECT_FALSE(tfam::RyxExplorer::Get()->qtWidget()->isHidden());
}

TEST_F(ViewPanelCommandsTest, ViewManagerTogglesTheExplorerInTheNewUi) {
    Testing::SetNewUiEnabled(true);
    QWidget* pExplorer = tfam::RyxExplorer::Get()->qtWidget();
    ASSERT_NE(pExplorer, nullptr);
    QWidget* pDockArea = pExplorer->parentWidget();
    // Qt keeps sibling widgets in stacking order with the topmost last, and raise() moves a widget
    // to the end of its parent's children. The parent owns this sibling, so the test does not
    // delete it.
    auto* pSibling = new QWidget(pDockArea);  // stacked above the explorer
    ASSERT_EQ(pDockArea->children().last(), pSibling);
    // With the dock manager gone, any step into the classic branch would leave a warning, and the
    // check for no warnings below would fail.
    Testing::SetDockManagerAvailable(false);  // the classic dock is never looked up

    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd"));
    EXPECT_TRUE(pExplorer->isHidden());
    EXPECT_EQ(pDockArea->children().last(), pSibling);
    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd"));
    EXPECT_FALSE(pExplorer->isHidden());
    EXPECT_EQ(pDockArea->children().last(), pExplorer);
    ASSERT_TRUE(Run(L"zmShowHideViewManagerCmd"));
    EXPECT_TRUE(pExplorer->isHidden());
    EXPECT_TRUE(Warnings().empty());
    // Must come back before ViewManagerDock() is called, as that helper dereferences the dock
    // manager.
    Testing::SetDockManagerAvailable(true);
    EXPECT_FALSE(ViewManagerDock()->IsHidden());
}

TEST_F(ViewPanelCommandsTest, ViewManagerReportsWhatIsMissing) {
    struct Case {
        const char* name;
        bool newUi;
        std::function<void()> breakHost;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no explorer", true, [] { tfam::RyxExplorer::setAvailable(false); }, L"pExplorer为空"},
        {"explorer without widget", true, [] { tfam::RyxExplorer::setHasWidget(false); }, L"pWidget为空"},
        {"no UI manager", false, [] { Testing::SetUiManagerAvailable(false); }, L"pUiManager为空"},
        {"no dock manager", false, [] { Testing::SetDockManagerAvailable(false); }, L"pDockManager为空"},
        {"no view-manager dock", false,
         [] { IUiManager::Get()->GetDockManager()->RemoveDock(L"traxModelViewDlg"); },
         L"没有找到视图管理器，pDock为空"},
    };
    for (const Case& c : cases) {
        // Each case expects exactly one warning, so those of the previous case are cleared first.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // The UI mode selects the branch, so each case breaks a piece of the branch that its mode
        // leads to.
        Testing::SetNewUiEnabled(c.newUi);
        c.breakHost();
        EXPECT_TRUE(Run(L"zmShowHideViewManagerCmd")) << c.name;
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        tfam::RyxExplorer::reset();
        // The managers are made available again before the dock manager is dereferenced for its
        // reset.
        Testing::SetUiManagerAvailable(true);
        Testing::SetDockManagerAvailable(true);
        IUiManager::Get()->GetDockManager()->Reset();
    }
}

// An infinite side becomes 0 if that keeps the minimum at or below the maximum; otherwise it takes
// the finite opposite value. With minimum 1 and an open maximum, 0 would invert the box, so the
// maximum becomes 1; with minimum -5 it becomes 0. In the same way an open minimum under a maximum
// of -4 becomes -4. An axis open at both ends collapses to 0.
TEST(MakeFiniteBox, InfiniteSidesBecomeFiniteAndNeverInvert) {
    struct Case {
        const char* name;
        Box3d box;
        Box3d expected;
    };
    const Case cases[] = {
        {"finite box unchanged", Box3d({1, 2, 3}, {4, 5, 6}), Box3d({1, 2, 3}, {4, 5, 6})},
        {"all infinite: the origin", Box3d({-kInf, -kInf, -kInf}, {kInf, kInf, kInf}), Box3d({0, 0, 0}, {0, 0, 0})},
        // 0 would lie below the minimum 1: the finite opposite value is taken instead.
        {"open above a positive minimum", Box3d({1, 2, 3}, {kInf, 5, 6}), Box3d({1, 2, 3}, {1, 5, 6})},
        {"open above a negative minimum", Box3d({-5, 2, 3}, {kInf, 5, 6}), Box3d({-5, 2, 3}, {0, 5, 6})},
        {"open below a positive maximum", Box3d({-kInf, 2, 3}, {4, 5, 6}), Box3d({0, 2, 3}, {4, 5, 6})},
        {"open below a negative maximum", Box3d({-kInf, -kInf, 3}, {-4, -5, 6}), Box3d({-4, -5, 3}, {-4, -5, 6})},
        {"open at both ends of one axis", Box3d({1, -kInf, 3}, {4, kInf, 6}), Box3d({1, 0, 3}, {4, 0, 6})},
    };
    for (const Case& c : cases) {
        const Box3d result = CmdZoomFit::MakeFiniteBox(c.box);
        EXPECT_EQ(Fmt(result), Fmt(c.expected)) << c.name;
        // Checks the rule itself besides the expected numbers, so a wrongly written expectation
        // with an inverted box would fail too.
        const Vector3d size = result.GetSize();
        EXPECT_TRUE(size.X() >= 0 && size.Y() >= 0 && size.Z() >= 0) << c.name << ": inverted";
    }
}

TEST_F(ViewPanelCommandsTest, ZoomFitUsesTheViewBoxWhenEnabled) {
    struct Case {
        const char* name;
        bool viewBoxEnabled;
        Box3d viewBox;  // in the view's frame
        Vector3d origin, up;
        // Chooses which of the two zoom paths the canvas must have recorded; zoomedTo is compared
        // only when this is false.
        bool fit;  // the canvas's own fit, else a zoom to the box below
        Box3d zoomedTo;
    };
    const Vector3d y = Vector3d::UnitY();
    // The view looks down -z: with up y its frame is the world's; with up -x it is turned.
    const Case cases[] = {
        {"no view box: the canvas fits", false, Box3d({0, 0, 0}, {1, 1, 1}), {}, y, true, Box3d()},
        {"finite view box", true, Box3d({1, 2, 3}, {4, 5, 6}), {}, y, false, Box3d({1, 2, 3}, {4, 5, 6})},
        {"view box placed and turned", true, Box3d({0, 0, 0}, {2, 1, 1}), {10, 0, 0}, -Vector3d::UnitX(), false,
         Box3d({9, 0, 0}, {10, 2, 1})},
        {"view box open to infinity everywhere", true, Box3d({-kInf, -kInf, -kInf}, {kInf, kInf, kInf}), {}, y, false,
         Box3d({0, 0, 0}, {0, 0, 0})},
        {"view box open on one side", true, Box3d({1, 2, 3}, {kInf, 5, 6}), {}, y, false,
         Box3d({1, 2, 3}, {1, 5, 6})},
    };
    for (const Case& c : cases) {
        IModelView* pView = m_view.pModelView;
        pView->SetViewBoxEnabled(c.viewBoxEnabled);
        pView->SetViewBox(c.viewBox);
        // The view box is given in the view's frame and has to be carried into the world. In the
        // turned case, looking down -z with up -x makes the view's right +y. The local x range 0
        // to 2 becomes world y 0 to 2, and local y 0 to 1 runs from world x 10 down to 9. The
        // result is (9,0,0) to (10,2,1).
        pView->SetOrigin(c.origin);
        pView->SetViewDirection({0, 0, -1});
        pView->SetUpDirection(c.up);
        // This extent differs from each zoomedTo box that gets compared, so a plain fit can't pass
        // for a zoom to the view box.
        Canvas()->SetModelExtent(Box3d({-1, -1, -1}, {1, 1, 1}));
        const size_t before = Canvas()->GetZoomRecords().size();
        ASSERT_TRUE(Run(L"zmZoomFitCmd")) << c.name;
        // Exactly one more record must appear. The assertion also keeps back() from returning the
        // record of an earlier case.
        ASSERT_EQ(Canvas()->GetZoomRecords().size(), before + 1) << c.name << ": the canvas refused the zoom";
        const ICanvas::ZoomRecord& zoom = Canvas()->GetZoomRecords().back();
        EXPECT_EQ(zoom.fit, c.fit) << c.name;
        EXPECT_EQ(Fmt(zoom.box), Fmt(c.fit ? Canvas()->GetModelExtent() : c.zoomedTo)) << c.name;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ViewPanelCommandsTest, ZoomFitReportsWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(Testing::ViewFixture&)> breakHost;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no view manager", [](Testing::ViewFixture&) { Testing::SetUiDocumentViewManagerAvailable(false); },
         L"pUiDocumentViewManager为空"},
        {"no current view", [](Testing::ViewFixture&) { IUiDocumentViewManager::Get()->CloseAll(); },
         L"pCurrentUiView为空"},
        {"view without model view",
         [](Testing::ViewFixture& f) {
             // A UI view created with a null model view is made current, so the command finds a
             // current view and fails one step later.
             IUiView* pView = IUiDocumentViewManager::Get()->CreateUiView(f.pUiDocument, nullptr);
             IUiDocumentViewManager::Get()->ActivateUiView(pView);
         },
         L"pModelView为空"},
        {"view without canvas", [](Testing::ViewFixture& f) { f.pUiView->SetHasCanvas(false); }, L"pCanvas为空"},
    };
    for (const Case& c : cases) {
        // Each case needs a complete host before one piece is removed. The view from SetUp is left
        // aside here and a new one is created and activated.
        Testing::ResetHostState();
        Testing::ViewFixture f = Testing::CreateDocumentWithView(L"doc", L"QDVI_3D", 0, L"三维");
        IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
        c.breakHost(f);
        // Called directly: with no current document the host would not offer the command.
        CmdZoomFit().ExecuteCommand({});
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        Testing::SetUiDocumentViewManagerAvailable(true);
    }
}

TEST_F(ViewPanelCommandsTest, TileWindowOnlyChecksTheNewUiMainWindow) {
    struct Case {
        const char* name;
        bool newUi;
        bool mainWindow;
        bool warns;
    };
    // The classic UI warns even though the main window is available, so availability alone does
    // not decide the outcome; the new UI must be on as well.
    const Case cases[] = {{"new UI with its main window", true, true, false},
                          {"new UI without it", true, false, true},
                          {"classic UI", false, true, true}};
    for (const Case& c : cases) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        Testing::SetNewUiEnabled(c.newUi);
        Testing::SetMainWindowAvailable(c.mainWindow);
        EXPECT_TRUE(Run(L"zmTileWindowCmd", {{L"ignored", CommandParameterValue(true)}})) << c.name;
        const std::vector<std::wstring> expected =
            c.warns ? std::vector<std::wstring>{L"pMainWindow为空"} : std::vector<std::wstring>{};
        EXPECT_EQ(Warnings(), expected) << c.name;
        // Tiling must leave the current view as it was, whether or not it warns.
        EXPECT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiView(), m_view.pUiView) << c.name;
    }
}

TEST_F(ViewPanelCommandsTest, PanelCommandsLeaveARunningToolInPlace) {
    for (const wchar_t* id : {L"zmShowHideViewManagerCmd", L"zmZoomFitCmd", L"zmTileWindowCmd"}) {
        // Empties the action stack so that the tool started next is the one that the command could
        // disturb.
        IActionManager::Get()->PopAllActions();
        auto opTool = NewOwnerPtr<IdleTool>();
        // The raw pointer is taken before ownership moves to the action manager, and later serves
        // to ask whether that same tool is still running.
        IdleTool* pTool = opTool.get();
        IActionManager::Get()->StartAction(std::move(opTool));
        ASSERT_TRUE(Run(id)) << StringUtil::ToString(id);
        EXPECT_TRUE(IActionManager::Get()->IsRunning(pTool)) << StringUtil::ToString(id);
        // This flag would let the command manager end running actions before the command, so it
        // must stay false for these commands.
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->ShouldPopExistingActionsBeforeExecution());
    }
}

TEST_F(ViewPanelCommandsTest, AvailabilityByEnvironment) {
    struct Case {
        const char* name;
        bool family;
        bool animation;
        bool hasDocument;
        bool familyProjectOrAnimation;  // zoom to fit and tiling
        bool document;                  // the view manager
    };
    // Zoom and tiling need either a shown document or the animation environment, while the view
    // manager needs the document itself. The third row separates the two conditions: animation
    // without a document enables the first pair and leaves the view manager off.
    const Case cases[] = {
        {"family", true, false, true, true, true},
        {"project", false, false, true, true, true},
        {"animation without document", true, true, false, true, false},
        {"no document", true, false, false, false, false},
    };
    ICommandManager* pCommands = ICommandManager::Get();
    for (const Case& c : cases) {
        Testing::ResetHostState();
        IDocumentManager* pDocuments = IDocumentManager::Get();
        IDocument* pDoc = c.family ? pDocuments->CreateFamilyDocument(L"族", BuiltInCategoryUniIdentities::BICU_DOOR)
                                   : pDocuments->CreateDocument(L"项目");
        IModelView* pView = Testing::AddModelView(pDoc, L"QDVI_3D", 0, L"三维");
        // The document is created in each case, but without a UI document and an active view it
        // does not count as current. That is how the rows without a document are set up.
        if (c.hasDocument) {
            IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
            pManager->ActivateUiView(pManager->CreateUiView(pManager->CreateUiDocument(pDoc), pView));
        }
        Testing::SetAnimationEnvironment(c.animation);
        for (const wchar_t* id : {L"zmZoomFitCmd", L"zmTileWindowCmd"}) {
            EXPECT_EQ(pCommands->GetCommand(id)->IsEnabled(), c.familyProjectOrAnimation) << c.name;
            EXPECT_EQ(pCommands->GetCommand(id)->IsVisible(), c.familyProjectOrAnimation) << c.name;
        }
        EXPECT_EQ(pCommands->GetCommand(L"zmShowHideViewManagerCmd")->IsEnabled(), c.document) << c.name;
        EXPECT_EQ(pCommands->GetCommand(L"zmShowHideViewManagerCmd")->IsVisible(), c.document) << c.name;
    }
}
