// Visibility filters: document-wide filters and the display rules of model views, both elements
// of the document, and the document's filter manager.
#pragma once

#include <string>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Element.h"

namespace vexa {

class IDocument;
class IModelView;

// The host's database objects are this store's elements.
using IDbObject = IElement;
using NdbObject = IElement;

/*! Hides elements from views. Its element name is its unique internal name; a filter with an
    owner model view is one of that view's display rules, one without belongs to the document. */
class IElementVisibilityFilter : public IElement {
public:
    const std::wstring& GetUniqueName() const { return GetName(); }
    virtual std::wstring GetDisplayName() const = 0;
    ElementId GetOwnerModelViewId() const { return m_ownerViewId; }
    // A document filter is always enabled; of a view's rules the active one is.
    bool IsFilterEnabled() const { return m_enabled; }
    // False when the filter, enabled, hides the element in the view.
    virtual bool IsElementVisible(const IElement* pElement, const IModelView* pView) const = 0;
    std::vector<ElementId> GetReferencedIds() const override;
    std::wstring DescribeMissingReference(const ElementId& id) const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

protected:
    IElementVisibilityFilter(const std::wstring& uniqueName, bool enabled);
    bool SetFilterEnabled(bool enabled);

private:
    friend class IModelView;
    ElementId m_ownerViewId;
    bool m_enabled;
};

/*! The document's filters (those without an owner view), by unique name. */
class IElementVisibilityFilterManager {
public:
    // Takes the filter; false for none, for a name the document has already, or a refused change.
    bool AddElementVisibilityFilter(OwnerPtr<IElementVisibilityFilter> opFilter);
    bool DeleteElementVisibilityFilter(const std::wstring& name);
    IElementVisibilityFilter* GetElementVisibilityFilter(const std::wstring& name) const;
    std::vector<IElementVisibilityFilter*> GetElementVisibilityFilters() const;
    // Whether the document's filters and the view's enabled rules leave the element visible.
    bool IsElementVisible(const IElement* pElement, const IModelView* pView) const;

private:
    friend class IDocument;
    IDocument* m_pDocument = nullptr;
};

}  // namespace vexa
