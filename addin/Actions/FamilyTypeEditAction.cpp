/*
 * Takes a family name and a type name, lets the user edit that type in a modal dialog, and keeps
 * the result only if the document still solves. The command resolves both names once to refuse bad
 * input early, then hands the action the family's id and the type's name instead of pointers. The
 * action looks both up again inside its own transaction, so its two setters have to be called
 * before InitAction. Dialog, solver and transaction then run in sequence within that one call.
 */
#include "Actions/FamilyTypeEditAction.h"

#include "AddinCommon.h"
#include "tfam/Solver.h"
#include "ui/FamilyTypeEditDlg.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// The host log's kind of a line naming what a command works on.
constexpr int kLogTypeCommandTarget = 6;

// A missing key warns and gives back a default-constructed value, so the caller still has to check
// what it got.
CommandParameterValue GetCmdParam(const CommandParameters& params, const std::wstring& key) {
    auto it = params.find(key);
    UI_WARN_AND_RETURN_UNLESS(it != params.end(), CommandParameterValue(), L"没有找到所需参数");
    return it->second;
}

void WriteLogLine(const std::wstring& text) {
    LogManager::Get()->CreateOrGetForWrite(L"", L"", false)->WriteLine(kLogTypeCommandTarget, text, false);
}

// Null means either that no family has this name or that the interface found does not yield a
// Family; callers treat both alike.
Family* FindFamily(IDocument* pDoc, const std::wstring& name) {
    IFamily* pFamily = IFamily::GetFamilyByName(pDoc, name);
    return pFamily ? pFamily->QueryObject<Family>() : nullptr;
}

/*! Solves the document's constraints after an accepted edit; a failure is shown to the user,
    who would otherwise see the edit vanish without a word. */
bool SolveAfterEdit(IDocument* pDoc) {
    // Runs while the caller's transaction is still open, so that a false result can still be
    // answered with a rollback of the edit.
    const int code = tfam::SolverHelper::SolveSketchOrDocument(pDoc, nullptr, nullptr, nullptr);
    if (code == tfam::SolveResult_Success) return true;
    UiCommonDialog::ShowMessageBox(CARVEL_TR(L"几何约束判断"), tfam::SolverHelper::GetSolveResultString(code),
                                   MessageBoxButtons::Notice);
    return false;
}

// Accepts a null family, which lets InitAction chain the two lookups and test both results in one
// place.
FamilyType* FindFamilyType(const Family* pFamily, const std::wstring& name) {
    if (!pFamily) return nullptr;
    FamilyType* pType = pFamily->GetFamilyTypeByName(name);
    return pType ? pType->QueryObject<FamilyType>() : nullptr;
}

}  // namespace

FamilyTypeEditCmd::FamilyTypeEditCmd() : CommandBase(L"fam.edit.familytype", false) {}

bool FamilyTypeEditCmd::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool FamilyTypeEditCmd::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> FamilyTypeEditCmd::ExecuteCommand(const CommandParameters& parameters) {
    // The count must be exactly two: a third parameter is refused even when both expected keys are
    // present.
    UI_WARN_AND_RETURN_UNLESS(parameters.size() == 2, nullptr, L"FamilyTypeEditCmd命令参数个数不正确");
    const std::wstring familyName = GetCmdParam(parameters, L"FamilyName").AsWString();
    const std::wstring typeName = GetCmdParam(parameters, L"FamilyType").AsWString();
    UI_WARN_AND_RETURN_UNLESS(!familyName.empty() && !typeName.empty(), nullptr, L"FamilyTypeEditCmd命令参数值不正确");

    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    IUiDocument* pCurrentUiDocument = pUiDocumentViewManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pCurrentUiDocument, nullptr, L"pCurrentUiDocument为空");
    IDocument* pDoc = pCurrentUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc指针为空");

    Family* pFamily = FindFamily(pDoc, familyName);
    FamilyType* pType = nullptr;
    if (pFamily) {
        pType = FindFamilyType(pFamily, typeName);
        // Logged as soon as the family is found, before the type is checked. A known family with
        // an unknown type therefore leaves one line in the log, a full match leaves two.
        WriteLogLine(familyName);
    }
    UI_WARN_AND_RETURN_UNLESS(pFamily && pType, nullptr, L"FamilyTypeEditCmd命令参数值不正确");
    WriteLogLine(typeName);

    OwnerPtr<FamilyTypeEditAction> opAction = NewOwnerPtr<FamilyTypeEditAction>();
    opAction->SetFamilyId(pFamily->GetElementId());
    opAction->SetFamilyTypeName(typeName);
    return OwnerPtr<IAction>(std::move(opAction));
}

void FamilyTypeEditAction::InitAction(IUiView*) {
    // Whatever keeps the dialog from running ends the action as cancelled, so that it never
    // stays on the stack.
    MarkFinishStatus(AFS_Cancelled);
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc指针为空");
    OwnerPtr<IUserTransaction> opTransaction =
        IUserTransaction::Create(pDoc, CARVEL_TR(L"修改主工程文档中的族类型参数，更新Type和Instance"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");

    // The family is fetched by id and the type by name at run time, so an element that can no
    // longer be found ends in the rollback below, with the status still AFS_Cancelled.
    IElement* pElement = DocUtil::GetElement(pDoc, m_familyId);
    Family* pFamily = pElement ? pElement->QueryObject<Family>() : nullptr;
    FamilyType* pType = FindFamilyType(pFamily, m_familyTypeName);
    if (!pFamily || !pType) {
        opTransaction->Rollback();
        return;
    }

    {
        FamilyTypeEditDlg dialog(nullptr);
        dialog.InitData(pFamily, pType);
        bool commit = ModalDialogRunner::Exec(&dialog) == QDialog::Accepted;
        // The solver runs only after an accepted dialog and can turn the decision round: accepted
        // but unsolvable goes from true to false and is rolled back like a dismissed dialog.
        if (commit) commit = SolveAfterEdit(pDoc);
        if (commit)
            opTransaction->Commit();
        else
            opTransaction->Rollback();
        UpdateView();
        // Replaces the cancelled status set at the top. Once the dialog has run the action counts
        // as finished, even when the edit was rolled back.
        MarkFinishStatus(AFS_Finished);
    }
}

}  // namespace vexa
