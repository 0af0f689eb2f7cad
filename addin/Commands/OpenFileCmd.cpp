/*
 * Opens a family file in either of two UIs, as a run of steps over one shared Execution. Both
 * flows settle how the file is named, find its path, ask about open or abnormally closed files,
 * load the document, prepare its UI document, show a view and report in Finish. They differ in the
 * managers they need, the file name check and the way the view is shown. A step that answers false
 * ends the run through OPEN_STEP, and later steps use what earlier ones left in the Execution, so
 * the order matters.
 */
#include "Commands/OpenFileCmd.h"

#include <map>

#include "AddinCommon.h"
#include "Commands/FamilyDocumentOpening.h"
#include "Commands/OpenFileUtils.h"
#include "LoadTimeStatics.h"
#include "ryx/Ryx.h"
#include "tfam/Family.h"
#include "tfam/FamilyUi.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

const wchar_t* const kCommandId = L"zmCarvelOpenProject";

// How the caller names the file: ReadForm picks the value from the parameter count and two flags,
// and FindFile branches on it.
enum class OpenForm { Dialog, FilePath, FamilyName };

// A missing key reads as false, just like a flag given as false, but a given flag also adds to the
// parameter count ReadForm goes by.
bool ReadFlag(const CommandParameters& parameters, const wchar_t* key) {
    auto it = parameters.find(key);
    return it != parameters.end() && it->second.AsBool();
}

void LogUsage() {
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    wex::WexClientUtil::InsertAnotherActionAndLog(kCommandId, L"族文件", true, {}, {});
}

// Counter of the classic UI's in-place view tags; it lives as long as the library.
int& InPlaceViewCounter() {
    static int s_counter = 0;
    return s_counter;
}

}  // namespace

// The state of one run, created on the flow's stack. It refers to the caller's parameters without
// copying them, so it must not outlive that call.
struct OpenFileCmd::Execution {
    explicit Execution(const CommandParameters& p) : parameters(p) {}

    const CommandParameters& parameters;
    // Gathered along the way and sent only by Finish, so a run that ends early sends none of it.
    std::map<std::wstring, std::wstring> tracking;
    OpenForm form = OpenForm::Dialog;
    bool secondLoadFlag = false;
    bool inPlaceEdit = false;
    bool familyInProjectContainer = false;
    std::wstring path;
    bool restore = false;
    FamilyDocumentOpening opening;
    // Set by a step just before it answers false; while it is empty, OPEN_STEP ends the run
    // without a developer warning.
    std::wstring warning;
};

OpenFileCmd::OpenFileCmd() : CommandBase(kCommandId, true) {}

bool OpenFileCmd::IsEnabled() const {
    // Edit mode disables the command without hiding it, since IsVisible tests only the animation
    // environment.
    return !CmdAvailibilityUtils::IsInAnimationEnvironment() && !CmdAvailibilityUtils::IsInEditMode();
}

bool OpenFileCmd::IsVisible() const { return !CmdAvailibilityUtils::IsInAnimationEnvironment(); }

OwnerPtr<IAction> OpenFileCmd::ExecuteCommand(const CommandParameters& parameters) {
    return ryx::RyxMainWindow::ryxEnabled() ? RyxUIExecuteCommand(parameters) : OldUIExecuteCommand(parameters);
}

