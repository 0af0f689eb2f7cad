// What the importer's tests share: a new generic-model family current in the host, packages
// written from inline XML, and readers of the conversion log and the per-run folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "NewFamilyFixture.h"
#include "common/RevitPackage.h"
#include "import/ImportUtility.h"
#include "vexa/FamilyUtils.h"

class ImportRevitTest : public NewFamilyTest {
protected:
    void SetUp() override {
        NewFamilyTest::SetUp();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
        m_pFamily = CurrentDocument();
        ASSERT_NE(m_pFamily, nullptr);
    }

    // A fresh host with fresh folders and a new generic-model family current, as at the start.
    void ResetHost() {
        vexa::Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        vexa::Testing::SetCommonAppDataFolder(Path(L"appdata"));
        vexa::Testing::SetFixedDateTime(vexa::DateTime(2021, 3, 5, 9, 7, 3));
        m_pFamily = nullptr;
    }
    void ResetWithFamily() {
        ResetHost();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
        m_pFamily = CurrentDocument();
    }

    // Writes the package and imports it, confirming the instruction box.
    bool Import(const fixtures::RevitPackage& package, const std::wstring& name = L"pkg.2fmx") {
        const std::wstring path = Path(name);
        if (!package.Write(path)) return false;
        return ImportPath(path);
    }
    static bool ImportPath(const std::wstring& path) {
        vexa::Testing::QueueMessageBoxAnswer(vexa::MessageBoxResult::Ok);
        return Run(L"zmImportRevit", {{L"FilePath", path}});
    }

public:
    static size_t LogSize() { return Log().size(); }

protected:
    static std::vector<std::wstring> Log() { return vexa::Testing::GetLogLines(vexa::ImportUtility::kLogChannel); }
    static std::vector<std::wstring> Boxes() {
        std::vector<std::wstring> boxes;
        for (const vexa::MessageBoxRecord& b : vexa::Testing::GetMessageBoxes())
            boxes.push_back(b.title + L" | " + b.text + L" | " + std::to_wstring(b.buttons));
        return boxes;
    }
    // What is left under the importer's folder of the local application data.
    static std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        std::error_code ec;
        const std::string folder = vexa::StringUtil::ToString(vexa::FileSystem::GetLocalAppDataDirPath(L"AppTrax"));
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }
    std::vector<std::wstring> Families() const {
        std::vector<std::wstring> names;
        for (const vexa::IFamily* p : vexa::IFamily::GetAllFamilies(m_pFamily)) names.push_back(p->GetName());
        return names;
    }
    static bool HasWarningContaining(const std::wstring& part) {
        for (const std::wstring& w : Warnings())
            if (w.find(part) != std::wstring::npos) return true;
        return false;
    }

    vexa::IDocument* m_pFamily = nullptr;
};

// Texts the command shows or logs.
namespace importText {
const std::wstring kStart = L"开始Revit到TRAX文件转换...";
const std::wstring kAlignment = L"[族]检查模型线参照平面对齐";
// The connector section's count line, which a package without connectors writes too.
const std::wstring kNoConnectors = L"共0个MEP连接件，成功转换了0个";
const std::wstring kInstructions =
    L"导入Revit | 请在Revit中找到\"TRAX\"的选项卡，点击导出TRAX后，在TRAX中载入导出的文件即可。 | 5";
inline std::wstring Summary(const std::wstring& name, const std::wstring& text = L"") {
    return L"族:" + name + L" 转换结果汇总 | " + text + L" | 1";
}
inline std::vector<std::wstring> Converted(const std::wstring& name) {
    return {kStart, L"转换族: " + name + L" 开始", kNoConnectors, kAlignment, L"转换族: " + name + L" 完成"};
}
}  // namespace importText
