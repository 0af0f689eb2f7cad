#include "Commands/CmdGraphicsStyle.h"

#include "AddinCommon.h"
#include "ui/GraphicsStyleDlg.h"
#include "vexa/Document.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

/*! Runs the dialog inside the transaction "修改图形显示样式": kept when the dialog was accepted,
    rolled back otherwise, so that a cancelled dialog leaves what its pages and pickers wrote. */
void RunDialog(IUiDocument* pUiDoc, IUiView* pView, IDocument* pDoc, const std::wstring& title) {
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"修改图形显示样式"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    int result = 0;
    {
        GraphicsStyleDlg dialog(pUiDoc, pView, title);
        result = ModalDialogRunner::Exec(&dialog);
    }
    if (result == 1)
        opTransaction->Commit();
    else
        opTransaction->Rollback();
    pUiDoc->UpdateView(true);
}

}  // namespace

CmdGraphicsStyle::CmdGraphicsStyle() : CommandBase(L"zmProjectGraphicsStyleCmd", false) {}

bool CmdGraphicsStyle::IsEnabled() const {
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdGraphicsStyle::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdGraphicsStyle::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"无效的文档指针");
    RunDialog(pUiDoc, nullptr, pDoc, CARVEL_TR(L"对象样式设置"));
    return nullptr;
}

CmdGraphicsStyleView::CmdGraphicsStyleView() : CommandBase(L"zmViewGraphicsStyleCmd", false) {}

bool CmdGraphicsStyleView::IsEnabled() const {
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdGraphicsStyleView::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdGraphicsStyleView::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"无效的pUiDocViewManager指针");
    IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"无效的文档指针");
    IUiView* pView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, L"无效的当前视图");
    RunDialog(pUiDoc, pView, pDoc, CARVEL_TR(L"视图对象样式"));
    return nullptr;
}

}  // namespace vexa
