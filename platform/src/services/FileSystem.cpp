/*
 * Gives file access on a POSIX system: path arithmetic, file and folder queries, default folders,
 * module loading, file operations and logging. Paths are wide strings in the interface and are
 * converted to byte strings for the system calls. The folder getters prefer the folder set in
 * ServicesState and otherwise derive one, for the most part from environment variables. Copying,
 * renaming and writing report failure by their return value. Log lines are kept in memory by
 * channel and also appended to files below the log folder.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ServicesState.h"
#include "vexa/Core.h"
#include "vexa/FileSystem.h"

namespace fs = std::filesystem;

namespace vexa {
namespace {

fs::path ToPath(const std::wstring& path) { return fs::path(StringUtil::ToString(path)); }
std::wstring FromPath(const fs::path& path) { return StringUtil::ToWString(path.string()); }

std::wstring EnvOr(const char* name, const std::wstring& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? StringUtil::ToWString(v) : fallback;
}

std::wstring HomeDir() { return EnvOr("HOME", L"/tmp"); }

bool InGroup(gid_t gid) {
    // Checked apart because getgroups may leave out the effective group.
    if (gid == ::getegid()) return true;
    // A size of 0 only asks for the number of groups; the second call fetches them.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int n = ::getgroups(count, groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

/*! Whether this user may write the path: the mode bits of the class the user falls in (owner,
    group, other; they bind root too, so a mode-444 file stays read-only), the system's own
    check and the mount. A folder must also be searchable. */
bool UserMayWrite(const std::string& path, const struct stat& st) {
    const bool directory = S_ISDIR(st.st_mode);
    // Just one class applies, as in the kernel: the owner of a mode-0460 file may not write it,
    // even as a member of its group.
    mode_t write = S_IWOTH, search = S_IXOTH;
    if (st.st_uid == ::geteuid()) {
        write = S_IWUSR;
        search = S_IXUSR;
    } else if (InGroup(st.st_gid)) {
        write = S_IWGRP;
        search = S_IXGRP;
    }
    if (!(st.st_mode & write) || (directory && !(st.st_mode & search))) return false;
    if (::access(path.c_str(), directory ? W_OK | X_OK : W_OK) != 0) return false;
    struct statvfs vfs;
    // A mount that cannot be queried counts as not writable.
    return ::statvfs(path.c_str(), &vfs) == 0 && !(vfs.f_flag & ST_RDONLY);
}

// A real folder (no link) of this user that nobody else may write into.
bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a link to a private folder fails the folder test.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/*! "$TMPDIR/vexa-UID" (default "/tmp"), made 0700. One that is not a private folder of this user
    (another user's, a link, writable by others) is not used: a fresh folder beside it is made
    instead and stderr says so. */
std::wstring DefaultTempDir() {
    // The choice is kept for one wanted path, so a changed TMPDIR leads to a new one. Without it,
    // each call that needs the fallback would make another fresh folder.
    static std::string s_wanted;
    static std::wstring s_chosen;
    const std::string wanted =
        StringUtil::ToString(FilePath::Combine(EnvOr("TMPDIR", L"/tmp"), L"vexa-" + std::to_wstring(::getuid())));
    // The chosen folder is checked again on each call, so one that was deleted or opened to others
    // is not handed out.
    if (wanted == s_wanted && IsPrivateFolder(StringUtil::ToString(s_chosen))) return s_chosen;
    s_wanted = wanted;
    ::mkdir(wanted.c_str(), 0700);
    struct stat st;
    // Judges what stands there now, whether mkdir made it or found it, which is why the result of
    // mkdir is not used.
    if (IsPrivateFolder(wanted) && ::lstat(wanted.c_str(), &st) == 0) {
        // Ours, but perhaps made readable by others before.
        if ((st.st_mode & 077) != 0) ::chmod(wanted.c_str(), 0700);
        s_chosen = StringUtil::ToWString(wanted);
        return s_chosen;
    }
    std::string pattern = wanted + "-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer; the
    // folder it makes has mode 0700.
    const char* made = ::mkdtemp(&pattern[0]);
    std::cerr << "vexa: the temporary folder " << wanted
              << " is not a folder of this user alone; using " << (made ? made : "none") << " instead\n";
    // On failure the result is empty. An empty path never passes IsPrivateFolder, so the next call
    // tries again.
    s_chosen = made ? StringUtil::ToWString(made) : std::wstring();
    return s_chosen;
}

}  // namespace

