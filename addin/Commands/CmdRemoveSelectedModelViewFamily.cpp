/*
 * Finds a model view by its type and name, asks the user, and deletes it in a single transaction.
 * The parameters, UI objects and document are checked first, so the question appears only when
 * there is a view that may be deleted. The command finishes its work inside ExecuteCommand and
 * returns null on each path, since no tool has to go on running.
 */
#include "CmdRemoveSelectedModelViewFamily.h"

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "vexa/Document.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// The first model view, in the host's order, with both the type and the name.
IModelView* FindModelView(IDocument* pDoc, const std::wstring& viewType, const std::wstring& viewName) {
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             pDoc, BuiltInCategoryUniIdentities::BICU_MODEL_VIEW, true)) {
        IModelView* pModelView = pElement->QueryObject<IModelView>();
        // Elements of the category that do not answer as a model view are skipped, as are views of
        // another type. Both comparisons are exact, so case and blanks count.
        if (!pModelView || pModelView->GetViewType() != viewType) continue;
        if (pElement->GetBasicInformation()->GetName() == viewName) return pModelView;
    }
    return nullptr;
}

}  // namespace

CmdRemoveSelectedModelViewFamily::CmdRemoveSelectedModelViewFamily()
    : CommandBase(L"zmFamilyRemoveSelectedModelViewCmd", true) {}
CmdRemoveSelectedModelViewFamily::~CmdRemoveSelectedModelViewFamily() = default;

OwnerPtr<IAction> CmdRemoveSelectedModelViewFamily::ExecuteCommand(const CommandParameters& parameters) {
    std::wstring viewType;
    UI_WARN_AND_RETURN_UNLESS(ReadTextParameter(parameters, L"ModelViewType", viewType), nullptr, L"无法找到参数ModelViewType");
    std::wstring viewName;
    UI_WARN_AND_RETURN_UNLESS(ReadTextParameter(parameters, L"ModelViewName", viewName), nullptr, L"无法找到参数ModelViewName");

    IUiManager* pIUiManager = IUiManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pIUiManager, nullptr, L"pIUiManager无效");
    UI_WARN_AND_RETURN_UNLESS(pIUiManager->GetMainWindow(), nullptr, L"pUIMainWnd不能为空");
    IUiDocumentViewManager* pUiDocViewManager = IUiDocumentViewManager::Get();
    IUiDocument* pUIDoc = pUiDocViewManager ? pUiDocViewManager->GetCurrentUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc不能为空");
    IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc不能为空");

    IModelView* pModelView = FindModelView(pDoc, viewType, viewName);
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"没找到要删除的视图");
    IUiView* pCurrentView = pUiDocViewManager->GetCurrentUiView();
    if (!pCurrentView) return nullptr;
    // Compares the objects, not their names: only the very view that FindModelView picked is
    // refused here.
    if (pCurrentView->GetModelView() == pModelView) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"提示"), CARVEL_TR(L"不能删除当前视图"), 1);
        return nullptr;
    }

    const std::wstring question = StringUtil::FormatWString(CARVEL_TR(L"是否删除%s视图?"), pModelView->GetName());
    // Only answer 1 goes on. The question comes before the transaction is created, so no change is
    // open while the user decides.
    if (UiCommonDialog::ShowMessageBox(CARVEL_TR(L"警告"), question, 5) != 1) return nullptr;

    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"删除视图"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
    std::wstring reason;
    // pModelView must not be used after this call, since the element behind it may be gone; the
    // refresh below needs only the UI document.
    const bool deleted = pDoc->DeleteElement(pModelView->GetBasicInformation()->GetElementId(), reason);
    // Committed even when nothing was deleted, as the host asks of every opened change.
    opTransaction->Commit();
    // The reason is shown after the commit, so the transaction is not held open while the message
    // box waits.
    if (!deleted) UiCommonDialog::ShowMessageBox(CARVEL_TR(L"提示"), CARVEL_TR(reason), 1);
    pUIDoc->UpdateView(false);
    return nullptr;
}

}  // namespace vexa
