/*
 * Reads a new family scale from an input box, checks it, and writes it to the document's
 * FamFamilyManager. ReadScale stands between the dialog and the transaction, so text that fails
 * the check never opens a change.
 */
#include "Commands/CmdSetFamilyScale.h"

#include <cmath>

#include "AddinCommon.h"
#include "tfam/FamilyManager.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

// The whole trimmed text as one finite number above zero; "2,5", "1.5x" and "1e999" are none.
bool ReadScale(const std::wstring& text, double& scale) {
    // The order matters, because the number is tested only after the parse succeeded. " 1.5 "
    // gives 1.5, while "0" and "-2" parse but fail the last test. isfinite also keeps out
    // infinity, which would pass the test for above zero.
    return vexa::StringUtil::TryParseDouble(vexa::StringUtil::Trim(text), scale) && std::isfinite(scale) && scale > 0;
}

}  // namespace

CmdSetFamilyScale::CmdSetFamilyScale() : CommandBase(L"famCmdSetFamilyScale", false) {}

bool CmdSetFamilyScale::IsEnabled() const {
    return CommandBase::IsEnabled() && vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdSetFamilyScale::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdSetFamilyScale::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    FamFamilyManager* pFamFamilyManager = FamFamilyManager::Get(pDoc);
    UI_WARN_AND_RETURN_UNLESS(pFamFamilyManager, nullptr, L"pFamFamilyManager为空");

    std::wstring answer;
    const int button = vexa::UiCommonDialog::ShowInputBox(CARVEL_TR(L"设置缩放比例"), CARVEL_TR(L"缩放比例值(大于0的数字): "),
                                                          vexa::StringUtil::ToWString(pFamFamilyManager->GetScale(), 2),
                                                          answer);
    // Any button but 1, or an empty answer, counts as giving up and ends without a message.
    if (button != 1 || answer.empty()) return nullptr;

    double scale = 0;
    if (!ReadScale(answer, scale)) {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"提示"), CARVEL_TR(L"输入不合法！"), vexa::MessageBoxButtons::Notice);
        return nullptr;
    }
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"设置缩小比例"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建失败");
    // Commits only when the manager reports that it took the value; otherwise opTransaction goes
    // out of scope uncommitted.
    if (pFamFamilyManager->SetScale(scale)) opTransaction->Commit();
    return nullptr;
}

}  // namespace tfam
