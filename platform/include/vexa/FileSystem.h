// Files and folders of the host: path values, file facts, file operations, the host's folders
// (working, temporary, logs) and the log channels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vexa {

/*! Facts about one path, read when constructed. */
class FileInfo {
public:
    explicit FileInfo(const std::wstring& path);

    const std::wstring& GetFilePath() const { return m_path; }
    bool Exists() const { return m_exists; }
    bool IsFile() const { return m_isFile; }
    bool IsDirectory() const { return m_isDirectory; }
    // Bytes of a regular file; 0 otherwise.
    int64_t Size() const { return m_size; }
    /*! Whether this user may write the path: the mode bits that apply to the user, the system's
        check and a read-only mount all allow it; for a file, the same holds for its folder. */
    bool IsWritable() const { return m_writable; }

private:
    std::wstring m_path;
    bool m_exists = false;
    bool m_isFile = false;
    bool m_isDirectory = false;
    bool m_writable = false;
    int64_t m_size = 0;
};

/*! A path as text, split into its parts ("/" separates them). */
class FilePath {
public:
    explicit FilePath(const std::wstring& path) : m_path(path) {}

    const std::wstring& GetPath() const { return m_path; }
    std::wstring GetFileName() const;                     // "a/b.fmx" -> "b.fmx"
    std::wstring GetFileNameWithoutExtension() const;     // -> "b"
    std::wstring GetExtension() const;                    // -> ".fmx"; empty when there is none
    std::wstring GetDirectoryName() const;                // -> "a"; empty when there is none
    // Absolute (a relative path is taken from the process's folder), "." and ".." removed; links stay.
    std::wstring GetFullPath() const;

    // Joins two parts with one "/"; an absolute second part stands alone.
    static std::wstring Combine(const std::wstring& first, const std::wstring& second);

private:
    std::wstring m_path;
};

/*! The entries of one folder, read when constructed: "." and ".." first, then the others sorted
    by name, so that a walk repeats. Kind 1 is a file, 2 a folder, 0 anything else (a symbolic
    link is never followed, so a walk cannot loop). A folder that cannot be read has no entries. */
class DirectoryIterator {
public:
    enum EntryKind { Other = 0, File = 1, Folder = 2 };
    explicit DirectoryIterator(const std::wstring& folder);

    bool IsValid() const { return m_index < m_entries.size(); }
    void Next() { ++m_index; }
    // Of the current entry; empty (kind 0) past the end.
    std::wstring GetName() const;
    int GetKind() const;
    // The folder joined with the name.
    std::wstring GetFullName() const;

private:
    struct Entry {
        std::wstring name;
        int kind;
    };
    std::wstring m_folder;
    std::vector<Entry> m_entries;
    size_t m_index = 0;
};

class FileSystem {
public:
    // The folder the open and save dialogs start in.
    static std::wstring GetWorkingDirPath();
    /*! Where the host keeps temporary files, the working folders of open documents among them. The
        default, "$TMPDIR/vexa-UID" ("/tmp" without TMPDIR), is made 0700 and used only while it
        is a real folder of this user that nobody else may write; otherwise a fresh folder
        "vexa-UID-XXXXXX" beside it is made and used, and stderr says so. */
    static std::wstring GetTempDirPath();
    // Data shared by the users of the machine (the editor's product configuration lives below it).
    static std::wstring GetCommonAppDataDirPath();
    /*! The user's own application data ("$XDG_STATE_HOME/vexa", else "~/.local/state/vexa"; the
        testing API may point it elsewhere), and a sub-folder of it. Neither is made here. */
    static std::wstring GetLocalAppDataDirPath();
    static std::wstring GetLocalAppDataDirPath(const std::wstring& subFolder);
    // The path with "." and ".." parts and repeated separators removed, without touching the disk.
    static std::wstring GetPurePath(const std::wstring& path);
    // An absolute path with links resolved as far as the path exists; used to compare paths.
    static std::wstring GetCanonicalPath(const std::wstring& path);
    static bool IsAbsolutePath(const std::wstring& path);

