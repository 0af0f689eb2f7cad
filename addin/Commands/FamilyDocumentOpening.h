// The steps that the commands opening a family file share.
#pragma once

#include <string>

#include "Test/TestFamilyDocumentOpenValidator.h"
#include "vexa/DocumentManager.h"

namespace vexa {

class IUiDocument;
class IUiDocumentViewManager;
class PerformanceTimer;

/*! One opening of a family file: the open call with the version check and what the user is told
    when it fails, the checks of the opened document, and its UI document with the view to show.
    A document that opened but never got its view is closed again when the opening ends, so that
    a retry is not refused as open already. Each step answers false when the command ends there;
    a developer warning for the command to report is then left in the given text. */
class FamilyDocumentOpening {
public:
    FamilyDocumentOpening() = default;
    ~FamilyDocumentOpening();
    FamilyDocumentOpening(const FamilyDocumentOpening&) = delete;
    FamilyDocumentOpening& operator=(const FamilyDocumentOpening&) = delete;

    bool CreateValidator(std::wstring& warning);
    // The document manager's open with the validator; pTimer, when given, measures the call.
    bool OpenDocument(const std::wstring& path, const DocumentLoadOptions& options, PerformanceTimer* pTimer);
    // Refuses a document that is no family; tells the user about a read-only open.
    bool CheckOpenedDocument();
    /*! Installs the transaction error processor, lists the model views, creates the UI document
        and chooses the view to show; pTimer, when given, starts once the processor is installed. */
    bool PrepareUiDocument(const wchar_t* noManagerWarning, PerformanceTimer* pTimer, std::wstring& warning);
    // The document is on screen: it stays open from now on.
    void MarkShown() { m_shown = true; }

    TestFamilyDocumentOpenValidator* GetValidator() const { return m_opValidator.get(); }
    IDocument* GetDocument() const { return m_pDocument; }
    IUiDocumentViewManager* GetManager() const { return m_pManager; }
    IUiDocument* GetUiDocument() const { return m_pUiDocument; }
    const ElementId& GetViewId() const { return m_viewId; }

private:
    OwnerPtr<TestFamilyDocumentOpenValidator> m_opValidator;
    IDocument* m_pDocument = nullptr;
    IUiDocumentViewManager* m_pManager = nullptr;
    IUiDocument* m_pUiDocument = nullptr;
    ElementId m_viewId;
    bool m_shown = false;
};

}  // namespace vexa
