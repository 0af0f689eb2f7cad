/*
 * Reads, unpacks and writes zip packages through libzip. Before unpacking, the sizes, names and
 * link marks an archive states are checked; then each entry streams in chunks to its file, with
 * the real byte count held against the stated one. Writing only queues entries, and libzip reads
 * their sources when the archive is closed, so the caller's buffers have to live until then.
 * Failures return false with an optional text. ZipInput keeps one archive open between calls.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "../services/ServicesState.h"
#include "vexa/Core.h"
#include "vexa/FileSystem.h"
#include "vexa/Zip.h"

namespace vexa {
namespace ZipUtils {
namespace {

// An entry that claims more than this many bytes per stored byte is refused.
constexpr zip_uint64_t kMaxCompressionRatio = 1000;
// Entries are unpacked through one buffer of this size, so memory use does not grow with the
// entry.
constexpr size_t kChunkBytes = 64 * 1024;

void SetError(std::wstring* pError, const std::wstring& text) {
    if (pError) *pError = text;
}

struct ArchiveCloser {
    void operator()(zip_t* p) const {
        // Discarding closes the archive without writing, which suits archives opened only to be
        // read.
        if (p) zip_discard(p);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenForReading(const std::wstring& zipPath, std::wstring* pError) {
    int error = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive that contradicts
    // itself already fails to open.
    zip_t* p = zip_open(StringUtil::ToString(zipPath).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!p) {
        // A failed open leaves only a code, so a temporary error object turns it into text. The
        // text belongs to that object and is copied before zip_error_fini.
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        SetError(pError, L"not a readable package: " + StringUtil::ToWString(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return Archive(p);
}

// "a/b" stays; absolute names, empty parts, "." and ".." refuse the entry.
bool SafeEntryName(std::wstring name, std::wstring& out) {
    // Backslashes count as separators too, so "a\..\b" is refused just like "a/../b".
    for (wchar_t& c : name)
        if (c == L'\\') c = L'/';
    const bool directory = !name.empty() && name.back() == L'/';
    // The final slash is taken off for the test, as it would leave an empty last part, and is put
    // back afterwards because UnpackArchive tells folders by it. A bare "/" becomes empty and is
    // refused.
    if (directory) name.pop_back();
    if (name.empty() || name[0] == L'/') return false;
    for (const std::wstring& part : StringUtil::SplitString(name, L"/", true))
        if (part.empty() || part == L"." || part == L"..") return false;
    out = directory ? name + L"/" : name;
    return true;
}

// libzip marks in st.valid which fields it filled. Without both sizes the checks on ratio and
// total would work on undefined numbers.
bool StatIndex(zip_t* pArchive, zip_uint64_t index, zip_stat_t& st, std::wstring* pError) {
    if (zip_stat_index(pArchive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE)) {
        SetError(pError, L"an entry cannot be read");
        return false;
    }
    return true;
}

/*! Checks what the entries claim before anything is unpacked: their total against the host's
    limit, and each one's compression ratio. */
bool CheckClaims(zip_t* pArchive, std::wstring* pError) {
    // A negative setting becomes 0, which admits only empty entries; cast directly it would turn
    // into a huge limit.
    const zip_uint64_t limit =
        static_cast<zip_uint64_t>(std::max<int64_t>(0, ServicesState::Instance().maxPackageBytes));
    const zip_int64_t count = zip_get_num_entries(pArchive, 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (!StatIndex(pArchive, static_cast<zip_uint64_t>(i), st, pError)) return false;
        const std::wstring name = StringUtil::ToWString(st.name ? st.name : "");
        // A stored size of 0 counts as 1. Two stored bytes may thus claim 2000 bytes, and 2001 are
        // refused.
        if (st.size > kMaxCompressionRatio * std::max<zip_uint64_t>(st.comp_size, 1)) {
            SetError(pError,
                     L"an entry is compressed beyond " + std::to_wstring(kMaxCompressionRatio) + L":1: " + name);
            return false;
        }
        // Compares with the room that is left, since adding first could wrap around. With a limit
        // of 100 and 70 used, an entry of 30 passes and one of 31 fails.
        if (st.size > limit - std::min(total, limit)) {
            SetError(pError, L"the entries hold more than " + std::to_wstring(limit) + L" bytes");
            return false;
        }
        total += st.size;
    }
    return true;
}

