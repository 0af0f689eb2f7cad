// The file commands on faults: a crash and its recovery, read-only files and folders, versions
// beyond an integer, save failures with their causes, and the template copy of a new family.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "NewFamilyFixture.h"
#include "tfam/Family.h"
#include "vexa/FamilyUtils.h"

using namespace vexa;

namespace {

// An owner other than the user running the test; the file is handed to it only when that user is
// root.
constexpr uid_t kNobody = 65534;
const wchar_t* const kTooNew = L"该族文件的版本过高，文件打开失败。";

std::string Narrow(const std::wstring& text) { return StringUtil::ToString(text); }

// The id must belong to this document, as the element is used without a check. The commit matters:
// the crash test waits for a recovery copy that is packed after it.
void RenameElement(IDocument* pDocument, const ElementId& id, const std::wstring& name) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"rename");
    pDocument->GetElement(id)->SetName(name);
    op->Commit();
}

}  // namespace

class FamilyFileFaultsTest : public NewFamilyTest {
protected:
    // Opens the family in a child process, renames its level in one committed transaction and
    // kills the child, as a crash would.
    void CrashAfterRenaming(const std::wstring& path, const ElementId& level) {
        // The store's writer thread must be idle: a fork while it holds an allocator's lock
        // leaves that lock held for ever in the child.
        IDocumentManager::Get()->CloseAll();
        // The child inherits the temporary folder, so the working folder and recovery copy it
        // leaves are where the parent later looks for them.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Leaving by _exit skips the exit handlers and static destructors inherited from the
            // parent. Code 1 tells the parent that the family did not open.
            if (!OpenPath(path) || !CurrentDocument()) ::_exit(1);
            // The wait that follows polls at most 1000 times, 10 ms apart, so it gives up after
            // about 10 seconds and the kill comes even without a copy.
            RenameElement(CurrentDocument(), level, L"改过");
            // The copy is packed behind the commit; the crash comes once it is there.
            for (int i = 0; i < 1000 && !HasRecoveryCopy(); ++i) ::usleep(10000);
            ::kill(::getpid(), SIGKILL);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only a death by signal passes. A child that left through _exit has a normal status, and
        // its code is printed here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
        // Set once the child is known to be dead; DeadRunFolders builds its prefix from it.
        m_deadRun = child;
    }
    // A copy of whichever family counts, at any depth, so the wait in the child relies on no older
    // copy lying there.
    static bool HasRecoveryCopy() {
        const std::wstring folder = FilePath::Combine(FileSystem::GetTempDirPath(), L"recovery");
        for (const std::wstring& f : FileUtility::GetFilesRecursively(folder))
            if (StringUtil::EndsWith(f, L".fmx")) return true;
        return false;
    }
    // Gives the files inside the dead run's folders, so a folder without files does not show up.
    // For process 471 the prefix is "doc-471-"; its closing dash keeps process 47 from matching
    // the folders of 471.
    std::vector<std::wstring> DeadRunFolders() const {
        std::vector<std::wstring> found;
        const std::wstring prefix = L"doc-" + std::to_wstring(m_deadRun) + L"-";
        const std::wstring documents = FilePath::Combine(FileSystem::GetTempDirPath(), L"documents");
        for (const std::wstring& f : FileUtility::GetFilesRecursively(documents))
            if (StringUtil::StartsWith(f, prefix)) found.push_back(f);
        return found;
    }
    pid_t m_deadRun = 0;
};

