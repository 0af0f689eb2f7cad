/*
 * Keeps each document as a zip package on disk and as a working folder while it is open. Opening
 * unpacks the package, or its recovery copy, into that folder and builds elements from the model
 * XML there; saving writes the XML back, lets handlers add files, packs the folder beside the
 * target and renames the result over it. Recovery copies are packed from the same folder on a
 * background thread, so saving and releasing wait for that thread before touching the folder or
 * the copy. The manager owns the open documents, and closing one ends its lock, recovery record
 * and folder together.
 */
#include "DocumentStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <thread>

#include <stdexcept>

#include "../services/HostCalls.h"
#include "DocumentState.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Services.h"
#include "vexa/Zip.h"

namespace vexa {
namespace {

// Turns a path of whatever length into sixteen hex digits usable as a file name. The path cannot
// be read back from them, which is why the recovery marker also stores the path as its content.
std::wstring HexHash(const std::wstring& text) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned type matters: a UTF-8 byte above 127 held in a signed char would be
    // sign-extended and disturb the upper bits of the hash.
    for (unsigned char c : StringUtil::ToString(text)) h = (h ^ c) * 1099511628211ull;
    // Sixteen digits and the terminating null.
    wchar_t buffer[17];
    swprintf(buffer, 17, L"%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

std::wstring RecoveryFolder() { return FilePath::Combine(FileSystem::GetTempDirPath(), L"recovery"); }

// Handed out by reference so that the caller increments it; together with the process id it gives
// each save its own temporary name.
int& SaveCounter() {
    static int s_counter = 0;
    return s_counter;
}

// Takes the code as an argument so that a caller can keep errno before its clean-up calls
// overwrite it.
std::wstring SystemReason(int error) { return StringUtil::ToWString(std::strerror(error)); }

// The cause of a failed save goes to the host log and the developer warnings.
void ReportSaveFailure(const std::wstring& cause) {
    LogManager::Get()->WriteLine(L"host", L"save failed: " + cause);
    DBG_WARN(L"save failed: " + cause, L"vexa", L"2026-12-26");
}

// Returns false in every case, so a failing step of a save can report, fill both results and leave
// in one return statement.
bool FailSave(int code, const std::wstring& cause, int& errorCode, std::wstring& message) {
    errorCode = code;
    message = cause;
    ReportSaveFailure(cause);
    return false;
}

// "doc-PID-N" (a working folder) or "gone-PID-N" (one given up) of a process that no longer runs.
bool IsDeadRunFolder(const std::string& name) {
    int pid = 0, n = 0;
    // Catches trailing text: "doc-12-3" converts two values and matches, "doc-12-3x" converts
    // three and is refused.
    char rest = 0;
    if (std::sscanf(name.c_str(), "doc-%d-%d%c", &pid, &n, &rest) != 2 &&
        std::sscanf(name.c_str(), "gone-%d-%d%c", &pid, &n, &rest) != 2)
        return false;
    // Zero and negative ids must not reach kill, where they address process groups instead of one
    // process.
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 delivers nothing and just tests for the process. Another error, such as EPERM for a
    // process of another user, means that it exists, so its folder stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Working folders that dead runs left below the folder.
void RemoveDeadRunFolders(const std::wstring& folder) {
    // With the error code forms, a folder that does not exist yet or cannot be read ends the loop
    // quietly instead of throwing.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(StringUtil::ToString(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (IsDeadRunFolder(it->path().filename().string()))
            FileUtility::RemoveAll(StringUtil::ToWString(it->path().string()));
    }
}

// What a recovery copy is made of: the working folder, with the model data given.
struct RecoveryJob {
    // The finished package's path; it is also the key under which the writer queues the job.
    std::wstring copy;
    std::wstring folder;
    // Serialised by the caller beforehand, so the packing thread never touches the document, which
    // may be changing meanwhile.
    std::string modelData;
};

// Packed beside the copy and renamed over it: a crash leaves the old copy or the new one.
bool PackRecoveryCopy(const RecoveryJob& job) {
    // The name is fixed for each copy, so two packings of one copy must not overlap; callers
    // outside the writer's thread wait for it first.
    const std::wstring temporary = job.copy + L".writing";
    FileUtility::Remove(temporary);
    // The model's path inside the package, made of the same constants that Open looks for, so a
    // recovery copy unpacks like an ordinary document file.
    const std::wstring model = std::wstring(DocumentStore::kDataFolder) + L"/" + DocumentStore::kModelFile;
    if (!ZipUtils::PackWith(job.folder, {{model, job.modelData}}, temporary) ||
        !FileUtility::Rename(temporary, job.copy)) {
        FileUtility::Remove(temporary);
        return false;
    }
    return true;
}

/*! Packs recovery copies on a thread of its own, so that a commit waits only for its model data,
    and removes the working folders of closed documents there, so that a close does not wait for
    the file system to let go of a large model file. The newest request for a copy replaces one
    still waiting. A process made by fork gets a writer of its own (the parent's thread is not in
    it). */
class RecoveryWriter {
public:
    static RecoveryWriter& Get() {
        // Never destroyed, so the detached thread cannot outlive the mutex and queues it uses.
        static RecoveryWriter* s_pWriter = nullptr;
        static pid_t s_pid = 0;
        if (!s_pWriter || s_pid != ::getpid()) {
            // After a fork the inherited object is abandoned, not deleted: its mutex may have been
            // held by a thread that the child does not have.
            s_pWriter = new RecoveryWriter();
            s_pid = ::getpid();
        }
        return *s_pWriter;
    }
    // Jobs are keyed by the copy's path. If three commits come while the first job is still
    // waiting, one packing with the third's data results; if the first is already being packed,
    // the latest waits and follows it.
    void Post(RecoveryJob job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Start();
        // Copied out first so that the key does not depend on a job that the next statement moves
        // from.
        const std::wstring copy = job.copy;
        m_pending[copy] = std::move(job);
        m_changed.notify_all();
    }
    // The folder should already be out of use under this name, as DiscardFolder ensures by
    // renaming it, because removal happens at some later moment.
    void PostRemoval(const std::wstring& folder) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Start();
        m_removals.push_back(folder);
        m_changed.notify_all();
    }
    // Returns once every folder posted is removed.
    void WaitForRemovals() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag covers the folder already taken off the queue but still being deleted; an empty
        // queue alone would let the caller go on too early.
        m_changed.wait(lock, [&] { return m_removals.empty() && !m_removing; });
    }
    // Returns once no request for the copy waits or runs.
    void Wait(const std::wstring& copy) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Both tests are needed: a job leaves the waiting map before its packing starts, and from
        // then on just m_running tells of it.
        m_changed.wait(lock, [&] { return m_pending.count(copy) == 0 && m_running != copy; });
    }

private:
    // With the mutex held.
    void Start() {
        // The thread starts with the first request, so a process that posts nothing has none. It
        // is detached and its loop has no end, so nothing joins it.
        if (m_started) return;
        m_started = true;
        std::thread([this] { Run(); }).detach();
    }
    // Takes one piece of work at a time and gives up the mutex during the file work, so posting is
    // not held up by a long packing or removal. Removals go before copies.
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return !m_pending.empty() || !m_removals.empty(); });
            if (!m_removals.empty()) {
                const std::wstring folder = std::move(m_removals.front());
                m_removals.pop_front();
                // Set before the mutex is released; otherwise a waiter could see an empty queue
                // and no removal running while the folder still exists.
                m_removing = true;
                lock.unlock();
                FileUtility::RemoveAll(folder);
                lock.lock();
                m_removing = false;
                m_changed.notify_all();
                continue;
            }
            // The first by path order, not the oldest request. It is erased before packing so that
            // a newer request for the same copy can queue meanwhile instead of being lost.
            RecoveryJob job = std::move(m_pending.begin()->second);
            m_pending.erase(m_pending.begin());
            m_running = job.copy;
            lock.unlock();
            // The result is not passed on: a failed packing leaves the earlier copy, if there is
            // one, in place.
            PackRecoveryCopy(job);
            lock.lock();
            m_running.clear();
            m_changed.notify_all();
        }
    }

    // Guards all the fields below.
    std::mutex m_mutex;
    // One condition serves both directions, new work for the thread and finished work for the
    // waiters, hence notify_all everywhere.
    std::condition_variable m_changed;
    // At most one waiting job for each copy.
    std::map<std::wstring, RecoveryJob> m_pending;
    // The copy being packed now; empty between packings.
    std::wstring m_running;
    std::deque<std::wstring> m_removals;
    bool m_removing = false;
    bool m_started = false;
};

