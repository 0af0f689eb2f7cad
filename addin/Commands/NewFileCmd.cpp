/*
 * Creates a family document through one of two flows, chosen by whether the Ryx UI is enabled.
 * Both pass one Execution through a chain of steps: find the template, copy and open it, check it,
 * make its UI document, open a view and send that view's default command. Steps rely on fields
 * that earlier ones filled, so their order matters. In the debug mode both flows run
 * CreateFamilyByCode instead, which takes category and initialiser from kTemplateTypes.
 */
#include "Commands/NewFileCmd.h"

#include <QWidget>
#include <exception>
#include <map>

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "LoadTimeStatics.h"
#include "Test/TestFamilyDocumentOpenValidator.h"
#include "UIDocViewConfig.h"
#include "ryx/Ryx.h"
#include "tfam/Family.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "ui/SelectTemplateDlg.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

const wchar_t* const kCommandId = L"zmCarvelNewProject";

// A row sets both pCategory and init or neither: SetTemplateAndCategory tests only pCategory
// before it calls init, so a category without an initialiser would call a null pointer.
struct TemplateTypeRow {
    // Compared with the value the template dialog returns; the position in the table plays no
    // part.
    int type;
    const wchar_t* displayName;
    const UniIdentity* pCategory;  // null: the family keeps the category it was made with
    bool (*init)(IDocument*);
};

// The by-code template types: their names, categories and initialisers. Every flag passed is false.
const TemplateTypeRow kTemplateTypes[] = {
    {1, L"常规构件", nullptr, nullptr},
    {2, L"线性构件", &BuiltInCategoryUniIdentities::BICU_LINE_FAMILY,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitLineFamilyDocument(p, false); }},
    {3, L"柱模板", &BuiltInCategoryUniIdentities::BICU_COLUMN,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitRectangleColumnFamilyDocument(p, false); }},
    {4, L"门模板", &BuiltInCategoryUniIdentities::BICU_DOOR,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitDoorFamilyDocument(p, false); }},
    {5, L"窗模板", &BuiltInCategoryUniIdentities::BICU_WINDOW,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitWindowFamilyDocument(p, false); }},
    {6, L"弯头模板", &BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, tfam::FamMEPTemplates::InitElbowFamilyDocument},
    {7, L"三通模板", &BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, tfam::FamMEPTemplates::InitTeeFamilyDocument},
    {8, L"四通模板", &BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, tfam::FamMEPTemplates::InitCrossFamilyDocument},
    {9, L"过渡件模板", &BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS,
     tfam::FamMEPTemplates::InitTransitionFamilyDocument},
    {10, L"嵌板模板", nullptr, nullptr},
    {11, L"梁模板", &BuiltInCategoryUniIdentities::BICU_BEAM,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitBeamFamilyDocument(p, false); }},
    {12, L"墙模板", &BuiltInCategoryUniIdentities::BICU_WALL,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitWallFamilyDocument(p, false, false); }},
    {13, L"竖梃模板", nullptr, nullptr},
    {14, L"竖梃轮廓模板", nullptr, nullptr},
    {15, L"轮廓", &BuiltInCategoryUniIdentities::BICU_PROFILE,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitProfileFamilyDocument(p, false); }},
    {16, L"楼板", &BuiltInCategoryUniIdentities::BICU_FLOOR,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitFloorFamilyDocument(p, false); }},
    {17, L"屋顶", &BuiltInCategoryUniIdentities::BICU_ROOF,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitRoofFamilyDocument(p, false); }},
    {18, L"楼梯", &BuiltInCategoryUniIdentities::BICU_STAIR,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitStairFamilyDocument(p, tfam::StairData::Straight); }},
    {19, L"栏杆扶手", &BuiltInCategoryUniIdentities::BICU_RAILING, tfam::FamTemplateUtility::InitRailingFamilyDocument},
    {20, L"基于轮廓的族", &BuiltInCategoryUniIdentities::BICU_POINT_FAMILY,
     [](IDocument* p) { return tfam::FamTemplateUtility::InitFamilyBasedOnProfileFamilyDocument(p, false); }},
};

// The result points into the static table, so it stays valid and is not to be freed. Type 3 gives
// the column row; 0 or 21 matches no row and gives null.
const TemplateTypeRow* FindTemplateType(int type) {
    for (const TemplateTypeRow& row : kTemplateTypes)
        if (row.type == type) return &row;
    return nullptr;
}

// Both users add no dot of their own: it follows "*" in the dialog filter and the GUID in the name
// of the copy.
std::wstring TemplateExtension() { return IDocumentManager::Get()->GetFileExtensions()->GetPvdFileExtension(); }

}  // namespace

