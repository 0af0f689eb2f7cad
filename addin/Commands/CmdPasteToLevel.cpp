/*
 * Pastes the clipboard onto chosen levels without picking a point on screen. ExecuteCommand first
 * gathers the target document, the view and the clipboard's source level, and stops with a warning
 * if one is missing. The dialog then supplies the target levels, which are set on the clipboard
 * before Paste runs. Paste, the platform's follow-up hook and the regeneration share one
 * transaction, so a single undo takes all of them back.
 */
#include "Commands/CmdPasteToLevel.h"

#include "Actions/ActionPaste.h"
#include "AddinCommon.h"
#include "Commands/CmdPaste.h"
#include "ui/QtCopyToLevelDlg.h"
#include "vexa/ClipBoard.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace {

// Warns when the document has more than one level of a chosen name.
void WarnOfSameNamedLevels(const vexa::IDocument* pDoc, const std::vector<std::wstring>& names) {
    // Elements of other kinds may share the name and are not counted: two levels and a wall called
    // F1 give levels = 2 and one warning. The warning does not stop the paste.
    for (const std::wstring& name : names) {
        int levels = 0;
        for (const vexa::IElement* pElement : vexa::DocUtil::GetElementsByName(pDoc, name))
            if (dynamic_cast<const vexa::Level_Deprecated*>(pElement)) ++levels;
        if (levels > 1) UI_WARN(L"Level有重名");
    }
}

}  // namespace

CmdPasteToLevel::CmdPasteToLevel() : vexa::CommandBase(L"zmPasteToLevelCmd", false) {}

bool CmdPasteToLevel::IsEnabled() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment() && vexa::CommandBase::IsEnabled() &&
           carvel::ClipBoardHasContent();
}

vexa::OwnerPtr<vexa::IAction> CmdPasteToLevel::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"无效的pUiDocViewManager指针");
    vexa::IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空!");
    vexa::IUiView* pCurrentUiView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentUiView, nullptr, L"pCurrentUiView为空");
    vexa::IModelView* pModelView = pCurrentUiView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    auto* pClipBoard = dynamic_cast<vexa::ClipBoard_Deprecated*>(vexa::IClipBoard::Get());
    if (!pClipBoard) UI_WARN(L"获取默认的粘贴板管理器失败");
    UI_WARN_AND_RETURN_UNLESS(pClipBoard, nullptr, L"pClipBoard为空!");
    vexa::IDocument* pDocumentFrom = pClipBoard->GetFromDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocumentFrom, nullptr, L"pDocumentFrom为空!");
    const auto* pLevelFrom =
        dynamic_cast<const vexa::Level_Deprecated*>(vexa::DocUtil::GetElement(pDocumentFrom, pClipBoard->GetFromLevelId()));
    UI_WARN_AND_RETURN_UNLESS(pLevelFrom, nullptr, L"pLevelFrom为空!");

    // The source level is an element of pDocumentFrom, so the dialog receives it only when source
    // and target are the same document; otherwise it gets null.
    QtCopyToLevelDlg dialog(pDoc, pDocumentFrom == pDoc ? pLevelFrom : nullptr, nullptr);
    // The dialog runs before the transaction exists, so cancelling leaves nothing to roll back.
    if (vexa::ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return nullptr;

    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"粘贴到标高"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
    const CopyToLevelDlgExchangeData& checked = dialog.GetExchangeData();
    WarnOfSameNamedLevels(pDoc, checked.GetLevelNames());
    // The checked rows' own levels: two levels of one name stay apart.
    pClipBoard->SetLoadFamilyCallBack(vexa::LoadFamilyForPaste);
    // The view and target levels are state of the clipboard object and must be set before Paste is
    // called.
    pClipBoard->SetModelViewId(pModelView->GetElementId());
    pClipBoard->SetTargetLevelIds(checked.m_levelIds);
    // The clipboard's own minimum point serves as the insertion point, which is why the user is
    // not asked for one.
    const vexa::Vector3d insertionPoint = pClipBoard->GetMinPt();
    std::vector<vexa::ElementId> pastedIds;
    if (pClipBoard->Paste(pDoc, pModelView->GetElementId(), insertionPoint, pastedIds)) {
        // The hook is optional. It runs before the regeneration and the commit, so what it changes
        // in the new elements is regenerated and undone along with them.
        if (vexa::IDoExtraThingAfterPaste* pHook = vexa::Platform::GetPlatform()->GetDoExtraThingAfterPaste())
            pHook->Execute(pDoc, pastedIds);
        pDoc->GetRegenerator()->Regenerate();
        opTransaction->Commit();
    } else {
        // The error text is read and shown before the rollback, while the clipboard still
        // describes this failed paste.
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"粘贴"),
                                             CARVEL_TR(L"粘贴不成功，参考信息: \n") + pClipBoard->GetLastError(), 2);
        opTransaction->Rollback();
    }
    // Reached after success and failure alike, so the screen matches the document in both cases.
    pUiDoc->UpdateView(false);
    return nullptr;
}