// Moved out of the way at once, removed on the writer's thread; where it cannot be moved, removed here.
void DiscardFolder(const std::wstring& folder) {
    // Numbers the names given here, since one process may discard many folders before the first of
    // them is gone.
    static int s_counter = 0;
    // Stays in the same parent folder, so the rename moves no data. The "gone-PID-N" form is one
    // that IsDeadRunFolder knows: if the process ends before the removal, a later run clears the
    // folder away.
    const std::wstring gone = FilePath::Combine(FilePath(folder).GetDirectoryName(),
                                                L"gone-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(++s_counter));
    if (!FileUtility::Rename(folder, gone)) {
        FileUtility::RemoveAll(folder);
        return;
    }
    RecoveryWriter::Get().PostRemoval(gone);
}

// Waits for the copy being written from the working folder; nothing reads it afterwards.
void FinishRecoveryCopy(const IDocument& document) {
    // The copy is found through the document's current file path, so this must run before that
    // path is changed or cleared.
    RecoveryWriter::Get().Wait(DocumentStore::RecoveryCopyPath(document.GetFilePath()));
}

void RemoveRecoveryCopy(const IDocument& document) {
    // Without the wait, a packing in progress could rename its result into place after the removal
    // and bring the copy back.
    FinishRecoveryCopy(document);
    FileUtility::Remove(DocumentStore::RecoveryCopyPath(document.GetFilePath()));
}

// Holds a flag up while it lives.
class FlagScope {
public:
    // The flag goes to false at the end, not to its earlier value, so two scopes on one flag must
    // not nest.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

namespace {

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

struct FileWriter : pugi::xml_writer {
    FILE* pFile = nullptr;
    // The XML library's write call returns nothing, so a short write is remembered here. Later
    // pieces are skipped, and WriteModelFile reads the flag at the end.
    bool failed = false;
    void write(const void* data, size_t size) override {
        if (!failed && std::fwrite(data, 1, size, pFile) != size) failed = true;
    }
};

// Element factories by the kind's UTF-8 key, as a document names them.
class KindFactories {
public:
    // Asks the registry once for each distinct kind and remembers the answer, a null factory
    // included. The search is linear, and comparing first bytes spares most calls of strcmp.
    ElementKindRegistry::Factory Find(const char* kind) {
        for (const auto& e : m_found)
            if (e.first[0] == kind[0] && std::strcmp(e.first.c_str(), kind) == 0) return e.second;
        m_found.emplace_back(kind, ElementKindRegistry::Find(pugi::as_wide(kind)));
        return m_found.back().second;
    }

private:
    std::vector<std::pair<std::string, ElementKindRegistry::Factory>> m_found;
};

// The UTF-8 keys of the kinds, by the kind's own text.
class KindKeys {
public:
    // Compares addresses, not text, so the kind's text must stay in place while this object lives;
    // equal text at two addresses just gets two entries. The returned reference holds until the
    // next call, which may make the vector grow.
    const std::string& Find(const wchar_t* kind) {
        for (const auto& e : m_found)
            if (e.first == kind) return e.second;
        m_found.emplace_back(kind, pugi::as_utf8(kind));
        return m_found.back().second;
    }

private:
    std::vector<std::pair<const wchar_t*, std::string>> m_found;
};

// The node or the first sibling after it that is an "Element".
pugi::xml_node NextElement(pugi::xml_node node) {
    // Text, comments and nodes of other names are passed over. At the end of the siblings the null
    // node comes back, which ends the caller's loop.
    static const char kElement[] = "Element";
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), kElement) == 0) break;
    }
    return node;
}

}  // namespace

