// What the host does with hostile or broken family files and folders: the temporary folder, links
// planted in it, write access, package limits, text and numbers in the model data, save causes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"
#include "vexa/Zip.h"

using namespace vexa;

namespace {

// Serves as both user id and group id of the stranger in these tests. chown and setuid take bare
// numbers, so no account has to exist under it.
constexpr uid_t kNobody = 65534;

std::string Narrow(const std::wstring& text) { return StringUtil::ToString(text); }

// lstat describes a link itself where stat would describe what it points to. The tests need that
// to tell a planted link from the folder or marker that should be there.
struct stat LinkStat(const std::wstring& path) {
    // Zeroed so that a path lstat cannot describe yields mode 0, for which S_ISDIR, S_ISREG and
    // S_ISLNK are false.
    struct stat st = {};
    ::lstat(Narrow(path).c_str(), &st);
    return st;
}

// Runs the host against a temporary folder the test controls. The environment variable TMPDIR and
// the host's folder setting belong to the whole process, so tests that change them affect whatever
// runs next in it.
class SafetyTest : public fixtures::HostFolderTest {
protected:
    void TearDown() override {
        if (m_oldTmpDir.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", m_oldTmpDir.c_str(), 1);
        }
        fixtures::HostFolderTest::TearDown();
    }
    // The host's default temporary folder below a folder of this test.
    std::wstring UseDefaultTempFolderIn(const std::wstring& base) {
        if (const char* old = getenv("TMPDIR")) m_oldTmpDir = old;
        setenv("TMPDIR", Narrow(base).c_str(), 1);
        // Drops the explicit folder, so that the host's next lookup has to work out its default
        // from the TMPDIR just set.
        Testing::SetTempFolder(L"");
        // The name ends in the real user id: for user 1000 and base /tmp/t the result is
        // /tmp/t/vexa-1000. Nothing is created here, which leaves the caller free to put something
        // hostile at that path before the host first looks at it.
        return FilePath::Combine(base, L"vexa-" + std::to_wstring(::getuid()));
    }
    // A refused family gives null with the reason in error. One that opens stays with the document
    // manager, so tests end their round with CloseAll.
    static IDocument* Open(const std::wstring& path, DocumentOpenError& error,
                           const DocumentLoadOptions& options = DocumentLoadOptions()) {
        return IDocumentManager::Get()->OpenDocument(path, options, error, nullptr);
    }
    // The name of the abnormal-exit marker of a family file, learnt from the one a crash leaves.
    std::wstring MarkerName(const std::wstring& family) {
        DocumentOpenError error;
        EXPECT_NE(Open(family, error), nullptr);
        // Ends the session without a normal close, so the marker is still in the recovery folder
        // for the search below.
        Testing::SimulateAbnormalExit();
        const std::wstring folder = FilePath::Combine(FileSystem::GetTempDirPath(), L"recovery");
        std::wstring name;
        // The names come back relative to the folder, which is why they are joined to it again for
        // the removal. Without a match the name stays empty, and the caller has to check for that.
        for (const std::wstring& f : FileUtility::GetFilesRecursively(folder))
            if (StringUtil::EndsWith(f, L".open")) name = f;
        // The path must be free again, because symlink fails on a name that exists and the caller
        // plants its link exactly here.
        FileUtility::Remove(FilePath::Combine(folder, name));
        return name;
    }
    // The entries of a saved sample family, changed by the edit, packed as a new file.
    std::wstring CraftedFamily(const std::wstring& name,
                               const std::function<void(std::vector<std::pair<std::wstring, std::string>>&)>& edit) {
        // The sample is written once per test and then reused. The edit works on a copy in memory,
        // so one case's damage does not carry over into the next.
        const std::wstring sample = Path(L"sample-source.fmx");
        if (!FileInfo(sample).IsFile()) fixtures::WriteSampleFamily(sample);
        std::vector<std::wstring> names;
        EXPECT_TRUE(ZipUtils::ListEntries(sample, names));
        std::vector<std::pair<std::wstring, std::string>> entries;
        for (const std::wstring& n : names) {
            std::string bytes;
            EXPECT_TRUE(ZipUtils::ReadEntry(sample, n, bytes)) << Narrow(n);
            entries.push_back({n, bytes});
        }
        // The edit sees plain entry bytes before packing. It can add, drop or spoil entries while
        // the archive around them is still properly built, so a refusal is due to the contents and
        // not to a broken zip.
        edit(entries);
        const std::wstring path = Path(name);
        EXPECT_TRUE(ZipUtils::PackEntries(entries, path));
        return path;
    }

