// The host's model-view utilities on the document store.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "vexa/Document.h"
#include "vexa/Testing.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

// Exercises creation, naming, lookup, work levels and persistence of model views through the
// static utilities, on a family document that is rebuilt for each test. The fixture leaves a
// transaction open with one level at height 4000 in it, so a test can create views at once and
// commits by itself when it needs the closed state. Views come back as raw pointers, null meaning
// refused, and they are used no longer than their document is open. The last test follows two
// views through save, close and reopen by element id.
class ModelViewUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetHostState();
        m_pDoc = IDocumentManager::Get()->CreateFamilyDocument(L"族", BuiltInCategoryUniIdentities::BICU_DOOR);
        m_opTransaction = IUserTransaction::Create(m_pDoc, L"views");
        m_pLevel = fixtures::Add<Level_Deprecated>(m_pDoc, L"标高 1");
        m_pLevel->SetLevelHeight(4000);
    }
    void TearDown() override {
        // The transaction was opened on the fixture's document, so it is released before the host
        // state is reset.
        m_opTransaction.Reset();
        Testing::ResetHostState();
    }
    // Looks straight down with x to the right and y up, a frame that is already orthonormal, so a
    // null result comes from the name or the transaction and not from the directions.
    IModelView* Ortho(const std::wstring& name) {
        return ZmModelViewUtil::Create3DOrthView(m_pDoc, name, {0, 0, -1}, {}, {1, 0, 0}, {0, 1, 0});
    }

    IDocument* m_pDoc = nullptr;
    OwnerPtr<IUserTransaction> m_opTransaction;
    Level_Deprecated* m_pLevel = nullptr;
};

}  // namespace

TEST_F(ModelViewUtilTest, CreatorsRefuseWhatMakesNoView) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers; the document has
        // to arrive as an argument.
        IModelView* (*create)(IDocument*);
        bool made;
    };
    using U = ZmModelViewUtil;
    // The first case passes a view direction of length √3 whose dot product with the up vector is
    // -1, so the creator must both normalize and straighten. In the elevation case up {0, 2, 0} is
    // parallel to the view {0, 1, 0}, which leaves the right vector {1, 0, 0} to fix the frame.
    const Case cases[] = {
        {"a 3D view", [](IDocument* d) { return U::Create3DOrthView(d, L"a", {1, 1, -1}, {}, {1, -1, 0}, {0, 0, 1}); },
         true},
        {"an empty name", [](IDocument* d) { return U::Create3DOrthView(d, L"", {0, 0, -1}, {}, {1, 0, 0}, {0, 1, 0}); },
         false},
        {"a zero view direction",
         [](IDocument* d) { return U::CreateElevationView(d, L"e", {0, 0, 0}, {}, {0, 0, 0}, {0, 0, 1}); }, false},
        {"an up along the view, saved by the right",
         [](IDocument* d) { return U::CreateElevationView(d, L"f", {0, 1, 0}, {}, {1, 0, 0}, {0, 2, 0}); }, true},
        {"near beyond far",
         [](IDocument* d) {
             // Near is 100 and far is 50, an empty depth range; the four extents are all 1, so
             // nothing else is at odds.
             return U::Create3DPerspectiveView(d, L"p", {}, {0, 0, -1}, {0, 1, 0}, 100, 50, 1, 1, 1, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        IModelView* pView = c.create(m_pDoc);
        EXPECT_EQ(pView != nullptr, c.made) << c.name;
        // A refused case has no view to measure.
        if (!pView) continue;
        EXPECT_NEAR(pView->GetViewDirection().Length(), 1, 1e-12) << c.name;
        EXPECT_NEAR(pView->GetUpDirection().Length(), 1, 1e-12) << c.name;
        EXPECT_NEAR(pView->GetViewDirection().Dot(pView->GetUpDirection()), 0, 1e-12) << c.name;
    }
    // A name a view of the same type has is refused; another type may have it.
    ASSERT_NE(Ortho(L"同名"), nullptr);
    EXPECT_EQ(Ortho(L"同名"), nullptr);
    EXPECT_NE(ZmModelViewUtil::CreateElevationView(m_pDoc, L"同名", {0, 1, 0}, {}, {1, 0, 0}, {0, 0, 1}), nullptr);
    // Nothing is made outside a transaction.
    m_opTransaction->Commit();
    // The name is unused in this document, so the null can't be the duplicate rule at work.
    EXPECT_EQ(Ortho(L"b"), nullptr);
}

TEST_F(ModelViewUtilTest, TypesFollowTheDocumentKind) {
    IModelView* pPlan = ZmModelViewLevelUtil::CreatePlanView(m_pDoc, L"标高 1", m_pLevel, 3000, 1200, -150, -150);
    ASSERT_NE(pPlan, nullptr);
    EXPECT_EQ(pPlan->GetViewType(), L"QDVI_BaseLevel");
    EXPECT_EQ(pPlan->GetViewKind(), ModelViewKind_Plan);
    // The origin takes its z from the level's height of 4000; none of the range values 3000, 1200
    // or -150 is added to it.
    EXPECT_EQ(pPlan->GetOrigin(), Vector3d(0, 0, 4000));
    EXPECT_EQ(Ortho(L"三维")->GetViewType(), L"QDVI_3D");

    // The project needs its own transaction, since the fixture's belongs to the family document.
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"项目");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pProject, L"views");
    EXPECT_EQ(ZmModelViewUtil::Create3DOrthView(pProject, L"三维", {0, 0, -1}, {}, {1, 0, 0}, {0, 1, 0})->GetViewType(),
              L"View3DViewType");
    EXPECT_EQ(ZmModelViewUtil::CreateElevationView(pProject, L"北", {0, 1, 0}, {}, {1, 0, 0}, {0, 0, 1})->GetViewType(),
              L"ElevationViewType");
    // A level of another document is refused.
    EXPECT_EQ(ZmModelViewLevelUtil::CreatePlanView(pProject, L"标高 1", m_pLevel, 3000, 1200, -150, -150), nullptr);
}