// Builds the whole tree first and hands it to the writer in one go, so a file and a string get the
// same text. Transient elements are left out; values equal to their defaults are omitted, and
// reading starts from those defaults.
void DocumentStore::WriteModelData(const IDocument& document, pugi::xml_writer& writer) {
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("ModelData");
    root.append_attribute("format").set_value(1);
    root.append_attribute("family").set_value(document.IsFamilyDocument() ? "true" : "false");
    KindKeys kinds;
    for (const auto& e : document.GetElementIndex().GetAll()) {
        const IElement* p = e.second;
        if (p->IsTransient()) continue;
        pugi::xml_node node = root.append_child("Element");
        const std::string& kind = kinds.Find(p->GetKindName());
        node.append_attribute("kind").set_value(kind.c_str(), kind.size());
        ElementXml::WriteId(node, "id", p->GetElementId());
        ElementXml::WriteText(node, "name", p->GetName());
        ElementXml::WriteIdentity(node, "category", p->GetCategoryUid());
        // Written just for hidden elements; ReadModelRoot starts from not hidden when the
        // attribute is absent.
        if (!p->GetStatus()->IsVisible()) ElementXml::WriteBool(node, "hidden", true);
        if (!p->m_uid.IsNull()) ElementXml::WriteText(node, "elementUid", GuidUtils::ToString(p->m_uid, false, false));
        // The kind's own fields come after the common ones; ReadFields takes them back in
        // ReadModelRoot.
        p->WriteFields(node);
    }
    xml.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
}

std::string DocumentStore::WriteModelData(const IDocument& document) {
    StringWriter writer;
    WriteModelData(document, writer);
    // A member of a local object is not moved by a plain return, so without the move the whole
    // model text would be copied.
    return std::move(writer.text);
}

// Succeeds only if the folder, the file, every write and the closing all succeeded. A failure can
// leave a partial model file in the working folder; SaveToPath stops before packing it.
bool DocumentStore::WriteModelFile(const IDocument& document, const std::wstring& dataFolder) {
    if (!FileUtility::CreateDirectories(dataFolder)) return false;
    FileWriter writer;
    writer.pFile = std::fopen(StringUtil::ToString(FilePath::Combine(dataFolder, kModelFile)).c_str(), "wb");
    if (!writer.pFile) return false;
    // A buffer of 1,048,576 bytes, so that the XML library's small pieces do not each become a
    // system call. It has to be set before the first write.
    std::setvbuf(writer.pFile, nullptr, _IOFBF, 1 << 20);
    WriteModelData(document, writer);
    // Closing flushes the last buffered bytes, so a full disk may show up only here. The file is
    // closed before the writer's flag is looked at, so the handle is released on failure too.
    const bool closed = std::fclose(writer.pFile) == 0;
    return closed && !writer.failed;
}

// Text that is not well-formed XML is reported as a damaged file; the file's size is passed on
// just to estimate the number of elements.
bool DocumentStore::ReadModelData(IDocument& document, const std::wstring& xmlPath, int& errorCode) {
    pugi::xml_document xml;
    if (!xml.load_file(StringUtil::ToString(xmlPath).c_str())) {
        errorCode = DocumentOpen_FileDamaged;
        return false;
    }
    return ReadModelRoot(document, xml, static_cast<size_t>(FileInfo(xmlPath).Size()), errorCode);
}

// The same reading from text in memory, which must stay unchanged during the call, since
// load_buffer parses a copy of it.
bool DocumentStore::ReadModelDataText(IDocument& document, const std::string& xmlText, int& errorCode) {
    pugi::xml_document xml;
    if (!xml.load_buffer(xmlText.data(), xmlText.size())) {
        errorCode = DocumentOpen_FileDamaged;
        return false;
    }
    return ReadModelRoot(document, xml, xmlText.size(), errorCode);
}

// Fills the document element by element and stops at the first bad one. After a failure the
// document is partly filled and still marked as loading, so the caller must discard it, as Open
// does.
bool DocumentStore::ReadModelRoot(IDocument& document, pugi::xml_document& xml, size_t bytes, int& errorCode) {
    pugi::xml_node root = xml.child("ModelData");
    if (!root) {
        errorCode = DocumentOpen_FileDamaged;
        return false;
    }
    // Anything but exactly "true", a missing attribute included, makes an ordinary document.
    document.m_isFamilyDocument = std::strcmp(root.attribute("family").value(), "true") == 0;
    document.m_loading = true;
    document.m_references.whole = true;
    // An element takes a few hundred bytes of text: room for most without a walk over the tree.
    const size_t expected = bytes / 256;
    // An estimate that affects speed, not correctness: 2,560,000 bytes reserve room for 10,000
    // elements, and fewer than 256 bytes reserve none.
    document.m_index.Reserve(expected);
    KindFactories kinds;
    // Each node goes once its element is made, so the tree and the elements are not both whole.
    for (pugi::xml_node node = NextElement(root.first_child()); node;) {
        const ElementXml::Reader reader(node);
        // Find reads the first character at once, so a missing attribute is passed on as empty
        // text instead of a null pointer.
        const char* kind = reader.Find("kind");
        const ElementKindRegistry::Factory factory = kinds.Find(kind ? kind : "");
        if (!factory) {
            errorCode = DocumentOpen_UnknownObject;
            return false;
        }
        OwnerPtr<IElement> opElement = factory();
        ElementId id;
        std::wstring name;
        // Stops at the first part that fails. The category and the kind's own fields go straight
        // into the new element, while id and name wait in locals until everything is known to be
        // readable.
        if (!ElementXml::ReadId(reader, "id", id) || !id.IsValid() || !ElementXml::ReadText(reader, "name", name) ||
            !ElementXml::ReadIdentity(reader, "category", opElement->m_category) || !opElement->ReadFields(reader)) {
            errorCode = DocumentOpen_BadObjectData;
            return false;
        }
        bool hidden = false;
        if (!ElementXml::ReadBool(reader, "hidden", hidden)) {
            errorCode = DocumentOpen_BadObjectData;
            return false;
        }
        std::wstring uid;
        // An absent or empty value leaves the id the factory gave; text that does not parse
        // refuses the whole document instead of dropping the id.
        if (!ElementXml::ReadText(reader, "elementUid", uid) || (!uid.empty() && !GuidUtils::FromString(uid, opElement->m_uid))) {
            errorCode = DocumentOpen_BadObjectData;
            return false;
        }
        opElement->m_visible = !hidden;
        opElement->m_id = id;
        opElement->m_name = std::move(name);
        // Ownership passes to the document here, so the element must be complete before this call
        // and not be used after it.
        if (!document.InsertLoaded(std::move(opElement))) {
            errorCode = DocumentOpen_BadObjectData;
            return false;
        }
        // Found before the removal, because removing the node destroys its link to the next one.
        // The reader made from the node is of no use from then on either.
        const pugi::xml_node next = NextElement(node.next_sibling());
        root.remove_child(node);
        node = next;
    }
    document.m_loading = false;
    // Files written before a required kind existed get its element after their own.
    document.CompleteSetUp(true);
    return true;
}

