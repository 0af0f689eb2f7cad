/*
 * Stores visibility filters as document elements and combines them to decide whether an element is
 * shown. The owner view id splits them into two scopes: filters with a default id apply to the
 * whole document and are handled by the manager, while those carrying a view's id belong to that
 * view. Both scopes find their filters by scanning the document and comparing that id, so there is
 * no second list to keep in step. An element passes only if no enabled filter of the document, or
 * of the view when one is given, rejects it.
 */
#include "vexa/VisibilityFilter.h"

#include <pugixml.hpp>

#include "vexa/Document.h"

namespace vexa {

using namespace ElementXml;

IElementVisibilityFilter::IElementVisibilityFilter(const std::wstring& uniqueName, bool enabled)
    : IElement(BuiltInCategoryUniIdentities::BICU_VISIBILITY_FILTER), m_enabled(enabled) {
    SetName(uniqueName);
}

bool IElementVisibilityFilter::SetFilterEnabled(bool enabled) {
    return SetField(m_enabled, enabled);
}

std::vector<ElementId> IElementVisibilityFilter::GetReferencedIds() const { return ValidElementIds({m_ownerViewId}); }

// The id can be ignored because the owner view is the one reference GetReferencedIds reports.
std::wstring IElementVisibilityFilter::DescribeMissingReference(const ElementId&) const {
    return L"显示规则“" + GetName() + L"”所属的视图不存在。";
}

void IElementVisibilityFilter::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "ownerView", m_ownerViewId);
    WriteBool(node, "enabled", m_enabled);
}

bool IElementVisibilityFilter::ReadFields(const ElementXml::Reader& node) {
    return ReadId(node, "ownerView", m_ownerViewId) && ReadBool(node, "enabled", m_enabled);
}

namespace {

// Builds a new list on each call, and a null document gives an empty one. The pointers are
// borrowed from the document.
std::vector<IElementVisibilityFilter*> FiltersOwnedBy(const IDocument* pDocument, const ElementId& ownerView) {
    std::vector<IElementVisibilityFilter*> filters;
    if (!pDocument) return filters;
    for (IElementVisibilityFilter* pFilter : pDocument->GetElementsOf<IElementVisibilityFilter>())
        if (pFilter->GetOwnerModelViewId() == ownerView) filters.push_back(pFilter);
    return filters;
}

// The match is exact, and the first filter with the name is returned.
IElementVisibilityFilter* FindByName(const std::vector<IElementVisibilityFilter*>& filters, const std::wstring& name) {
    for (IElementVisibilityFilter* p : filters)
        if (p->GetUniqueName() == name) return p;
    return nullptr;
}

}  // namespace

// The name has to be free among the document-wide filters only; a view may have a filter of the
// same name. The document takes ownership when the filter is added.
bool IElementVisibilityFilterManager::AddElementVisibilityFilter(OwnerPtr<IElementVisibilityFilter> opFilter) {
    if (!opFilter || !m_pDocument || GetElementVisibilityFilter(opFilter->GetUniqueName())) return false;
    return m_pDocument->AddElement(OwnerPtr<IElement>(std::move(opFilter))) != nullptr;
}

bool IElementVisibilityFilterManager::DeleteElementVisibilityFilter(const std::wstring& name) {
    IElementVisibilityFilter* pFilter = GetElementVisibilityFilter(name);
    // A found filter proves m_pDocument is not null, since the lookup finds nothing without a
    // document.
    return pFilter && m_pDocument->DeleteElement(pFilter->GetElementId());
}

IElementVisibilityFilter* IElementVisibilityFilterManager::GetElementVisibilityFilter(const std::wstring& name) const {
    return FindByName(GetElementVisibilityFilters(), name);
}

std::vector<IElementVisibilityFilter*> IElementVisibilityFilterManager::GetElementVisibilityFilters() const {
    return FiltersOwnedBy(m_pDocument, ElementId());
}

// A null element is not visible. The document's filters are asked first, then the view's, and the
// first enabled one that rejects the element settles it. Disabled filters have no say.
bool IElementVisibilityFilterManager::IsElementVisible(const IElement* pElement, const IModelView* pView) const {
    if (!pElement) return false;
    for (const IElementVisibilityFilter* p : GetElementVisibilityFilters())
        if (p->IsFilterEnabled() && !p->IsElementVisible(pElement, pView)) return false;
    // Without a view only the document-wide filters count, and they were called with a null pView
    // above.
    if (!pView) return true;
    for (const IElementVisibilityFilter* p : pView->GetElementVisibilityFilters())
        if (p->IsFilterEnabled() && !p->IsElementVisible(pElement, pView)) return false;
    return true;
}

bool IModelView::AddElementVisibilityFilter(OwnerPtr<IElementVisibilityFilter> opFilter) {
    IDocument* pDocument = GetDocument();
    if (!opFilter || !pDocument || GetElementVisibilityFilter(opFilter->GetUniqueName())) return false;
    // The owner must be set before the filter is handed over, because this id is what makes it a
    // filter of this view and not of the whole document.
    opFilter->m_ownerViewId = GetElementId();
    return pDocument->AddElement(OwnerPtr<IElement>(std::move(opFilter))) != nullptr;
}

IElementVisibilityFilter* IModelView::GetElementVisibilityFilter(const std::wstring& name) const {
    return FindByName(GetElementVisibilityFilters(), name);
}

std::vector<IElementVisibilityFilter*> IModelView::GetElementVisibilityFilters() const {
    // A view without a valid id must stop here, or its id could match the default owner id and
    // return the document-wide filters as its own.
    if (!GetElementId().IsValid()) return {};
    return FiltersOwnedBy(GetDocument(), GetElementId());
}

}  // namespace vexa