OwnerPtr<IAction> OpenFileCmd::RyxUIExecuteCommand(const CommandParameters& parameters) {
    Execution run(parameters);
    // Taken before the dialogs, so the tracked start and end include the time spent waiting for
    // the user, unlike the timer begun in OpenDocument.
    run.tracking[L"g_c_command_start"] = GetTrackingDateTimeText(DateTime::Now());
    IUiManager* pUiManager = IUiManager::Get();
    if (!pUiManager || !pUiManager->GetMainWindow()) return nullptr;
    LogUsage();
    tfam::ConstraintAuxilaryElementManager::GetInstance();
    tfam::ConfigCustomParametersFromXML::GetInstance();
    tfam::ConfigCustomParametersToXML::GetInstance();
    tfam::ThumbnailManagerDocumentEventHandler::GetInstance();

    OPEN_STEP(ReadForm(run));
    // The true asks for the name check, which applies only to a file picked in the dialog; the
    // classic flow passes false.
    OPEN_STEP(FindFile(run, true));
    OPEN_STEP(CheckNotOpenAndOfferRestore(run));
    OPEN_STEP(OpenDocument(run));
    OPEN_STEP(run.opening.CheckOpenedDocument());
    OPEN_STEP(run.opening.PrepareUiDocument(L"pUiDocmentViewManager为空？", &TIMER_MODEL_VIEW_OPEN_OR_CREATE, run.warning));

    IUiDocumentViewManager* pManager = run.opening.GetManager();
    IUiDocument* pUiDocument = run.opening.GetUiDocument();
    tfam::SelectionChangedAssistantPanelEventHandler::Get()->Register();
    tfam::RyxExplorer::Get()->displayFilterBoard()->RefreshPanel(pUiDocument);
    pManager->SetDefaultCommandId(L"zmModifyCmd");
    TIMER_MODEL_VIEW_OPEN_OR_CREATE.EndCalculating();

    IUiView* pView = pManager->OpenUiView(pUiDocument->GetId(), run.opening.GetViewId(), L"", 0);
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pView为空");
    run.opening.MarkShown();
    // A refused activation skips the drop-down and the texture service but does not end the run.
    if (pManager->ActivateUiDocument(pUiDocument->GetId(), -1)) {
        ChangeToAllShowItem(pManager);
        tfam::CarvelCloudTextureLibService::Start();
    }
    pUiManager = IUiManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiManager, nullptr, L"pIUiManager无效");
    ryx::GraphicsCanvas* pGraphicsCanvas = ryx::GraphicsCanvas::get();
    UI_WARN_AND_RETURN_UNLESS(pGraphicsCanvas, nullptr, L"pGraphicsCanvas无效");
    pUiManager->ActivateWindow(pGraphicsCanvas->windowId());

    Finish(run);
    return nullptr;
}

OwnerPtr<IAction> OpenFileCmd::OldUIExecuteCommand(const CommandParameters& parameters) {
    Execution run(parameters);
    run.tracking[L"g_c_command_start"] = GetTrackingDateTimeText(DateTime::Now());
    if (!IMainWindow::GetMainWindow()) return nullptr;
    LogUsage();
    tfam::ConstraintAuxilaryElementManager::GetInstance();
    tfam::ConfigCustomParametersFromXML::GetInstance();
    tfam::ConfigCustomParametersToXML::GetInstance();

    OPEN_STEP(ReadForm(run));
    OPEN_STEP(FindFile(run, false));
    OPEN_STEP(CheckNotOpenAndOfferRestore(run));
    OPEN_STEP(OpenDocument(run));
    OPEN_STEP(run.opening.CheckOpenedDocument());
    OPEN_STEP(run.opening.PrepareUiDocument(L"pUiDocumentViewManager为空", &TIMER_MODEL_VIEW_OPEN_OR_CREATE, run.warning));

    // The panels take the UI document that PrepareUiDocument provides, so they cannot come before
    // that step.
    PropertyPalette::DisplayPanel();
    ModelViewDlgUtils::DisplayPanel(L"traxModelViewDlg", run.opening.GetUiDocument());
    SideToolBarDlg::DisplayPanel(run.opening.GetUiDocument());
    OPEN_STEP(OpenViewInClassicUi(run));
    TIMER_MODEL_VIEW_OPEN_OR_CREATE.EndCalculating();

    Finish(run);
    return nullptr;
}