    std::string m_oldTmpDir;
};

// Returns a reference into the vector, adding an empty entry if the name is missing. The reference
// dies with the next insertion or removal, so use it at once and don't keep it across another
// call.
std::string& EntryOf(std::vector<std::pair<std::wstring, std::string>>& entries, const std::wstring& name) {
    for (auto& e : entries)
        if (e.first == name) return e.second;
    entries.push_back({name, std::string()});
    return entries.back().second;
}

// Changes the first match and reports false when there is none. Callers assert on the result: if
// the sample's text ever changes, the test fails instead of packing an unedited family.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

}  // namespace

// Each case puts something at the default path and then asks the host for its folder. The host
// either takes that path silently or picks a replacement and reports it on stderr; in both
// outcomes the result must be a real directory, owned by this user, with mode 0700.
TEST_F(SafetyTest, TheDefaultTemporaryFolderIsTheUsersAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;  // the folder's path
        bool used;
        // Giving a folder to another user takes root, so an ordinary run skips such a case.
        bool needsRoot;
    };
    // The case writable by others needs chmod after mkdir, because mkdir's mode is reduced by the
    // umask: 0777 under umask 022 would come out as 0755, which is a different case.
    const Case cases[] = {
        {"missing", [](const std::string&) {}, true, false},
        {"ours, readable by others", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, true, false},
        {"ours, writable by others", [](const std::string& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 0777);
         }, false, false},
        {"a link to a folder of ours", [](const std::string& p) {
             ::mkdir((p + "-real").c_str(), 0700);
             ::symlink((p + "-real").c_str(), p.c_str());
         }, false, false},
        {"a file", [](const std::string& p) { FileUtility::WriteFile(StringUtil::ToWString(p), "x"); }, false, false},
        {"another user's", [](const std::string& p) {
             ::mkdir(p.c_str(), 0700);
             ::chown(p.c_str(), kNobody, kNobody);
         }, false, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;
        // A new base per case, so nothing a previous case left at the path can decide this one.
        const fixtures::TempFolder base;
        const std::wstring wanted = UseDefaultTempFolderIn(base.Path());
        // Has to precede the first GetTempDirPath, since the folder chosen there is expected to
        // stay the same on later calls.
        c.prepare(Narrow(wanted));
        testing::internal::CaptureStderr();
        const std::wstring chosen = FileSystem::GetTempDirPath();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(chosen == wanted, c.used) << c.name << ": " << Narrow(chosen);
        // Silence and the wanted folder go together: a replacement without a message fails here,
        // and so does a message about a folder that was fine.
        EXPECT_EQ(said.empty(), c.used) << c.name << ": " << said;
        const struct stat st = LinkStat(chosen);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.name;
        EXPECT_EQ(st.st_uid, ::geteuid()) << c.name;
        // Also holds for the folder prepared with 0755. The host therefore has to tighten a folder
        // it finds, not just create new ones with the right mode.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
        EXPECT_EQ(FileSystem::GetTempDirPath(), chosen) << c.name << ": the same folder on the next call";
        if (c.used) continue;
        // With /tmp/t/vexa-1000 refused, the replacement is a sibling whose name starts with
        // /tmp/t/vexa-1000- and the message must contain its full path.
        EXPECT_TRUE(StringUtil::StartsWith(chosen, wanted + L"-")) << c.name;
        EXPECT_NE(said.find(Narrow(chosen)), std::string::npos) << c.name << ": " << said;
    }
}

