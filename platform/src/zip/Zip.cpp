#include <zip.h>

#include <memory>

#include "vexa/Core.h"
#include "vexa/FileSystem.h"
#include "vexa/Zip.h"

namespace vexa {
namespace ZipUtils {
namespace {

constexpr zip_uint64_t kMaxUnpackedBytes = 1ull << 31;

void SetError(std::wstring* pError, const std::wstring& text) {
    if (pError) *pError = text;
}

struct ArchiveCloser {
    void operator()(zip_t* p) const {
        if (p) zip_discard(p);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenForReading(const std::wstring& zipPath, std::wstring* pError) {
    int error = 0;
    zip_t* p = zip_open(StringUtil::ToString(zipPath).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!p) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        SetError(pError, L"not a readable package: " + StringUtil::ToWString(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return Archive(p);
}

// "a/b" stays; absolute names, empty parts, "." and ".." refuse the entry.
bool SafeEntryName(std::wstring name, std::wstring& out) {
    for (wchar_t& c : name)
        if (c == L'\\') c = L'/';
    const bool directory = !name.empty() && name.back() == L'/';
    if (directory) name.pop_back();
    if (name.empty() || name[0] == L'/') return false;
    for (const std::wstring& part : StringUtil::SplitString(name, L"/", true))
        if (part.empty() || part == L"." || part == L"..") return false;
    out = directory ? name + L"/" : name;
    return true;
}

bool ReadIndex(zip_t* pArchive, zip_uint64_t index, std::string& bytes, std::wstring* pError) {
    zip_stat_t st;
    if (zip_stat_index(pArchive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        SetError(pError, L"an entry cannot be read");
        return false;
    }
    if (st.size > kMaxUnpackedBytes) {
        SetError(pError, L"an entry is too large");
        return false;
    }
    zip_file_t* pFile = zip_fopen_index(pArchive, index, 0);
    if (!pFile) {
        SetError(pError, L"an entry cannot be opened");
        return false;
    }
    bytes.resize(static_cast<size_t>(st.size));
    const zip_int64_t n = bytes.empty() ? 0 : zip_fread(pFile, &bytes[0], st.size);
    zip_fclose(pFile);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        SetError(pError, L"an entry is damaged");
        return false;
    }
    return true;
}

bool Close(zip_t* pArchive, std::wstring* pError) {
    if (zip_close(pArchive) == 0) return true;
    SetError(pError, L"the package cannot be written: " + StringUtil::ToWString(zip_strerror(pArchive)));
    zip_discard(pArchive);
    return false;
}

// Every entry gets the same time (1980-01-01 00:00, the first the format holds) and mode, so an
// unchanged package writes the same bytes whenever and wherever it is written.
void FixEntryStamp(zip_t* pArchive, zip_int64_t index, bool folder) {
    const zip_uint16_t dosTime = 0;
    const zip_uint16_t dosDate = (1 << 5) | 1;
    const zip_uint32_t mode = folder ? 040755 : 0100644;
    zip_file_set_dostime(pArchive, static_cast<zip_uint64_t>(index), dosTime, dosDate, 0);
    zip_file_set_external_attributes(pArchive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16);
}

}  // namespace

bool ListEntries(const std::wstring& zipPath, std::vector<std::wstring>& names, std::wstring* pError) {
    Archive archive = OpenForReading(zipPath, pError);
    if (!archive) return false;
    names.clear();
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.push_back(StringUtil::ToWString(name ? name : ""));
    }
    return true;
}

bool ReadEntry(const std::wstring& zipPath, const std::wstring& name, std::string& bytes, std::wstring* pError) {
    Archive archive = OpenForReading(zipPath, pError);
    if (!archive) return false;
    const zip_int64_t index = zip_name_locate(archive.get(), StringUtil::ToString(name).c_str(), 0);
    if (index < 0) {
        SetError(pError, L"no entry " + name);
        return false;
    }
    return ReadIndex(archive.get(), static_cast<zip_uint64_t>(index), bytes, pError);
}

bool Unpack(const std::wstring& zipPath, const std::wstring& folder, std::wstring* pError) {
    Archive archive = OpenForReading(zipPath, pError);
    if (!archive) return false;
    if (!FileUtility::CreateDirectories(folder)) {
        SetError(pError, L"cannot create " + folder);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        std::wstring name;
        if (!raw || !SafeEntryName(StringUtil::ToWString(raw), name)) {
            SetError(pError, L"an entry name leaves the package: " + StringUtil::ToWString(raw ? raw : ""));
            return false;
        }
        const std::wstring target = FilePath::Combine(folder, name);
        if (name.back() == L'/') {
            if (!FileUtility::CreateDirectories(target)) return false;
            continue;
        }
        std::string bytes;
        if (!ReadIndex(archive.get(), static_cast<zip_uint64_t>(i), bytes, pError)) return false;
        total += bytes.size();
        if (total > kMaxUnpackedBytes) {
            SetError(pError, L"the package is too large");
            return false;
        }
        const std::wstring dir = FilePath(target).GetDirectoryName();
        if (!FileUtility::CreateDirectories(dir) || !FileUtility::WriteFile(target, bytes)) {
            SetError(pError, L"cannot write " + target);
            return false;
        }
    }
    return true;
}

bool Pack(const std::wstring& folder, const std::wstring& zipPath, std::wstring* pError) {
    int error = 0;
    zip_t* pArchive = zip_open(StringUtil::ToString(zipPath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!pArchive) {
        SetError(pError, L"cannot create " + zipPath);
        return false;
    }
    for (const std::wstring& name : FileUtility::GetFilesRecursively(folder)) {
        const std::string full = StringUtil::ToString(FilePath::Combine(folder, name));
        zip_source_t* pSource = zip_source_file(pArchive, full.c_str(), 0, -1);
        const zip_int64_t index =
            pSource ? zip_file_add(pArchive, StringUtil::ToString(name).c_str(), pSource, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (pSource) zip_source_free(pSource);
            SetError(pError, L"cannot add " + name);
            zip_discard(pArchive);
            return false;
        }
        zip_set_file_compression(pArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        FixEntryStamp(pArchive, index, false);
    }
    return Close(pArchive, pError);
}

bool PackEntries(const std::vector<std::pair<std::wstring, std::string>>& entries, const std::wstring& zipPath,
                 std::wstring* pError) {
    int error = 0;
    zip_t* pArchive = zip_open(StringUtil::ToString(zipPath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!pArchive) {
        SetError(pError, L"cannot create " + zipPath);
        return false;
    }
    for (const auto& e : entries) {
        if (!e.first.empty() && e.first.back() == L'/') {
            const zip_int64_t index = zip_dir_add(pArchive, StringUtil::ToString(e.first).c_str(), ZIP_FL_ENC_UTF_8);
            if (index >= 0) FixEntryStamp(pArchive, index, true);
            continue;
        }
        // The archive reads the bytes when it is closed; they live in `entries` until then.
        zip_source_t* pSource = zip_source_buffer(pArchive, e.second.data(), e.second.size(), 0);
        const zip_int64_t index =
            pSource ? zip_file_add(pArchive, StringUtil::ToString(e.first).c_str(), pSource,
                                   ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                    : -1;
        if (index < 0) {
            if (pSource) zip_source_free(pSource);
            SetError(pError, L"cannot add " + e.first);
            zip_discard(pArchive);
            return false;
        }
        FixEntryStamp(pArchive, index, false);
    }
    return Close(pArchive, pError);
}

}  // namespace ZipUtils
}  // namespace vexa