// Derives the form from the parameter count first and the flags second. One parameter means
// "FilePath". Two mean "FamilyName" unless InPlaceEdit or NewProjectWithTemplate is true:
// "FilePath" with a true "InPlaceEdit" gives count 2 and the FilePath form, while "FamilyName"
// with some other parameter gives the FamilyName form. Adding a parameter to a caller can
// therefore change how its file is looked up.
bool OpenFileCmd::ReadForm(Execution& run) {
    const size_t count = run.parameters.size();
    run.inPlaceEdit = ReadFlag(run.parameters, L"InPlaceEdit");
    run.familyInProjectContainer = ReadFlag(run.parameters, L"FamilyInProjectContainer");
    const bool newProjectWithTemplate = count == 2 && ReadFlag(run.parameters, L"NewProjectWithTemplate");
    run.secondLoadFlag = count == 2 || newProjectWithTemplate;
    if (count == 0) {
        run.form = OpenForm::Dialog;
    } else if (count == 1) {
        run.form = OpenForm::FilePath;
    } else if (count == 2) {
        run.form = newProjectWithTemplate || run.inPlaceEdit ? OpenForm::FilePath : OpenForm::FamilyName;
    } else if (run.inPlaceEdit) {
        // Three or more parameters are accepted only for in-place editing; otherwise the run ends
        // with the warning below.
        run.form = OpenForm::FilePath;
    } else {
        run.warning = L"OpenFileCmd的参数个数应该为0或1";
        return false;
    }
    return true;
}

bool OpenFileCmd::FindFile(Execution& run, bool checkName) {
    switch (run.form) {
        case OpenForm::Dialog: return FindFileByDialog(run, checkName);
        case OpenForm::FilePath: return FindFileByPath(run);
        case OpenForm::FamilyName: return FindFileByFamilyName(run);
    }
    return false;
}

bool OpenFileCmd::FindFileByDialog(Execution& run, bool checkName) {
    IFileExtensions* pExtensions = IDocumentManager::Get()->GetFileExtensions();
    // This debug mode changes only the extension the dialog filters by; the chosen path is handled
    // the same way afterwards.
    const bool fromPvd = DebugModeManager::Get()->IsDebugModeSet(DEBUG_MODE_OpenModelDataFromPvd.GetName());
    const std::wstring extension =
        fromPvd ? pExtensions->GetPvdFileExtension() : pExtensions->GetDocumentFileExtension();
    const std::wstring filter = L"构件(*" + extension + L")";
    run.path = UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开构件"), FileSystem::GetWorkingDirPath(), filter, false);

    wex::WexClientUtil::LogExtensibleData(L"prjname", Any(FilePath(run.path).GetFileNameWithoutExtension()), {});
    run.tracking[L"g_c_file_name"] = run.path;
    // Tested after the logging above, so an empty choice is still logged; it then ends the run
    // quietly, as no warning is set.
    if (run.path.empty()) return false;

    return !checkName || CheckValidFileName(run.path);
}

bool OpenFileCmd::FindFileByPath(Execution& run) {
    return FindReplayedFilePath(run.parameters, run.path, run.warning);
}

// Looks the family up in the document of the current UI view manager, so one must be open. Each
// missing link on the way leaves its own warning.
bool OpenFileCmd::FindFileByFamilyName(Execution& run) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUIDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    IDocument* pDoc = pUIDoc ? pUIDoc->GetDbDocument() : nullptr;
    if (!pDoc) {
        run.warning = L"UIDoc不存在";
        return false;
    }
    auto it = run.parameters.find(L"FamilyName");
    if (it == run.parameters.end()) {
        run.warning = L"所需参数FamilyName不存在";
        return false;
    }
    FamilyConfigElement* pConfig =
        FamilyConfigElement::GetFamilyConfigElementByNameDeprecated(pDoc, it->second.AsWString());
    if (!pConfig) {
        run.warning = L"对应FamilyConfigItem不存在";
        return false;
    }
    run.path = pConfig->GetFamilyFilePath(pDoc);
    return true;
}

