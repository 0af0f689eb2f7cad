/*
 * Lets the user pick a level and makes a plan view named after it. InitAction starts a reference
 * pick filtered to the elevation category, and the pick fills m_pickedReferences.
 * OnChildActionFinished resolves the first entry to a level, has CreatePlanView make the view
 * inside a transaction and refreshes the canvas. The switch to the new view is posted as a
 * request.
 */
#include "CreatePlanViewAction.h"

#include "Actions/SwitchViewActionRequest.h"
#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/PickFilter.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// The document the tool works in, through the view's model view; warns on what is missing.
IDocument* GetViewDocument(IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_UNLESS(pCurrentView, nullptr, L"IUiView* == nullptr");
    IModelView* view = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(view, nullptr, L"view为空");
    IDocument* pDoc = view->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"无效的文档");
    return pDoc;
}

}  // namespace

CreatePlanViewAction::CreatePlanViewAction() = default;
CreatePlanViewAction::~CreatePlanViewAction() = default;

void CreatePlanViewAction::InitAction(IUiView* pCurrentView) {
    IDocument* pDoc = GetViewDocument(pCurrentView);
    if (!pDoc) return;

    // The filter works by category alone, so OnChildActionFinished still tests whether the picked
    // element really is a level.
    OwnerPtr<PickCategoryFilter> opFilter = NewOwnerPtr<PickCategoryFilter>(pDoc);
    opFilter->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_ELEVATION);
    SetPromptMessage(CARVEL_TR(L"创建平面视图 - 请选择标高"));

    PickNodeReferenceExchangeData exchangeData(true, &m_pickedReferences, &m_pickedNull, nullptr, false, nullptr);
    OwnerPtr<PickNodeReferenceAction> opPick =
        NewOwnerPtr<PickNodeReferenceAction>(exchangeData, nullptr, false, 0, Vector3d());
    opPick->SetPickFilter(std::move(opFilter));
    StartChildAction(std::move(opPick));
}

void CreatePlanViewAction::OnChildActionFinished(IUiView* pCurrentView) {
    // The emptiness test must come first, since front() on an empty vector is undefined.
    if (m_pickedReferences.empty() || !m_pickedReferences.front()->IsValid()) return;
    IDocument* pDoc = GetViewDocument(pCurrentView);
    if (!pDoc) return;

    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建平面视图"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    IElement* pElement = pDoc->GetElement(m_pickedReferences.front()->GetElementId());
    // A missing element and an element that is not a level both end as null and share the warning
    // below.
    const Level_Deprecated* pLevel = pElement ? pElement->QueryObject<Level_Deprecated>() : nullptr;
    // The transaction goes unused: its owner rolls it back.
    UI_WARN_AND_RETURN_VOID_UNLESS(pLevel, L"无法获得标高");

    // Placed after the level check, so a pick that yields no level leaves the highlights as they
    // were.
    IHighlights::Get()->Clear();
    CreatePlanView(pCurrentView, pLevel);
    opTransaction->Commit();

    // pCurrentView cannot be null here: GetViewDocument gives no document for a null view, and the
    // method would have returned.
    ICanvas* pCanvas = pCurrentView->GetCanvas();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");
    pCanvas->Refresh();
}

// Opens no transaction itself, so it has to run while the caller's is open. pLevel must not be
// null. A view that cannot be made is reported, and no switch is posted for it.
void CreatePlanViewAction::CreatePlanView(IUiView* pCurrentView, const Level_Deprecated* pLevel) {
    IDocument* pDoc = GetViewDocument(pCurrentView);
    if (!pDoc) return;
    std::wstring name;
    // The level's name is the starting point; the name to use comes back through the last
    // argument.
    ZmModelViewUtil::GetNewViewName(pDoc, pLevel->GetName(), name);
    IModelView* pPlanView = ZmModelViewLevelUtil::CreatePlanView(pDoc, name, pLevel, 3000, 1200, -150, -150);
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlanView, L"invalid object modelview");
    const ElementId viewId = pPlanView->GetElementId();
    UI_WARN_AND_RETURN_VOID_UNLESS(viewId.GetIsValidId(), L"invalid object id");
    PostRequest(NewOwnerPtr<SwitchViewActionRequest>(viewId));
}

}  // namespace vexa