TEST_F(ModelViewUtilTest, NamesFindingAndWorkLevels) {
    EXPECT_EQ(ZmModelViewUtil::GetViewUniqueName(m_pDoc, L"QDVI_3D", L"新三维视图"), L"新三维视图");
    IModelView* pFirst = Ortho(L"新三维视图");
    IModelView* pSecond = Ortho(L"新三维视图1");
    // The plain name and the one ending in 1 are both taken, so the first free number is 2.
    EXPECT_EQ(ZmModelViewUtil::GetViewUniqueName(m_pDoc, L"QDVI_3D", L"新三维视图"), L"新三维视图2");
    EXPECT_EQ(ZmModelViewUtil::GetViewUniqueName(m_pDoc, L"QDVI_BaseLevel", L"新三维视图"), L"新三维视图");

    std::wstring name;
    ASSERT_TRUE(ZmModelViewUtil::GetNewViewName(m_pDoc, L"标高 1", name));
    EXPECT_EQ(name, L"标高 1");
    ZmModelViewLevelUtil::CreatePlanView(m_pDoc, name, m_pLevel, 3000, 1200, -150, -150);
    // The plan made above now holds the name. This function takes no view type and appends a
    // number in brackets, unlike GetViewUniqueName.
    ASSERT_TRUE(ZmModelViewUtil::GetNewViewName(m_pDoc, L"标高 1", name));
    EXPECT_EQ(name, L"标高 1(1)");
    EXPECT_FALSE(ZmModelViewUtil::GetNewViewName(m_pDoc, L"", name));

    EXPECT_EQ(ZmModelViewUtil::FindViewByName(m_pDoc, L"QDVI_3D", L"新三维视图1"), pSecond);
    EXPECT_EQ(ZmModelViewUtil::FindViewByName(m_pDoc, L"QDVI_BaseLevel", L"新三维视图1"), nullptr);
    // The views come back in the order they were created.
    EXPECT_EQ(ZmModelViewUtil::GetModelViewByType(m_pDoc, L"QDVI_3D"), std::vector<IModelView*>({pFirst, pSecond}));

    EXPECT_FALSE(ZmModelViewUtil::GetWorkLevelId(pFirst).IsValid());
    EXPECT_FALSE(ZmModelViewUtil::SetWorkLevelId(pFirst, pSecond->GetElementId()));  // not a level
    ASSERT_TRUE(ZmModelViewUtil::SetWorkLevelId(pFirst, m_pLevel->GetElementId()));
    EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(pFirst), m_pLevel->GetElementId());
    // The view's work level is not cleared by hand; deleting the level is enough for the getter to
    // return an invalid id.
    m_pDoc->DeleteElement(m_pLevel->GetElementId());
    EXPECT_FALSE(ZmModelViewUtil::GetWorkLevelId(pFirst).IsValid());  // a level that is gone
}

TEST_F(ModelViewUtilTest, NewViewFieldsSurviveSaveAndOpen) {
    fixtures::HostFolders folders;
    IModelView* pPlan = ZmModelViewLevelUtil::CreatePlanView(m_pDoc, L"标高 1", m_pLevel, 3000, 1200, -150, -150);
    IModelView* pPerspective = ZmModelViewUtil::Create3DPerspectiveView(m_pDoc, L"三维视图1", {0, 0, 35000}, {0, 0, -1},
                                                                       {0, 1, 0}, 100, 200000, 1, 2, 3, 4);
    ASSERT_TRUE(pPlan && pPerspective);
    // Ids are copied out now because the view and level pointers can't be used once the document
    // is closed, while the ids find the same elements in the reopened one.
    const ElementId planId = pPlan->GetElementId();
    const ElementId levelId = m_pLevel->GetElementId();
    const ElementId perspectiveId = pPerspective->GetElementId();
    m_opTransaction->Commit();
    const std::wstring path = folders / L"views.fmx";
    ASSERT_TRUE(fixtures::SaveFamily(m_pDoc, path));
    // Taken before closing, to compare the whole model with what the file gives back.
    const std::string xml = m_pDoc->GetModelDataXml();
    IDocumentManager::Get()->CloseDocument(m_pDoc);

    DocumentOpenError error;
    IDocument* pOpened = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetModelDataXml(), xml);
    auto* pPlanAgain = dynamic_cast<IModelView*>(pOpened->GetElement(planId));
    auto* pPerspectiveAgain = dynamic_cast<IModelView*>(pOpened->GetElement(perspectiveId));
    ASSERT_TRUE(pPlanAgain && pPerspectiveAgain);
    EXPECT_EQ(pPlanAgain->GetViewRange(), (PlanViewRange{3000, 1200, -150, -150}));
    EXPECT_EQ(pPlanAgain->GetLevelId(), levelId);
    // The extents were passed as 1, 2, 3, 4, all different, so a swapped pair would show; top is
    // the last.
    EXPECT_EQ(pPerspectiveAgain->GetCamera().topExtent, 4);
    EXPECT_EQ(pPerspectiveAgain->GetCamera().farDistance, 200000);
    IDocumentManager::Get()->CloseDocument(pOpened);
    // The test has closed this document itself, so the fixture must not keep a pointer to it.
    m_pDoc = nullptr;
}
