// The document display filter and the view display rules with their view event handler.
#include "FamDocumentDisplayFilterUtils.h"
#include "FamModelViewDisplayFilterEventHandler.h"
#include "FamModelViewDisplayFilterUtils.h"
#include "NewFamilyFixture.h"
#include "fam/DisplayFilters.h"

using namespace vexa;
using fam::FamDocumentDisplayFilterUtils;
namespace BICU = vexa::BuiltInCategoryUniIdentities;

namespace {

// Checks two kinds of display filtering in family documents: a filter kept by the document that
// hides whole categories, and rules kept by single model views, which a handler sets up when a UI
// view is created. The document tests change the filter inside transactions and read it back after
// commit, reopening and undo. The view tests send events to the handler and ask which rule is
// active. Many checks compare the whole list of logged warnings, so the log is cleared wherever
// earlier entries would get in the way.
const wchar_t* const kDocFilter = L"FamDocumentDisplayFilter";
const wchar_t* const kRule = L"FamModelViewDisplayFilterWithinRange";

fam::FamModelViewDisplayFilterUtils* Rules() { return fam::FamModelViewDisplayFilterUtils::Get(); }

// Raises the "view created" event for a view, as the host does.
void Created(fam::FamModelViewDisplayFilterEventHandler& handler, IUiView* pView, int type = UiViewEvent_Created) {
    // The arguments live on the stack for the length of the call; the handler gets only their
    // address.
    IUiViewEventArgs args(type, pView);
    handler.On(&args);
}

}  // namespace

// Adds nothing to its base; it gives these tests a suite name of their own.
class DisplayFilterTest : public NewFamilyTest {};

// The steps build on each other: queries without a filter, then adding, saving and reopening,
// undoing, and at last removing the filter.
TEST_F(DisplayFilterTest, TheDocumentFilterHidesCategoriesAndIsKeptWithTheDocument) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"filtered");
    IDocument* pDoc = f.pDocument;
    EXPECT_EQ(FamDocumentDisplayFilterUtils::GetDocumentSupportedFilters(pDoc), std::vector<std::wstring>({kDocFilter}));
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(pDoc, kDocFilter));
    // With no filter in the document, adding a category fails and logs a warning, while the query
    // on the next line returns false silently. The warning list checked after them therefore has
    // exactly one entry.
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::AddCategoryToFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pFilter文档为空"})) << "the query asks without a warning";

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"显示过滤");
    ASSERT_TRUE(FamDocumentDisplayFilterUtils::AddVisibilityFilter(pDoc, kDocFilter));
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::AddVisibilityFilter(pDoc, kDocFilter)) << "only one";
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::AddCategoryToFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::AddCategoryToFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE))
        << "already there still counts as handed over";
    // This category was never added, yet removing it returns true: the result does not tell
    // whether the filter changed.
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::RemoveCategoryFromFilter(pDoc, kDocFilter, BICU::BICU_ELEVATION));
    ASSERT_TRUE(op->Commit());
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_ELEVATION));
    // The host hides the category's elements.
    IElementVisibilityFilterManager* pManager = pDoc->GetElementVisibilityFilterManager();
    // The plane's category is in the filter and the level's is not, so only the plane disappears.
    EXPECT_FALSE(pManager->IsElementVisible(pDoc->GetElement(f.plane), nullptr));
    EXPECT_TRUE(pManager->IsElementVisible(pDoc->GetElement(f.level), nullptr));

    // Saved, opened again: the same filter; undone: gone.
    fixtures::SaveFamily(pDoc, Path(L"filtered.fmx"));
    IDocumentManager::Get()->CloseDocument(pDoc);
    ASSERT_TRUE(OpenPath(Path(L"filtered.fmx")));
    // The pointer is taken again after reopening, because the old one belonged to the document
    // just closed.
    pDoc = CurrentDocument();
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    // The new transaction is created before the assignment lets go of the old one, which is
    // already committed.
    op = IUserTransaction::Create(pDoc, L"显示");
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::RemoveCategoryFromFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    ASSERT_TRUE(op->Commit());
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));
    // Takes back only the last commit, the removal, so the category is in the filter again.
    ASSERT_TRUE(pDoc->Undo());
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(pDoc, kDocFilter, BICU::BICU_REFERENCE_PLANE));

    op = IUserTransaction::Create(pDoc, L"移除");
    // Both calls share one transaction: the first removes the filter, the second finds none and
    // still returns true.
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::RemoveVisibilityFilter(pDoc, kDocFilter));
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::RemoveVisibilityFilter(pDoc, kDocFilter)) << "none is fine";
    op->Commit();
    EXPECT_FALSE(FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(pDoc, kDocFilter));
}

