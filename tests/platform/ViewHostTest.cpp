/*
 * Exercises what lies between a model view and its display: canvas and camera, tilted boxes,
 * docks, opened UI views and pick filters. The canvas and box tests build their own objects, while
 * the others go through the host's managers or documents made by Testing. Those share host state,
 * so the fixture resets it around each test. Expected coordinates are small numbers worked out by
 * hand and compared exactly, except for one direction that is computed from a normalized
 * difference.
 */
#include <gtest/gtest.h>

#include "vexa/Canvas.h"
#include "vexa/Dock.h"
#include "vexa/Document.h"
#include "vexa/Geometry.h"
#include "vexa/PickFilter.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

const double kInf = Constants::MATH_INFINITY;

// Resetting on both sides keeps a test from inheriting docks, documents or views and from leaving
// its own to the next.
class ViewHostTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};

}  // namespace

TEST_F(ViewHostTest, CanvasZoomsOnlyToBoxesItCanShow) {
    struct Case {
        const char* name;
        Box3d box;
        bool zooms;
    };
    // A point has no size but still has a centre, so it zooms. The inverted box fails on x alone,
    // where the minimum 1 exceeds the maximum 0, and the infinite one has no finite centre to look
    // at.
    const Case cases[] = {{"a box", Box3d({0, 0, 0}, {30, 40, 0}), true},
                          {"a point", Box3d({5, 5, 5}, {5, 5, 5}), true},
                          {"empty", Box3d(), false},
                          {"inverted", Box3d({1, 2, 3}, {0, 5, 6}), false},
                          {"infinite", Box3d({1, 2, 3}, {kInf, 5, 6}), false}};
    for (const Case& c : cases) {
        // A new canvas for each case, so the zoom record count is exactly 1 or 0.
        ICanvas canvas;
        const Vector3d before = canvas.GetCamera()->GetPosition();
        EXPECT_EQ(canvas.ZoomToBox(c.box), c.zooms) << c.name;
        EXPECT_EQ(canvas.GetZoomRecords().size(), c.zooms ? 1u : 0u) << c.name;
        // A refused box must leave the camera where it was.
        EXPECT_EQ(canvas.GetCamera()->GetPosition() != before, c.zooms) << c.name;
        if (!c.zooms) continue;
        // The camera looks at the box's centre along its unchanged direction.
        const ICamera& camera = *canvas.GetCamera();
        // For the first box the centre is (15, 20, 0). The camera looks along (0, 0, -1), so it
        // must end up straight above that point, at x 15 and y 20.
        const Vector3d toCentre = c.box.GetCenter() - camera.GetPosition();
        // The dot product of two unit vectors is 1 only when they point the same way; a camera on
        // the far side of the box would give -1.
        EXPECT_NEAR(toCentre.Normalized().Dot(camera.GetDirection()), 1.0, 1e-12) << c.name;
        EXPECT_EQ(camera.GetDirection(), Vector3d(0, 0, -1)) << c.name;
    }
}