TEST_F(FamilyFileFaultsTest, AKilledRunsCommittedChangeIsRestoredOnYes) {
    const std::wstring path = Path(L"crash.fmx");
    const ElementId level = SaveSample(path).level;
    struct Case {
        int answer;
        const wchar_t* levelName;
    };
    // Neither round saves, so the file keeps its first level name and the second round starts from
    // the same state as the first.
    for (const Case& c : {Case{MessageBoxResult::Yes, L"改过"}, Case{MessageBoxResult::No, L"参照标高"}}) {
        CrashAfterRenaming(path, level);
        EXPECT_FALSE(DeadRunFolders().empty()) << c.answer << ": the dead run left its working folder";
        // Queued ahead of the open, since the question is asked while OpenPath runs.
        Testing::QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(OpenPath(path)) << c.answer;
        EXPECT_EQ(LastMessage(), L"提示 | " + path + L"上次异常退出。是否要恢复？ | 10") << c.answer;
        ASSERT_NE(CurrentDocument(), nullptr) << c.answer;
        EXPECT_EQ(CurrentDocument()->GetElement(level)->GetName(), c.levelName) << c.answer;
        // A restored change is not in the file yet, so the document counts as modified; after a
        // "no" it equals the file.
        EXPECT_EQ(CurrentDocument()->IsModified(), c.answer == MessageBoxResult::Yes) << c.answer;
        EXPECT_TRUE(DeadRunFolders().empty()) << c.answer << ": cleaned up by the next run";
        // What "no" declined is gone: a later crash without changes restores the saved state.
        if (c.answer == MessageBoxResult::No) {
            Testing::SimulateAbnormalExit();
            Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
            ASSERT_TRUE(OpenPath(path));
            EXPECT_EQ(CurrentDocument()->GetElement(level)->GetName(), L"参照标高");
        }
        IDocumentManager::Get()->CloseAll();
        // An orderly close must clear the mark of the crash, or the next open would ask again.
        EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path)) << c.answer;
    }

    // A saved change leaves no copy to restore.
    ASSERT_TRUE(OpenPath(path));
    // A third name, so that a stale copy holding the earlier change could not pass for the saved
    // state.
    RenameElement(CurrentDocument(), level, L"存过");
    ASSERT_TRUE(Run(L"zmCarvelSaveFile"));
    Testing::SimulateAbnormalExit();
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    ASSERT_TRUE(OpenPath(path));
    EXPECT_EQ(CurrentDocument()->GetElement(level)->GetName(), L"存过");
    EXPECT_FALSE(CurrentDocument()->IsModified()) << "nothing was restored";
}

TEST_F(FamilyFileFaultsTest, FilesThisUserMayNotWriteOpenReadOnly) {
    const std::wstring notice = L"打开文档 | 程序没有对文件的修改权限，本次打开是只读模式，不允许修改，保存，另存为 | 1";
    struct Case {
        const char* name;
        mode_t file;
        mode_t folder;
        uid_t owner;  // 0: this user
        bool readOnly;
    };
    // The folder's mode counts as well as the file's: 0555 on the folder makes a 0644 file
    // read-only. The mode cases also run for root, whom mode bits do not stop, so the expected
    // result rests on the bits and not on an attempt to write.
    const Case cases[] = {
        {"ours", 0644, 0755, 0, false},
        {"a mode-444 file", 0444, 0755, 0, true},
        {"a folder we may not write", 0644, 0555, 0, true},
        {"another user's, 644", 0644, 0755, kNobody, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Only root can give a file to another user, so this case is left out for everyone else.
        if (c.owner != 0 && ::geteuid() != 0) continue;
        const std::wstring folder = Path(L"folder" + std::to_wstring(++n));
        ASSERT_TRUE(FileUtility::CreateDirectories(folder));
        const std::wstring path = FilePath::Combine(folder, L"f.fmx");
        // The sample has to be written before the modes are tightened, as the save needs a
        // writable folder.
        SaveSample(path);
        ::chmod(Narrow(path).c_str(), c.file);
        if (c.owner != 0) ::chown(Narrow(path).c_str(), c.owner, c.owner);
        ::chmod(Narrow(folder).c_str(), c.folder);
        const size_t boxes = Testing::GetMessageBoxes().size();
        ASSERT_TRUE(OpenPath(path)) << c.name;
        ASSERT_NE(CurrentDocument(), nullptr) << c.name;
        EXPECT_EQ(CurrentDocument()->IsOpenedWithoutWritePermission(), c.readOnly) << c.name;
        EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes + (c.readOnly ? 1 : 0)) << c.name;
        if (c.readOnly) {
            EXPECT_EQ(LastMessage(), notice) << c.name;
            // The command itself still runs in a read-only document; the refusal shows only in its
            // message.
            ASSERT_TRUE(Run(L"zmCarvelSaveFile")) << c.name;
            EXPECT_EQ(LastMessage(), L"保存文档 | 文件以只读模式打开，不能保存 | 1") << c.name;
        }
        // The document is closed first, then the folder gets its write bit back so that its
        // contents can be removed.
        IDocumentManager::Get()->CloseAll();
        ::chmod(Narrow(folder).c_str(), 0755);
    }
}

