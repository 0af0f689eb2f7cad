// The family file of a document: model data XML, packing and unpacking, the file lock and the
// abnormal-exit records.
#pragma once

#include <string>
#include <vector>

#include "vexa/DocumentManager.h"

namespace pugi {
class xml_document;
class xml_writer;
}

namespace vexa {

class DocumentStore {
public:
    static constexpr const wchar_t* kDataFolder = L"Data";
    static constexpr const wchar_t* kModelFile = L"model.xml";

    static void WriteModelData(const IDocument& document, pugi::xml_writer& writer);
    static std::string WriteModelData(const IDocument& document);
    // Writes the model data into the data folder (made when missing).
    static bool WriteModelFile(const IDocument& document, const std::wstring& dataFolder);
    // Reads the elements into an empty document; false with a DocumentOpenErrorCode.
    static bool ReadModelData(IDocument& document, const std::wstring& xmlPath, int& errorCode);
    // The same from the model XML itself.
    static bool ReadModelDataText(IDocument& document, const std::string& xmlText, int& errorCode);

    // Opens a family file into a new document; null with the error filled.
    static OwnerPtr<IDocument> Open(const std::wstring& path, const DocumentLoadOptions& options,
                                    DocumentOpenError& error, IDocumentOpenValidator* pValidator);
    // A closing document's working folder goes on the recovery writer's thread (see CloseAll).
    static void Release(IDocument& document, bool keepRecoveryRecord, bool closing = false);

    static std::wstring NewWorkingFolder();
    static std::wstring RecoveryMarkerPath(const std::wstring& canonicalPath);
    static std::wstring RecoveryCopyPath(const std::wstring& canonicalPath);
    static void WriteRecoveryMarker(IDocument& document);
    /*! After a change: the recovery copy of a changed document is packed on the recovery writer's
        thread (the caller waits only for the model data); an unchanged one's copy is removed. */
    static void PostRecoveryCopy(IDocument& document);
    // The document no longer belongs to its file (see DocumentPathUtils::SetToUniqueTempProjectName).
    static void Unbind(IDocument& document);
    // One text per element that refers to a missing element.
    static std::vector<std::wstring> FindBrokenReferences(const IDocument& document);
    static bool TakeLock(IDocument& document);
    static void DropLock(IDocument& document);

private:
    static bool ReadModelRoot(IDocument& document, pugi::xml_document& xml, size_t bytes, int& errorCode);
};

}  // namespace vexa
