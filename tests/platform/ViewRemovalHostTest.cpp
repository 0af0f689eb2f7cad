// What the host offers for removing a model view: deletion with a reason, the category lookup,
// UI documents catching up with deleted views, and the text formatter.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "vexa/Document.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Every fixture test gets a freshly reset host and a new sample family, and TearDown resets the
// host again so that documents and UI views opened by one test do not reach the next. The tests
// change the family's document by element id, then compare what the host reports: a refusal text,
// an ordered id list, or the open UI views and their canvas counters. The formatter test at the
// end touches no host state and so runs without the fixture.
class ViewRemovalHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetHostState();
        m_family = fixtures::CreateSampleFamily(L"族");
    }
    void TearDown() override { Testing::ResetHostState(); }
    fixtures::SampleFamily m_family;
};

}  // namespace

TEST_F(ViewRemovalHostTest, DeletionSaysWhyItIsRefused) {
    IDocument* pDoc = m_family.pDocument;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, L"t");
    auto* pViewport = fixtures::Add<IDrawingViewport>(pDoc, L"vp");
    // The viewport is what blocks the front view: its first deletion fails, and the same call
    // succeeds once the viewport is gone.
    pViewport->SetModelViewId(m_family.front);
    std::wstring reason;
    EXPECT_FALSE(pDoc->DeleteElement(ElementId(999), reason));
    EXPECT_EQ(reason, L"要删除的元素不存在");
    EXPECT_FALSE(pDoc->DeleteElement(m_family.front, reason));
    EXPECT_EQ(reason, L"视图已放置在图纸上，不能删除");
    // The text of the last refusal is dropped here, so the empty string checked after the three
    // successful deletions shows that none of them wrote a reason.
    reason.clear();
    EXPECT_TRUE(pDoc->DeleteElement(m_family.view3d, reason));
    EXPECT_TRUE(pDoc->DeleteElement(pViewport->GetElementId(), reason));
    EXPECT_TRUE(pDoc->DeleteElement(m_family.front, reason));
    EXPECT_EQ(reason, L"");
    // The 3D and front views are already deleted, which leaves the plan as the last view.
    EXPECT_FALSE(pDoc->DeleteElement(m_family.plan, reason));
    EXPECT_EQ(reason, L"文档至少要保留一个视图");
    opTransaction->Rollback();
    // The deletions ran inside the transaction, so the rollback brings the 3D view back under its
    // old id.
    EXPECT_NE(pDoc->GetElement(m_family.view3d), nullptr);
}

TEST_F(ViewRemovalHostTest, CategoryLookupLeavesOutFamiliesTypesAndOptionallyLayouts) {
    IDocument* pDoc = m_family.pDocument;
    IModelView* pLayoutView = fixtures::AddView(pDoc, L"A1", L"DrawingViewType", ModelViewKind_DrawingLayout);
    // Reduces elements to ids; comparing the vectors then checks order as well as content, with
    // the added layout view last.
    auto ids = [](const std::vector<IElement*>& elements) {
        std::vector<ElementId> out;
        for (const IElement* p : elements) out.push_back(p->GetElementId());
        return out;
    };
    const UniIdentity views = BuiltInCategoryUniIdentities::BICU_MODEL_VIEW;
    EXPECT_EQ(ids(DocUtil::GetElementsByCategoryExceptFamilyAndType(pDoc, views, true)),
              std::vector<ElementId>({m_family.view3d, m_family.plan, m_family.front, pLayoutView->GetElementId()}));
    EXPECT_EQ(ids(DocUtil::GetElementsByCategoryExceptFamilyAndType(pDoc, views, false)),
              std::vector<ElementId>({m_family.view3d, m_family.plan, m_family.front}));
    // Family types stay out even when their own category is asked for.
    EXPECT_TRUE(DocUtil::GetElementsByCategoryExceptFamilyAndType(pDoc, BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE,
                                                                  true)
                    .empty());
}

TEST_F(ViewRemovalHostTest, UpdateViewClosesTheViewsOfDeletedModelViews) {
    IDocument* pDoc = m_family.pDocument;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDoc = pManager->CreateUiDocument(pDoc);
    auto view = [&](const ElementId& id) {
        return pManager->CreateUiView(pUiDoc, dynamic_cast<IModelView*>(pDoc->GetElement(id)));
    };
    IUiView* pPlan = view(m_family.plan);
    view(m_family.front);
    IUiView* p3d = view(m_family.view3d);
    // Makes the 3D view current, so one deletion below hits the current view and the other a view
    // that is merely open.
    pManager->ActivateUiView(p3d);
    pDoc->DeleteElement(m_family.front);
    pDoc->DeleteElement(m_family.view3d);  // current: it hands the current view over first

    pUiDoc->UpdateView(false);
    EXPECT_EQ(pUiDoc->GetAllUiViews(), std::vector<IUiView*>({pPlan}));
    EXPECT_EQ(pManager->GetCurrentUiView(), pPlan);
    // Two views were closed, yet the remaining canvas is refreshed once; the false argument keeps
    // the forced counter at 0.
    EXPECT_EQ(pPlan->GetCanvas()->GetRefreshCount(), 1);
    EXPECT_EQ(pPlan->GetCanvas()->GetForcedUpdateCount(), 0);
    pUiDoc->UpdateView(true);
    EXPECT_EQ(pPlan->GetCanvas()->GetForcedUpdateCount(), 1);
    EXPECT_EQ(pUiDoc->GetUpdateViewCount(), 2);

    // With no other view open, a view of the document's first model view takes over.
    IModelView* pLeft = Testing::AddModelView(pDoc, L"QDVI_Elevation", 2, L"左");
    // The left view has to exist before this call, because the plan would otherwise be the
    // document's last view and its deletion would be refused.
    pDoc->DeleteElement(m_family.plan);
    pUiDoc->UpdateView(false);
    ASSERT_EQ(pUiDoc->GetAllUiViews().size(), 1u);
    IUiView* pNow = pManager->GetCurrentUiView();
    ASSERT_NE(pNow, nullptr);
    ASSERT_NE(pNow->GetModelView(), nullptr);
    EXPECT_EQ(pNow->GetModelView(), pLeft);
    EXPECT_EQ(pUiDoc->GetAllUiViews().front(), pNow);
}

TEST(FormatWString, FillsThePlaceholdersInOrder) {
    struct Case {
        const wchar_t* format;
        std::vector<std::wstring> args;
        const wchar_t* expected;
    };
    // The edge cases: a doubled percent sign gives one, a placeholder without an argument stays as
    // text, and a lone percent sign at the end is kept.
    const Case cases[] = {{L"是否删除%s视图?", {L"三维"}, L"是否删除三维视图?"},
                          {L"%s和%s", {L"甲", L"乙"}, L"甲和乙"},
                          {L"100%% %s", {L"满"}, L"100% 满"},
                          {L"少了%s和%s", {L"一"}, L"少了一和%s"},
                          {L"末尾%", {}, L"末尾%"}};
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::FormatWStringArgs(c.format, c.args), c.expected) << StringUtil::ToString(c.format);
    EXPECT_EQ(StringUtil::FormatWString(std::wstring(L"%s-%s"), std::wstring(L"a"), L"b"), L"a-b");
}
