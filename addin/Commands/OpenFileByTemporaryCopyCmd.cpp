#include "Commands/OpenFileByTemporaryCopyCmd.h"

#include <unistd.h>

#include "AddinCommon.h"
#include "Commands/FamilyDocumentOpening.h"
#include "Commands/OpenFileUtils.h"
#include "tfam/Family.h"
#include "tfam/FamilyUi.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

const wchar_t* const kCommandId = L"zmCarvelOpenFileByTemporaryCopy";

// The source path and the copy folder as the parameters give them; false ends the command.
bool ReadSource(const CommandParameters& parameters, std::wstring& source, std::wstring& copyFolder) {
    switch (parameters.size()) {
        case 0: {
            IFileExtensions* pFileExtensions = IDocumentManager::Get()->GetFileExtensions();
            UI_WARN_AND_RETURN_UNLESS(pFileExtensions, false, L"pFileExtensions为空");
            const std::wstring filter = L"构件(*" + pFileExtensions->GetDocumentFileExtension() + L")";
            source = UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开构件"), FileSystem::GetWorkingDirPath(), filter,
                                                        false);
            return true;
        }
        case 1:
            UI_WARN_AND_RETURN_UNLESS(ReadTextParameter(parameters, L"FilePath", source), false, L"所需的参数FilePath不存在");
            return true;
        case 2:
            UI_WARN_AND_RETURN_UNLESS(ReadTextParameter(parameters, L"FilePath", source), false, L"所需的参数FilePath不存在");
            UI_WARN_AND_RETURN_UNLESS(ReadTextParameter(parameters, L"TempDir", copyFolder), false, L"所需的参数TempDir不存在");
            return true;
        default:
            UI_WARN(L"OpenFileByTemporaryCopyCmd的参数个数应该为0、1或者2");
            return false;
    }
}

bool CheckNoDocumentOfTheSameName(const std::wstring& name) {
    IDocumentManager* pDocumentManager = IDocumentManager::Get();
    for (int i = 0; i < pDocumentManager->GetDocumentCount(); ++i) {
        IDocument* pDoc = pDocumentManager->GetDocument(i);
        UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
        if (pDoc->GetName() != name) continue;
        ShowNotice(L"重复打开文件", CARVEL_TR(L"已经有相同名称的文件被打开，请检查或关闭同名文件后操作。"),
                   MessageBoxButtons::DuplicateNotice);
        return false;
    }
    return true;
}

// The folder the copy goes to: the one given, which must exist, or the host's temporary folder.
bool FindCopyFolder(const std::wstring& given, std::wstring& folder) {
    if (given.empty()) {
        folder = FileSystem::GetPurePath(FileSystem::GetTempDirPath());
        FileUtility::CreateDirectories(folder);
        return true;
    }
    folder = FileSystem::GetPurePath(given);
    if (FileInfo(folder).IsDirectory()) return true;
    ShowNotice(L"复制文件失败", CARVEL_TR(L"临时文件夹不存在：") + folder);
    return false;
}

/*! Copies the source into the folder under its own name. The bytes go to a name of this run
    first and replace an older copy only once they are all there, so a failed copy never leaves
    an older copy to be opened as if it were this one. */
bool CopyIntoFolder(const std::wstring& source, const std::wstring& folder, std::wstring& copyPath) {
    copyPath = FilePath::Combine(folder, FilePath(source).GetFileName());
    if (FileSystem::GetCanonicalPath(source) == FileSystem::GetCanonicalPath(copyPath)) {
        ShowNotice(L"复制文件失败", CARVEL_TR(L"源文件就在临时文件夹中，不能复制到它自身：") + source);
        return false;
    }
    // The copy would replace the file of a document that is open.
    if (IDocumentManager::Get()->IsDocumentOpened(copyPath)) {
        ShowNotice(L"重复打开文件", CARVEL_TR(L"已经有相同名称的文件被打开，请检查或关闭同名文件后操作。"),
                   MessageBoxButtons::DuplicateNotice);
        return false;
    }
    static int s_copyCount = 0;
    const std::wstring partial = FilePath::Combine(
        folder, L"." + FilePath(source).GetFileName() + L".copying-" + std::to_wstring(::getpid()) + L"-" +
                    std::to_wstring(++s_copyCount));
    if (!FileUtility::Copy(source, partial) || !FileUtility::Rename(partial, copyPath)) {
        FileUtility::Remove(partial);
        ShowNotice(L"复制文件失败", CARVEL_TR(L"无法将文件复制到临时文件夹：") + copyPath);
        return false;
    }
    return true;
}

