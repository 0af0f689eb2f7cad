// The document manager: creating, opening (load options, error record, open validator), the
// already-open and abnormal-exit tests, closing; and the document utilities of the host.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Document.h"

namespace vexa {

/*! How a document is opened. The stand-in acts on restore, workingCopy, readOnly, skipValidation
    and lockFile; the other values are kept for the caller. */
class DocumentLoadOptions {
public:
    DocumentLoadOptions(bool restore = false, bool workingCopy = false, bool readOnly = false,
                        bool skipValidation = false, bool upgrade = false, bool silent = false,
                        unsigned int partitions = 0xFFFF, const std::wstring& savedVersion = std::wstring(),
                        bool lockFile = true)
        : m_restore(restore), m_workingCopy(workingCopy), m_readOnly(readOnly), m_skipValidation(skipValidation),
          m_upgrade(upgrade), m_silent(silent), m_partitions(partitions), m_savedVersion(savedVersion),
          m_lockFile(lockFile) {}

    // Open from the copy kept for an abnormal exit, when there is one.
    bool GetRestore() const { return m_restore; }
    void SetRestore(bool v) { m_restore = v; }
    // The file is a copy (a template copy, a temporary copy, a family taken from a project): no
    // abnormal-exit record is kept for it.
    bool GetWorkingCopy() const { return m_workingCopy; }
    void SetWorkingCopy(bool v) { m_workingCopy = v; }
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v) { m_readOnly = v; }
    // Open without asking the validator.
    bool GetSkipValidation() const { return m_skipValidation; }
    void SetSkipValidation(bool v) { m_skipValidation = v; }
    bool GetUpgrade() const { return m_upgrade; }
    bool GetSilent() const { return m_silent; }
    unsigned int GetPartitions() const { return m_partitions; }
    const std::wstring& GetSavedVersion() const { return m_savedVersion; }
    // Hold the file against other programs while it is open; a family that lives in a project
    // container has no file of its own to hold.
    bool GetLockFile() const { return m_lockFile; }
    void SetLockFile(bool v) { m_lockFile = v; }

private:
    bool m_restore;
    bool m_workingCopy;
    bool m_readOnly;
    bool m_skipValidation;
    bool m_upgrade;
    bool m_silent;
    unsigned int m_partitions;
    std::wstring m_savedVersion;
    bool m_lockFile;
};

/*! What the host does about the copy kept for an abnormal exit; by default it does not restore. */
class FileRestoreOption {
public:
    explicit FileRestoreOption(bool restore = false) : m_restore(restore) {}
    bool GetRestore() const { return m_restore; }

private:
    bool m_restore;
};

// Error codes of an open.
enum DocumentOpenErrorCode {
    DocumentOpen_NoError = 0,
    DocumentOpen_PathNotFound = 1,
    DocumentOpen_NotAFile = 2,
    DocumentOpen_FileDamaged = 3,
    DocumentOpen_ModelLoadError = 4,
    DocumentOpen_MaterialLoadError = 5,
    DocumentOpen_OccupiedReadOnly = 6,
    DocumentOpen_NoWritePermissionReadOnly = 7,
    DocumentOpen_AlreadyOpen = 8,
    DocumentOpen_OpenedAsLink = 9,
    DocumentOpen_BadObjectData = 10,
    DocumentOpen_UnknownObject = 11,
};

struct DocumentOpenError {
    int errorCode = DocumentOpen_NoError;
    std::wstring message;
    std::function<void()> callback;
};

/*! Asked before a document's data is loaded, with the folder that holds the unpacked model data. */
class IDocumentOpenValidator : public IObject, public WeakReferenceable {
public:
    ~IDocumentOpenValidator() override = default;
    virtual bool Validate(const std::wstring& folder) = 0;
    virtual bool Validate(const std::wstring& folder, const DocumentLoadOptions& options) = 0;
    virtual const std::wstring& GetErrorMessage() const = 0;
    virtual const std::wstring& GetFileVersion() const = 0;
};

/*! Called before a document is packed, with its working folder, so that custom data can be
    written into it (the version file among them). */
class IDocumentSaveHandler : public IObject, public WeakReferenceable {
public:
    ~IDocumentSaveHandler() override = default;
    virtual void OnDocumentSaving(IDocument* pDocument, const std::wstring& workingFolder) = 0;
};

class IFileExtensions {
public:
    std::wstring GetDocumentFileExtension() const { return L".fmx"; }
    std::wstring GetPvdFileExtension() const { return L".fmx"; }
};

/*! Owns the open documents. */
class IDocumentManager {
public:
    static IDocumentManager* Get();

    // A new document without a file: a project document, or a family document of a category.
    IDocument* CreateDocument(const std::wstring& name);
    IDocument* CreateFamilyDocument(const std::wstring& name, const UniIdentity& familyCategory);

