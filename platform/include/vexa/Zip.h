// ZIP packages (the family file is one).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vexa {
namespace ZipUtils {

// Names of the entries, in archive order; false when the file is no readable archive.
bool ListEntries(const std::wstring& zipPath, std::vector<std::wstring>& names, std::wstring* pError = nullptr);
bool ReadEntry(const std::wstring& zipPath, const std::wstring& name, std::string& bytes,
               std::wstring* pError = nullptr);
/*! Unpacks every entry below the folder. An entry whose name would leave the folder (absolute,
    "..", empty) makes the whole package refused. */
bool Unpack(const std::wstring& zipPath, const std::wstring& folder, std::wstring* pError = nullptr);
// Packs every regular file below the folder into a new archive (names relative, with "/").
bool Pack(const std::wstring& folder, const std::wstring& zipPath, std::wstring* pError = nullptr);
// The same, with the entries of those names taken from the texts given instead of the folder.
bool PackWith(const std::wstring& folder, const std::map<std::wstring, std::string>& replaced,
              const std::wstring& zipPath, std::wstring* pError = nullptr);
// Writes an archive from names and contents (for fixtures and small packages).
bool PackEntries(const std::vector<std::pair<std::wstring, std::string>>& entries, const std::wstring& zipPath,
                 std::wstring* pError = nullptr);

}  // namespace ZipUtils
}  // namespace vexa