// The state of one run, kept on the stack of the flow and passed to each step by reference. Its
// destructor runs on every return of the flow, so a step can simply answer false without closing
// the document itself.
struct NewFileCmd::Execution {
    explicit Execution(const CommandParameters& p) : parameters(p) {}
    // A document that never got its view is closed again, so that nothing stays open unseen.
    ~Execution() {
        if (pDocument && !shown) IDocumentManager::Get()->CloseDocument(pDocument);
    }

    // A reference, not a copy: the run must not outlive the ExecuteCommand call that received the
    // parameters.
    const CommandParameters& parameters;
    std::wstring templatePath;
    std::wstring copyPath;
    OwnerPtr<TestFamilyDocumentOpenValidator> opValidator;
    // Filled by the open call and read in two places: for the failure text when no document came
    // back, and after a success to tell the read-only reasons apart.
    int errorCode = 0;
    // A raw pointer that is closed through the document manager, never deleted here.
    IDocument* pDocument = nullptr;
    IUiDocumentViewManager* pManager = nullptr;
    IUiDocument* pUiDocument = nullptr;
    ElementId viewId;
    // Once true, the document stays open even if a later step fails.
    bool shown = false;
    // Stays empty when a step ends quietly, as on a cancelled dialog, or has already shown the
    // user a notice.
    std::wstring warning;
};

NewFileCmd::NewFileCmd() : CommandBase(kCommandId, true) {}

NewFileCmd::~NewFileCmd() = default;

bool NewFileCmd::IsEnabled() const {
    // Edit mode only disables the command; IsVisible does not test it, so the entry stays in
    // place.
    return !CmdAvailibilityUtils::IsInAnimationEnvironment() && !CmdAvailibilityUtils::IsInEditMode();
}

bool NewFileCmd::IsVisible() const { return !CmdAvailibilityUtils::IsInAnimationEnvironment(); }

OwnerPtr<IAction> NewFileCmd::ExecuteCommand(const CommandParameters& parameters) {
    return ryx::RyxMainWindow::ryxEnabled() ? RyxUIExecuteCommand(parameters) : OldUIExecuteCommand(parameters);
}

OwnerPtr<IAction> NewFileCmd::RyxUIExecuteCommand(const CommandParameters& parameters) {
    Execution run(parameters);
    IUiManager* pUiManager = IUiManager::Get();
    IMainWindow* pMainWindow = pUiManager ? pUiManager->GetMainWindow() : nullptr;
    if (!pMainWindow) return nullptr;
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    // The returned instances are not used: the calls are made for what obtaining them does, before
    // a document is created or opened.
    tfam::ConstraintAuxilaryElementManager::GetInstance();
    tfam::ConfigCustomParametersToXML::GetInstance();
    tfam::ThumbnailManagerDocumentEventHandler::GetInstance();

    if (DEBUG_MODE_CreateFamilyFileByCode.IsSet()) {
        // QWidget::find gives null when the id belongs to no Qt widget of this process;
        // CreateFamilyByCode tests its parent for that.
        OPEN_STEP(CreateFamilyByCode(run, QWidget::find(static_cast<WId>(pMainWindow->GetWindowId()))));
        return nullptr;
    }
    // True asks for the file name check as well, which the classic flow leaves out.
    OPEN_STEP(FindTemplate(run, true));
    OPEN_STEP(CheckNotOpen(run));
    OPEN_STEP(CopyAndOpenTemplate(run));
    OPEN_STEP(CheckOpenedDocument(run));
    // Comes before PrepareUiDocument because the host may set up a UI document for this document
    // here; the true passed below lets that one be reused instead of a second being created.
    UiPlatformUtils::PrepareUiForNewDocument(run.pDocument);
    OPEN_STEP(PrepareUiDocument(run, true));
    OPEN_STEP(OpenViewInNewUi(run));
    SendDefaultCommand(run);
    return nullptr;
}

OwnerPtr<IAction> NewFileCmd::OldUIExecuteCommand(const CommandParameters& parameters) {
    Execution run(parameters);
    IMainWindow* pMainWindow = IMainWindow::GetMainWindow();
    if (!pMainWindow) return nullptr;
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    tfam::ConstraintAuxilaryElementManager::GetInstance();
    tfam::ConfigCustomParametersToXML::GetInstance();

    if (DEBUG_MODE_CreateFamilyFileByCode.IsSet()) {
        OPEN_STEP(CreateFamilyByCode(run, pMainWindow->GetQWidget()));
        return nullptr;
    }
    OPEN_STEP(FindTemplate(run, false));
    OPEN_STEP(CheckNotOpen(run));
    OPEN_STEP(CopyAndOpenTemplate(run));
    OPEN_STEP(CheckOpenedDocument(run));
    // The host has prepared no UI in this flow, so false makes the step create the UI document
    // itself.
    OPEN_STEP(PrepareUiDocument(run, false));
    OPEN_STEP(OpenViewInClassicUi(run));
    SendDefaultCommand(run);
    return nullptr;
}

