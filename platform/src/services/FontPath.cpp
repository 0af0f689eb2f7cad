/*
 * Finds a font file by its exact, case-sensitive name in the system font folders and their
 * subfolders. The first match in folder order wins; an empty string means no match or a name
 * containing a slash.
 */
#include "ServicesState.h"
#include "vexa/FileSystem.h"

namespace vexa {

std::wstring FontPath::GetSystemFontPath(const std::wstring& name) {
    if (name.empty() || name.find(L'/') != std::wstring::npos) return std::wstring();
    for (const std::wstring& folder : ServicesState::Instance().systemFontFolders) {
        if (!FileInfo(folder).IsDirectory()) continue;
        for (const std::wstring& file : FileUtility::GetFilesRecursively(folder)) {
            const size_t slash = file.find_last_of(L'/');
            if ((slash == std::wstring::npos ? file : file.substr(slash + 1)) == name) return folder + L"/" + file;
        }
    }
    return std::wstring();
}

}  // namespace vexa