TEST_F(DisplayFilterTest, TheDocumentFilterWarnings) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Those that test
        // a missing document ignore the argument and pass null themselves.
        bool (*call)(IDocument*);
        bool result;
        std::vector<std::wstring> warnings;
    };
    // An unknown name gives two warnings when added: the one CreateDocumentFilter logs by itself
    // in the last case, then one for the empty filter that comes back. For the supported filters,
    // false means that the returned list is empty.
    const Case cases[] = {
        {"exists, no document", [](IDocument*) { return FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(nullptr, kDocFilter); },
         false, {L"pDoc为空"}},
        {"add, unknown name", [](IDocument* p) { return FamDocumentDisplayFilterUtils::AddVisibilityFilter(p, L"Other"); },
         false, {L"未知的文档显示过滤器名，调用前请先实现过滤器！", L"opFilter为空"}},
        {"add category, no document",
         [](IDocument*) { return FamDocumentDisplayFilterUtils::AddCategoryToFilter(nullptr, kDocFilter, BICU::BICU_DOOR); },
         false, {L"pDoc为空"}},
        {"remove category, no filter",
         [](IDocument* p) { return FamDocumentDisplayFilterUtils::RemoveCategoryFromFilter(p, kDocFilter, BICU::BICU_DOOR); },
         false, {L"pFilter文档为空"}},
        {"supported, no document",
         [](IDocument*) { return !FamDocumentDisplayFilterUtils::GetDocumentSupportedFilters(nullptr).empty(); }, false,
         {L"pDoc为空"}},
        {"create, unknown name", [](IDocument*) { return FamDocumentDisplayFilterUtils::CreateDocumentFilter(L"x").IsValid(); },
         false, {L"未知的文档显示过滤器名，调用前请先实现过滤器！"}},
    };
    // This document never gets a filter, which the case that removes a category relies on.
    IDocument* pDoc = fixtures::CreateSampleFamily(L"w").pDocument;
    for (const Case& c : cases) {
        // Cleared for each case, since the whole list is compared and would otherwise still hold
        // the warnings of the cases before.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_EQ(c.call(pDoc), c.result) << c.name;
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
    }
}

// The order of events matters here: what a view receives depends on the views created before it
// and on whether their rules are active at that moment.
TEST_F(DisplayFilterTest, ANewViewTakesTheRuleOfTheFirstViewOfItsGroup) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"rules");
    IDocument* pDoc = f.pDocument;
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(pDoc);
    // Looks the element up on each call; the cast gives null if the id belongs to something other
    // than a model view.
    auto view = [&](const ElementId& id) { return dynamic_cast<IModelView*>(pDoc->GetElement(id)); };
    fam::FamModelViewDisplayFilterEventHandler handler;

    // The first view of the plan/3D group gets the default rule, active, in its own step.
    IUiView* pPlanUi = IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, view(f.plan));
    Created(handler, pPlanUi);
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(view(f.plan)), kRule);
    EXPECT_EQ(pDoc->GetUndoStepNames().back(), L"初始化视图显示过滤规则");
    // The canvas is refreshed exactly once for the event.
    EXPECT_EQ(pPlanUi->GetCanvas()->GetRefreshCount(), 1);

    // With the plan's rule switched off, the 3D view, whose first other view of its group is the
    // plan, finds no active rule there and takes the default.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"panel");
    // Reaches the rule object behind the view's filter and switches it off there. The view then
    // reports an empty name as its active rule.
    view(f.plan)->GetElementVisibilityFilter(kRule)->QueryObject<fam::VexaFamModelViewElementDisplayFilter>()->OnDeactived(view(f.plan));
    op->Commit();
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(view(f.plan)), L"");
    Created(handler, IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, view(f.view3d)));
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(view(f.view3d)), kRule) << "the default, when the first has none";

    // An elevation is of the other group: it looks at its own group only.
    Created(handler, IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, view(f.front)));
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(view(f.front)), kRule);
    // One filter on the view: the event adds a single rule, not one for each view already open.
    EXPECT_EQ(view(f.front)->GetElementVisibilityFilters().size(), 1u);

    // A second UI view of the plan adds nothing; the plan gets the rule active again.
    const size_t elements = pDoc->GetElementCount();
    Created(handler, IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, view(f.plan)));
    EXPECT_EQ(pDoc->GetElementCount(), elements);
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(view(f.plan)), kRule) << "taken over from the 3D view";
    // The list has one entry for each UI view, in order of creation, so the plan appears twice.
    // The elevation is left out.
    EXPECT_EQ(Rules()->GetModelViewWithMultipleFilterRules(pUiDoc),
              std::vector<IModelView*>({view(f.plan), view(f.view3d), view(f.plan)}));

    // Other event types change nothing; no arguments warns.
    const auto names = pDoc->GetCommittedTransactionNames();
    for (int type : {UiViewEvent_Destroying, UiViewEvent_Activated, UiViewEvent_Deactivated})
        Created(handler, pPlanUi, type);
    EXPECT_EQ(pDoc->GetCommittedTransactionNames(), names);
    handler.On(nullptr);
    // The exact match also shows that nothing earlier in this test logged a warning.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pArgs为空"}));
}

