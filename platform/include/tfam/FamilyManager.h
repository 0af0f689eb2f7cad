// The family library's view of a family document: its family information (category), its
// parameters and its types.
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

class FamFamilyManager : public vexa::IDocumentService {
public:
    // The document's manager, made on first use and kept with the document; null for no document
    // or one that is not a family.
    static FamFamilyManager* GetFamilyManagerFW(vexa::IDocument* pDocument);

    vexa::IDocument* GetDocument() const { return m_pDocument; }
    FamFamilyInfo* GetFamilyInfo() { return &m_info; }
    // By id.
    std::vector<vexa::FamilyParameterDefinition*> GetFamilyParameters() const;
    vexa::FamilyParameterDefinition* GetFamilyParameter(const std::wstring& name) const;
    std::vector<vexa::FamilyType*> GetFamilyTypes() const;
    vexa::FamilyType* GetFamilyType(const std::wstring& name) const;

private:
    explicit FamFamilyManager(vexa::IDocument* pDocument) : m_pDocument(pDocument), m_info(pDocument) {}
    vexa::IDocument* m_pDocument;
    FamFamilyInfo m_info;
};

}  // namespace tfam
