/*
 * Manages one named visibility filter in a document and the categories it holds. A caller first
 * adds the filter, which is built by CreateDocumentFilter and handed to the document's filter
 * manager; the category calls then look it up by name each time and fail while it is missing.
 * Nothing is cached here, since the state lives in the document's manager and in the filter
 * itself. A missing object ends a call with a warning and a false, null or empty result, except
 * where absence is itself a valid answer.
 */
#include "FamDocumentDisplayFilterUtils.h"

#include "AddinCommon.h"
#include "fam/DisplayFilters.h"

namespace fam {

using namespace vexa;

namespace {

// The one name that CreateDocumentFilter can build and GetDocumentSupportedFilters reports, so a
// further filter has to be added in both.
const wchar_t* const kDocumentFilterName = L"FamDocumentDisplayFilter";

// The named filter as a family document filter, or null.
VexaFamDocumentElementDisplayFilter* FindFamilyFilter(IElementVisibilityFilterManager* pManager,
                                                      const std::wstring& filterName) {
    // pManager must not be null, since it is used unchecked; the caller tests it first.
    IElementVisibilityFilter* pFilter = pManager->GetElementVisibilityFilter(filterName);
    // Null stands both for no filter under the name and for one that does not answer QueryObject
    // for the family type; neither case warns here.
    return pFilter ? pFilter->QueryObject<VexaFamDocumentElementDisplayFilter>() : nullptr;
}

// The document's named filter as a family document filter; warns at the first thing missing.
VexaFamDocumentElementDisplayFilter* GetFamilyFilterOrWarn(IDocument* pDoc, const std::wstring& filterName) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    IElementVisibilityFilterManager* pVisibilityFiletrMgr = pDoc->GetElementVisibilityFilterManager();
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr, nullptr, L"pVisibilityFiletrMgr文档为空");
    IElementVisibilityFilter* pFilter = pVisibilityFiletrMgr->GetElementVisibilityFilter(filterName);
    UI_WARN_AND_RETURN_UNLESS(pFilter, nullptr, L"pFilter文档为空");
    auto* pQdFilter = pFilter->QueryObject<VexaFamDocumentElementDisplayFilter>();
    UI_WARN_AND_RETURN_UNLESS(pQdFilter, nullptr, L"pQdFilter文档为空");
    return pQdFilter;
}

}  // namespace

OwnerPtr<IElementVisibilityFilter> FamDocumentDisplayFilterUtils::CreateDocumentFilter(const std::wstring& filterName) {
    if (filterName == kDocumentFilterName) return NewOwnerPtr<VexaFamDocumentDisplayFilter>();
    UI_WARN(L"未知的文档显示过滤器名，调用前请先实现过滤器！");
    return nullptr;
}

std::vector<std::wstring> FamDocumentDisplayFilterUtils::GetDocumentSupportedFilters(IDocument* pDoc) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, {}, L"pDoc为空");
    // The document is only checked for null; the list does not depend on it.
    return {kDocumentFilterName};
}

bool FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(IDocument* pDoc, const std::wstring& filterName) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IElementVisibilityFilterManager* pVisibilityFiletrMgr = pDoc->GetElementVisibilityFilterManager();
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr, false, L"pVisibilityFiletrMgr文档为空");
    // Tests the name alone: a filter of another type under it counts as existing here, though the
    // category calls would reject it.
    return pVisibilityFiletrMgr->GetElementVisibilityFilter(filterName) != nullptr;
}

bool FamDocumentDisplayFilterUtils::AddVisibilityFilter(IDocument* pDoc, const std::wstring& filterName) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IElementVisibilityFilterManager* pVisibilityFiletrMgr = pDoc->GetElementVisibilityFilterManager();
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr, false, L"pVisibilityFiletrMgr为空");
    OwnerPtr<IElementVisibilityFilter> opFilter;
    // An existing filter is left as it is and opFilter stays null, so adding
    // "FamDocumentDisplayFilter" while it is registered returns false with the warning below, the
    // same result an unknown name gets.
    if (!pVisibilityFiletrMgr->GetElementVisibilityFilter(filterName)) opFilter = CreateDocumentFilter(filterName);
    UI_WARN_AND_RETURN_UNLESS(opFilter, false, L"opFilter为空");
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr->AddElementVisibilityFilter(std::move(opFilter)), false,
                              L"AddElementVisibilityFilter失败");
    return true;
}

bool FamDocumentDisplayFilterUtils::RemoveVisibilityFilter(IDocument* pDoc, const std::wstring& filterName) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IElementVisibilityFilterManager* pVisibilityFiletrMgr = pDoc->GetElementVisibilityFilterManager();
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr, false, L"pVisibilityFiletrMgr文档为空");
    // A filter that is already gone counts as success, so a repeated removal returns true without
    // another delete.
    if (!pVisibilityFiletrMgr->GetElementVisibilityFilter(filterName)) return true;
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr->DeleteElementVisibilityFilter(filterName), false,
                              L"DeleteElementVisibilityFilter失败");
    return true;
}

bool FamDocumentDisplayFilterUtils::AddCategoryToFilter(IDocument* pDoc, const std::wstring& filterName,
                                                        const UniIdentity& category) {
    VexaFamDocumentElementDisplayFilter* pQdFilter = GetFamilyFilterOrWarn(pDoc, filterName);
    if (!pQdFilter) return false;
    pQdFilter->AddCategory(category);
    return true;
}

bool FamDocumentDisplayFilterUtils::RemoveCategoryFromFilter(IDocument* pDoc, const std::wstring& filterName,
                                                             const UniIdentity& category) {
    VexaFamDocumentElementDisplayFilter* pQdFilter = GetFamilyFilterOrWarn(pDoc, filterName);
    if (!pQdFilter) return false;
    pQdFilter->RemoveCategory(category);
    return true;
}

bool FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(IDocument* pDoc, const std::wstring& filterName,
                                                            const UniIdentity& category) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IElementVisibilityFilterManager* pVisibilityFiletrMgr = pDoc->GetElementVisibilityFilterManager();
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFiletrMgr, false, L"pVisibilityFiletrMgr文档为空");
    // This lookup is silent, so a missing filter simply answers that the category is not in it;
    // only a null document or manager warns.
    VexaFamDocumentElementDisplayFilter* pQdFilter = FindFamilyFilter(pVisibilityFiletrMgr, filterName);
    return pQdFilter && pQdFilter->IsCategoryExist(category);
}

}  // namespace fam
