/*
 * Imports a Revit package into the current document. OpenFile unpacks it into a fresh folder and
 * finds the main XML; ExecuteCommand parses that, checks the version and chooses by the root's
 * type. Only a family package in a family document is converted, in one user transaction. The
 * unpacked folder has to last until the conversion ends: OpenFile removes it on its own failures,
 * and from then on a scope guard does.
 */
#include "import/ImportRevitCmd.h"

#include <map>

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "LoadTimeStatics.h"
#include "import/ImportRevitFamily.h"
#include "import/ImportUtility.h"
#include "tfam/FamilyUi.h"
#include "vexa/CommonDialog.h"
#include "vexa/Config.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/Geometry.h"
#include "vexa/Guid.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"
#include "vexa/Zip.h"

namespace vexa {
namespace {

// Relative, so that joining them to the per-run folder stays inside it.
const wchar_t* const kMainXmlPlaces[] = {L"revit2TRAX/Project/InterOpToTRAX.xml", L"revit2TRAX/InterOpToTRAX.xml"};

/*! Removes the per-run folder when it goes, so every way out of the command leaves none. */
class PerRunFolder {
public:
    // Keeps a reference to the command, so the guard must not outlive it; as a local of
    // ExecuteCommand it does not.
    PerRunFolder(ImportRevitCmd& command, const std::wstring& folder) : m_command(command), m_folder(folder) {}
    ~PerRunFolder() { Remove(); }
    PerRunFolder(const PerRunFolder&) = delete;
    PerRunFolder& operator=(const PerRunFolder&) = delete;
    // May run early and again from the destructor: RemoveTempDirectory skips a folder that no
    // longer exists.
    void Remove() { m_command.RemoveTempDirectory(m_folder); }

private:
    ImportRevitCmd& m_command;
    std::wstring m_folder;
};

std::wstring ImportTitle() { return CARVEL_TR(L"导入Revit"); }

// The instruction box of a family document; true when the user confirms.
bool ConfirmInstructions() {
    // Compared without regard to case; any other application name gets the second wording.
    const std::wstring name = StrICmp(ZmEditFamilyUtils::GetProjectAppName(), L"AppBrindle") == 0 ? L"BRINDLE" : L"TRAX";
    const std::wstring text = CARVEL_TR(L"请在Revit中找到\"" + name + L"\"的选项卡，点击导出" + name + L"后，在" + name +
                                        L"中载入导出的文件即可。");
    return UiCommonDialog::ShowMessageBox(ImportTitle(), text, MessageBoxButtons::OkCancel) == MessageBoxResult::Ok;
}

std::wstring PackagePath(const CommandParameters& parameters) {
    // An empty result makes OpenFile ask with its dialog. Otherwise the first parameter counts,
    // whatever its name.
    if (parameters.empty()) return std::wstring();
    return LogManager::Get()->GetAbsolutePathForLog(parameters.begin()->second.AsWString());
}

// A missing attribute reads as an empty text, since pugixml returns "" for it.
std::wstring Text(const pugi::xml_attribute& attribute) { return StringUtil::ToWString(attribute.value()); }

}  // namespace

ImportRevitCmd::ImportRevitCmd() : CommandBase(L"zmImportRevit", true) {}

bool ImportRevitCmd::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> ImportRevitCmd::ExecuteCommand(const CommandParameters& parameters) {
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ImportCompositeCmd", L"导入族", true, {}, {});
    IUiDocumentViewManager* pUiDocViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocViewManager, nullptr, L"pUiDocViewManager为空");
    IUiDocument* pIUiDoc = pUiDocViewManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pIUiDoc, nullptr, L"pIUiDoc为空");
    IDocument* pDoc = pIUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    // Asked before anything is unpacked, so cancelling leaves no folder behind.
    if (pDoc->IsFamilyDocument() && !ConfirmInstructions()) return nullptr;

    ImportUtility::WriteImportLogLine(L"开始Revit到TRAX文件转换...");
    std::wstring folder;
    std::wstring mainXmlPath;
    if (!OpenFile(PackagePath(parameters), folder, mainXmlPath)) return nullptr;
    // Created only after OpenFile succeeded, and before the first return that would otherwise
    // leave the unpacked files on disk.
    PerRunFolder perRunFolder(*this, folder);

    pugi::xml_document xml;
    if (!xml.load_file(StringUtil::ToString(mainXmlPath).c_str(), pugi::parse_default, pugi::encoding_auto)) {
        ImportUtility::WriteImportLogLine(L"中间文件加载失败");
        UI_WARN(L"加载XML文件失败");
        return nullptr;
    }
    const pugi::xml_node root = xml.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_UNLESS(root, nullptr, L"rootNode为空");
    if (!CheckFileVersion(root)) return nullptr;

    const std::wstring type = Text(root.attribute("type"));
    if (StrICmp(type, L"family") == 0) {
        if (!pDoc->IsFamilyDocument()) {
            // Removed before the message box, so the files do not stay on disk while the box waits
            // for the user.
            perRunFolder.Remove();
            UiCommonDialog::ShowMessageBox(ImportTitle(), CARVEL_TR(L"所选择的为族文件，请在族文档下导入."),
                                           MessageBoxButtons::Notice);
            return nullptr;
        }
        ImportRevitFamily context;
        // The conversion gets the folder's path as well as the parsed XML, so the folder must not
        // be removed before ConvertToTRAX returns.
        context.SetExtractionFolder(folder);
        context.SetShowSummary(true);
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"转换Revit族到TRAX"), true);
        UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
        const std::wstring title = Text(root.attribute("title"));
        // Cuts at the last dot only: "door.v2.rfa" becomes "door.v2", and a title without a dot
        // stays whole. The name serves only the log lines.
        const size_t dot = title.rfind(L'.');
        const std::wstring familyName = dot == std::wstring::npos ? title : title.substr(0, dot);
        const bool hold = StringUtil::ToBool(Text(root.attribute("holdDimension")));
        ImportUtility::WriteImportLogLine(L"转换族: " + familyName + L" 开始");
        context.ConvertToTRAX(pDoc, xml, hold);
        // Committed whatever the conversion reported: what was built stays.
        opTransaction->FinishCommit();
        ImportUtility::WriteImportLogLine(L"转换族: " + familyName + L" 完成");
    } else if (StrICmp(type, L"project") == 0) {
        UI_WARN(L"仅支持项目环境");
    }
    // Reached after a conversion and also for a type other than "family", which imports nothing.
    // The files go before the view and the property panel are refreshed.
    perRunFolder.Remove();
    pIUiDoc->UpdateView(false);
    tfam::UIDocUtil::UpdatePropertyPanel({});
    return nullptr;
}