TEST_F(FamilyFileFaultsTest, VersionsBeyondAnIntegerAreNewerForOpenAndLoad) {
    const std::wstring host = Path(L"host.fmx");
    SaveSample(host);
    struct Case {
        const wchar_t* version;
        bool newer;
    };
    const Case cases[] = {
        {L"1.2.0.0", false},
        {L"1.1.9.9", false},
        {L"1.3.0.0", true},
        {L"9.9.9.9", true},
        {L"99999999999.0.0.0", true},
        {L"1.99999999999.0.0", true},
        {L"1.2.99999999999999999999999.0", true},
        {L"1.2.0.99999999999", false},
        {L"-99999999999.0.0.0", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = Narrow(c.version);
        // Saved by an editor of that version.
        Testing::SetEditorVersion(c.version);
        const std::wstring path = Path(L"v" + std::to_wstring(++n) + L".fmx");
        SaveSample(path);
        Testing::SetEditorVersion(L"1.2.0.0");

        const size_t boxes = Testing::GetMessageBoxes().size();
        ASSERT_TRUE(OpenPath(path)) << name;
        // OpenPath gives true for a refused file as well, so the number of open documents tells
        // the two outcomes apart.
        EXPECT_EQ(OpenDocumentCount(), c.newer ? 0 : 1) << name;
        if (c.newer) {
            EXPECT_EQ(LastMessage(), L"打开文档错误 | " + std::wstring(kTooNew) + L" | 1") << name;
        } else {
            EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes) << name;
        }
        IDocumentManager::Get()->CloseAll();

        ASSERT_TRUE(OpenPath(host)) << name;
        ASSERT_TRUE(Run(L"zmCmdTestLoadFamilyWithFirstType", {{L"FilePath", path}})) << name;
        // The family takes the file's name, v3 for v3.fmx, so each round looks for a family that
        // no other round could have loaded.
        const bool loaded = IFamily::GetFamilyByName(CurrentDocument(), FilePath(path).GetFileNameWithoutExtension());
        EXPECT_EQ(loaded, !c.newer) << name;
        if (c.newer) {
            EXPECT_EQ(LastMessage(), L"打开文件 | " + std::wstring(kTooNew) + L" | 1") << name;
        }
        IDocumentManager::Get()->CloseAll();
    }
}

