/*
 * Loads one family file into the current document. Execution first makes sure of a document, then
 * gets the path from the parameter or the dialog, and only then opens a transaction, which is
 * committed if the load succeeds. On failure the loader's text is shown.
 */
#include "Commands/CmdFamilyLoad.h"

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace cmds {
namespace {

// Built on first use, when the command registers.
const std::wstring& CommandId() {
    // A static inside the function is built at the first call, so the id is ready even for a
    // command constructed while other global objects are still being set up.
    static const std::wstring s_id = L"fam.Family.Load";
    return s_id;
}

// One condition serves both showing and enabling, so the command disappears during in-place
// editing instead of turning grey.
bool IsAvailable() {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment() && !vexa::CmdAvailibilityUtils::IsInInPlaceEditMode();
}

}  // namespace

CmdFamilyLoad::CmdFamilyLoad() : CommandBase(CommandId(), true) {}

bool CmdFamilyLoad::IsEnabled() const { return IsAvailable(); }

bool CmdFamilyLoad::IsVisible() const { return IsAvailable(); }

std::wstring CmdFamilyLoad::FindFamilyFile(const vexa::CommandParameters& parameters) {
    auto it = parameters.find(L"FilePath");
    if (it != parameters.end()) return vexa::LogManager::Get()->GetAbsolutePathForLog(it->second.AsWString());
    // The extension goes straight into the dialog filter: ".fmx" would give "Family(*.fmx *.tqz)".
    const std::wstring extension = vexa::IDocumentManager::Get()->GetFileExtensions()->GetDocumentFileExtension();
    return vexa::UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开族文件"), vexa::FileSystem::GetWorkingDirPath(),
                                                    L"Family(*" + extension + L" *.tqz)", false);
}

vexa::OwnerPtr<vexa::IAction> CmdFamilyLoad::ExecuteCommand(const vexa::CommandParameters& parameters) {
    vexa::IUiDocumentViewManager* pUiDocumentViewManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    vexa::IUiView* pCurrentUiView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentUiView, nullptr, L"pCurrentUiView为空");
    vexa::IUiDocument* pUiDocument = pCurrentUiView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDocument, nullptr, L"pUiDocument为空");
    vexa::IDocument* pDoc = pUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"当前文档为空，无法载入");

    // Asked only after the document checks, so the user is not sent through the dialog when there
    // is nothing to load into.
    const std::wstring path = FindFamilyFile(parameters);
    // An empty path, as from a cancelled dialog, leaves before the transaction and the tracking,
    // and no message is shown.
    if (path.empty()) return nullptr;

    // Dropped uncommitted when the load fails, so the document stays as it was.
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"加载构件"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
    // Tracked before the load, whatever comes of it.
    vexa::UserBehaviorTrackManager::GetInstance()->Track(L"aided_modeling", L"loadComponent", {}, L"");

    std::wstring errorText;
    if (vexa::UiPlatformUtils::LoadFamily(pDoc, path, errorText)) {
        // The only commit; the failure path below reaches the end of the function without it.
        opTransaction->Commit();
        return nullptr;
    }
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"打开文件"), errorText, vexa::MessageBoxButtons::Notice);
    return nullptr;
}

}  // namespace cmds