// Process 4711 gets "doc-4711-1", then "doc-4711-2". This chooses and clears the name without
// creating the folder; GetWorkingFolder does that. Folders of dead runs are swept each time a new
// name is needed.
std::wstring DocumentStore::NewWorkingFolder() {
    static int s_counter = 0;
    const std::wstring folder = FilePath::Combine(FileSystem::GetTempDirPath(), L"documents");
    RemoveDeadRunFolders(folder);
    const std::wstring working =
        FilePath::Combine(folder, L"doc-" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(++s_counter));
    // A folder of an earlier process of the same id is not reused.
    FileUtility::RemoveAll(working);
    return working;
}

// Its presence says that the document was opened for tracking and not closed in order; its content
// is the path, which ExitedAbnormally compares.
std::wstring DocumentStore::RecoveryMarkerPath(const std::wstring& canonicalPath) {
    return FilePath::Combine(RecoveryFolder(), HexHash(canonicalPath) + L".open");
}

// Shares the marker's hash, so both can be found from the document's path alone, also by a later
// process.
std::wstring DocumentStore::RecoveryCopyPath(const std::wstring& canonicalPath) {
    return FilePath::Combine(RecoveryFolder(), HexHash(canonicalPath) + L".fmx");
}

// On failure the document simply goes untracked: with m_trackRecovery down, neither way of writing
// a recovery copy does anything.
void DocumentStore::WriteRecoveryMarker(IDocument& document) {
    if (!FileUtility::CreateDirectories(RecoveryFolder())) return;
    // Whatever sits at the marker's path (a link among them) is replaced, never written through.
    const std::wstring marker = RecoveryMarkerPath(document.m_filePath);
    FileUtility::Remove(marker);
    if (!FileUtility::WriteNewFile(marker, StringUtil::ToString(document.m_filePath))) return;
    document.m_trackRecovery = true;
}

