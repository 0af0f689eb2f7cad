// What the rich-text tools ask of a sheet: the viewport a view edits (the one activated in the
// sheet it shows), the layout holding a viewport and the UI view of that layout.
#include <gtest/gtest.h>

#include <functional>

#include "tfam/AnnotationTextInteraction.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;
using Util = tfam::AnnotationTextInterationUtil;

namespace {

// Two sheets "A1" and "A2" of one document, each with a viewport on the plan, each shown in a UI
// view of its own; the plan is shown too.
class RichTextViewportTest : public ::testing::Test {
protected:
    // Builds the model in one transaction and opens the remaining UI views after its commit. The
    // first sheet's view comes with the document; the second sheet and the plan get theirs here.
    void SetUp() override {
        Testing::ResetHostState();
        f = Testing::CreateDocumentWithView(L"图纸", L"DrawingViewType", ModelViewKind_DrawingLayout, L"A1");
        ASSERT_NE(f.pUiView, nullptr);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"sheets");
        // The plan has to exist before the loop, since both viewports store its id.
        m_pPlan = Testing::AddModelView(f.pDocument, L"PlanViewType", 0, L"plan");
        IModelView* pSecondSheet =
            Testing::AddModelView(f.pDocument, L"DrawingViewType", ModelViewKind_DrawingLayout, L"A2");
        // Layouts and viewports are appended in the order A1, A2, so index 0 is the first sheet
        // and index 1 the second in both vectors.
        for (const wchar_t* name : {L"A1", L"A2"}) {
            auto opViewport = NewOwnerPtr<IDrawingViewport>();
            opViewport->SetModelViewId(m_pPlan->GetElementId());
            // The owning pointer is moved into the document and is empty afterwards; the returned
            // raw pointer is the one to use from here on.
            IDrawingViewport* pViewport = f.pDocument->AddElementOf(std::move(opViewport));
            auto opLayout = NewOwnerPtr<IDrawingLayout>();
            // The layout gets the same name as its sheet view. That name is all this fixture gives
            // the two in common, so changing one of them alone would break the pairing the tests
            // expect.
            opLayout->SetName(name);
            IDrawingLayout* pLayout = f.pDocument->AddElementOf(std::move(opLayout));
            pLayout->AddViewport(pViewport->GetElementId());
            m_layouts.push_back(pLayout);
            m_viewports.push_back(pViewport);
        }
        ASSERT_TRUE(op->Commit());
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        m_pPlanView = pManager->CreateUiView(f.pUiDocument, m_pPlan);
        m_pSecondSheetView = pManager->CreateUiView(f.pUiDocument, pSecondSheet);
        ASSERT_NE(m_pPlanView, nullptr);
        ASSERT_NE(m_pSecondSheetView, nullptr);
    }
    void TearDown() override {
        IDocumentManager::Get()->CloseDocument(f.pDocument);
        Testing::ResetHostState();
    }

    // The fixture's raw pointers own nothing. They point at elements and views of the open
    // document and must not be used once TearDown has closed it.
    Testing::ViewFixture f;
    IModelView* m_pPlan = nullptr;
    IUiView* m_pPlanView = nullptr;
    IUiView* m_pSecondSheetView = nullptr;
    std::vector<IDrawingLayout*> m_layouts;
    std::vector<IDrawingViewport*> m_viewports;
};

TEST_F(RichTextViewportTest, AViewEditsTheViewportActivatedInItsSheet) {
    // A change to the activation state, the view asked about and the viewport expected for it.
    struct Case {
        const char* name;
        std::function<void()> change;
        int view;      // 0 the first sheet's, 1 the second sheet's, 2 the plan's
        int viewport;  // index, -1: none
    };
    // An invalid id passed to ActivateViewport means that no viewport is active, so the last case
    // activates and then deactivates before it asks.
    const Case cases[] = {
        {"a sheet edited itself", [] {}, 0, -1},
        {"the first sheet's viewport activated", [this] { ASSERT_TRUE(m_layouts[0]->ActivateViewport(m_viewports[0]->GetElementId())); },
         0, 0},
        {"the second sheet is edited itself meanwhile",
         [this] { ASSERT_TRUE(m_layouts[0]->ActivateViewport(m_viewports[0]->GetElementId())); },
         1, -1},
        {"the second sheet's viewport activated",
         [this] { ASSERT_TRUE(m_layouts[1]->ActivateViewport(m_viewports[1]->GetElementId())); },
         1, 1},
        {"the plan the viewport shows is a model view",
         [this] { ASSERT_TRUE(m_layouts[0]->ActivateViewport(m_viewports[0]->GetElementId())); },
         2, -1},
        {"back to editing the sheet",
         [this] {
             ASSERT_TRUE(m_layouts[0]->ActivateViewport(m_viewports[0]->GetElementId()));
             ASSERT_TRUE(m_layouts[0]->ActivateViewport(ElementId()));
         },
         0, -1},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so an activation would leak into the next case. Without
        // this reset the second sheet's viewport would still be active when the plan is asked
        // about.
        for (IDrawingLayout* pLayout : m_layouts) pLayout->ActivateViewport(ElementId());
        // An ASSERT inside the lambda leaves only the lambda; the test records the failure and
        // still goes on to the expectation below.
        c.change();
        IUiView* const views[] = {f.pUiView, m_pSecondSheetView, m_pPlanView};
        IUiView* pView = views[c.view];
        // Both viewports show the same plan, so the right answer depends on the sheet behind the
        // view and not on the plan.
        EXPECT_EQ(Util::GetViewPortByUiView(pView), c.viewport < 0 ? nullptr : m_viewports[c.viewport]) << c.name;
    }
    EXPECT_EQ(Util::GetViewPortByUiView(nullptr), nullptr);
}

TEST_F(RichTextViewportTest, AViewportLeadsToItsOwnLayoutAndThatLayoutsView) {
    // The same plan in both viewports also means that a lookup by the shown view could not tell
    // these two layouts apart.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Util::GetDrawingLayoutByViewPort(f.pDocument, m_viewports[i]), m_layouts[i]) << "viewport " << i;
        EXPECT_EQ(Util::GetDrawingLayoutUiViewByViewPort(f.pUiDocument, m_viewports[i]),
                  i == 0 ? f.pUiView : m_pSecondSheetView)
            << "viewport " << i;
    }
    // A viewport no layout holds, and a layout nobody shows.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"loose");
    // Added to the document but never passed to AddViewport, so no layout lists it.
    IDrawingViewport* pLoose = f.pDocument->AddElementOf(NewOwnerPtr<IDrawingViewport>());
    ASSERT_TRUE(op->Commit());
    EXPECT_EQ(Util::GetDrawingLayoutByViewPort(f.pDocument, pLoose), nullptr);
    EXPECT_EQ(Util::GetDrawingLayoutUiViewByViewPort(f.pUiDocument, pLoose), nullptr);
    // Only the UI view goes away. The viewport's layout was resolved above, so the null result
    // below comes from the missing view; the views of the first sheet and of the plan must not be
    // returned instead.
    ASSERT_TRUE(f.pUiDocument->DeleteUiView(m_pSecondSheetView));
    EXPECT_EQ(Util::GetDrawingLayoutUiViewByViewPort(f.pUiDocument, m_viewports[1]), nullptr)
        << "the plan's view shows no layout";
    // A null document or a null viewport gives null from the lookups.
    EXPECT_EQ(Util::GetDrawingLayoutByViewPort(nullptr, m_viewports[0]), nullptr);
    EXPECT_EQ(Util::GetDrawingLayoutUiViewByViewPort(f.pUiDocument, nullptr), nullptr);
}

}  // namespace
