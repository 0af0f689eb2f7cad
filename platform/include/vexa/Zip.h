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
    a "..", "." or empty part, split at "/" or "\\") or that is a link makes the whole package
    refused. It never makes or follows a link and writes only inside the folder. */
bool Unpack(const std::wstring& zipPath, const std::wstring& folder, std::wstring* pError = nullptr);
// Packs every regular file below the folder into a new archive (names relative, with "/").
bool Pack(const std::wstring& folder, const std::wstring& zipPath, std::wstring* pError = nullptr);
// The same, with the entries of those names taken from the texts given instead of the folder.
bool PackWith(const std::wstring& folder, const std::map<std::wstring, std::string>& replaced,
              const std::wstring& zipPath, std::wstring* pError = nullptr);
/*! Writes an archive from names and contents (for fixtures and small packages), names as given;
    the entries named in links are stored as symbolic links to their content. */
bool PackEntries(const std::vector<std::pair<std::wstring, std::string>>& entries, const std::wstring& zipPath,
                 std::wstring* pError = nullptr, const std::vector<std::wstring>& links = {});

}  // namespace ZipUtils

/*! The host's ZIP reader: one package open at a time, unpacked whole with ZipUtils' rules. */
class ZipInput {
public:
    ZipInput();
    ~ZipInput();
    ZipInput(const ZipInput&) = delete;
    ZipInput& operator=(const ZipInput&) = delete;

    // False when the file is no readable archive.
    bool OpenZipFile(const std::wstring& zipPath);
    // Every entry below the folder (ZipUtils::Unpack); false, and the package refused, otherwise.
    bool TakeAll(const std::wstring& folder);
    void CloseZipFile();
    const std::wstring& GetLastError() const { return m_error; }

private:
    struct Archive;
    Archive* m_pArchive = nullptr;
    std::wstring m_error;
};
}  // namespace vexa