bool DocumentStore::TakeLock(IDocument& document) {
    // The lock belongs to the opened descriptor, not to the process, so a lock still held on the
    // same file would make the new attempt below fail.
    DropLock(document);
    // Reading rights are enough for an exclusive flock. O_CLOEXEC keeps the descriptor out of
    // programs started later, which would otherwise go on holding the lock.
    const int fd = ::open(StringUtil::ToString(document.m_filePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Does not wait: a file locked elsewhere is reported at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    document.m_lockFd = fd;
    return true;
}

void DocumentStore::DropLock(IDocument& document) {
    // A negative descriptor means that no lock is held, so repeated calls do no harm. Closing the
    // descriptor is what gives the lock up.
    if (document.m_lockFd < 0) return;
    ::close(document.m_lockFd);
    document.m_lockFd = -1;
}

// Null means failure, with the error filled. A document can also come back with an error code set,
// when the file is not writable or is locked elsewhere, so callers must test the pointer, not the
// code.
OwnerPtr<IDocument> DocumentStore::Open(const std::wstring& path, const DocumentLoadOptions& options,
                                        DocumentOpenError& error, IDocumentOpenValidator* pValidator) {
    const FileInfo info(path);
    if (!info.Exists()) {
        error.errorCode = DocumentOpen_PathNotFound;
        return nullptr;
    }
    if (!info.IsFile()) {
        error.errorCode = DocumentOpen_NotAFile;
        return nullptr;
    }
    // Markers, recovery copies and the search for open documents all work with this form of the
    // path.
    const std::wstring canonical = FileSystem::GetCanonicalPath(path);
    OwnerPtr<IDocument> opDocument = NewOwnerPtr<IDocument>(FilePath(canonical).GetFileNameWithoutExtension());
    IDocument& document = *opDocument;
    document.m_filePath = canonical;
    const std::wstring folder = document.GetWorkingFolder();

    const std::wstring recoveryCopy = RecoveryCopyPath(canonical);
    // Restoring without a recovery copy quietly opens the file itself.
    const bool restore = options.GetRestore() && FileInfo(recoveryCopy).IsFile();
    // Opening the file itself gives up what an abnormal exit left.
    if (!restore && !options.GetWorkingCopy()) FileUtility::Remove(recoveryCopy);
    std::wstring reason;
    const std::wstring dataFolder = FilePath::Combine(folder, kDataFolder);
    const std::wstring modelFile = FilePath::Combine(dataFolder, kModelFile);
    // The model file is looked for only after a successful unpacking, so the unpacker's own reason
    // is not overwritten.
    if (ZipUtils::Unpack(restore ? recoveryCopy : canonical, folder, &reason) && !FileInfo(modelFile).IsFile())
        reason = L"the package holds no " + std::wstring(kDataFolder) + L"/" + kModelFile;
    if (!reason.empty()) {
        DBG_WARN(L"damaged family file: " + reason, L"vexa", L"2026-12-26");
        error.errorCode = DocumentOpen_FileDamaged;
        error.message = reason;
        // Tracking has not begun here, so only the working folder goes. A recovery copy that
        // failed to open stays on disk.
        Release(document, true);
        return nullptr;
    }
    // Runs on the unpacked files before the model is read. A refusal leaves the code at no error
    // with the validator's message, so a null result with that code means that the validator
    // declined.
    if (pValidator && !options.GetSkipValidation() && !pValidator->Validate(dataFolder, options)) {
        error.errorCode = DocumentOpen_NoError;
        error.message = pValidator->GetErrorMessage();
        Release(document, true);
        return nullptr;
    }
    int code = DocumentOpen_NoError;
    if (!ReadModelData(document, modelFile, code)) {
        error.errorCode = code;
        Release(document, true);
        return nullptr;
    }

    document.m_openedReadOnly = options.GetReadOnly();
    document.m_fromWorkingCopy = options.GetWorkingCopy();
    document.m_lockFile = options.GetLockFile();
    // Permission is tested first, so no lock is attempted on a file that cannot be written. In
    // both cases the document still opens.
    if (!info.IsWritable()) {
        document.m_withoutWritePermission = true;
        error.errorCode = DocumentOpen_NoWritePermissionReadOnly;
    } else if (document.m_lockFile && !TakeLock(document)) {
        document.m_occupied = true;
        error.errorCode = DocumentOpen_OccupiedReadOnly;
    }
    // A document opened as a working copy or read-only gets no marker, and therefore no recovery
    // copies.
    if (!options.GetWorkingCopy() && !document.IsReadOnly()) WriteRecoveryMarker(document);
    // A restored document differs from its file until it is saved.
    if (restore) document.m_changeCount = 1;
    return opDocument;
}

// The background packing reads the working folder, so it is waited for before the folder goes.
// Keeping the record leaves marker, recovery copy and temporary copy on disk, as after an abnormal
// exit.
void DocumentStore::Release(IDocument& document, bool keepRecoveryRecord, bool closing) {
    DropLock(document);
    if (document.m_trackRecovery) FinishRecoveryCopy(document);
    if (document.m_trackRecovery && !keepRecoveryRecord) {
        FileUtility::Remove(RecoveryMarkerPath(document.m_filePath));
        RemoveRecoveryCopy(document);
    }
    if (!keepRecoveryRecord && !document.m_temporaryCopy.empty()) FileUtility::Remove(document.m_temporaryCopy);
    if (document.m_workingFolder.empty()) return;
    // A close hands the folder to the writer's thread; a failed open removes it at once.
    if (closing)
        DiscardFolder(document.m_workingFolder);
    else
        FileUtility::RemoveAll(document.m_workingFolder);
}

// The name is chosen at the first call and kept, while the directory is ensured at every call, so
// callers may write into it straight away.
std::wstring IDocument::GetWorkingFolder() {
    if (m_workingFolder.empty()) m_workingFolder = DocumentStore::NewWorkingFolder();
    FileUtility::CreateDirectories(m_workingFolder);
    return m_workingFolder;
}

std::string IDocument::GetModelDataXml() const { return DocumentStore::WriteModelData(*this); }

// Checks everything that can be checked before touching a file, then writes the model, packs and
// renames, so a failure up to the rename leaves the target as it was. With bind the document then
// belongs to the new path; without it, saving elsewhere changes neither its path nor its modified
// state.
bool IDocument::SaveToPath(const std::wstring& path, bool bind, int& errorCode, std::wstring& cause) {
    errorCode = DocumentSave_Saved;
    cause.clear();
    if (m_withoutWritePermission)
        return FailSave(DocumentSave_ReadOnly, L"opened without write permission: " + m_filePath, errorCode, cause);
    const std::wstring target = FileSystem::GetCanonicalPath(path);
    const std::wstring& saveFolder = DocumentState::Instance().saveFolder;
    // The slash keeps similar names out: with "/out" as the folder, "/out/a.fmx" passes and
    // "/output/a.fmx" does not.
    if (!saveFolder.empty() && !StringUtil::StartsWith(target, saveFolder + L"/"))
        return FailSave(DocumentSave_ReadOnly, L"outside the output folder " + saveFolder + L": " + target, errorCode,
                        cause);
    const bool inPlace = target == m_filePath;
    // Being read-only or occupied concerns the document's own file, so saving under another path
    // remains possible; a document opened without write permission was refused altogether above.
    if (inPlace && (m_occupied || m_openedReadOnly))
        return FailSave(DocumentSave_ReadOnly, L"opened read-only: " + target, errorCode, cause);
    const std::wstring dir = FilePath(target).GetDirectoryName();
    if (target.empty() || !FileInfo(dir).IsDirectory())
        return FailSave(DocumentSave_PathNotFound, L"no such folder: " + (target.empty() ? path : dir), errorCode,
                        cause);
    // The temporary package is created in this folder and renamed there, so the folder's
    // permission matters, not just the file's.
    if (!FileInfo(dir).IsWritable())
        return FailSave(DocumentSave_WriteFailed, L"the folder may not be written: " + dir, errorCode, cause);
    // Otherwise the save would replace the file beneath another open document.
    if (!inPlace && IDocumentManager::Get()->IsDocumentOpened(target))
        return FailSave(DocumentSave_WriteFailed, L"the file is open as another document: " + target, errorCode, cause);
    // Lowered again by every return below.
    const FlagScope saving(m_saving);
    CompleteSetUp(true);
    // The save writes into the working folder, which a recovery copy may be being packed from.
    if (m_trackRecovery) FinishRecoveryCopy(*this);
    const std::wstring folder = GetWorkingFolder();
    const std::wstring dataFolder = FilePath::Combine(folder, DocumentStore::kDataFolder);
    const std::wstring modelFile = FilePath::Combine(dataFolder, DocumentStore::kModelFile);
    // Cleared so that the reason reported below is not one left by some earlier call.
    errno = 0;
    if (!DocumentStore::WriteModelFile(*this, dataFolder))
        return FailSave(DocumentSave_WriteFailed, SystemReason(errno) + L": " + modelFile, errorCode, cause);
    // After the model file and before the packing: what handlers put into the folder becomes part
    // of the package.
    IDocumentManager::Get()->RunSaveHandlers(this, folder);

    // In process 4711 the third save, to "/work/a.fmx", packs into "/work/.a.fmx.saving-4711-3".
    // Being in the target's folder keeps the rename within one file system, where it replaces the
    // target in one step.
    const std::wstring temporary = FilePath::Combine(
        dir, L"." + FilePath(target).GetFileName() + L".saving-" + std::to_wstring(::getpid()) + L"-" +
                 std::to_wstring(++SaveCounter()));
    std::wstring reason;
    if (!ZipUtils::Pack(folder, temporary, &reason)) {
        FileUtility::Remove(temporary);
        return FailSave(DocumentSave_WriteFailed, reason + L" (saving " + target + L")", errorCode, cause);
    }
    if (!FileUtility::Rename(temporary, target)) {
        // Kept before the removal below, which may change errno.
        const int error = errno;
        FileUtility::Remove(temporary);
        return FailSave(DocumentSave_WriteFailed, SystemReason(error) + L": " + target, errorCode, cause);
    }
    // The old path's marker and copy go while m_filePath still names them; then the document takes
    // the new path and gets a fresh marker.
    if (bind && !inPlace) {
        if (m_trackRecovery) {
            FileUtility::Remove(DocumentStore::RecoveryMarkerPath(m_filePath));
            RemoveRecoveryCopy(*this);
            // Lowered first, because WriteRecoveryMarker raises it only on success; otherwise a
            // failed marker would leave the document tracked under a path without one.
            m_trackRecovery = false;
        }
        m_filePath = target;
        m_name = FilePath(target).GetFileNameWithoutExtension();
        // These flags described the old file. The document has just written the new one, so it
        // starts there as an ordinary editable document.
        m_occupied = false;
        m_openedReadOnly = false;
        m_lockFile = true;
        DocumentStore::WriteRecoveryMarker(*this);
    }
    // The rename replaced the file the lock was held on.
    if ((bind || inPlace) && m_lockFile) DocumentStore::TakeLock(*this);
    // The current state now equals the file, so the recovery copy is out of date and goes; the
    // marker stays as long as the document is open.
    if (bind || inPlace) {
        m_savedChangeCount = m_changeCount;
        if (m_trackRecovery) RemoveRecoveryCopy(*this);
    }
    return true;
}

// Without a file it fails before SaveToPath, which would otherwise treat the missing path as a
// folder problem, and reports the failure itself.
bool IDocument::Save(bool& isWritten, DocumentSaveResult& result) {
    isWritten = false;
    if (!HasFilePath()) {
        result.errorCode = DocumentSave_PathNotFound;
        result.message = L"the document has no file";
        ReportSaveFailure(result.message);
        return false;
    }
    int code = 0;
    isWritten = SaveToPath(m_filePath, true, code, result.message);
    result.errorCode = code;
    return isWritten;
}

// Binds the document to the new path, so later calls of Save write there.
bool IDocument::SaveAs(const std::wstring& path, bool& isWritten, DocumentSaveResult& result) {
    int code = 0;
    isWritten = SaveToPath(path, true, code, result.message);
    result.errorCode = code;
    return isWritten;
}

// The number is ignored; whether the file was written shows in the returned value.
bool IDocument::SaveAs(const std::wstring& path, int, DocumentSaveResult& result) {
    bool isWritten = false;
    return SaveAs(path, isWritten, result);
}

// Binds the document too. The cause is not returned, but FailSave has already sent it to the log.
bool IDocument::SaveTo(const std::wstring& path, bool& isWritten, int& errorCode) {
    std::wstring cause;
    isWritten = SaveToPath(path, true, errorCode, cause);
    return isWritten;
}

// Packs on the calling thread and tells whether it worked. An unmodified document needs no copy,
// so an old one is removed and that counts as success.
bool IDocument::WriteRecoveryCopy() {
    if (!m_trackRecovery) return false;
    if (!IsModified()) {
        RemoveRecoveryCopy(*this);
        return true;
    }
    // A packing on the writer's thread uses the same temporary name and must be over first.
    FinishRecoveryCopy(*this);
    return PackRecoveryCopy({DocumentStore::RecoveryCopyPath(m_filePath), GetWorkingFolder(), GetModelDataXml()});
}

// The counterpart of WriteRecoveryCopy that does not wait for the packing. For an unmodified
// document it still waits, since removing the copy requires that.
void DocumentStore::PostRecoveryCopy(IDocument& document) {
    if (!document.m_trackRecovery) return;
    if (!document.IsModified()) {
        RemoveRecoveryCopy(document);
        return;
    }
    // The model is serialised here, on the caller's thread, and travels as text; later edits do
    // not reach this job.
    RecoveryWriter::Get().Post(
        {RecoveryCopyPath(document.m_filePath), document.GetWorkingFolder(), document.GetModelDataXml()});
}

// The document manager.

IDocumentManager* IDocumentManager::Get() {
    static IDocumentManager* s_mgr = new IDocumentManager();
    return s_mgr;
}

// The returned pointer is borrowed and stays good until the document is closed: growth of the list
// moves the owning pointers, not the documents.
IDocument* IDocumentManager::Adopt(OwnerPtr<IDocument> opDocument) {
    m_documents.push_back(std::move(opDocument));
    return m_documents.back().get();
}

IDocument* IDocumentManager::CreateDocument(const std::wstring& name) {
    OwnerPtr<IDocument> opDocument = NewOwnerPtr<IDocument>(name, false);
    opDocument->m_lockFile = true;
    return Adopt(std::move(opDocument));
}

IDocument* IDocumentManager::CreateFamilyDocument(const std::wstring& name, const UniIdentity& familyCategory) {
    OwnerPtr<IDocument> opDocument = NewOwnerPtr<IDocument>(name, true);
    opDocument->m_lockFile = true;
    opDocument->m_loading = true;
    // Set before the manager takes the document over, and with m_loading up, as while elements are
    // read from a file.
    opDocument->GetFamilySettings()->SetFamilyCategory(familyCategory);
    opDocument->m_loading = false;
    return Adopt(std::move(opDocument));
}

IDocument* IDocumentManager::OpenDocument(const std::wstring& path, const DocumentLoadOptions& options,
                                          DocumentOpenError& error, IDocumentOpenValidator* pValidator,
                                          const std::map<std::wstring, std::wstring>&) {
    // Cleared first because Open writes to the error only when it has something to report.
    error.errorCode = DocumentOpen_NoError;
    error.message.clear();
    if (DocumentState::Instance().openThrows) throw std::runtime_error("the document library failed to open " + StringUtil::ToString(path));
    // Refused instead of handing out the open document, so one path never has two documents with
    // separate working folders in this manager.
    if (IsDocumentOpened(path)) {
        error.errorCode = DocumentOpen_AlreadyOpen;
        return nullptr;
    }
    OwnerPtr<IDocument> opDocument = DocumentStore::Open(path, options, error, pValidator);
    return opDocument ? Adopt(std::move(opDocument)) : nullptr;
}

// Passes on the code alone; a validator's message is lost here, and its refusal shows as null with
// no error.
IDocument* IDocumentManager::OpenDocument(const std::wstring& path, const DocumentLoadOptions& options, int& errorCode,
                                          IDocumentOpenValidator* pValidator,
                                          const std::map<std::wstring, std::wstring>& extra) {
    DocumentOpenError error;
    IDocument* pDocument = OpenDocument(path, options, error, pValidator, extra);
    errorCode = error.errorCode;
    return pDocument;
}

bool IDocumentManager::IsDocumentOpened(const std::wstring& path) const {
    // Documents without a file have an empty path and must not match an empty question.
    if (path.empty()) return false;
    const std::wstring canonical = FileSystem::GetCanonicalPath(path);
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [&](const OwnerPtr<IDocument>& d) { return d->GetFilePath() == canonical; });
}

// Calls the closing callback while the document is still listed and whole, then unlists, releases
// and destroys it, after which the pointer is dead. The callback must not open or close documents,
// because the position found in the list is used after it.
bool IDocumentManager::Close(IDocument* pDocument, bool keepRecoveryRecord) {
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& d) { return d.get() == pDocument; });
    if (it == m_documents.end()) return false;
    if (m_onClosing) m_onClosing(pDocument);
    OwnerPtr<IDocument> opDocument = std::move(*it);
    m_documents.erase(it);
    DocumentStore::Release(*opDocument, keepRecoveryRecord, true);
    return true;
}

