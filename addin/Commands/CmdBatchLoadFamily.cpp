/*
 * Gathers the family files under a folder, then loads them one after another into the current
 * document inside a single user transaction. The folder comes from the "FilePath" parameter or
 * from the folder dialog. The recursive collector fills one list before the document is looked up,
 * and the load loop then turns that list into loaded families and a text report. A file that fails
 * is reported and passed over, so the ones after it still get their turn.
 */
#include "Commands/CmdBatchLoadFamily.h"

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Ui.h"

namespace {

// The options of every load: a family loaded already takes the file's values without a question.
constexpr int kOverwriteFoundFamily = 1;

}  // namespace

CmdBatchLoadFamily::CmdBatchLoadFamily() : CommandBase(L"zmCmdTestBatchLoadFamily", true) {}

bool CmdBatchLoadFamily::IsEnabled() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool CmdBatchLoadFamily::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

void CmdBatchLoadFamily::CollectFamilyFiles(const std::wstring& folder, const std::wstring& extension,
                                            std::vector<std::wstring>& files) {
    // A path that is no directory adds nothing, so a wrong "FilePath" leads to a report of 0
    // files, not to an early return.
    if (!vexa::FileInfo(folder).IsDirectory()) return;
    // Extension and name are both lowered before they are compared: with the extension ".fmx", a
    // file "Door.FMX" is taken.
    const std::wstring lowerExtension = vexa::StringUtil::ToLower(extension);
    for (vexa::DirectoryIterator it(folder); it.IsValid(); it.Next()) {
        const std::wstring name = it.GetName();
        // Without this skip, an entry for the folder itself or its parent would send the recursion
        // round without end.
        if (name == L"." || name == L"..") continue;
        if (it.GetKind() == vexa::DirectoryIterator::Folder) {
            CollectFamilyFiles(it.GetFullName(), extension, files);
            continue;
        }
        if (it.GetKind() != vexa::DirectoryIterator::File) continue;
        // The name's ending decides, not the text of the path: "a.fmx.bak" and a folder "x.fmx" hold none.
        if (!vexa::StringUtil::EndsWith(vexa::StringUtil::ToLower(name), lowerExtension)) continue;
        files.push_back(vexa::FilePath(it.GetFullName()).GetFullPath());
    }
}

vexa::OwnerPtr<vexa::IAction> CmdBatchLoadFamily::ExecuteCommand(const vexa::CommandParameters& parameters) {
    std::wstring folder;
    auto it = parameters.find(L"FilePath");
    if (it != parameters.end()) {
        folder = vexa::LogManager::Get()->GetAbsolutePathForLog(it->second.AsWString());
    } else {
        folder = vexa::UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开构件文件夹"),
                                                          vexa::FileSystem::GetWorkingDirPath(), L"", true);
        // An empty answer, as from a cancelled dialog, ends the command before a transaction
        // exists.
        if (folder.empty()) return nullptr;
    }

    std::vector<std::wstring> files;
    CollectFamilyFiles(folder, vexa::IDocumentManager::Get()->GetFileExtensions()->GetDocumentFileExtension(), files);

    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) return nullptr;
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"载入含有族的文件夹"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"创建事务不成功？");

    std::wstring report = L"总共找到 " + std::to_wstring(files.size()) + L" 个族文件\n";
    const vexa::FamilyLoadOptionsDefaultImpl options(kOverwriteFoundFamily);
    // The error text is declared inside the loop, so one file's reason cannot show up under the
    // next.
    for (const std::wstring& path : files) {
        report += vexa::FilePath(path).GetFileName();
        std::wstring errorText;
        if (vexa::UiPlatformUtils::LoadFamily(pDoc, path, errorText, options)) {
            report += L"    load success\n";
            continue;
        }
        UI_WARN(L"载入族失败！" + errorText + path);
        report += L"    load failed " + errorText + L" \n";
    }
    // Whatever loaded stays, also when some files failed.
    opTransaction->Commit();
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"选择的文件夹"), report, vexa::MessageBoxButtons::Notice);
    return nullptr;
}
