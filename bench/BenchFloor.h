// What the floors of the benchmarks share: libzip alone unpacking a package.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <string>

namespace bench {

// Creates each parent in turn, then the path itself: "/tmp/a/b" makes "/tmp", "/tmp/a" and
// "/tmp/a/b". The search starts at 1 to pass over a leading slash. Results are ignored because a
// folder may already exist; a real failure shows when a file is written there.
inline void MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

inline bool WriteBytes(const std::string& path, const char* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

// libzip alone: every entry of the package written below `folder`.
inline bool FloorUnpack(const std::string& package, const std::string& folder) {
    int error = 0;
    zip_t* pArchive = zip_open(package.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!pArchive) return false;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(pArchive, 0);
    std::string bytes;
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(pArchive, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        const std::string target = folder + "/" + st.name;
        // A name ending in a slash is a folder entry and has no bytes to read.
        if (target.back() == '/') {
            MakeDirectories(target.substr(0, target.size() - 1));
            continue;
        }
        MakeDirectories(target.substr(0, target.rfind('/')));
        zip_file_t* pFile = zip_fopen_index(pArchive, static_cast<zip_uint64_t>(i), 0);
        // The buffer is reused between entries to save allocations.
        bytes.resize(static_cast<size_t>(st.size));
        ok = pFile && zip_fread(pFile, &bytes[0], st.size) == static_cast<zip_int64_t>(st.size) &&
             WriteBytes(target, bytes.data(), bytes.size());
        if (pFile) zip_fclose(pFile);
    }
    // The archive was only read, so it is released without writing anything back.
    zip_discard(pArchive);
    return ok;
}

}  // namespace bench
