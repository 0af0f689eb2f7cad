/*
 * Loads one family file into the current document with only its first type. The file is settled
 * first, then a transaction is opened, the load strategy is determined and the load runs; only a
 * successful load is committed. A failed load shows its error text, and the command ends in the
 * same call without an action.
 */
#include "Test/CmdTestLoadFamilyWithFirstType.h"

#include "AddinCommon.h"
#include "Commands/CmdFamilyLoad.h"
#include "tfam/FamilyUi.h"
#include "vexa/Document.h"
#include "vexa/FamilyUtils.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

CmdTestLoadFamilyWithFirstType::CmdTestLoadFamilyWithFirstType()
    : CommandBase(L"zmCmdTestLoadFamilyWithFirstType", true) {}

bool CmdTestLoadFamilyWithFirstType::IsEnabled() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdTestLoadFamilyWithFirstType::IsVisible() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

vexa::OwnerPtr<vexa::IAction> CmdTestLoadFamilyWithFirstType::ExecuteCommand(const vexa::CommandParameters& parameters) {
    // The document is reached step by step from the current view, and each missing link gives its
    // own warning, so the message tells which one failed.
    vexa::IUiDocumentViewManager* pUiDocumentViewManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空？");
    vexa::IUiView* pUiView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pUiView, nullptr, L"pUiView为空？");
    vexa::IUiDocument* pUiDocument = pUiView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDocument, nullptr, L"pUiDocument为空？");
    vexa::IDocument* pDoc = pUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"当前文档为空，无法载入");

    const std::wstring path = cmds::CmdFamilyLoad::FindFamilyFile(parameters);
    // No file, nothing to do: the command leaves before a transaction exists.
    if (path.empty()) return nullptr;

    // Dropped uncommitted on every way out but a load, so the document stays as it was.
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"加载构件"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
    // Only a starting value, passed on to be settled for this document and file. A false result
    // ends the command without loading.
    vexa::FamilyFoundStrategy strategy = vexa::FamilyFoundStrategy::Ask;
    if (!tfam::FamilyUIUtility::GetFamilyLoadStrategy(pDoc, path, strategy)) return nullptr;

    std::wstring errorText;
    // Built after the strategy is settled, so that the load works with the final choice and not
    // with the starting value.
    const tfam::FamilyLoadOptionsWithUI options(strategy);
    if (vexa::FamilyUtils::LoadFamilyWithFirstType(pDoc, path, errorText, options)) {
        opTransaction->Commit();
        return nullptr;
    }
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"打开文件"), errorText, vexa::MessageBoxButtons::Notice);
    return nullptr;
}