TEST_F(ViewHostTest, CanvasFitsToWhatItShows) {
    ICanvas canvas;
    EXPECT_FALSE(canvas.ZoomFit());  // nothing shown: the camera stays
    // The failed fit is recorded all the same, marked as a fit and with an empty box.
    ASSERT_EQ(canvas.GetZoomRecords().size(), 1u);
    EXPECT_TRUE(canvas.GetZoomRecords()[0].fit);
    EXPECT_TRUE(canvas.GetZoomRecords()[0].box.IsEmpty());
    EXPECT_EQ(canvas.GetCamera()->GetPosition(), Vector3d(0, 0, 5000));

    canvas.SetModelExtent(Box3d({0, 0, 0}, {100, 100, 0}));
    EXPECT_TRUE(canvas.ZoomFit());
    // The extent runs from 0 to 100 in x and y, so the camera moves over its centre at 50, 50.
    EXPECT_EQ(canvas.GetCamera()->GetPosition().X(), 50);
    EXPECT_EQ(canvas.GetCamera()->GetPosition().Y(), 50);

    ICamera camera;
    // A zero direction cannot be normalized, so Set refuses it. The next call shows that longer
    // vectors are accepted and stored with length 1: (2, 0, 0) becomes (1, 0, 0).
    EXPECT_FALSE(camera.Set({0, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(camera.Set({1, 2, 3}, {2, 0, 0}, {0, 0, 5}));
    EXPECT_EQ(camera.GetDirection(), Vector3d(1, 0, 0));
    EXPECT_EQ(camera.GetUpDirection(), Vector3d(0, 0, 1));
}

TEST_F(ViewHostTest, TiltBoxBoundingBoxKeepsInfiniteSides) {
    const Vector3d x = Vector3d::UnitX(), y = Vector3d::UnitY(), z = Vector3d::UnitZ();
    // The origin shifts x by 10, so the minimum becomes 1 + 10 = 11 while the open side stays
    // infinite. It must not spill into y, which still ends at 5.
    const TiltBox3d open(Box3d({1, 2, 3}, {kInf, 5, 6}), {10, 0, 0}, x, y, z);
    const Box3d box = open.BoundingBox();
    EXPECT_EQ(box.GetMinPoint(), Vector3d(11, 2, 3));
    EXPECT_EQ(box.GetMaxPoint().X(), kInf);
    EXPECT_EQ(box.GetMaxPoint().Y(), 5);

    // A quarter turn about z: local x runs along world y and local y along world -x. The corner
    // (2, 1, 1) lands on (-1, 2, 1), so the box spans x from -1 to 0 and y from 0 to 2.
    const TiltBox3d turned(Box3d({0, 0, 0}, {2, 1, 1}), {0, 0, 0}, y, -x, z);
    EXPECT_EQ(turned.BoundingBox().GetMinPoint(), Vector3d(-1, 0, 0));
    EXPECT_EQ(turned.BoundingBox().GetMaxPoint(), Vector3d(0, 2, 1));
}

TEST_F(ViewHostTest, DocksShowHideAndRaise) {
    IDockManager* pDocks = IUiManager::Get()->GetDockManager();
    ASSERT_NE(pDocks->GetDock(L"traxModelViewDlg"), nullptr);
    IDock* pViews = pDocks->GetDock(L"traxModelViewDlg");
    IDock* pProperties = pDocks->AddDock(L"properties");
    // A name already in use yields null, not the existing dock.
    EXPECT_EQ(pDocks->AddDock(L"properties"), nullptr);
    // The last dock in the order is the topmost; a new one is added there.
    EXPECT_EQ(pDocks->GetDocksInStackingOrder(), std::vector<IDock*>({pViews, pProperties}));
    pViews->Hide();
    EXPECT_TRUE(pViews->IsHidden());
    pViews->Show();
    EXPECT_EQ(pDocks->GetDocksInStackingOrder().back(), pProperties);  // showing raises nothing
    pViews->Raise();
    EXPECT_EQ(pDocks->GetDocksInStackingOrder(), std::vector<IDock*>({pProperties, pViews}));

    Testing::ResetHostState();
    // The reset drops the added dock and keeps the built-in one. That one is looked up again by
    // name below, so the check does not rely on the earlier pointer.
    EXPECT_EQ(pDocks->GetDocksInStackingOrder().size(), 1u);
    EXPECT_FALSE(pDocks->GetDock(L"traxModelViewDlg")->IsHidden());
}

TEST_F(ViewHostTest, OpeningAViewReusesTheOneOpenOnItsModelView) {
    Testing::ViewFixture f = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", 0, L"标高 1");
    IModelView* pOther = Testing::AddModelView(f.pDocument, L"QDVI_3D", 0, L"三维");
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    const int uiDocId = f.pUiDocument->GetId();

    // The model view already has a UI view, so that one is returned and made current.
    EXPECT_EQ(pManager->OpenUiView(uiDocId, f.pModelView->GetElementId(), L"t", 0), f.pUiView);
    EXPECT_EQ(pManager->GetCurrentUiView(), f.pUiView);
    // The main window is a second way to open a view; what it creates is found again by the
    // manager's OpenUiView below.
    IUiView* pOpened = IMainWindow::GetMainWindow()->OpenModelView(uiDocId, pOther->GetElementId(), nullptr, L"tag");
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetModelView(), pOther);
    EXPECT_EQ(pOpened->GetTag(), L"tag");
    EXPECT_EQ(pManager->GetCurrentUiView(), pOpened);
    EXPECT_EQ(pManager->OpenUiView(uiDocId, f.pModelView->GetElementId(), L"", 0), f.pUiView);
    EXPECT_EQ(pManager->OpenUiView(uiDocId, pOther->GetElementId(), L"", 0), pOpened);
    // Five successful openings of two model views leave two UI views, one for each.
    EXPECT_EQ(f.pUiDocument->GetAllUiViews().size(), 2u);
    // An id without a model view opens nothing and returns null.
    EXPECT_EQ(pManager->OpenUiView(uiDocId, ElementId(999), L"", 0), nullptr);
}

TEST_F(ViewHostTest, CategoryFilterAcceptsItsCategoryOnly) {
    Testing::ViewFixture f = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", 1, L"标高 1");
    auto opLevel = NewOwnerPtr<Level_Deprecated>();
    // The level bears the same name as the model view, so the filter can tell them apart only by
    // category.
    opLevel->SetName(L"标高 1");
    const ElementId levelId = f.pDocument->AddElementOf(std::move(opLevel))->GetElementId();
    const ElementId viewId = f.pModelView->GetElementId();

    PickCategoryFilter filter(f.pDocument);
    EXPECT_FALSE(filter.AllowElement(levelId));  // no category set: nothing
    filter.SetCategoryUid(BuiltInCategoryUniIdentities::BICU_ELEVATION);
    EXPECT_TRUE(filter.AllowElement(levelId));
    // A graphics node is judged by the element it refers to, so both calls agree for the same id.
    EXPECT_TRUE(filter.AllowGraphicsNode(*IGraphicsNodeReference::Create(levelId)));
    EXPECT_FALSE(filter.AllowElement(viewId));
    EXPECT_FALSE(filter.AllowGraphicsNode(*IGraphicsNodeReference::Create(viewId)));
    // An id that names no element in the document is rejected, even with a category set.
    EXPECT_FALSE(filter.AllowElement(ElementId(999)));
}

TEST_F(ViewHostTest, ACanvasStartsWhereItsModelViewLooksFrom) {
    Testing::ViewFixture f = Testing::CreateDocumentWithView(L"doc", L"View3DViewTypePerspective", 0, L"p");
    IModelView* pView = Testing::AddModelView(f.pDocument, L"View3DViewTypePerspective", 0, L"q");
    // Origin, directions and camera are set before the UI view is created, because the new canvas
    // takes its starting camera from them.
    pView->SetOrigin({1, 2, 3});
    pView->SetViewDirection({0, 2, 0});
    pView->SetUpDirection({0, 0, 1});
    ModelViewCamera camera;
    camera.perspective = true;
    pView->SetCamera(camera);
    IUiView* pUiView = IUiDocumentViewManager::Get()->CreateUiView(f.pUiDocument, pView);
    const ICamera* pCamera = pUiView->GetCanvas()->GetCamera();
    EXPECT_EQ(pCamera->GetPosition(), Vector3d(1, 2, 3));
    // The view direction (0, 2, 0) arrives in the camera with length 1.
    EXPECT_EQ(pCamera->GetDirection(), Vector3d(0, 1, 0));
    EXPECT_EQ(pCamera->GetUpDirection(), Vector3d(0, 0, 1));
    EXPECT_EQ(pCamera->GetCameraType(), CT_Perspective);
}
