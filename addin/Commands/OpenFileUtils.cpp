/*
 * Gives the file-opening commands their shared text formatting, user notices, path checks and host
 * queries. The functions keep no state between calls. The checks answer false to stop the caller's
 * flow: some tell the user themselves, while FindReplayedFilePath hands back a warning for the
 * caller to report.
 */
#include "Commands/OpenFileUtils.h"

#include <unistd.h>

#include <sstream>
#include <vector>

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "tfam/Family.h"
#include "vexa/Config.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

std::wstring Int64ToWString(int64_t value) {
    // The stream follows the global C++ locale, so a locale with digit grouping may put separators
    // into the number, which std::to_wstring would not do.
    std::wostringstream out;
    out << value;
    return out.str();
}

// Codes 6 and 7 describe a file opened read-only, so having a text here does not by itself mean
// that the open failed.
std::wstring GetDocumentOpenErrorText(int errorCode) {
    switch (errorCode) {
        case 0: return CARVEL_TR(L"没有错误");
        case 1: return CARVEL_TR(L"路径不存在");
        case 2: return CARVEL_TR(L"不是文件");
        case 3: return CARVEL_TR(L"文件破损");
        case 4: return CARVEL_TR(L"模型加载错误");
        case 5: return CARVEL_TR(L"材质加载错误");
        case 6: return CARVEL_TR(L"文件被另一个程序占用，以只读方式打开");
        case 7: return CARVEL_TR(L"程序对文件没有写权限，以只读方式打开");
        case 8: return CARVEL_TR(L"文档已经打开，重复打开已打开的文档。");
        case 9: return CARVEL_TR(L"文档已被链接方式打开");
        case 10: return CARVEL_TR(L"对象含有错误数据");
        case 11: return CARVEL_TR(L"含有不认识的对象。比如数据定义模块未加载。");
        default: return CARVEL_TR(L"未知错误");
    }
}

// The units are not passed through CARVEL_TR, so the tracked text does not vary with the UI
// language.
std::wstring GetTrackingDateTimeText(const DateTime& time) {
    return std::to_wstring(time.GetYear()) + L"年" + std::to_wstring(time.GetMonth()) + L"月" +
           std::to_wstring(time.GetDay()) + L"日 " + std::to_wstring(time.GetHour()) + L"时" +
           std::to_wstring(time.GetMinute()) + L"分" + std::to_wstring(time.GetSeconds()) + L"秒";
}

void ChangeToAllShowItem(IUiDocumentViewManager* pUiDocViewMgr) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocViewMgr, L"pUiDocViewMgr为空");
    ryx::ToolDefinitionManager* pToolManager = ryx::ToolDefinitionManager::get();
    if (!pToolManager) return;
    ryx::ToolDefinition* pDefinition = pToolManager->toolDefinition(L"ryxDocumentDropDownButton");
    // The cast of a null definition gives null, so the test below covers both a missing tool and
    // one of another type.
    auto* pDropDown = dynamic_cast<ryx::DropdownMenuToolDefinition*>(pDefinition);
    if (!pDropDown) return;
    const int count = static_cast<int>(pUiDocViewMgr->GetAllUiDocuments().size());
    // The index equals the number of open UI documents.
    if (count >= 2) pDropDown->setCurrentIndex(count);
}

// When the key is missing, value keeps what it held before.
bool ReadTextParameter(const CommandParameters& parameters, const wchar_t* key, std::wstring& value) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return false;
    value = it->second.AsWString();
    return true;
}

// Translates the title itself but shows the text as given, so callers pass a raw title and a text
// already translated.
void ShowNotice(const wchar_t* title, const std::wstring& text, int buttons) {
    UiCommonDialog::ShowMessageBox(CARVEL_TR(title), text, buttons);
}

bool FindReplayedFilePath(const CommandParameters& parameters, std::wstring& path, std::wstring& warning) {
    auto it = parameters.find(L"FilePath");
    if (it == parameters.end()) {
        warning = L"所需的参数FilePath不存在";
        return false;
    }
    path = LogManager::Get()->GetAbsolutePathForLog(it->second.AsWString());
    // A folder fails here as well as a missing path. The path has been written by then, so callers
    // must go by the result.
    if (!FileInfo(path).IsFile()) {
        warning = L"打开文件命令在回放时没有找到指定的文件：" + path;
        return false;
    }
    return true;
}

bool CheckValidFileName(const std::wstring& path) {
    // Only the last part of the path is checked, extension included; folder names are not.
    if (tfam::NameHelper::CheckValidName(FilePath(path).GetFileName())) return true;
    UiCommonDialog::ShowMessageBox(
        CARVEL_TR(L"打开文件失败"),
        CARVEL_TR(L"文件名包含非法符号：\\, /, :, *, ?, \", <, >, |, '，请修改文件名后尝试重新打开！"),
        MessageBoxButtons::Notice);
    return false;
}

bool CheckFileNotOpen(const std::wstring& path) {
    if (!IDocumentManager::Get()->IsDocumentOpened(path)) return true;
    UiCommonDialog::ShowMessageBox(CARVEL_TR(L"重复打开文件"),
                                   CARVEL_TR(L"文件") + FilePath(path).GetFileNameWithoutExtension() +
                                       CARVEL_TR(L"已经被打开过，不能重复打开"),
                                   MessageBoxButtons::DuplicateNotice);
    return false;
}

std::wstring GetExeDirPath() {
    // The process's own executable link, read with a buffer that grows until the path fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return L"";
        // readlink cuts a long path short without an error and adds no terminator. A completely
        // filled buffer may thus hold a truncated path and is retried at double size, 256 then 512
        // bytes; a shorter result is complete, and its length n bounds the string.
        if (static_cast<size_t>(n) < buffer.size()) {
            const std::wstring path = StringUtil::ToWString(std::string(buffer.data(), static_cast<size_t>(n)));
            const size_t slash = path.find_last_of(PathSeparator());
            // The slash is kept, so "/opt/host/app" gives "/opt/host/" and a file name can be
            // appended directly.
            return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring PathSeparator() { return L"/"; }

bool IsInHouseMode() {
    IPublishConfig* pConfig = IPublishConfig::Get();
    const IConfigRecord* pRecord = pConfig ? pConfig->GetConfigRecord(PublishConfigRecordNames::InHouseMode) : nullptr;
    // A missing configuration also leaves the record null, so both cases count as in-house.
    return !pRecord || pRecord->GetValueAsBool();
}

}  // namespace vexa
