// The family library's view of a family document: its family information (category), its
// parameters and its types, kept by the document's family manager element.
#pragma once

#include <string>
#include <vector>

#include "vexa/Document.h"

namespace tfam {

/*! The family information of a family document. */
class FamFamilyInfo {
public:
    explicit FamFamilyInfo(vexa::IDocument* pDocument) : m_pDocument(pDocument) {}
    vexa::UniIdentity GetCategoryUid() const;
    // False when the document refuses the change.
    bool SetCategoryUid(const vexa::UniIdentity& category);

private:
    vexa::IDocument* m_pDocument;
};

/*! The family manager: one element of each family document, saved, undone and redone with it.
    A document made in this run gets it at the commit of the first transaction after it was
    first asked for, or at its first save, after the elements it has then (so it shifts no id
    the document's content held before); a file written without it gets it when it is read.
    None of these is an undo step or a change of the document. Until then the manager answers
    for its document with an invalid id. */
class FamFamilyManager : public vexa::ElementOf<FamFamilyManager> {
public:
    static constexpr const wchar_t* KindName = L"FamilyManager";
    FamFamilyManager();

    // The document's manager, the same one for the document's life; null for no document or one
    // that is not a family.
    static FamFamilyManager* GetFamilyManagerFW(vexa::IDocument* pDocument);

    // Its document, also before the manager is one of its elements.
    vexa::IDocument* GetDocument() const;
    FamFamilyInfo* GetFamilyInfo();
    // By id.
    std::vector<vexa::FamilyParameterDefinition*> GetFamilyParameters() const;
    vexa::FamilyParameterDefinition* GetFamilyParameter(const std::wstring& name) const;
    std::vector<vexa::FamilyType*> GetFamilyTypes() const;
    vexa::FamilyType* GetFamilyType(const std::wstring& name) const;

    // A family document keeps its manager.
    bool CanBeDeleted(std::wstring& reason) const override;

private:
    friend class FamilyManagerService;
    vexa::IDocument* m_pFamilyDocument = nullptr;
    FamFamilyInfo m_info{nullptr};
};

}  // namespace tfam