bool OpenFileCmd::CheckNotOpenAndOfferRestore(Execution& run) {
    // A family of the current document is opened without these questions.
    if (run.form == OpenForm::FamilyName) return true;
    if (!CheckFileNotOpen(run.path)) return false;
    if (FileRestoreUtils::ExitedAbnormally(run.path)) {
        const int answer = UiCommonDialog::ShowMessageBox(
            CARVEL_TR(L"提示"), run.path + CARVEL_TR(L"上次异常退出。是否要恢复？"), MessageBoxButtons::YesNo);
        // Any answer but Yes keeps restore false, and the file is then opened normally rather than
        // the run being cancelled.
        run.restore = answer == MessageBoxResult::Yes;
    }
    return true;
}

bool OpenFileCmd::OpenDocument(Execution& run) {
    // Measured from here: the dialogs and the restore question lie outside.
    TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.BeginCalculating();
    const FileInfo info(run.path);
    // The size is left out of the tracking when the path is no existing file; reporting that
    // failure is left to the steps below.
    if (info.Exists() && info.IsFile()) run.tracking[L"g_c_prjsize"] = Int64ToWString(info.Size());

    if (!run.opening.CreateValidator(run.warning)) return false;
    // The first two values vary by run: the user's restore answer, and the flag ReadForm sets when
    // exactly two parameters were given.
    DocumentLoadOptions options(run.restore, run.secondLoadFlag, false, false, false, false, 0xFFFF, std::wstring(),
                                true);
    // File locking is changed only for a family inside a project container; other runs keep what
    // the options were built with.
    if (run.familyInProjectContainer) options.SetLockFile(false);
    if (!run.opening.OpenDocument(run.path, options, &TIMER_OPEN_DOCUMENT)) return false;
    // Tracked only when the open succeeds, so it is read after the failure notices.
    run.tracking[L"g_c_file_version"] = run.opening.GetValidator()->GetFileVersion();
    return true;
}

bool OpenFileCmd::OpenViewInClassicUi(Execution& run) {
    IMainWindow* pMainWindow = IMainWindow::GetMainWindow();
    std::wstring tag;
    // Each in-place edit gets its own tag: the first in the process is "inplace_view_0", the next
    // "inplace_view_1". Other runs pass an empty tag.
    if (run.inPlaceEdit) tag = L"inplace_view_" + std::to_wstring(InPlaceViewCounter()++);
    IUiDocument* pUiDocument = run.opening.GetUiDocument();
    // No warning is set here, so a missing window or a view that fails to open ends the run
    // quietly, before MarkShown.
    if (!pMainWindow || !pMainWindow->OpenModelView(pUiDocument->GetId(), run.opening.GetViewId(), nullptr, tag))
        return false;
    run.opening.MarkShown();
    // Activating the ribbon page is optional: without a configuration or a ribbon bar the step
    // still succeeds.
    if (IUIConfiguration_Deprecated* pConfiguration = IUIConfiguration_Deprecated::GetImpl()) {
        if (IRibbonBar* pRibbonBar = pMainWindow->GetRibbonBar())
            pRibbonBar->ActivatePage(pConfiguration->GetPageName(run.opening.GetDocument()));
    }
    return true;
}

// Reached only after the view has been shown. The default command is sent before the timer ends,
// so the time spent in that call is part of the measurement.
void OpenFileCmd::Finish(Execution& run) {
    IUiView* pCurrentView = run.opening.GetManager()->GetCurrentUiView();
    if (pCurrentView) ActionManager::SendCommand(pCurrentView->GetDefaultCommandId());

    TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.EndCalculating();
    TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.ReportResult();
    // The timer is not part of the Execution and outlives the run, so it is reset once its result
    // has been reported.
    TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.Reset();

    run.tracking[L"g_c_command_end"] = GetTrackingDateTimeText(DateTime::Now());
    UserBehaviorTrackManager::GetInstance()->Track(L"basics", L"openComponentFile", run.tracking, L"");
}

}  // namespace vexa
