/*
 * Runs save-as from the current view to the written file. The document is found first, then
 * refused or confirmed; next a path is chosen and its file name checked, and only then is the
 * running tool stopped and the document written. Most steps are helpers shared with the plain save
 * command, and each reports its own problem to the user or developer, so a failed step here just
 * returns.
 */
#include "Commands/SaveFileAsCmd.h"

#include "AddinCommon.h"
#include "Commands/SaveFileUtils.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {
const wchar_t* const kCommandId = L"zmCarvelSaveFileAs";
}

SaveFileAsCmd::SaveFileAsCmd() : CommandBase(kCommandId, true) {}

bool SaveFileAsCmd::IsEnabled() const {
    // Being in the profile family environment settles the answer before the edit-mode tests, so
    // those modes do not disable the command there.
    if (CmdAvailibilityUtils::IsInProfileFamilyEnvironment()) return true;
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInInPlaceEditMode() &&
           !CmdAvailibilityUtils::IsInEditMode() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

bool SaveFileAsCmd::IsVisible() const {
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

OwnerPtr<IAction> SaveFileAsCmd::ExecuteCommand(const CommandParameters& parameters) {
    SaveTarget target;
    if (!BeginSaveCommand(target)) return nullptr;
    IDocument* pDoc = target.pDoc;
    tfam::CarvelVersionToXML::GetInstance();

    if (!DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave.IsSet() && pDoc->IsOpenedWithoutWritePermission()) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"保存文档"), CARVEL_TR(L"文件以只读模式打开，不能保存"),
                                       MessageBoxButtons::Notice);
        return nullptr;
    }
    if (!ConfirmDocumentStatus(pDoc)) return nullptr;
    CheckUtils::CheckDocumentConsistency(pDoc);

    std::wstring path;
    // A replayed FilePath counts as Chosen even when it resolves to an empty string, so emptiness
    // is tested apart from the choice.
    if (ChooseSavePath(parameters, L"SaveFileAsCmd的参数个数应该为0或1", path) != SavePathChoice::Chosen || path.empty())
        return nullptr;
    if (!CheckSaveFileName(path)) return nullptr;

    // Nothing above this line resets the running tool, so a cancelled dialog or a refused file
    // name can return without starting one again.
    const std::wstring interrupted = InterruptRunningTool();
    DocumentSaveResult result;
    bool isWritten = false;
    pDoc->SaveAs(path, isWritten, result);
    if (result.errorCode != 0) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"另存文档错误"), GetDocumentSaveErrorText(result.errorCode),
                                       MessageBoxButtons::Notice);
    } else {
        // Only a save that wrote the file is tracked, with the path it went to.
        TrackSave(pDoc);
    }

    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager是空指针");
    pUiDocumentViewManager->ActivateUiView(target.pView, true);
    RestartTool(interrupted);
    return nullptr;
}

}  // namespace vexa