TEST_F(SafetyTest, ALinkPlantedAtTheMarkersPathLeavesItsTargetAlone) {
    const std::wstring family = Path(L"work/planted.fmx");
    fixtures::WriteSampleFamily(family);
    // Learnt in the fixture's temporary folder but planted below a different one in the second
    // case, so the test relies on the name depending on the family and not on the temporary
    // folder.
    const std::wstring marker = MarkerName(family);
    ASSERT_FALSE(marker.empty());
    const std::wstring victim = Path(L"victim.txt");

    struct Case {
        const char* name;
        bool anotherUsersFolder;  // the default folder, prepared in advance by another user
    };
    for (const Case& c : {Case{"in our own folder", false}, Case{"in a folder another user prepared", true}}) {
        if (c.anotherUsersFolder && ::geteuid() != 0) continue;
        // Written anew per round, so the check of its content speaks for this round alone.
        ASSERT_TRUE(FileUtility::WriteFile(victim, "precious"));
        const fixtures::TempFolder base;
        std::wstring prepared = FileSystem::GetTempDirPath();
        if (c.anotherUsersFolder) prepared = UseDefaultTempFolderIn(base.Path());
        const std::wstring recovery = FilePath::Combine(prepared, L"recovery");
        ASSERT_TRUE(FileUtility::CreateDirectories(recovery));
        const std::wstring link = FilePath::Combine(recovery, marker);
        ASSERT_EQ(::symlink(Narrow(victim).c_str(), Narrow(link).c_str()), 0) << c.name;
        if (c.anotherUsersFolder) {
            // The link is left out of this list because chmod follows links and would change the
            // victim's mode instead.
            for (const std::wstring& p : {prepared, recovery}) ::chmod(Narrow(p).c_str(), 0777);
            // lchown changes the link itself; chown would follow it and hand the victim file to
            // the other user.
            for (const std::wstring& p : {prepared, recovery, link}) ::lchown(Narrow(p).c_str(), kNobody, kNobody);
        }

        // Captured and dropped: in the second case the host reports that it turned away from the
        // prepared folder, and that message is checked in another test.
        testing::internal::CaptureStderr();
        DocumentOpenError error;
        IDocument* pDocument = Open(family, error);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(pDocument, nullptr) << c.name;
        std::string content;
        ASSERT_TRUE(FileUtility::ReadFile(victim, content));
        EXPECT_EQ(content, "precious") << c.name;
        if (c.anotherUsersFolder) {
            // The host avoids the prepared folder altogether, which is why the link is expected to
            // be still a link there, unlike in our own folder.
            EXPECT_NE(FileSystem::GetTempDirPath(), prepared) << c.name;
            EXPECT_TRUE(S_ISLNK(LinkStat(link).st_mode)) << c.name << ": the other user's folder is not touched";
        } else {
            EXPECT_TRUE(S_ISREG(LinkStat(link).st_mode)) << c.name << ": the link is replaced by the marker";
        }
        // The unpacked family is nobody else's to read.
        const std::wstring working = DocumentPathUtils::GetFamilyDirectoryPath(pDocument);
        // The mask 077 picks the rights of group and others: 0600 gives 0, while 0644 would give
        // 044 and fail.
        EXPECT_EQ(LinkStat(FilePath::Combine(working, L"Data/model.xml")).st_mode & 077, 0u) << c.name;
        IDocumentManager::Get()->CloseAll();
        // Leaves the default folder before the round's base is deleted, so the next round and the
        // teardown don't work in a folder that is gone.
        Testing::SetTempFolder(Path(L"temp"));
    }
}

TEST_F(SafetyTest, WriteAccessIsDecidedForThisUser) {
    struct Case {
        const char* name;
        mode_t file;
        mode_t folder;
        uid_t owner;  // of the file; 0 stands for this user
        bool writable;
    };
    const Case cases[] = {
        {"ours, 644", 0644, 0755, 0, true},
        {"ours, 444", 0444, 0755, 0, false},
        {"ours, in a folder we may not write", 0644, 0555, 0, false},
        {"another user's, 644", 0644, 0755, kNobody, false},
        {"another user's, 666", 0666, 0755, kNobody, true},
    };
    for (const Case& c : cases) {
        // Only root can give a file away, so the cases with another owner are skipped in an
        // ordinary run.
        if (c.owner != 0 && ::geteuid() != 0) continue;
        const fixtures::TempFolder folder;
        const std::wstring path = folder / L"f.fmx";
        ASSERT_TRUE(FileUtility::WriteFile(path, "x"));
        ::chmod(Narrow(path).c_str(), c.file);
        if (c.owner != 0) ::chown(Narrow(path).c_str(), c.owner, c.owner);
        ::chmod(Narrow(folder.Path()).c_str(), c.folder);
        // These answers must be the same for root, although root could write a 444 file and
        // access() would say so; the decision has to come from owner and mode. The folder gets
        // 0755 back right afterwards, since an ordinary user could not remove the file from a
        // folder with 0555.
        EXPECT_EQ(FileInfo(path).IsWritable(), c.writable) << c.name;
        ::chmod(Narrow(folder.Path()).c_str(), 0755);
    }
}