bool IDocumentManager::CloseDocument(IDocument* pDocument) { return Close(pDocument, false); }

bool IDocumentManager::CloseDocument(int64_t runtimeId) {
    // Returns straight from the loop, because Close removes an entry from the list being walked.
    for (const auto& d : m_documents)
        if (d->GetRuntimeId() == runtimeId) return Close(d.get(), false);
    return false;
}

// A snapshot: the list may change while a caller walks it, but the pointers are borrowed and end
// with their documents.
std::vector<IDocument*> IDocumentManager::GetAllDocuments() const {
    std::vector<IDocument*> docs;
    for (const auto& d : m_documents) docs.push_back(d.get());
    return docs;
}

IDocument* IDocumentManager::GetDocument(int index) const {
    return index >= 0 && index < GetDocumentCount() ? m_documents[static_cast<size_t>(index)].get() : nullptr;
}

void IDocumentManager::CloseAll() {
    while (!m_documents.empty()) Close(m_documents.back().get(), false);
    // The folders are removed on a detached thread, which a process exit would cut short.
    RecoveryWriter::Get().WaitForRemovals();
}

// Leaves marker and recovery copies behind as an abnormal end would, so ExitedAbnormally then
// answers true for tracked documents.
void IDocumentManager::AbandonAll() {
    while (!m_documents.empty()) Close(m_documents.back().get(), true);
    RecoveryWriter::Get().WaitForRemovals();
}