// The path is taken by value because the dialog may fill it in. On false the outputs may already
// be set, but the caller must not use them: the folder has been removed or was never made.
bool ImportRevitCmd::OpenFile(std::wstring packagePath, std::wstring& folder, std::wstring& mainXmlPath) {
    std::map<std::wstring, std::wstring> record;
    // Taken before the dialog opens, so the tracked time includes the user's choosing of the file.
    record[L"g_c_command_start"] = GetTrackingDateTimeText(DateTime::Now());
    if (packagePath.empty()) {
        packagePath = UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开2fmx文件"), L"", L"2fmx(*.2fmx)", false);
        if (packagePath.empty()) return false;
    }
    // A new GUID for each run keeps the files of two imports apart, and removing one folder cannot
    // take another run's files.
    folder = FilePath::Combine(FileSystem::GetLocalAppDataDirPath(L"AppTrax"), UniIdentity::Create(GuidUtils::Generate(), L"").GetGuidString());
    if (!FileUtility::CreateDirectories(folder)) {
        UI_WARN(L"创建目录：" + folder + L"失败");
        return false;
    }
    ZipInput zip;
    if (!zip.OpenZipFile(packagePath)) {
        UI_WARN(L"打开文件：" + packagePath + L"失败");
        RemoveTempDirectory(folder);
        return false;
    }
    if (!zip.TakeAll(folder)) {
        // Extraction may have written some files before it failed, so the whole folder goes.
        UI_WARN(L"读取文件：" + packagePath + L"失败");
        RemoveTempDirectory(folder);
        return false;
    }
    zip.CloseZipFile();

    mainXmlPath = FilePath::Combine(folder, kMainXmlPlaces[0]);
    // The place under "Project" wins when both files exist; the second is tried only when the
    // first is missing.
    if (!FileInfo(mainXmlPath).Exists()) {
        mainXmlPath = FilePath::Combine(folder, kMainXmlPlaces[1]);
        if (!FileInfo(mainXmlPath).Exists()) {
            RemoveTempDirectory(folder);
            UI_WARN(L"打开文件：" + mainXmlPath + L"失败");
            return false;
        }
    }
    // Tracking comes last, so a cancelled or failed opening is not recorded. A package that is no
    // longer a plain file skips the record but does not fail the import.
    const FileInfo package(packagePath);
    if (package.Exists() && package.IsFile()) {
        record[L"g_c_prjtype"] = L"importRevit";
        record[L"g_c_prjname"] = packagePath;
        record[L"g_c_prjsize"] = Int64ToWString(package.Size());
        record[L"g_c_command_end"] = GetTrackingDateTimeText(DateTime::Now());
        UserBehaviorTrackManager::GetInstance()->Track(L"aided_modeling", L"importFile", record, L"");
    }
    return true;
}

bool ImportRevitCmd::CheckFileVersion(const pugi::xml_node& root) {
    double packageVersion = 0;
    double importerVersion = 0;
    StringUtil::ParseDouble(Text(root.attribute("version")), packageVersion);
    StringUtil::ParseDouble(carvel::GetImportVersionText(), importerVersion);
    // Compared as numbers within a tolerance, so "1.1" and "1.10" agree. Any real difference is
    // refused, whether the package is older or newer than the importer.
    if (std::abs(packageVersion - importerVersion) <= Constants::DOUBLE_EPS) return true;
    UiCommonDialog::ShowMessageBox(ImportTitle(), CARVEL_TR(L"所选择的2fmx文件版本不一致，请重新生成2fmx文件。"),
                                   MessageBoxButtons::Notice);
    return false;
}

void ImportRevitCmd::RemoveTempDirectory(const std::wstring& folder) {
    // The empty check keeps a folder that was never named away from the recursive delete; a
    // missing folder makes the call do nothing, which allows repeated calls.
    if (!folder.empty() && FileInfo(folder).Exists()) FileUtility::RemoveAll(folder);
}

}  // namespace vexa