/*! Follows text through its chunks and tells whether it is well-formed UTF-8 (no overlong forms,
    no surrogates, nothing beyond U+10FFFF, no sequence cut off at the end). */
class Utf8Check {
public:
    // The state carries over between calls, so a character may be split across chunks: E2 82 at
    // the end of one and AC at the start of the next pass.
    bool Feed(const char* p, size_t n) {
        for (size_t i = 0; i < n && m_ok;) {
            // Plain ASCII, eight bytes at a time, between sequences.
            if (m_remaining == 0 && n - i >= 8) {
                // The mask picks the top bit of each byte, and none set means eight ASCII bytes.
                // Inside a sequence this jump would miss a character that breaks off, hence the
                // test of m_remaining. memcpy avoids an unaligned read.
                uint64_t word;
                std::memcpy(&word, p + i, 8);
                if ((word & 0x8080808080808080ull) == 0) {
                    i += 8;
                    continue;
                }
            }
            Take(static_cast<unsigned char>(p[i++]));
        }
        return m_ok;
    }
    // Text that ends inside a sequence is found only here, since Feed cannot know that no more
    // bytes follow.
    bool Finish() const { return m_ok && m_remaining == 0; }

private:
    void Take(unsigned char c) {
        // The bounds set by the lead byte hold for the first byte after it, then widen to 80..BF
        // again. E0 80 fails this way, because E0 raises the lower bound to A0.
        if (m_remaining > 0) {
            if (c < m_low || c > m_high) {
                m_ok = false;
                return;
            }
            --m_remaining;
            m_low = 0x80;
            m_high = 0xBF;
            return;
        }
        if (c < 0x80) return;
        // C0 and C1 could only start overlong forms, and F5 and above lie beyond U+10FFFF. They
        // end in the last branch, as does a continuation byte without a lead.
        if (c >= 0xC2 && c <= 0xDF) {
            m_remaining = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_remaining = 2;
            // After E0, anything below A0 would be overlong; after ED, anything above 9F would be
            // a surrogate.
            if (c == 0xE0) m_low = 0xA0;
            if (c == 0xED) m_high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_remaining = 3;
            // F0 followed by less than 90 would be overlong, and F4 8F is where U+10FFFF ends.
            if (c == 0xF0) m_low = 0x90;
            if (c == 0xF4) m_high = 0x8F;
        } else {
            m_ok = false;
        }
    }