TEST_F(FamilyFileFaultsTest, EachSaveFailureNamesItsCause) {
    struct Case {
        const char* name;
        // A function and not a path, because Path depends on folders that are replaced at the
        // start of each case.
        std::function<std::wstring()> target;  // prepares the target, gives its path
        const wchar_t* text;   // the save-error text shown
        std::wstring cause;    // a part of the cause; "%s" stands for the target, or for its folder
        bool namesFolder;
    };
    // The long name has 250 + 4 = 254 characters, just within the 255 bytes Linux file systems
    // usually allow, so the error expected there points to a longer name used while saving.
    const Case cases[] = {
        {"a missing folder", [this] { return Path(L"none/x.fmx"); }, L"路径不存在",
         L"no such folder: %s", true},
        {"a folder we may not write", [this] {
             FileUtility::CreateDirectories(Path(L"locked"));
             ::chmod(Narrow(Path(L"locked")).c_str(), 0555);
             return Path(L"locked/x.fmx");
         }, L"未知错误", L"the folder may not be written: %s", true},
        {"a folder in the way", [this] {
             // Making the subfolder also makes dir.fmx itself, so the target's path names a folder
             // where a file should go.
             FileUtility::CreateDirectories(Path(L"dir.fmx/inside"));
             return Path(L"dir.fmx");
         }, L"未知错误", L"Is a directory: %s", false},
        {"a name too long", [this] { return Path(std::wstring(250, L'a') + L".fmx"); },
         L"未知错误", L"File name too long", false},
        {"a file open as another document", [this] {
             SaveSample(Path(L"open.fmx"));
             // This document stays open while the new family made later becomes the current one
             // and is saved onto its path.
             OpenPath(Path(L"open.fmx"));
             return Path(L"open.fmx");
         }, L"未知错误", L"the file is open as another document: %s", false},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        // Called after the folders are renewed and before the new family is made, so that the
        // family, not a document the target opened, is current for the save.
        const std::wstring target = c.target();
        // The read's result is ignored: a target that is missing or is a folder counts as empty
        // text both before and after.
        const std::string before = [&] {
            std::string bytes;
            FileUtility::ReadFile(target, bytes);
            return bytes;
        }();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << c.name;
        IDocument* pDocument = CurrentDocument();
        const size_t steps = pDocument->GetUndoStepNames().size();
        // Cleared right before the save, so the single warning expected below can only come from
        // it.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        ASSERT_TRUE(Run(L"zmCarvelSaveFileAs", {{L"FilePath", target}})) << c.name;
        EXPECT_EQ(LastMessage(), L"另存文档错误 | " + std::wstring(c.text) + L" | 1") << c.name;
        // For none/x.fmx with namesFolder set, the cause ends in the path of none; otherwise it
        // takes the whole target. A cause without "%s" stays as it is.
        const std::wstring cause =
            StringUtil::FormatWString(c.cause, c.namesFolder ? FilePath(target).GetDirectoryName() : target);
        const std::vector<std::wstring> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find(cause), std::wstring::npos) << c.name << ": " << Narrow(warnings[0]);
        const std::vector<std::wstring> log = Testing::GetLogLines(L"host");
        ASSERT_FALSE(log.empty()) << c.name;
        EXPECT_NE(log.back().find(cause), std::wstring::npos) << c.name << ": " << Narrow(log.back());
        // The document and the target stay as they were.
        EXPECT_EQ(CurrentDocument(), pDocument) << c.name;
        // A failed save must not leave the new family tied to the path it could not write.
        EXPECT_FALSE(pDocument->HasFilePath()) << c.name;
        EXPECT_EQ(pDocument->GetUndoStepNames().size(), steps) << c.name;
        std::string after;
        FileUtility::ReadFile(target, after);
        EXPECT_EQ(after, before) << c.name;
        ::chmod(Narrow(Path(L"locked")).c_str(), 0755);
    }

    // The host's save call gives the cause in its result.
    Testing::ResetHostState();
    m_folders.reset(new fixtures::HostFolders());
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
    bool written = true;
    DocumentSaveResult result;
    EXPECT_FALSE(CurrentDocument()->SaveAs(Path(L"none/x.fmx"), written, result));
    EXPECT_EQ(result.errorCode, DocumentSave_PathNotFound);
    // Compared in full, unlike the table's causes, which need only occur somewhere in the warning
    // and the log line.
    EXPECT_EQ(result.message, L"no such folder: " + Path(L"none"));
}

TEST_F(FamilyFileFaultsTest, TheTemplateCopyGoesWithItsDocument) {
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
    IDocument* pFirst = CurrentDocument();
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"门")));
    EXPECT_EQ(TemplateCopies().size(), 2u) << "each is kept while its family is open";
    ASSERT_TRUE(Run(L"zmCloseFile"));
    EXPECT_EQ(TemplateCopies().size(), 1u);
    // Closing the second family makes the first current again, which the commands below depend on,
    // as they act on the current document.
    ASSERT_EQ(CurrentDocument(), pFirst);
    // Saved under a name of its own, the family still came from the copy.
    ASSERT_TRUE(Run(L"zmCarvelSaveFileAs", {{L"FilePath", Path(L"mine.fmx")}}));
    ASSERT_TRUE(Run(L"zmCloseFile"));
    // The copy belongs to the document and not to its path, so saving elsewhere does not leave it
    // behind after the close.
    EXPECT_TRUE(TemplateCopies().empty());
    EXPECT_TRUE(FileInfo(Path(L"mine.fmx")).IsFile());
}