// Null and repeated handlers are ignored, so a handler runs once for each save. The manager holds
// weak pointers and does not keep a handler alive.
void IDocumentManager::AddSaveHandler(IDocumentSaveHandler* pHandler) {
    if (!pHandler || HasSaveHandler(pHandler)) return;
    m_saveHandlers.push_back(WeakPtr<IDocumentSaveHandler>(pHandler));
}

bool IDocumentManager::HasSaveHandler(const IDocumentSaveHandler* pHandler) const {
    return std::any_of(m_saveHandlers.begin(), m_saveHandlers.end(),
                       [&](const WeakPtr<IDocumentSaveHandler>& w) { return w.Get() == pHandler; });
}

void IDocumentManager::RunSaveHandlers(IDocument* pDocument, const std::wstring& workingFolder) {
    // Walks a copy, so a handler may add another during the save; the added one first runs at the
    // next save. Each weak pointer is asked just before its call, and those without a target are
    // skipped.
    std::vector<WeakPtr<IDocumentSaveHandler>> handlers = m_saveHandlers;
    for (const auto& w : handlers)
        if (IDocumentSaveHandler* p = w.Get()) p->OnDocumentSaving(pDocument, workingFolder);
}

namespace DocumentPathUtils {

// Builds the path without creating the file or its subfolder, though the working folder itself is
// created if needed. Files placed there are packed with the next save.
std::wstring GetCustomDataFilePath(IDocument* pDocument, const std::wstring& folder, const std::wstring& file) {
    if (!pDocument) return L"";
    return FilePath::Combine(FilePath::Combine(pDocument->GetWorkingFolder(), folder), file);
}

std::wstring GetFamilyDirectoryPath(IDocument* pDocument) { return pDocument ? pDocument->GetWorkingFolder() : L""; }

// Takes the lowest free number: with 族1 and 族3 open, the answer is 族2. The loop ends because the
// open documents can occupy only so many numbers.
std::wstring GetUniqueTempProjectName(bool familyDocument) {
    const std::wstring prefix = familyDocument ? L"族" : L"项目";
    const std::vector<IDocument*> documents = IDocumentManager::Get()->GetAllDocuments();
    for (int n = 1;; ++n) {
        const std::wstring name = prefix + std::to_wstring(n);
        if (std::none_of(documents.begin(), documents.end(), [&](const IDocument* p) { return p->GetName() == name; }))
            return name;
    }
}

// Afterwards the document has no file, so Save fails until SaveAs gives it one.
bool SetToUniqueTempProjectName(IDocument* pDocument) {
    if (!pDocument) return false;
    DocumentStore::Unbind(*pDocument);
    pDocument->SetName(GetUniqueTempProjectName(pDocument->IsFamilyDocument()));
    return true;
}

}  // namespace DocumentPathUtils