// Picks the folder by in-house mode and by whether a product configuration file exists. Outside
// in-house mode, a product P with a configuration gets base\P\Templates\, and without one
// base\Templates\.
std::wstring NewFileCmd::GetTemplateFolderPath() {
    const std::wstring sep = PathSeparator();
    std::wstring path;
    if (IsInHouseMode()) {
        // The executable's folder ends in a separator already: the in-house folder has two.
        path = tfam::CarvelConfigTool::IsCurrentConfigXmlFileExist()
                   ? FilePath::Combine(tfam::CarvelConfigTool::GetCurrentProductConfigPath(), L"Templates")
                   : GetExeDirPath() + sep + L"Carvel" + sep;
    } else {
        const std::wstring base = FileSystem::GetCommonAppDataDirPath() + sep + L"Orvane" + sep + L"Carvel";
        path = tfam::CarvelConfigTool::IsCurrentConfigXmlFileExist()
                   ? base + sep + tfam::CarvelConfigTool::GetCurrentProductProfessional() + sep + L"Templates" + sep
                   : base + sep + L"Templates" + sep;
    }
    // A folder that does not exist is replaced by the executable's folder, so the dialog does not
    // start from a missing path.
    return FileInfo(path).Exists() ? path : GetExeDirPath();
}

std::wstring NewFileCmd::ConvertEnSelectedTemplateType(int templateType) {
    const TemplateTypeRow* pRow = FindTemplateType(templateType);
    UI_WARN_AND_RETURN_UNLESS(pRow, L"Invalid", L"暂不支持的类型");
    return pRow->displayName;
}

// Expects to run inside a transaction, as CreateFamilyByCode arranges, since it changes the
// document. When a check fails it returns before any change.
void NewFileCmd::SetTemplateAndCategory(IDocument* pDoc, int templateType) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空！");
    tfam::FamFamilyManager* pFamManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDoc);
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamManager, L"pFamManager为空");
    const TemplateTypeRow* pRow = FindTemplateType(templateType);
    UI_WARN_AND_RETURN_VOID_UNLESS(pRow, L"无法识别的文档类型");
    // Types 1, 10, 13 and 14 end here: they keep the point-family category given by
    // CreateFamilyByCode and get no further content.
    if (!pRow->pCategory) return;
    pFamManager->GetFamilyInfo()->SetCategoryUid(*pRow->pCategory);
    pRow->init(pDoc);
}

// Builds the family without a template file: ask for the type, create the document, fill it in a
// transaction, then let the host show it. The template steps and SendDefaultCommand are not part
// of this path.
bool NewFileCmd::CreateFamilyByCode(Execution& run, QWidget* pParent) {
    if (!pParent) {
        run.warning = L"pMainWindow为空";
        return false;
    }
    int templateType = EnSelectedTemplateType_None;
    {
        SelectTemplateDlg dialog(pParent);
        // The host's runner shows the dialog modally; its result code is not looked at.
        UiCommonDialog::ExecModalDialog(&dialog);
        templateType = dialog.GetTemplateType();
    }
    // No type chosen ends the step quietly; no document exists yet, so there is nothing to close.
    if (templateType == EnSelectedTemplateType_None) return false;
    // Used only for the tracking record: types 1 and 2 count as the basic module, others, such as
    // 3, as the business module.
    const std::wstring moduleText = templateType == 1 || templateType == 2 ? L"基础模块" : L"业务模块";

    run.pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, L"");
    if (!run.pDocument) {
        run.warning = L"pDoc为空！";
        return false;
    }
    // Installed before the transaction is created, so the processor is already in place when it
    // commits.
    UserTransactionUtils::SetTransactionErrorProcessor(run.pDocument, NewOwnerPtr<UiTransactionErrorProcessor>());
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(run.pDocument, CARVEL_TR(L"初始化族模板"), true);
    if (!opTransaction) {
        run.warning = L"事务创建不成功";
        return false;
    }
    SetTemplateAndCategory(run.pDocument, templateType);
    // Committed before the UI is prepared, so the host starts from a family that has its category
    // and content.
    opTransaction->CommitEx();

    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    if (!pManager) {
        run.warning = L"pUiDocumentViewManager为空";
        return false;
    }
    IUiViewEvent* pUiViewEvent = pManager->GetUiViewEvent();
    if (!pUiViewEvent) {
        run.warning = L"pUiViewEvent为空";
        return false;
    }
    // Installed before the UI is prepared, so that it sees the views the host opens.
    m_opDisplayFilterEventHandler = NewOwnerPtr<fam::FamModelViewDisplayFilterEventHandler>();
    pUiViewEvent->Add(m_opDisplayFilterEventHandler.get());
    UiPlatformUtils::PrepareUiForNewDocument(run.pDocument);
    // No view step follows on this path, so the document is marked here; otherwise the end of the
    // run would close what the host has just shown.
    run.shown = true;

    const std::map<std::wstring, std::wstring> record = {{L"g_c_template_name", ConvertEnSelectedTemplateType(templateType)},
                                                         {L"g_c_template_type", moduleText}};
    UserBehaviorTrackManager::GetInstance()->Track(L"basics", L"newComponentFile", record, L"");
    return true;
}