FileInfo::FileInfo(const std::wstring& path) : m_path(path) {
    struct stat st;
    const std::string p = StringUtil::ToString(path);
    // stat follows links: a link is described by its target, and a dangling one counts as not
    // existing.
    if (path.empty() || ::stat(p.c_str(), &st) != 0) return;
    m_exists = true;
    m_isFile = S_ISREG(st.st_mode);
    m_isDirectory = S_ISDIR(st.st_mode);
    m_writable = UserMayWrite(p, st);
    if (m_isFile) m_size = static_cast<int64_t>(st.st_size);
    // A save replaces a file by a rename in its folder.
    if (m_isFile && m_writable) {
        // The canonical path resolves links, so this is the folder of the real file. A writable
        // file in a read-only folder ends up as not writable.
        const std::string folder =
            StringUtil::ToString(FilePath(FileSystem::GetCanonicalPath(path)).GetDirectoryName());
        struct stat dir;
        m_writable = ::stat(folder.c_str(), &dir) == 0 && UserMayWrite(folder, dir);
    }
}

std::wstring FilePath::GetFileName() const {
    const size_t slash = m_path.find_last_of(L'/');
    return slash == std::wstring::npos ? m_path : m_path.substr(slash + 1);
}

std::wstring FilePath::GetFileNameWithoutExtension() const {
    const std::wstring name = GetFileName();
    const size_t dot = name.find_last_of(L'.');
    // Only the last dot counts and a leading one does not: "a.tar.gz" gives "a.tar", and
    // ".profile" stays whole.
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

std::wstring FilePath::GetExtension() const {
    const std::wstring name = GetFileName();
    const size_t dot = name.find_last_of(L'.');
    // The dot belongs to the extension, so this and GetFileNameWithoutExtension add up to the file
    // name.
    return dot == std::wstring::npos || dot == 0 ? L"" : name.substr(dot);
}

std::wstring FilePath::GetDirectoryName() const {
    const size_t slash = m_path.find_last_of(L'/');
    if (slash == std::wstring::npos) return L"";
    // "/a/b" gives "/a", and "/a" gives "/" rather than an empty string; a bare name has no
    // folder.
    return slash == 0 ? L"/" : m_path.substr(0, slash);
}

std::wstring FilePath::GetFullPath() const {
    if (m_path.empty()) return m_path;
    if (FileSystem::IsAbsolutePath(m_path)) return FileSystem::GetPurePath(m_path);
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    // Works on the text alone and resolves no links. If the current folder cannot be read, the
    // path stays relative.
    return FileSystem::GetPurePath(ec ? m_path : Combine(FromPath(current), m_path));
}

// Reads the whole folder at once, so later changes on disk do not show. A folder that cannot be
// opened leaves no entries, not even "." and "..".
DirectoryIterator::DirectoryIterator(const std::wstring& folder) : m_folder(folder) {
    std::error_code ec;
    fs::directory_iterator it(ToPath(folder), ec);
    if (ec) return;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        // Links are not followed, so a link to a file or folder is listed as Other.
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        int kind = Other;
        if (fs::is_regular_file(status)) kind = File;
        else if (fs::is_directory(status)) kind = Folder;
        m_entries.push_back({FromPath(it->path().filename()), kind});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // Added after the sort so that they come first, even before names such as "!x" that sort below
    // a dot.
    m_entries.insert(m_entries.begin(), {{L".", Folder}, {L"..", Folder}});
}

std::wstring DirectoryIterator::GetName() const { return IsValid() ? m_entries[m_index].name : std::wstring(); }
int DirectoryIterator::GetKind() const { return IsValid() ? m_entries[m_index].kind : Other; }
std::wstring DirectoryIterator::GetFullName() const {
    return IsValid() ? FilePath::Combine(m_folder, m_entries[m_index].name) : std::wstring();
}

std::wstring FilePath::Combine(const std::wstring& first, const std::wstring& second) {
    // An absolute second path wins: "/a" and "/b" give "/b", while "/a//" and "b" give "/a/b".
    if (first.empty() || (!second.empty() && second[0] == L'/')) return second;
    if (second.empty()) return first;
    std::wstring a = first;
    while (a.size() > 1 && a.back() == L'/') a.pop_back();
    size_t b = 0;
    while (b < second.size() && second[b] == L'/') ++b;
    return (a == L"/" ? a : a + L"/") + second.substr(b);
}

std::wstring FileSystem::GetWorkingDirPath() {
    const std::wstring& set = ServicesState::Instance().workingFolder;
    return set.empty() ? HomeDir() : set;
}

std::wstring FileSystem::GetTempDirPath() {
    const std::wstring& set = ServicesState::Instance().tempFolder;
    // DefaultTempDir can return an empty path, so callers may get one too.
    return set.empty() ? DefaultTempDir() : set;
}

std::wstring FileSystem::GetCommonAppDataDirPath() {
    const std::wstring& set = ServicesState::Instance().commonAppDataFolder;
    return set.empty() ? EnvOr("XDG_DATA_HOME", HomeDir() + L"/.local/share") : set;
}

namespace {
std::wstring PerUserStateDir() { return FilePath::Combine(EnvOr("XDG_STATE_HOME", HomeDir() + L"/.local/state"), L"vexa"); }
}  // namespace

std::wstring FileSystem::GetLocalAppDataDirPath() {
    const std::wstring& set = ServicesState::Instance().localAppDataFolder;
    return set.empty() ? PerUserStateDir() : set;
}

std::wstring FileSystem::GetLocalAppDataDirPath(const std::wstring& subFolder) {
    return FilePath::Combine(GetLocalAppDataDirPath(), subFolder);
}

std::wstring FileSystem::GetAddinsDirPath() { return GetCanonicalPath(ServicesState::Instance().addinsFolder); }

FileSystem::ModuleHandle FileSystem::LoadModule(const std::wstring& fullPath) {
    // dlopen would look up a name without a slash in the system's library folders, so only full
    // paths get through.
    if (!IsAbsolutePath(fullPath)) {
        std::cerr << "[module] " << StringUtil::ToString(fullPath) << " not loaded: not a full path" << std::endl;
        return nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // module's symbols from serving modules loaded afterwards.
    void* handle = dlopen(StringUtil::ToString(fullPath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::cerr << "[module] " << StringUtil::ToString(fullPath) << " not loaded: " << dlerror() << std::endl;
    return handle;
}

void* FileSystem::GetModuleFunction(ModuleHandle module, const std::string& name) {
    // A null module is stopped here because glibc takes a null handle as a request to search the
    // whole program.
    return module ? dlsym(module, name.c_str()) : nullptr;
}

// dlclose drops one reference; the library stays mapped while others hold it.
bool FileSystem::UnloadModule(ModuleHandle module) { return module && dlclose(module) == 0; }

std::wstring FileSystem::GetPurePath(const std::wstring& path) {
    if (path.empty()) return path;
    // "/a/./b/../c/" becomes "/a/c". The disk is not consulted, so where b is a link the result
    // can differ from what the system would open.
    std::wstring pure = FromPath(ToPath(path).lexically_normal());
    while (pure.size() > 1 && pure.back() == L'/') pure.pop_back();
    return pure;
}

std::wstring FileSystem::GetCanonicalPath(const std::wstring& path) {
    if (path.empty()) return path;
    std::error_code ec;
    // Resolves links in the part of the path that exists and appends the rest, so it also serves
    // files not yet created.
    fs::path p = fs::weakly_canonical(fs::absolute(ToPath(path), ec), ec);
    if (ec) return GetPurePath(path);
    return FromPath(p);
}

bool FileSystem::IsAbsolutePath(const std::wstring& path) { return !path.empty() && path[0] == L'/'; }

namespace FileUtility {

bool Copy(const std::wstring& source, const std::wstring& destination) {
    std::error_code ec;
    const fs::path from = ToPath(source);
    const fs::path to = ToPath(destination);
    if (source.empty() || destination.empty() || !fs::is_regular_file(from, ec)) return false;
    // Onto itself would truncate the source.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return false;
    // An error here is dropped because the copy then fails for the same reason.
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // The copy is the user's own, to edit and save, whatever the source's mode.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

bool Rename(const std::wstring& source, const std::wstring& destination) {
    // With the switch set, renames fail as if the file were busy, and the disk is not touched.
    if (ServicesState::Instance().failRenames) {
        errno = EBUSY;
        return false;
    }
    std::error_code ec;
    // An existing destination file is replaced. A move to another file system fails, as nothing is
    // copied.
    fs::rename(ToPath(source), ToPath(destination), ec);
    // The caller may read the cause from errno.
    if (ec) errno = ec.value();
    return !ec;
}

bool Remove(const std::wstring& path) {
    std::error_code ec;
    // Removes a file or an empty folder; false also when nothing was there, unlike RemoveAll,
    // which counts a missing path as success.
    return fs::remove(ToPath(path), ec) && !ec;
}

bool RemoveAll(const std::wstring& path) {
    std::error_code ec;
    fs::remove_all(ToPath(path), ec);
    return !ec;
}

bool CreateDirectories(const std::wstring& path) {
    std::error_code ec;
    fs::create_directories(ToPath(path), ec);
    // A folder that already exists is a success; the final test rejects a path held by something
    // else.
    return !ec && fs::is_directory(ToPath(path), ec);
}

bool ReadFile(const std::wstring& path, std::string& bytes) {
    std::ifstream in(ToPath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit of buffer, not of in, so it still reads as a success with no
    // bytes.
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

std::string Load(const std::wstring& path) {
    std::string bytes;
    // Empty for an empty file and for an unreadable one; ReadFile tells them apart.
    return ReadFile(path, bytes) ? bytes : std::string();
}

bool WriteFile(const std::wstring& path, const std::string& bytes) {
    // The old content is gone once the file opens, so a failed write does not bring it back.
    std::ofstream out(ToPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk may only show now; hence the
    // test comes after it.
    out.close();
    return !out.fail();
}

int OpenNewFile(const std::wstring& path) {
    // O_EXCL makes the call fail if anything, even a dangling link, has the name. The caller owns
    // the descriptor and must close it.
    return ::open(StringUtil::ToString(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
    const int fd = OpenNewFile(path);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take only part of the data, so the loop continues from the count done; an
    // interrupted call is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close stands first so that it also runs after a failed write. A partly written file is left
    // in place.
    return ::close(fd) == 0 && done == bytes.size();
}

std::vector<std::wstring> GetFilesRecursively(const std::wstring& folder) {
    std::vector<std::wstring> files;
    std::error_code ec;
    const fs::path root = ToPath(folder);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Paths are relative to the folder: /f/a/b.ttf under /f gives "a/b.ttf". Linked folders
        // are not entered, but a link to a regular file counts.
        if (it->is_regular_file(ec)) files.push_back(FromPath(it->path().lexically_relative(root)));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::wstring> GetFiles(const std::wstring& folder, const std::wstring& ending) {
    std::vector<std::wstring> files;
    std::error_code ec;
    const std::wstring lowerEnding = StringUtil::ToLower(ending);
    for (fs::directory_iterator it(ToPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Unlike GetFilesRecursively, this skips links, stays on one level and returns paths that
        // include the folder.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::wstring path = FromPath(it->path());
        // Both sides are lowered, so the ending ".txt" also finds "A.TXT"; the returned path keeps
        // its case.
        if (StringUtil::EndsWith(StringUtil::ToLower(FromPath(it->path().filename())), lowerEnding)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace FileUtility

LogManager* LogManager::Get() {
    static LogManager* s_mgr = new LogManager();
    return s_mgr;
}

std::wstring LogManager::GetLogsFolder() const {
    const std::wstring& set = ServicesState::Instance().logFolder;
    return set.empty() ? FilePath::Combine(PerUserStateDir(), L"logs") : set;
}

std::wstring LogManager::GetAbsolutePathForLog(const std::wstring& path) const {
    if (path.empty() || FileSystem::IsAbsolutePath(path)) return path;
    // While a replay folder is set, relative names refer to it instead of the log folder.
    return FilePath::Combine(m_replayFolder.empty() ? GetLogsFolder() : m_replayFolder, path);
}

void LogManager::WriteLine(const std::wstring& channel, const std::wstring& line) {
    // Stored in memory first, so the line is kept even when the file cannot be written.
    ServicesState::Instance().logLines[channel].push_back(line);
    AppendToFile(channel, line);
}

void LogManager::AppendToFile(const std::wstring& fileName, const std::wstring& line) {
    const std::wstring folder = GetLogsFolder();
    if (!FileUtility::CreateDirectories(folder)) return;
    // Opened and closed for each line, so earlier lines have left the process if it later crashes.
    std::ofstream out(ToPath(FilePath::Combine(folder, fileName + L".log")), std::ios::app);
    out << StringUtil::ToString(line) << "\n";
}

void LogManager::LogWriter::JournalDumpLine(const std::wstring& line) { LogManager::Get()->WriteLine(m_channel, line); }

void LogManager::LogWriter::WriteLine(int, const std::wstring& text, bool) { LogManager::Get()->WriteLine(m_channel, text); }
void LogManager::LogWriter::DumpLineToSpecialFile(const std::wstring& specialFileName, const std::wstring& line, bool,
                                                  bool) {
    std::wstring fileName = specialFileName;
    for (wchar_t& c : fileName)
        if (c == L'/' || c == L'\\') c = L'_';
    // An empty special name, or the channel's own, means the channel's normal file.
    if (fileName.empty() || fileName == m_channel) {
        LogManager::Get()->WriteLine(m_channel, line);
        return;
    }
    // In memory the line belongs to the channel, on disk to the special file, so GetLines finds it
    // only under the channel.
    ServicesState::Instance().logLines[m_channel].push_back(line);
    LogManager::Get()->AppendToFile(fileName, line);
}

LogManager::LogWriter* LogManager::CreateOrGetForWrite(const std::wstring& folderName, const std::wstring& fileName,
                                                       bool) {
    // Folder "a" and file "b" make the channel "a_b", the same one that the lone file name "a_b"
    // gets.
    std::wstring channel = FilePath::Combine(folderName, fileName);
    // Channels stay below the log folder whatever the names hold.
    for (wchar_t& c : channel)
        if (c == L'/' || c == L'\\') c = L'_';
    if (channel.empty()) channel = L"journal";
    // The manager owns one writer per channel, and later calls for that channel return the same
    // pointer; callers must not delete it.
    std::unique_ptr<LogWriter>& pWriter = m_writers[channel];
    if (!pWriter) pWriter.reset(new LogWriter(channel));
    return pWriter.get();
}

std::vector<std::wstring> LogManager::GetLines(const std::wstring& channel) const {
    const auto& lines = ServicesState::Instance().logLines;
    auto it = lines.find(channel);
    // Returns a copy, and asking for an unknown channel does not create it.
    return it == lines.end() ? std::vector<std::wstring>() : it->second;
}

}  // namespace vexa