// Separates the document from its file but keeps the elements and the working folder. Everything
// that depends on the old path, the marker, the recovery copy and the test for a temporary copy,
// comes before the path is cleared.
void DocumentStore::Unbind(IDocument& document) {
    DropLock(document);
    if (document.m_trackRecovery) {
        FileUtility::Remove(RecoveryMarkerPath(document.m_filePath));
        RemoveRecoveryCopy(document);
        document.m_trackRecovery = false;
    }
    // A copy in the temporary folder (a template's) belongs to nothing else once unbound.
    const std::wstring temp = FileSystem::GetCanonicalPath(FileSystem::GetTempDirPath());
    // Only a file directly in the temporary folder qualifies, not one in a subfolder. It is noted
    // here and deleted by Release, unless the recovery record is kept.
    if (document.m_fromWorkingCopy && !document.m_filePath.empty() &&
        FilePath(document.m_filePath).GetDirectoryName() == temp)
        document.m_temporaryCopy = document.m_filePath;
    document.m_fromWorkingCopy = false;
    document.m_filePath.clear();
    document.m_withoutWritePermission = false;
    document.m_occupied = false;
    document.m_openedReadOnly = false;
    document.m_lockFile = true;
}

namespace DocValidationUtils {

// Collects all problems instead of stopping at the first, one to a line; the message is empty
// exactly when the result is true.
bool ValidateDocStatus(IDocument* pDocument, std::wstring& message) {
    message.clear();
    if (!pDocument) {
        message = L"没有文档。";
        return false;
    }
    std::vector<std::wstring> problems;
    std::wstring transaction;
    if (IUserTransaction::IsInUserTransaction(pDocument, &transaction))
        problems.push_back(L"事务“" + transaction + L"”尚未结束。");
    if (pDocument->IsFamilyDocument() && !pDocument->GetFamilySettings()) problems.push_back(L"族文档缺少族设置。");
    for (const std::wstring& p : DocumentStore::FindBrokenReferences(*pDocument)) problems.push_back(p);
    message = StringUtil::Join(problems, L"\n");
    return problems.empty();
}

}  // namespace DocValidationUtils

// Reports to the log and changes nothing in the document.
void CheckUtils::CheckDocumentConsistency(IDocument* pDocument) {
    NoteHostCall(L"vexa::CheckUtils::CheckDocumentConsistency");
    if (!pDocument) return;
    for (const std::wstring& p : DocumentStore::FindBrokenReferences(*pDocument))
        LogManager::Get()->WriteLine(L"consistency", pDocument->GetName() + L": " + p);
}

// Gives one text for each broken reference, so two elements that refer to the same missing id
// yield two.
std::vector<std::wstring> DocumentStore::FindBrokenReferences(const IDocument& document) {
    std::vector<std::wstring> problems;
    for (const auto& e : document.GetElementIndex().GetAll())
        for (const ElementId& id : e.second->GetReferencedIds())
            if (!document.GetElement(id)) problems.push_back(e.second->DescribeMissingReference(id));
    return problems;
}

namespace DocUtil {

std::vector<ElementId> GetElementIdsByCategory(const IDocument* pDocument, const UniIdentity& category) {
    std::vector<ElementId> ids;
    if (!pDocument) return ids;
    for (const auto& e : pDocument->GetElementIndex().GetOfCategory(category)) ids.push_back(e.first);
    return ids;
}

IElement* GetElement(const IDocument* pDocument, const ElementId& id) {
    return pDocument ? pDocument->GetElement(id) : nullptr;
}

}  // namespace DocUtil

namespace GNodeReferenceUtil {

// Returns null for a missing or hidden element and for one without a model shape. The returned
// node is borrowed from the element's shape.
const IGraphicsNode* GetModelGNode(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    const IElement* pElement = pDocument ? pDocument->GetElement(reference.GetElementId()) : nullptr;
    if (!pElement || !pElement->GetStatus()->IsVisible()) return nullptr;
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    if (!pShape) return nullptr;
    // An empty path stands for the whole shape instead of a node within it.
    if (reference.GetGraphicsNodeIdPath().empty()) return pShape;
    return reference.FindGraphicsNode(*pShape);
}

}  // namespace GNodeReferenceUtil

namespace DocUtil {

// Walks all elements and compares names exactly, case included; several elements may share a name,
// so all matches come back.
std::vector<IElement*> GetElementsByName(const IDocument* pDocument, const std::wstring& name) {
    std::vector<IElement*> found;
    if (!pDocument) return found;
    for (IElement* p : pDocument->GetAllElements())
        if (p->GetName() == name) found.push_back(p);
    return found;
}

}  // namespace DocUtil

namespace FileRestoreUtils {

// A marker left on disk for a document not open in this manager means that its last close did not
// clear it.
bool ExitedAbnormally(const std::wstring& path) {
    const std::wstring canonical = FileSystem::GetCanonicalPath(path);
    if (canonical.empty() || IDocumentManager::Get()->IsDocumentOpened(canonical)) return false;
    std::string content;
    // The file name is just a hash, so the stored path is compared as well; another path with the
    // same hash does not count.
    return FileUtility::ReadFile(DocumentStore::RecoveryMarkerPath(canonical), content) &&
           StringUtil::ToWString(content) == canonical;
}

}  // namespace FileRestoreUtils

namespace UserTransactionUtils {

// Takes the processor over in any case: without a document it is destroyed on return.
void SetTransactionErrorProcessor(IDocument* pDocument, OwnerPtr<ITransactionErrorProcessor> opProcessor) {
    if (pDocument) pDocument->SetTransactionErrorProcessor(std::move(opProcessor));
}

}  // namespace UserTransactionUtils

// Never destroyed, so code that runs late in the process can still read it.
DocumentState& DocumentState::Instance() {
    static DocumentState* s_state = new DocumentState();
    return *s_state;
}

const std::vector<std::wstring>& DocumentState::CommittedNamesOf(const IDocument* pDocument) const {
    // A lasting empty list, because the function returns a reference and needs something to refer
    // to when nothing is kept.
    static const std::vector<std::wstring>* s_none = new std::vector<std::wstring>();
    // The pointer serves as a key and is never followed, so a closed document's address is fine.
    // Using find also avoids adding an entry just by asking.
    auto it = committedNames.find(pDocument);
    return it == committedNames.end() ? *s_none : it->second;
}

}  // namespace vexa