    /*! A library loaded from its full path (a bare name is refused, so the system's search path
        never decides which file runs); null when it does not load, with the reason on stderr. */
    using ModuleHandle = void*;
    // The folder the host loads add-ins and their libraries from, as a full path.
    static std::wstring GetAddinsDirPath();
    static ModuleHandle LoadModule(const std::wstring& fullPath);
    // An exported symbol of a loaded library, or null.
    static void* GetModuleFunction(ModuleHandle module, const std::string& name);
    static bool UnloadModule(ModuleHandle module);
};

namespace FileUtility {
// Copies a regular file over any file at the destination, making the destination's folders; the
// copy is readable and writable by its owner whatever the source's mode. False for a missing
// source and for a destination that is the source itself.
bool Copy(const std::wstring& source, const std::wstring& destination);
// The host's other name of Copy.
inline bool CopyFileW(const std::wstring& source, const std::wstring& destination) { return Copy(source, destination); }
// Renames over an existing destination; on failure errno holds the cause.
bool Rename(const std::wstring& source, const std::wstring& destination);
bool Remove(const std::wstring& path);
bool RemoveAll(const std::wstring& path);
bool CreateDirectories(const std::wstring& path);
bool ReadFile(const std::wstring& path, std::string& bytes);
// The file's bytes; empty for a file that cannot be read.
std::string Load(const std::wstring& path);
bool WriteFile(const std::wstring& path, const std::string& bytes);
/*! Creates the file (mode 0600) for writing and answers its descriptor, or -1 when anything, a
    link included, is at the path already. The caller closes it. */
int OpenNewFile(const std::wstring& path);
// Creates the file as OpenNewFile does and writes it.
bool WriteNewFile(const std::wstring& path, const std::string& bytes);
// Regular files below a folder, as paths relative to it with "/", sorted.
std::vector<std::wstring> GetFilesRecursively(const std::wstring& folder);
/*! The regular files (no links) directly in the folder whose names end with the ending (case
    ignored), as full paths, sorted. */
std::vector<std::wstring> GetFiles(const std::wstring& folder, const std::wstring& ending);
}  // namespace FileUtility

/*! The host's log folder and log channels; a channel's lines are kept and appended to
    "<log folder>/<channel>.log". */
class LogManager {
public:
    static LogManager* Get();

    std::wstring GetLogsFolder() const;
    /*! Makes a path recorded in a journal or a command parameter absolute: an absolute path stays;
        a relative one is taken from the folder of the journal being replayed, else from the log
        folder. */
    std::wstring GetAbsolutePathForLog(const std::wstring& path) const;
    // The folder of the journal being replayed, set by the journal player; empty outside a replay.
    void SetReplayFolder(const std::wstring& folder) { m_replayFolder = folder; }

    void WriteLine(const std::wstring& channel, const std::wstring& line);
    /*! A writer of a log channel: the folder and file name a channel below the log folder; both
        empty give the host's journal log ("journal"). */
    class LogWriter {
    public:
        explicit LogWriter(const std::wstring& channel) : m_channel(channel) {}
        const std::wstring& GetChannel() const { return m_channel; }
        void JournalDumpLine(const std::wstring& line);
        /*! One line of a kind (the host's numbering of what is logged) on the channel; the kind and
            the flag pick no other channel and change nothing written. */
        void WriteLine(int type, const std::wstring& text, bool flag);
        /*! Appends the line to this channel, in order, and to the special file of that name in the
            log folder. The two flags (flush, with a time stamp) are the host's; lines are written
            as given. */
        void DumpLineToSpecialFile(const std::wstring& specialFileName, const std::wstring& line, bool flush,
                                   bool withTime);

    private:
        std::wstring m_channel;
    };
    LogWriter* CreateOrGetForWrite(const std::wstring& folderName, const std::wstring& fileName, bool append);
    std::vector<std::wstring> GetLines(const std::wstring& channel) const;

private:
    void AppendToFile(const std::wstring& fileName, const std::wstring& line);

    std::map<std::wstring, std::unique_ptr<LogWriter>> m_writers;
    std::wstring m_replayFolder;
};

/*! The font files of the system font folders (the testing API sets the folders). */
class FontPath {
public:
    // The full path of a font file of that name below a system font folder; empty when none.
    static std::wstring GetSystemFontPath(const std::wstring& name);
};

}  // namespace vexa