bool NewFileCmd::FindTemplate(Execution& run, bool checkName) {
    // Parameters are present when a journal is replayed, and the path then comes from them;
    // without any, the user picks the file.
    if (!run.parameters.empty()) {
        if (!FindReplayedFilePath(run.parameters, run.templatePath, run.warning)) return false;
    } else {
        run.templatePath = UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开构件样板"), GetTemplateFolderPath(),
                                                              L"构件(*" + TemplateExtension() + L")", false);
        // An empty path means that the user cancelled: the flow ends with no warning.
        if (run.templatePath.empty()) return false;
    }
    return !checkName || CheckValidFileName(run.templatePath);
}

// Tests the template's own path, not the copy's, which is new in each run and so could not be open
// yet.
bool NewFileCmd::CheckNotOpen(Execution& run) { return CheckFileNotOpen(run.templatePath); }

bool NewFileCmd::CopyAndOpenTemplate(Execution& run) {
    // The new GUID keeps two families made from the same template from sharing a file, and the
    // template itself is only read.
    run.copyPath = FilePath::Combine(FileSystem::GetTempDirPath(),
                                     L"template" + GuidUtils::ToString(GuidUtils::Generate(), false, true) + TemplateExtension());
    // A failed copy shows as the open's own error below.
    FileUtility::Copy(run.templatePath, run.copyPath);

    const FileRestoreOption restoreOption;
    run.opValidator = NewOwnerPtr<TestFamilyDocumentOpenValidator>();
    if (!run.opValidator) {
        run.warning = L"opDocOpenValidator为空";
        return false;
    }
    const DocumentLoadOptions options(restoreOption.GetRestore(), true, false, false, false, false, 0xFFFF, std::wstring(),
                                      true);
    try {
        // The validator is kept in the run, not in the call, because its message is read after the
        // open has failed.
        run.pDocument = DocumentManager::Get()->OpenDocument(run.copyPath, options, run.errorCode, run.opValidator.get(), {});
    } catch (const std::exception&) {
        // The document pointer is still null after an exception, so the end of the run has nothing
        // to close.
        ShowNotice(L"打开文档错误", CARVEL_TR(L"打开文档失败。"));
        return false;
    }
    if (!run.pDocument) {
        std::wstring text = run.opValidator->GetErrorMessage();
        // Used only when the validator gave no text: a code other than 0 has its own message, and
        // code 0 gets the general one.
        if (text.empty()) text = run.errorCode != 0 ? GetDocumentOpenErrorText(run.errorCode) : CARVEL_TR(L"打开文档失败。");
        ShowNotice(L"打开文档错误", text);
        return false;
    }
    return true;
}

// Needs a document from CopyAndOpenTemplate. A document that is no family ends the flow, and the
// run then closes it, as it has not been shown.
bool NewFileCmd::CheckOpenedDocument(Execution& run) {
    IDocument* pDocument = run.pDocument;
    if (!pDocument->IsFamilyDocument()) {
        ShowNotice(L"打开文档错误", CARVEL_TR(L"正在打开的文档不是族文档，请确认后重新打开。"));
        return false;
    }
    if (pDocument->IsOpenedWhileOccupied()) {
        // The error code kept from the open call selects the notice; none of these cases ends the
        // flow.
        if (run.errorCode == DocumentOpen_OccupiedReadOnly) {
            ShowNotice(L"打开文档", CARVEL_TR(L"文件已经被另一个程序占用，本次打开是只读模式"));
        } else if (run.errorCode == DocumentOpen_NoWritePermissionReadOnly) {
            ShowNotice(L"打开文档", CARVEL_TR(L"程序没有对文件的修改权限，本次打开是只读模式"));
        } else if (run.errorCode != 0) {
            UI_WARN(L"未处理错误类型");
        }
    }
    // Follows the family check, so a refused document is not renamed.
    DocumentPathUtils::SetToUniqueTempProjectName(pDocument);
    return true;
}

