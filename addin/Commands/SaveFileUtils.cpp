/*
 * Holds the steps that the save commands call in sequence: find the target, confirm the document,
 * choose and check a path, stop the tool, and after the write track the save and restart the tool.
 * The functions keep no state between calls; the caller carries the target, the path and the
 * interrupted command id from one to the next.
 */
#include "Commands/SaveFileUtils.h"

#include "AddinCommon.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

std::wstring GetDocumentSaveErrorText(int errorCode) {
    switch (errorCode) {
        case 0: return CARVEL_TR(L"没有错误");
        case 1: return CARVEL_TR(L"路径不存在");
        case 2: return CARVEL_TR(L"材质不能保存");
        // Codes outside 0 to 2 land here, including the -1 a caller may use as its starting value.
        default: return CARVEL_TR(L"未知错误");
    }
}

bool BeginSaveCommand(SaveTarget& target) {
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Each link is looked up from the one before, view to UI document to document. On false the
    // later pointers keep their old values, so the target may be used only after true.
    target.pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(target.pView, false, L"当前没有活动的视图");
    target.pUiDoc = target.pView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(target.pUiDoc, false, L"pUIDoc不能为空");
    target.pDoc = target.pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(target.pDoc, false, L"Active Document为空");
    return true;
}

SavePathChoice ChooseSavePath(const CommandParameters& parameters, const wchar_t* countWarning, std::wstring& path) {
    if (parameters.size() > 1) {
        UI_WARN(countWarning);
        return SavePathChoice::Refused;
    }
    if (parameters.size() == 1) {
        auto it = parameters.find(L"FilePath");
        UI_WARN_AND_RETURN_UNLESS(it != parameters.end(), SavePathChoice::Refused, L"所需的参数FilePath不存在");
        // The path is not checked for emptiness here, unlike the dialog's result below, so callers
        // must handle Chosen with an empty path.
        path = LogManager::Get()->GetAbsolutePathForLog(it->second.AsWString());
        return SavePathChoice::Chosen;
    }
    const std::wstring extension = IDocumentManager::Get()->GetFileExtensions()->GetPvdFileExtension();
    path = UiCommonDialog::ShowSaveFileDialog(CARVEL_TR(L"另存构件"), LogManager::Get()->GetLogsFolder(),
                                              L"构件(*" + extension + L")", L"");
    return path.empty() ? SavePathChoice::Cancelled : SavePathChoice::Chosen;
}

bool CheckSaveFileName(const std::wstring& path) {
    // Only the last part of the path is tested; folder names are not.
    if (tfam::NameHelper::CheckValidName(FilePath(path).GetFileName())) return true;
    UiCommonDialog::ShowMessageBox(
        CARVEL_TR(L"保存文件失败"),
        CARVEL_TR(L"文件名包含非法符号：\\, /, :, *, ?, \", <, >, |, '，请修改文件名后尝试重新保存！"),
        MessageBoxButtons::Notice);
    return false;
}

bool ConfirmDocumentStatus(IDocument* pDoc) {
    std::wstring message;
    if (DocValidationUtils::ValidateDocStatus(pDoc, message)) return true;
    const int answer = UiCommonDialog::ShowMessageBox(CARVEL_TR(L"文档状态检测（失败）"),
                                                      message + CARVEL_TR(L"\n是否仍然保存？"), MessageBoxButtons::YesNo);
    // An answer other than Yes stops the save.
    return answer == MessageBoxResult::Yes;
}

std::wstring InterruptRunningTool() {
    IAction* pAction = IActionManager::CurrentAction();
    if (!pAction) return L"";
    // The id is copied before Reset, because the action may no longer exist afterwards.
    const std::wstring commandId = pAction->GetCommandId();
    IActionManager::Reset();
    return commandId;
}

void RestartTool(const std::wstring& commandId) {
    // An empty id means there was no tool to interrupt. Otherwise the command is sent anew by its
    // id; no state of the old tool is passed on.
    if (!commandId.empty()) ActionManager::SendCommand(commandId);
}

void TrackSave(IDocument* pDoc) {
    // The path is read from the document at this moment, so the call belongs after the save.
    UserBehaviorTrackManager::GetInstance()->Track(L"basics", L"saveComponentFile",
                                                   {{L"g_c_file_name", pDoc->GetFilePath()}}, L"");
}

}  // namespace vexa
