// The document display filter of a family document: the categories hidden in all its views.
#pragma once

#include <string>
#include <vector>

#include "vexa/Document.h"

namespace fam {

/*! Creates the document filter "FamDocumentDisplayFilter", registers it with the document, and
    adds, removes and queries its categories. Opens no transaction of its own. */
class FamDocumentDisplayFilterUtils {
public:
    // A new filter for the one name known, empty for any other.
    static vexa::OwnerPtr<vexa::IElementVisibilityFilter> CreateDocumentFilter(const std::wstring& filterName);
    static std::vector<std::wstring> GetDocumentSupportedFilters(vexa::IDocument* pDoc);
    static bool IsVisibilityFilterExist(vexa::IDocument* pDoc, const std::wstring& filterName);
    // True when a new filter was made and added.
    static bool AddVisibilityFilter(vexa::IDocument* pDoc, const std::wstring& filterName);
    // True when the document has no such filter afterwards.
    static bool RemoveVisibilityFilter(vexa::IDocument* pDoc, const std::wstring& filterName);
    // True when the category was handed to the filter, whatever the filter made of it.
    static bool AddCategoryToFilter(vexa::IDocument* pDoc, const std::wstring& filterName,
                                    const vexa::UniIdentity& category);
    static bool RemoveCategoryFromFilter(vexa::IDocument* pDoc, const std::wstring& filterName,
                                         const vexa::UniIdentity& category);
    static bool IsCategoryExistInFilter(vexa::IDocument* pDoc, const std::wstring& filterName,
                                        const vexa::UniIdentity& category);
};

}  // namespace fam
