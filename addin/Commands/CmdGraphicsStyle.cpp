/*
 * Two modal commands edit graphics styles, one for the document and one for the current view, and
 * both hand over to RunDialog. They differ in their texts and in whether a current view is
 * required. The transaction is opened before the dialog, so the dialog's result alone decides
 * whether its edits stay. Both return no action, so no tool is left running afterwards.
 */
#include "Commands/CmdGraphicsStyle.h"

#include "AddinCommon.h"
#include "ui/GraphicsStyleDlg.h"
#include "vexa/Document.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// What differs between the two commands: ofView makes a current view mandatory, and title is
// translated when the dialog is built.
struct DialogTexts {
    const wchar_t* noManager;
    const wchar_t* title;
    bool ofView;
};

/*! Runs the dialog of the current document (or view) inside the transaction "修改图形显示样式":
    kept when the dialog was accepted, rolled back otherwise, so that a cancelled dialog leaves
    nothing its pages and pickers wrote. */
void RunDialog(const DialogTexts& texts) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, texts.noManager);
    IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档指针");
    IUiView* pView = texts.ofView ? pManager->GetCurrentUiView() : nullptr;
    // A null view stops the view command alone; the document command always passes null on to the
    // dialog.
    UI_WARN_AND_RETURN_VOID_UNLESS(pView || !texts.ofView, L"无效的当前视图");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"修改图形显示样式"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    int result = 0;
    {
        // The inner scope destroys the dialog while the transaction is still open, so anything its
        // destructor writes is also committed or rolled back.
        GraphicsStyleDlg dialog(pUiDoc, pView, CARVEL_TR(texts.title));
        result = ModalDialogRunner::Exec(&dialog);
    }
    // 1 equals QDialog::Accepted; another result, such as 0 for a rejected dialog, rolls back.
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
    RunDialog({L"pUiDocumentViewManager为空", L"对象样式设置", false});
    return nullptr;
}

CmdGraphicsStyleView::CmdGraphicsStyleView() : CommandBase(L"zmViewGraphicsStyleCmd", false) {}

bool CmdGraphicsStyleView::IsEnabled() const {
    return CommandBase::IsEnabled() && CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdGraphicsStyleView::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdGraphicsStyleView::ExecuteCommand(const CommandParameters&) {
    RunDialog({L"无效的pUiDocViewManager指针", L"视图对象样式", true});
    return nullptr;
}

}  // namespace vexa
