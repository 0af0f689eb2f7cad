/*
 * Saves the current document along one of two routes, after the same checks for both. A document
 * with a usable file of its own is written in place and the command ends there; any other goes
 * through the path choice and name check shared with save-as. The running tool is stopped before
 * the routes part, and its command id is carried along to start it again. Both routes treat error
 * code 0 as success, and only then is the save tracked.
 */
#include "Commands/SaveFileCmd.h"

#include "AddinCommon.h"
#include "Commands/SaveFileUtils.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

const wchar_t* const kCommandId = L"zmCarvelSaveFile";

void ShowSaveError(int errorCode) {
    UiCommonDialog::ShowMessageBox(CARVEL_TR(L"保存文档错误"), GetDocumentSaveErrorText(errorCode),
                                   MessageBoxButtons::Notice);
}

// A family document whose file has another extension than the family extension (case counts).
bool HasForeignExtension(IDocument* pDoc) {
    // A document that is not a family document never counts as foreign, so once it has a path it
    // is saved in place whatever its extension.
    if (!pDoc->IsFamilyDocument()) return false;
    return FilePath(pDoc->GetFilePath()).GetExtension() !=
           IDocumentManager::Get()->GetFileExtensions()->GetPvdFileExtension();
}

}  // namespace

SaveFileCmd::SaveFileCmd() : CommandBase(kCommandId, true) {}

bool SaveFileCmd::IsEnabled() const {
    if (CmdAvailibilityUtils::IsInProfileFamilyEnvironment()) return true;
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInInPlaceEditMode() &&
           !CmdAvailibilityUtils::IsInEditMode() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

bool SaveFileCmd::IsVisible() const {
    // The edit-mode tests are absent here, so in edit mode the command can be shown while it is
    // disabled.
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

OwnerPtr<IAction> SaveFileCmd::ExecuteCommand(const CommandParameters& parameters) {
    SaveTarget target;
    if (!BeginSaveCommand(target)) return nullptr;
    IDocument* pDoc = target.pDoc;

    if (!DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave.IsSet() && pDoc->IsOpenedWithoutWritePermission()) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"保存文档"), CARVEL_TR(L"文件以只读模式打开，不能保存"),
                                       MessageBoxButtons::Notice);
        return nullptr;
    }
    // The debug switch lifts only the check above; an occupied file is refused even when the
    // switch is set.
    if (pDoc->IsOpenedWhileOccupied()) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"保存构件"), CARVEL_TR(L"文件以只读模式打开，不能保存"),
                                       MessageBoxButtons::Notice);
        return nullptr;
    }
    CheckUtils::CheckDocumentConsistency(pDoc);
    if (!ConfirmDocumentStatus(pDoc)) return nullptr;

    const std::wstring interrupted = InterruptRunningTool();
    tfam::ConfigCustomParametersToXML::GetInstance();
    tfam::CarvelVersionToXML::GetInstance();

    // The path is tested first, so the extension is compared only for a document that has a file.
    if (pDoc->HasFilePath() && !HasForeignExtension(pDoc)) {
        IJournalManager::Get()->RecordExtraParameter(L"PlaceHolder", CommandParameterValue(std::wstring()));
        DocumentSaveResult result;
        bool isWritten = false;
        pDoc->Save(isWritten, result);
        if (result.errorCode != 0) {
            ShowSaveError(result.errorCode);
        } else {
            TrackSave(pDoc);
        }
        RestartTool(interrupted);
        return nullptr;
    }

    // No file of its own, or one that is no family file: never written over, asked for instead.
    std::wstring path;
    if (ChooseSavePath(parameters, L"SaveFileCmd的参数个数应该为0或1", path) != SavePathChoice::Chosen) return nullptr;
    // A cancelled dialog has already returned above as Cancelled, so an empty path at this point
    // comes from a replayed FilePath.
    if (path.empty()) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"保存失败"), CARVEL_TR(L"路径为空"), MessageBoxButtons::Notice);
        RestartTool(interrupted);
        return nullptr;
    }
    if (!CheckSaveFileName(path)) return nullptr;
    // Starts as a failure: if SaveTo left the code untouched, -1 would be shown as the unknown
    // error and the save would not be tracked.
    int errorCode = -1;
    bool isWritten = false;
    pDoc->SaveTo(path, isWritten, errorCode);
    if (errorCode != 0) {
        ShowSaveError(errorCode);
    } else {
        TrackSave(pDoc);
    }
    // Only this route activates the view again, since the in-place save has returned before.
    // Without a manager the activation is skipped and the tool is still restarted.
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) pManager->ActivateUiView(target.pView, true);
    RestartTool(interrupted);
    return nullptr;
}

}  // namespace vexa