TEST_F(SafetyTest, AnotherUserMayNotWriteOurFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    // A folder everybody may write holding a file of ours with mode 644: for the other user the
    // file is read-only, whatever the folder allows.
    const fixtures::TempFolder folder;
    ::chmod(Narrow(folder.Path()).c_str(), 0777);
    const std::wstring ours = folder / L"ours.fmx";
    const std::wstring open = folder / L"open.fmx";
    ASSERT_TRUE(FileUtility::WriteFile(ours, "x"));
    ASSERT_TRUE(FileUtility::WriteFile(open, "x"));
    ::chmod(Narrow(ours).c_str(), 0644);
    ::chmod(Narrow(open).c_str(), 0666);
    // A process that gives up root through setuid cannot take it back, so the question is asked in
    // a child and the test process keeps its user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process has no right to change it. _exit
        // skips the exit handlers and buffers inherited from the test program, which would
        // otherwise run twice.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit((FileInfo(ours).IsWritable() ? 1 : 0) | (FileInfo(open).IsWritable() ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked before the exit code, which has no meaning if a signal ended the child.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: our 644 file counted as writable; 2: a 666 file as read-only; 3: no setuid";
}

// Each case spoils a sound sample in one respect, opens it and compares the error code and, where
// given, the developer warning. The untouched and UTF-16 cases guard the other side: the checks
// must not refuse sound packages.
TEST_F(SafetyTest, CraftedPackagesAreRefusedAsDamaged) {
    using Entries = std::vector<std::pair<std::wstring, std::string>>;
    struct Case {
        const char* name;
        std::function<void(Entries&)> edit;
        int64_t limit;  // the host's package limit, 0 for the default
        int code;
        const wchar_t* warning;  // a part of the developer warning, null for none
    };
    // Deflate comes close to 1032:1 on a run of zeros, so 16 MiB shrink to roughly 16 KB. The
    // limit of 1000:1 would need at least 16,777 bytes, and the entry therefore falls just beyond
    // it.
    const Case cases[] = {
        {"untouched", [](Entries&) {}, 0, DocumentOpen_NoError, nullptr},
        {"a UTF-16 version file", [](Entries& e) {
             // The byte order mark FF FE announces little-endian UTF-16, in which an ASCII
             // character is its own byte followed by a zero: '<' becomes 3C 00.
             std::string utf16 = "\xFF\xFE";
             for (char ch : std::string("<Root><CarvelVersion>1.0.0.0</CarvelVersion></Root>")) utf16 += {ch, '\0'};
             EntryOf(e, L"Config/carvel_version.xml") = utf16;
         }, 0, DocumentOpen_NoError, nullptr},
        {"a 16 MiB entry of zeros", [](Entries& e) { e.push_back({L"Config/blob.bin", std::string(16 << 20, '\0')}); },
         0, DocumentOpen_FileDamaged, L"compressed beyond 1000:1: Config/blob.bin"},
        {"more than the host allows", [](Entries&) {}, 1000, DocumentOpen_FileDamaged, L"the entries hold more than 1000 bytes"},
        {"no model data", [](Entries& e) {
             e.erase(std::remove_if(e.begin(), e.end(), [](const auto& p) { return p.first == L"Data/model.xml"; }),
                     e.end());
         }, 0, DocumentOpen_FileDamaged, L"the package holds no Data/model.xml"},
        {"a name that is no UTF-8", [](Entries& e) {
             // E9 opens a three-byte UTF-8 sequence, but a quote follows. The next two cases break
             // the encoding differently: E4 B8 ends one byte short, and ED A0 80 is well formed in
             // shape but encodes U+D800, a surrogate that UTF-8 forbids.
             ASSERT_TRUE(ReplaceOnce(EntryOf(e, L"Data/model.xml"), "name=\"参照标高\"", "name=\"Caf\xE9\""));
         }, 0, DocumentOpen_FileDamaged, L"not UTF-8 text: Data/model.xml"},
        {"a sequence cut at the end", [](Entries& e) { EntryOf(e, L"Config/DocSettings.xml") = "<a/>\xE4\xB8"; }, 0,
         DocumentOpen_FileDamaged, L"not UTF-8 text: Config/DocSettings.xml"},
        {"an encoded surrogate", [](Entries& e) { EntryOf(e, L"Config/DocSettings.xml") = "<a>\xED\xA0\x80</a>"; }, 0,
         DocumentOpen_FileDamaged, L"not UTF-8 text: Config/DocSettings.xml"},
        {"a NaN normal", [](Entries& e) {
             // "nan" and "-inf" are spellings that C's strtod accepts, so a parser built on it
             // would not object. The refusal has to come from a test for finite values, and it
             // carries the code for bad object data instead of a damaged file.
             ASSERT_TRUE(ReplaceOnce(EntryOf(e, L"Data/model.xml"), "normal=\"1 0 0\"", "normal=\"nan 0 0\""));
         }, 0, DocumentOpen_BadObjectData, nullptr},
        {"an infinite normal", [](Entries& e) {
             ASSERT_TRUE(ReplaceOnce(EntryOf(e, L"Data/model.xml"), "normal=\"1 0 0\"", "normal=\"1 -inf 0\""));
         }, 0, DocumentOpen_BadObjectData, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring path = CraftedFamily(L"crafted" + std::to_wstring(++n) + L".fmx", c.edit);
        // Set after the package has been built, so the limit applies to opening it and not to
        // writing the sample.
        if (c.limit) Testing::SetMaxPackageBytes(c.limit);
        // Old messages would spoil the count of exactly one warning below.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        DocumentOpenError error;
        IDocument* pDocument = Open(path, error);
        // Put back straight after opening and ahead of the assertions: a failing ASSERT leaves the
        // test at once and would otherwise leave later tests with a limit of 1000 bytes.
        Testing::SetMaxPackageBytes(int64_t(1) << 30);
        EXPECT_EQ(pDocument != nullptr, c.code == DocumentOpen_NoError) << c.name;
        EXPECT_EQ(error.errorCode, c.code) << c.name << ": " << Narrow(error.message);
        const std::vector<std::wstring> warnings = DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.name;
            EXPECT_NE(warnings[0].find(c.warning), std::wstring::npos) << c.name << ": " << Narrow(warnings[0]);
        }
        IDocumentManager::Get()->CloseAll();
        // Runs after CloseAll, so it covers families that opened and were closed as well as those
        // refused halfway through unpacking.
        EXPECT_TRUE(FileUtility::GetFilesRecursively(FilePath::Combine(FileSystem::GetTempDirPath(), L"documents")).empty())
            << c.name << ": nothing stays unpacked";
    }
}

TEST_F(SafetyTest, AFamilySavedWithANaNDoesNotReopen) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"nan");
    const std::wstring path = Path(L"nan.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, path));
    {
        // The block ends the transaction before the family is saved. Neither the commit nor the
        // save is expected to object to the NaN; reading is where it is stopped.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"nan");
        static_cast<IReferencePlane*>(f.pDocument->GetElement(f.plane))
            ->SetOrigin(Vector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
        op->Commit();
    }
    // Whatever the model holds, a file holding it does not open as if it were sound.
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, Path(L"nan2.fmx")));
    IDocumentManager::Get()->CloseAll();
    DocumentOpenError error;
    EXPECT_EQ(Open(Path(L"nan2.fmx"), error), nullptr);
    EXPECT_EQ(error.errorCode, DocumentOpen_BadObjectData);
    // The file saved before the change still opens, which shows that the refusal belongs to the
    // contents of the second file and leaves nothing behind that blocks later opens.
    EXPECT_NE(Open(path, error), nullptr);
}