// Covers three surroundings for the same event: a UI document without views, a transaction already
// open, and a document that refuses transactions.
TEST_F(DisplayFilterTest, TheSetUpRunsInAnOpenTransactionOrAsUndoableWorkOnlyWithViews) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"t");
    IDocument* pDoc = f.pDocument;
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(pDoc);
    IModelView* pPlan = dynamic_cast<IModelView*>(pDoc->GetElement(f.plan));
    fam::FamModelViewDisplayFilterEventHandler handler;

    // A UI document without views yet: kept, but no step to undo, and the document counts as saved.
    fixtures::SaveFamily(pDoc, Path(L"t.fmx"));
    // Built directly instead of through the manager, so the UI document itself still has no views
    // when the event arrives.
    IUiView lone(pUiDoc, pPlan);
    const size_t steps = pDoc->GetUndoStepNames().size();
    // Makes sure there are undo steps beforehand; otherwise the empty list after the event would
    // prove nothing.
    ASSERT_GT(steps, 0u);
    Created(handler, &lone);
    EXPECT_EQ(Rules()->GetModelViewCurrentActivedFilter(pPlan), kRule);
    // The rule stays, but the undo history is gone, including the steps from before the event.
    EXPECT_TRUE(pDoc->GetUndoStepNames().empty());
    EXPECT_FALSE(pDoc->IsModified());

    // Inside a transaction of the caller: no transaction of its own.
    IModelView* p3d = dynamic_cast<IModelView*>(pDoc->GetElement(f.view3d));
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"caller");
    Created(handler, IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, p3d));
    // The caller's transaction is still the open one, so the handler neither committed nor
    // replaced it.
    EXPECT_EQ(pDoc->GetOpenTransaction(), op.get());
    op->Rollback();
    EXPECT_TRUE(p3d->GetElementVisibilityFilters().empty()) << "rolled back with the caller's transaction";

    // A read-only document takes no transaction.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    // The rollback left the 3D view without a filter, so the handler has set-up work to do again
    // and now fails to get a transaction for it.
    pDoc->SetAllowTransactions(false);
    Created(handler, IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, p3d));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"事务创建不成功"}));
}

TEST_F(DisplayFilterTest, RuleUtilities) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"u");
    IModelView* pFront = dynamic_cast<IModelView*>(f.pDocument->GetElement(f.front));
    EXPECT_EQ(Rules()->GetModelViewSupportedFilterRules(pFront), std::vector<std::wstring>({kRule}));
    EXPECT_EQ(Rules()->GetModelViewDefaultFilterRule(pFront), kRule);
    EXPECT_FALSE(Rules()->ActiveModelViewFilter(pFront, L"Other", true));
    EXPECT_TRUE(Warnings().empty()) << "an unsupported name is refused quietly";
    // The name is supported this time, but no created event was sent for this view, so there is no
    // filter to activate and a warning is logged.
    EXPECT_FALSE(Rules()->ActiveModelViewFilter(pFront, kRule, true));
    EXPECT_FALSE(Rules()->CreateModelViewFilterRule(L"Other"));
    // In call order: the first comes from activating the missing filter, the second from creating
    // a rule with an unknown name.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pVisibilityFilter为空", L"ruleInternalName无法识别"}));

    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    // QDVI_3D and QDVI_BaseLevel form one group, QDVI_Elevation and View3DViewType the other. The
    // name View3DViewType suggests the first group, but it belongs with the elevations.
    const Case cases[] = {{L"QDVI_3D", L"QDVI_BaseLevel", true}, {L"QDVI_Elevation", L"View3DViewType", true},
                          {L"QDVI_3D", L"QDVI_Elevation", false}, {L"", L"QDVI_BaseLevel", false}};
    for (const Case& c : cases) EXPECT_EQ(Rules()->IsSameRuleGroup(c.a, c.b), c.same) << StringUtil::ToString(c.a);

    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    Rules()->GetModelViewSupportedFilterRules(nullptr);
    Rules()->GetModelViewCurrentActivedFilter(nullptr);
    Rules()->GetModelViewWithMultipleFilterRules(nullptr);
    // Each null argument logs one warning. The two view queries share the same text, so it appears
    // twice.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pModelViwe为空", L"pModelViwe为空", L"pUIDoc为空"}));
}