    /*! Opens a family file: unpacks it into a working folder of its own, asks the validator
        about the folder that holds the model data, and reads the elements. Null on failure, with
        the code (and the validator's text) in the error record. A document opened read-only
        comes back with code 6 or 7. */
    IDocument* OpenDocument(const std::wstring& path, const DocumentLoadOptions& options, DocumentOpenError& error,
                            IDocumentOpenValidator* pValidator,
                            const std::map<std::wstring, std::wstring>& extra = {});
    IDocument* OpenDocument(const std::wstring& path, const DocumentLoadOptions& options, int& errorCode,
                            IDocumentOpenValidator* pValidator,
                            const std::map<std::wstring, std::wstring>& extra = {});
    bool IsDocumentOpened(const std::wstring& path) const;

    // Closes the document and its UI documents, and removes its working folder.
    bool CloseDocument(IDocument* pDocument);
    // The same for the open document of that runtime id; false when none is open.
    bool CloseDocument(int64_t runtimeId);
    std::vector<IDocument*> GetAllDocuments() const;
    int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }
    IDocument* GetDocument(int index) const;
    void CloseAll();

    IFileExtensions* GetFileExtensions() { return &m_extensions; }

    // Handlers are held weakly.
    void AddSaveHandler(IDocumentSaveHandler* pHandler);
    bool HasSaveHandler(const IDocumentSaveHandler* pHandler) const;
    void ClearSaveHandlers() { m_saveHandlers.clear(); }
    void RunSaveHandlers(IDocument* pDocument, const std::wstring& workingFolder);
    // Told before a document closes (the UI layer closes its UI documents).
    void SetDocumentClosingCallback(std::function<void(IDocument*)> callback) { m_onClosing = std::move(callback); }

    // Closes every document as a crash would leave them: the abnormal-exit records stay.
    void AbandonAll();

private:
    IDocument* Adopt(OwnerPtr<IDocument> opDocument);
    bool Close(IDocument* pDocument, bool keepRecoveryRecord);

    std::vector<OwnerPtr<IDocument>> m_documents;
    IFileExtensions m_extensions;
    std::vector<WeakPtr<IDocumentSaveHandler>> m_saveHandlers;
    std::function<void(IDocument*)> m_onClosing;
};

using DocumentManager = IDocumentManager;

namespace DocumentPathUtils {
// "<working folder>/<folder>/<file>"
std::wstring GetCustomDataFilePath(IDocument* pDocument, const std::wstring& folder, const std::wstring& file);
// The document's working folder, where the family file is unpacked.
std::wstring GetFamilyDirectoryPath(IDocument* pDocument);
// "族N" for a family, "项目N" otherwise: the lowest N that no open document is named with.
std::wstring GetUniqueTempProjectName(bool familyDocument);
/*! Makes a document opened from a copy (a template copy) a new document of its own: it gets a
    unique temporary name and no longer belongs to the file, which it neither holds nor watches;
    its next save asks where to write. False for no document. */
bool SetToUniqueTempProjectName(IDocument* pDocument);
}  // namespace DocumentPathUtils

namespace DocUtil {
// Ids of the document's elements of a category, by id.
std::vector<ElementId> GetElementIdsByCategory(const IDocument* pDocument, const UniIdentity& category);
IElement* GetElement(const IDocument* pDocument, const ElementId& id);
std::vector<IElement*> GetElementsByName(const IDocument* pDocument, const std::wstring& name);
// The document's elements of a category, by id, leaving out loaded families and family types, and
// also model views of drawing layouts (kind 4) unless includeDrawingLayouts.
std::vector<IElement*> GetElementsByCategoryExceptFamilyAndType(const IDocument* pDocument, const UniIdentity& category,
                                                                bool includeDrawingLayouts);
}  // namespace DocUtil

class IGraphicsNode;
class IGraphicsNodeReference;

namespace GNodeReferenceUtil {
// The piece of the element's graphics the reference names (the whole graphics for no node);
// null when the element is missing, draws nothing, is hidden or has no such piece.
const IGraphicsNode* GetModelGNode(const IDocument* pDocument, const IGraphicsNodeReference& reference);
// The same node in the element's own coordinates (elements draw in the world here: the same node).
inline const IGraphicsNode* GetUntransformedModelGNode(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    return GetModelGNode(pDocument, reference);
}
}  // namespace GNodeReferenceUtil

namespace DocValidationUtils {
/*! False, with the reasons in the message (one a line), when the document's state is doubtful: a
    transaction is still open, a family document lacks its settings, or an element refers to one
    that does not exist. */
bool ValidateDocStatus(IDocument* pDocument, std::wstring& message);
}  // namespace DocValidationUtils

class CheckUtils {
public:
    // Writes every broken reference of the document to the log channel "consistency".
    static void CheckDocumentConsistency(IDocument* pDocument);
};

namespace FileRestoreUtils {
// True when a document of this file was open when the host last ended without closing it.
bool ExitedAbnormally(const std::wstring& path);
}  // namespace FileRestoreUtils

namespace UserTransactionUtils {
void SetTransactionErrorProcessor(IDocument* pDocument, OwnerPtr<ITransactionErrorProcessor> opProcessor);
}  // namespace UserTransactionUtils

}  // namespace vexa
