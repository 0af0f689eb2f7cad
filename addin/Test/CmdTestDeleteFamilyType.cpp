/*
 * Asks whether to delete the test type, then walks all families of the current document once,
 * deleting where wanted and adding each family to one text that is shown at the end. Answering No
 * skips only the deletion, so the command also serves as a plain listing. Everything happens
 * inside ExecuteCommand, which therefore returns no action.
 */
#include "Test/CmdTestDeleteFamilyType.h"

#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace {

const wchar_t* const kTypeName = L"测试";

// One transaction per family, committed whether or not the family had the type.
void DeleteTestType(vexa::IDocument* pDoc, vexa::IFamily* pFamily) {
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"删除familyType测试"), true);
    // Without a transaction this family keeps its type, but the caller's loop goes on and still
    // lists it.
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    // The type is looked up first, so a family without it is not asked to delete it.
    if (pFamily->GetFamilyTypeByName(kTypeName)) pFamily->DeleteFamilyType(kTypeName);
    opTransaction->Commit();
}

// "族名称：NAME\n instanceTypes：A、B、\n"; false when an entry is missing.
bool AppendFamily(const vexa::IFamily* pFamily, std::wstring& summary) {
    // The text is appended in place, so a false return can leave half an entry in summary; the
    // caller then shows nothing.
    const vexa::IElementBasicInformation* pElementBasicInformation = pFamily->GetBasicInformation();
    UI_WARN_AND_RETURN_UNLESS(pElementBasicInformation, false, L"pElementBasicInformation为空");
    summary += L"族名称：" + pElementBasicInformation->GetName() + L"\n instanceTypes：";
    for (const vexa::FamilyType* instanceType : pFamily->GetInstanceTypes()) {
        UI_WARN_AND_RETURN_UNLESS(instanceType, false, L"instanceType为空");
        const vexa::IElementBasicInformation* pTypeInformation = instanceType->GetBasicInformation();
        UI_WARN_AND_RETURN_UNLESS(pTypeInformation, false, L"pElementBasicInformation为空");
        // The separator follows each name, the last one too; a family without types gets an empty
        // list.
        summary += pTypeInformation->GetName() + L"、";
    }
    summary += L"\n";
    return true;
}

}  // namespace

CmdTestDeleteFamilyType::CmdTestDeleteFamilyType() : CommandBase(L"zmCmdTestDeleteFamilyType", true) {}

bool CmdTestDeleteFamilyType::IsEnabled() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool CmdTestDeleteFamilyType::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdTestDeleteFamilyType::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    vexa::IUiDocument* pUIDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    vexa::IDocument* pDoc = pUIDoc ? pUIDoc->GetDbDocument() : nullptr;
    if (!pDoc) return nullptr;

    const int answer = vexa::UiCommonDialog::ShowMessageBox(
        CARVEL_TR(L"提示"), CARVEL_TR(L"是否要删除familyType“测试”"), vexa::MessageBoxButtons::YesNo);
    const bool deleteType = answer == vexa::MessageBoxResult::Yes;

    // The listing shows the families after the deletion.
    std::wstring summary;
    for (vexa::IFamily* family : vexa::IFamily::GetAllFamilies(pDoc)) {
        // A null family ends the whole command without the listing, while deletions committed for
        // earlier families stay.
        UI_WARN_AND_RETURN_UNLESS(family, nullptr, L"family为空");
        // The deletion is committed before AppendFamily reads the same family, so the listing
        // never runs inside an open transaction of this command.
        if (deleteType) DeleteTestType(pDoc, family);
        if (!AppendFamily(family, summary)) return nullptr;
    }
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"族类型信息"), summary, vexa::MessageBoxButtons::Notice);
    return nullptr;
}