// Classic UI: the view opens first, then the panels and the ribbon page.
IUiView* ShowInClassicUi(IMainWindow* pMainWindow, const FamilyDocumentOpening& opening) {
    IUiDocument* pUiDocument = opening.GetUiDocument();
    IDocument* pDocument = opening.GetDocument();
    pMainWindow->OpenModelView(pUiDocument->GetId(), opening.GetViewId(), nullptr, L"");
    PropertyPalette::DisplayPanel();
    ModelViewDlgUtils::DisplayPanel(L"traxModelViewDlg", pUiDocument);
    if (pDocument->IsFamilyDocument()) SideToolBarDlg::DisplayPanel(pUiDocument);
    IRibbonBar* pRibbonBar = pMainWindow->GetRibbonBar();
    IUIConfiguration_Deprecated* pConfiguration = IUIConfiguration_Deprecated::GetImpl();
    if (pRibbonBar && pConfiguration) pRibbonBar->ActivatePage(pConfiguration->GetPageName(pDocument));
    // A view that did not open leaves another document's view current; that one is not ours.
    IUiView* pView = opening.GetManager()->GetCurrentUiView();
    return pView && pView->GetUiDocument() == pUiDocument ? pView : nullptr;
}

// New UI; the warnings of its own end the command without the one for a missing view.
bool ShowInNewUi(const FamilyDocumentOpening& opening, IUiView*& pView) {
    IUiDocument* pUiDocument = opening.GetUiDocument();
    IDocument* pDoc = pUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    auto* pModelView = dynamic_cast<IModelView*>(pDoc->GetElement(opening.GetViewId()));
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView为空");
    pView = tfam::UiDocUtils::CreateUiView(pUiDocument, opening.GetViewId(), pModelView->GetName(), nullptr);
    if (pView) opening.GetManager()->ActivateUiView(pView, true);
    return true;
}

}  // namespace

OpenFileByTemporaryCopyCmd::OpenFileByTemporaryCopyCmd() : CommandBase(kCommandId, true) {}

bool OpenFileByTemporaryCopyCmd::IsEnabled() const { return !CmdAvailibilityUtils::IsInAnimationEnvironment(); }

bool OpenFileByTemporaryCopyCmd::IsVisible() const { return !CmdAvailibilityUtils::IsInAnimationEnvironment(); }

OwnerPtr<IAction> OpenFileByTemporaryCopyCmd::ExecuteCommand(const CommandParameters& parameters) {
    const bool oldUi = tfam::IsOldUI();
    IMainWindow* pMainWindow = oldUi ? IMainWindow::GetMainWindow() : nullptr;
    if (oldUi && !pMainWindow) return nullptr;
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    wex::WexClientUtil::InsertAnotherActionAndLog(kCommandId, L"族文件", true, {}, {});
    tfam::ConstraintAuxilaryElementManager::GetInstance();
    tfam::ConfigCustomParametersFromXML::GetInstance();
    tfam::ConfigCustomParametersToXML::GetInstance();
    IDocumentManager* pDocumentManager = IDocumentManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pDocumentManager, nullptr, L"pDocumentManager为空");

    std::wstring source;
    std::wstring givenFolder;
    if (!ReadSource(parameters, source, givenFolder)) return nullptr;
    const std::wstring name = FilePath(source).GetFileNameWithoutExtension();
    wex::WexClientUtil::LogExtensibleData(L"prjname", Any(name), {});
    // The path is taken as it is given; only its "." and ".." parts are cleaned.
    source = FileSystem::GetPurePath(source);
    if (source.empty() || !FileInfo(source).IsFile()) return nullptr;
    if (!CheckNoDocumentOfTheSameName(name)) return nullptr;

    std::wstring folder;
    std::wstring copyPath;
    if (!FindCopyFolder(givenFolder, folder) || !CopyIntoFolder(source, folder, copyPath)) return nullptr;

    FamilyDocumentOpening opening;
    std::wstring warning;
    if (!opening.CreateValidator(warning)) {
        UI_WARN(warning);
        return nullptr;
    }
    const DocumentLoadOptions options(false, true, false, false, false, false, 0xFFFF, std::wstring(), true);
    if (!opening.OpenDocument(copyPath, options, nullptr) || !opening.CheckOpenedDocument()) return nullptr;
    if (!opening.PrepareUiDocument(L"pUiDocumentViewManager为空", nullptr, warning)) {
        UI_WARN(warning);
        return nullptr;
    }

    IUiView* pView = nullptr;
    if (oldUi) {
        pView = ShowInClassicUi(pMainWindow, opening);
    } else if (!ShowInNewUi(opening, pView)) {
        return nullptr;
    }
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pUiView为空");
    opening.MarkShown();
    ActionManager::SendCommand(pView->GetDefaultCommandId());
    return nullptr;
}

}  // namespace vexa