bool NewFileCmd::PrepareUiDocument(Execution& run, bool reuseCurrent) {
    UserTransactionUtils::SetTransactionErrorProcessor(run.pDocument, NewOwnerPtr<UiTransactionErrorProcessor>());
    const std::vector<ElementId> modelViewIds =
        DocUtil::GetElementIdsByCategory(run.pDocument, BuiltInCategoryUniIdentities::BICU_MODEL_VIEW);
    // Without a model view there would be no view id for the step that opens the view.
    if (modelViewIds.empty()) {
        run.warning = L"DB Document中没有ModelView！";
        return false;
    }
    run.pManager = IUiDocumentViewManager::Get();
    if (!run.pManager) {
        run.warning = L"pUiDocmentViewManager为空？";
        return false;
    }
    // The current UI document counts only when it shows this document (the one the host prepared).
    IUiDocument* pCurrent = reuseCurrent ? run.pManager->GetCurrentUiDocument() : nullptr;
    run.pUiDocument = pCurrent && pCurrent->GetDbDocument() == run.pDocument ? pCurrent
                                                                              : run.pManager->CreateUiDocument(run.pDocument);
    if (!run.pUiDocument) {
        run.warning = L"pUIDoc为空";
        return false;
    }
    // Chosen from a list known to hold at least one view; both view steps open this id.
    run.viewId = UIDocViewConfig::ChooseModelView(run.pUiDocument, modelViewIds);
    return true;
}

bool NewFileCmd::OpenViewInNewUi(Execution& run) {
    // Set before the view opens, since SendDefaultCommand later asks the current view for its
    // default command.
    run.pManager->SetDefaultCommandId(L"zmModifyCmd");
    IUiView* pView = run.pManager->OpenUiView(run.pUiDocument->GetId(), run.viewId, L"", 0);
    if (!pView) {
        run.warning = L"pView为空";
        return false;
    }
    // Marked as soon as the view exists, ahead of the canvas check: a missing canvas ends the flow
    // but leaves the visible document open.
    run.shown = true;
    run.pManager->ActivateUiDocument(run.pUiDocument->GetId(), -1);
    ryx::GraphicsCanvas* pGraphicsCanvas = ryx::GraphicsCanvas::get();
    if (!pGraphicsCanvas) {
        run.warning = L"pGraphicsCanvas无效";
        return false;
    }
    if (IUiManager* pUiManager = IUiManager::Get()) pUiManager->ActivateWindow(pGraphicsCanvas->windowId());
    return true;
}

// Shows the side panels for the new UI document first, then opens the view. If the view fails to
// open, the step ends without a warning and the run closes the document.
bool NewFileCmd::OpenViewInClassicUi(Execution& run) {
    PropertyPalette::DisplayPanel();
    ModelViewDlgUtils::DisplayPanel(L"traxModelViewDlg", run.pUiDocument);
    if (run.pDocument->IsFamilyDocument()) SideToolBarDlg::DisplayPanel(run.pUiDocument);
    IMainWindow* pMainWindow = IMainWindow::GetMainWindow();
    if (!pMainWindow || !pMainWindow->OpenModelView(run.pUiDocument->GetId(), run.viewId, nullptr, L"")) return false;
    run.shown = true;
    // Switching the ribbon page is optional: without a configuration or a ribbon bar it is skipped
    // and the flow goes on.
    if (IUIConfiguration_Deprecated* pConfiguration = IUIConfiguration_Deprecated::GetImpl()) {
        if (IRibbonBar* pRibbonBar = pMainWindow->GetRibbonBar())
            pRibbonBar->ActivatePage(pConfiguration->GetPageName(run.pDocument));
    }
    run.pManager = IUiDocumentViewManager::Get();
    if (!run.pManager) {
        run.warning = L"pUiDocmentViewManager为空？";
        return false;
    }
    return true;
}

// Uses the manager untested, so it may run only after a view step has succeeded. With no current
// view, nothing is sent.
void NewFileCmd::SendDefaultCommand(Execution& run) {
    IUiView* pCurrentView = run.pManager->GetCurrentUiView();
    if (pCurrentView) ActionManager::SendCommand(pCurrentView->GetDefaultCommandId());
}

}  // namespace vexa
