#include "FamModelViewDisplayFilterEventHandler.h"

#include "AddinCommon.h"
#include "FamModelViewDisplayFilterUtils.h"

namespace fam {

using namespace vexa;

namespace {

/*! Gives the view's model view its missing rules and activates one: the rule active in the
    first other view of the same rule group, else the default. Works inside an open transaction
    when there is one. */
void InitModelViewVisibilityFilters(IUiView* pUiView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiView, L"pUiView为空");
    IUiDocument* pUiDoc = pUiView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");

    OwnerPtr<IUserTransaction> opTransaction;
    if (!IUserTransaction::IsInUserTransaction(pDoc)) {
        opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"初始化视图显示过滤规则"), true);
        UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    }

    FamModelViewDisplayFilterUtils* pUtils = FamModelViewDisplayFilterUtils::Get();
    for (const std::wstring& name : pUtils->GetModelViewSupportedFilterRules(pModelView)) {
        if (pModelView->GetElementVisibilityFilter(name)) continue;
        OwnerPtr<IElementVisibilityFilter> opModelViewVisibilityFilter = pUtils->CreateModelViewFilterRule(name);
        if (!opModelViewVisibilityFilter) {
            UI_WARN(L"opModelViewVisibilityFilter为空");
            continue;
        }
        pModelView->AddElementVisibilityFilter(std::move(opModelViewVisibilityFilter));
    }

    // Only the first other view of the same group is asked, even when it has no active rule.
    std::wstring currentRuleInternalName;
    for (IModelView* pOther : IModelView::GetAllModelViews(pDoc)) {
        if (!pOther || pOther->GetElementId() == pModelView->GetElementId()) continue;
        if (!pUtils->IsSameRuleGroup(pOther->GetViewType(), pModelView->GetViewType())) continue;
        currentRuleInternalName = pUtils->GetModelViewCurrentActivedFilter(pOther);
        break;
    }
    if (currentRuleInternalName.empty()) currentRuleInternalName = pUtils->GetModelViewDefaultFilterRule(pModelView);
    // An early return releases the transaction uncommitted, with the rules added above.
    UI_WARN_AND_RETURN_VOID_UNLESS(!currentRuleInternalName.empty(), L"currentRuleInternalName为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pUtils->ActiveModelViewFilter(pModelView, currentRuleInternalName, true),
                                   L"ActiveModelViewFilter失败");

    if (pUiDoc->GetAllUiViews().empty()) {
        if (opTransaction) opTransaction->CommitAlternate();
        pDoc->SetModified(false);
    } else if (opTransaction) {
        opTransaction->Commit();
    }

    ICanvas* pCanvas = pUiView->GetCanvas();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");
    pCanvas->Refresh();
}

}  // namespace

void FamModelViewDisplayFilterEventHandler::On(IUiViewEventArgs* pArgs) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空");
    if (pArgs->GetEventType() != UiViewEvent_Created || !pArgs->GetUiView()) return;
    InitModelViewVisibilityFilters(pArgs->GetUiView());
}

}  // namespace fam