    bool m_ok = true;
    int m_remaining = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

bool IsXmlName(const std::wstring& name) {
    return name.size() > 4 && StringUtil::ToLower(name.substr(name.size() - 4)) == L".xml";
}

// XML text that says it is UTF-8 or says nothing: no byte-order mark of UTF-16 or UTF-32, no
// other encoding in its declaration.
bool ClaimsUtf8(const char* p, size_t n) {
    if (n >= 2 && ((p[0] == '\xFF' && p[1] == '\xFE') || (p[0] == '\xFE' && p[1] == '\xFF'))) return false;
    // Catches UTF-16 and UTF-32 without a mark: a leading "<" is then stored as 3C 00 or with 00
    // in front.
    if (n >= 2 && (p[0] == '\0' || p[1] == '\0')) return false;
    const std::string head(p, std::min<size_t>(n, 200));
    if (head.compare(0, 5, "<?xml") != 0) return true;
    const size_t end = head.find("?>");
    const size_t at = head.find("encoding", 0);
    // The word counts only before "?>"; further on it belongs to the content and not to the
    // declaration.
    if (at == std::string::npos || (end != std::string::npos && at > end)) return true;
    const size_t quote = head.find_first_of("\"'", at);
    if (quote == std::string::npos) return true;
    std::string encoding = head.substr(quote + 1, head.find(head[quote], quote + 1) - quote - 1);
    for (char& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding == "utf-8" || encoding == "utf8";
}

// The file descriptor closes with the object.
class NewFile {
public:
    explicit NewFile(const std::wstring& path) : m_fd(FileUtility::OpenNewFile(path)) {}
    ~NewFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    // write may take fewer bytes than offered, or be interrupted before it takes any, so the loop
    // continues from what was really taken.
    bool Write(const char* p, size_t n) {
        while (n > 0) {
            const ssize_t done = ::write(m_fd, p, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return false;
            p += done;
            n -= static_cast<size_t>(done);
        }
        return true;
    }
    // Closing can report a write error that came late, so the result counts. The descriptor is
    // forgotten first, which keeps the destructor from closing it a second time.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

struct EntryCloser {
    void operator()(zip_file_t* p) const {
        if (p) zip_fclose(p);
    }
};

/*! Passes the entry's bytes, chunk by chunk, to the sink; an entry that holds more or fewer bytes
    than it claims is damaged. */
template <class Sink>
bool StreamIndex(zip_t* pArchive, zip_uint64_t index, Sink&& sink, std::wstring* pError) {
    zip_stat_t st;
    if (!StatIndex(pArchive, index, st, pError)) return false;
    std::unique_ptr<zip_file_t, EntryCloser> pFile(zip_fopen_index(pArchive, index, 0));
    if (!pFile) {
        SetError(pError, L"an entry cannot be opened");
        return false;
    }
    std::string chunk(kChunkBytes, '\0');
    zip_uint64_t read = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(pFile.get(), &chunk[0], chunk.size());
        // Tested before the sink gets the chunk, so no byte beyond the claimed size is passed on
        // and the limits tested in CheckClaims hold for the real data too.
        if (n < 0 || read + static_cast<zip_uint64_t>(n) > st.size) {
            SetError(pError, L"an entry is damaged");
            return false;
        }
        if (n == 0) break;
        read += static_cast<zip_uint64_t>(n);
        // A sink that stops the stream sets its own error text, so none is added here.
        if (!sink(chunk.data(), static_cast<size_t>(n))) return false;
    }
    if (read != st.size) {
        SetError(pError, L"an entry is damaged");
        return false;
    }
    return true;
}

// After a failure bytes can hold the part read until then.
bool ReadIndex(zip_t* pArchive, zip_uint64_t index, std::string& bytes, std::wstring* pError) {
    bytes.clear();
    return StreamIndex(pArchive, index, [&](const char* p, size_t n) {
        bytes.append(p, n);
        return true;
    }, pError);
}

// Writes one entry to a new file, checking XML text for UTF-8 on the way.
bool UnpackIndex(zip_t* pArchive, zip_uint64_t index, const std::wstring& name, const std::wstring& target,
                 std::wstring* pError) {
    NewFile file(target);
    if (!file.IsOpen()) {
        SetError(pError, L"cannot write " + target);
        return false;
    }
    const bool xml = IsXmlName(name);
    bool first = true;
    bool checkText = false;
    Utf8Check text;
    const bool streamed = StreamIndex(pArchive, index, [&](const char* p, size_t n) {
        // Decided once, from the first chunk, because a declaration stands at the start of the
        // text. An empty entry never comes here and is not checked.
        if (first) checkText = xml && ClaimsUtf8(p, n);
        first = false;
        if (checkText && !text.Feed(p, n)) {
            SetError(pError, L"an entry is not UTF-8 text: " + name);
            return false;
        }
        if (!file.Write(p, n)) {
            SetError(pError, L"cannot write " + target);
            return false;
        }
        return true;
    }, pError);
    if (!streamed) return false;
    if (checkText && !text.Finish()) {
        SetError(pError, L"an entry is not UTF-8 text: " + name);
        return false;
    }
    if (!file.Close()) {
        SetError(pError, L"cannot write " + target);
        return false;
    }
    return true;
}

// A new archive at the path; null with the system's reason.
zip_t* CreateArchive(const std::wstring& zipPath, std::wstring* pError) {
    int error = 0;
    // Cleared so that a value left from earlier is not taken for the reason, and saved right after
    // the failure before other calls can change it.
    errno = 0;
    zip_t* pArchive = zip_open(StringUtil::ToString(zipPath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!pArchive) {
        const int reason = errno;
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        SetError(pError, L"cannot create " + zipPath + L": " +
                             StringUtil::ToWString(reason ? std::strerror(reason) : zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return pArchive;
}

// The real reading and writing happens in zip_close. If that fails the archive is still open, so
// its error text is read before it is discarded. Either way the pointer is dead afterwards.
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
    // Month 1 starts at bit 5 and day 1 fills the low bits, giving 33; the year bits count from
    // 1980 and stay 0.
    const zip_uint16_t dosDate = (1 << 5) | 1;
    // The Unix mode, file type included, goes into the upper 16 bits of the attributes;
    // IsLinkEntry reads it from there.
    const zip_uint32_t mode = folder ? 040755 : 0100644;
    zip_file_set_dostime(pArchive, static_cast<zip_uint64_t>(index), dosTime, dosDate, 0);
    zip_file_set_external_attributes(pArchive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16);
}

bool IsLinkEntry(zip_t* pArchive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(pArchive, index, 0, &system, &attributes) != 0) return false;
    // The upper half is a file mode only if the entry says it was made on Unix, so both are
    // tested.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

/*! Makes the folders of a relative name below the root one part at a time, refusing any part
    that is there already as something else than a real folder (a link is never followed). */
bool MakeFoldersBelow(const std::wstring& root, const std::wstring& relative) {
    std::wstring path = root;
    for (const std::wstring& part : StringUtil::SplitString(relative, L"/", false)) {
        path = FilePath::Combine(path, part);
        struct stat st;
        // lstat looks at the link itself. stat would report the folder behind it, and unpacking
        // could then write outside the root.
        if (::lstat(StringUtil::ToString(path).c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(StringUtil::ToString(path).c_str(), 0755) != 0) return false;
    }
    return true;
}

// All names and link marks are checked before the first folder is made, so an archive refused for
// them leaves nothing on disk. A failure in the second loop leaves what was unpacked until then.
bool UnpackArchive(zip_t* pArchive, const std::wstring& folder, std::wstring* pError) {
    if (!CheckClaims(pArchive, pError)) return false;
    const zip_int64_t count = zip_get_num_entries(pArchive, 0);
    std::vector<std::wstring> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(pArchive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        std::wstring name;
        if (!raw || !SafeEntryName(StringUtil::ToWString(raw), name)) {
            SetError(pError, L"an entry name leaves the package: " + StringUtil::ToWString(raw ? raw : ""));
            return false;
        }
        if (IsLinkEntry(pArchive, static_cast<zip_uint64_t>(i))) {
            SetError(pError, L"an entry is a link: " + name);
            return false;
        }
        names.push_back(name);
    }
    if (!FileUtility::CreateDirectories(folder)) {
        SetError(pError, L"cannot create " + folder);
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::wstring& name = names[static_cast<size_t>(i)];
        const bool directory = name.back() == L'/';
        const std::wstring target = FilePath::Combine(folder, name);
        // An archive need not list its folders, so the parents of each file are made from its own
        // name: "a/b/c.xml" needs "a" and "a/b".
        if (!MakeFoldersBelow(folder, directory ? name : FilePath(name).GetDirectoryName())) {
            SetError(pError, L"cannot write " + target);
            return false;
        }
        if (directory) continue;
        if (!UnpackIndex(pArchive, static_cast<zip_uint64_t>(i), name, target, pError)) return false;
    }
    return true;
}

}  // namespace

// Gives the names without the checks that unpacking makes, so they are not fit to build paths
// from. If the archive does not open, names is left as it was.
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

// The claims of the whole archive are checked, so one excessive entry also blocks the reading of
// the others.
bool ReadEntry(const std::wstring& zipPath, const std::wstring& name, std::string& bytes, std::wstring* pError) {
    Archive archive = OpenForReading(zipPath, pError);
    if (!archive || !CheckClaims(archive.get(), pError)) return false;
    const zip_int64_t index = zip_name_locate(archive.get(), StringUtil::ToString(name).c_str(), 0);
    if (index < 0) {
        SetError(pError, L"no entry " + name);
        return false;
    }
    return ReadIndex(archive.get(), static_cast<zip_uint64_t>(index), bytes, pError);
}

bool Unpack(const std::wstring& zipPath, const std::wstring& folder, std::wstring* pError) {
    Archive archive = OpenForReading(zipPath, pError);
    return archive && UnpackArchive(archive.get(), folder, pError);
}

bool Pack(const std::wstring& folder, const std::wstring& zipPath, std::wstring* pError) {
    return PackWith(folder, {}, zipPath, pError);
}

// Bytes in replaced take the place of the file of that name, and names the folder lacks are
// appended. A folder with a and b, and replacements for b and c, give the entries a, b and c.
bool PackWith(const std::wstring& folder, const std::map<std::wstring, std::string>& replaced,
              const std::wstring& zipPath, std::wstring* pError) {
    zip_t* pArchive = CreateArchive(zipPath, pError);
    if (!pArchive) return false;
    std::vector<std::wstring> names = FileUtility::GetFilesRecursively(folder);
    for (const auto& r : replaced)
        if (std::find(names.begin(), names.end(), r.first) == names.end()) names.push_back(r.first);
    for (const std::wstring& name : names) {
        auto it = replaced.find(name);
        // The archive reads the bytes when it is closed; they live in `replaced` until then.
        zip_source_t* pSource =
            it != replaced.end()
                ? zip_source_buffer(pArchive, it->second.data(), it->second.size(), 0)
                : zip_source_file(pArchive, StringUtil::ToString(FilePath::Combine(folder, name)).c_str(), 0, -1);
        const zip_int64_t index =
            pSource ? zip_file_add(pArchive, StringUtil::ToString(name).c_str(), pSource, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // libzip takes over the source only when the entry was added, so after a failure it is
            // still ours to free.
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
                 std::wstring* pError, const std::vector<std::wstring>& links) {
    zip_t* pArchive = CreateArchive(zipPath, pError);
    if (!pArchive) return false;
    for (const auto& e : entries) {
        // A name ending in a slash makes a folder entry. Its bytes are not used, and a folder that
        // cannot be added is passed over without an error.
        if (!e.first.empty() && e.first.back() == L'/') {
            const zip_int64_t index = zip_dir_add(pArchive, StringUtil::ToString(e.first).c_str(), ZIP_FL_ENC_UTF_8);
            if (index >= 0) FixEntryStamp(pArchive, index, true);
            continue;
        }
        // The archive reads the bytes when it is closed; they live in `entries` until then.
        zip_source_t* pSource = zip_source_buffer(pArchive, e.second.data(), e.second.size(), 0);
        // The overwrite flag lets a later entry replace an earlier one of the same name instead of
        // failing.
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
        // Has to follow FixEntryStamp, which would otherwise set the mode back to that of a plain
        // file. UnpackArchive refuses entries marked this way.
        if (std::find(links.begin(), links.end(), e.first) != links.end())
            zip_file_set_external_attributes(pArchive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return Close(pArchive, pError);
}

}  // namespace ZipUtils

struct ZipInput::Archive {
    ZipUtils::Archive archive;
};

ZipInput::ZipInput() = default;
ZipInput::~ZipInput() { CloseZipFile(); }

// The former archive is closed first, so after a failed open no archive is open at all.
bool ZipInput::OpenZipFile(const std::wstring& zipPath) {
    CloseZipFile();
    ZipUtils::Archive archive = ZipUtils::OpenForReading(zipPath, &m_error);
    if (!archive) return false;
    m_pArchive = new Archive{std::move(archive)};
    return true;
}

bool ZipInput::TakeAll(const std::wstring& folder) {
    if (!m_pArchive) {
        m_error = L"no package is open";
        return false;
    }
    // The archive stays open, so the same package can be unpacked again into another folder.
    return ZipUtils::UnpackArchive(m_pArchive->archive.get(), folder, &m_error);
}

void ZipInput::CloseZipFile() {
    // Deleting null does nothing, so the destructor may run after an explicit close.
    delete m_pArchive;
    m_pArchive = nullptr;
}
}  // namespace vexa
