/*
 * Runs the Revit exporter on one file and cleans up after it. The path comes from the first
 * command parameter or from a dialog; the exporter library is then loaded, its conversion function
 * is called, and the XML text it returns is parsed. That answer names a directory, whose parent
 * folder is deleted under a strict location check. Most failures end the command silently; the
 * success message needs an answer with the expected root element.
 */
#include "import/ExportRevitAutoTestCmd.h"

#include <pugixml.hpp>

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"

namespace vexa {
namespace {

const wchar_t* const kExporterLibrary = L"libInterOpRevitProject.so";
using ConvertToRevitFunction = const wchar_t* (*)(const wchar_t*, int);

std::wstring ExportTitle() { return CARVEL_TR(L"导出Revit"); }

/*! Unloads the library when it goes. */
class LoadedModule {
public:
    // Takes over the handle, which may be null when loading failed; the destructor then has
    // nothing to unload.
    explicit LoadedModule(FileSystem::ModuleHandle module) : m_module(module) {}
    ~LoadedModule() {
        if (m_module) FileSystem::UnloadModule(m_module);
    }
    // Not copyable: two owners of one handle would unload the library twice.
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    FileSystem::ModuleHandle Get() const { return m_module; }

private:
    FileSystem::ModuleHandle m_module;
};

/*! Removes the folder before the last separator of the exporter's "dir", only when it lies strictly
    below the host's temporary folder once links are resolved: the text comes from outside. */
void RemoveExportFolder(const std::wstring& dir) {
    // Both separators count. "/tmp/job/xml" gives "/tmp/job", and so does "/tmp/job/"; a text
    // without a separator names no folder and is ignored.
    const size_t cut = dir.find_last_of(L"/\\");
    if (cut == std::wstring::npos) return;
    const std::wstring folder = dir.substr(0, cut);
    const std::wstring canonicalTemp = FileSystem::GetCanonicalPath(FileSystem::GetTempDirPath());
    const std::wstring canonical = FileSystem::GetCanonicalPath(folder);
    // The added "/" makes the test strict: with "/tmp" as the temporary folder, neither "/tmp"
    // itself nor "/tmpother/a" passes, but "/tmp/job" does.
    if (folder.empty() || canonicalTemp.empty() || !StringUtil::StartsWith(canonical, canonicalTemp + L"/")) {
        UI_WARN(L"导出目录不在临时目录下，不删除：" + folder);
        return;
    }
    // Deletes the resolved path that was just checked, not the text received, so the check and the
    // deletion speak of the same path.
    FileUtility::RemoveAll(canonical);
}

}  // namespace

ExportRevitAutoTestCmd::ExportRevitAutoTestCmd() : CommandBase(L"zmExportRevitAutoTest", true) {}

bool ExportRevitAutoTestCmd::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> ExportRevitAutoTestCmd::ExecuteCommand(const CommandParameters& parameters) {
    std::wstring path;
    if (!parameters.empty()) {
        path = LogManager::Get()->GetAbsolutePathForLog(parameters.begin()->second.AsWString());
    } else {
        path = UiCommonDialog::ShowOpenFileDialog(CARVEL_TR(L"打开pvd文件"), L"", L"pvd(*.pvd)", false);
        if (path.empty()) return nullptr;
    }

    const std::wstring libraryPath = FilePath::Combine(FileSystem::GetAddinsDirPath(), kExporterLibrary);
    // Checked before loading, so that a missing library gives the user a message with the full
    // path.
    if (!FileInfo(libraryPath).IsFile()) {
        UiCommonDialog::ShowMessageBox(ExportTitle(), CARVEL_TR(L"找不到导出库：") + libraryPath,
                                       MessageBoxButtons::Notice);
        return nullptr;
    }
    // Stays in scope to the end of the command, because the function pointer and the text it
    // returns are used while the library must still be loaded.
    LoadedModule library(FileSystem::LoadModule(libraryPath));
    if (!library.Get()) return nullptr;
    // The cast is unchecked: ConvertToRevitFunction must match the signature the library exports,
    // or the call is undefined.
    auto convert = reinterpret_cast<ConvertToRevitFunction>(FileSystem::GetModuleFunction(library.Get(), "ConvertToRevit"));
    if (!convert) return nullptr;
    const wchar_t* answer = convert(path.c_str(), 0);
    if (!answer || !*answer) return nullptr;

    pugi::xml_document xml;
    if (!xml.load_string(StringUtil::ToString(answer).c_str())) return nullptr;
    const pugi::xml_node root = xml.child("InterOpToRevit");
    if (!root) return nullptr;
    // "XmlDir" goes before "FamilyXmlDir". When both are absent, pugixml's null node yields an
    // empty "dir", and only the removal is skipped.
    pugi::xml_node dirNode = root.child("XmlDir");
    if (!dirNode) dirNode = root.child("FamilyXmlDir");
    const std::wstring dir = StringUtil::ToWString(dirNode.attribute("dir").value());
    if (dirNode && !dir.empty()) RemoveExportFolder(dir);
    UiCommonDialog::ShowMessageBox(ExportTitle(), CARVEL_TR(L"导出成功"), MessageBoxButtons::Notice);
    return nullptr;
}

}  // namespace vexa
