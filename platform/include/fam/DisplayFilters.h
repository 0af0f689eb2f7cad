// The display filters of the family library: the document filter that hides categories in every
// view, and the view rule that shows what lies within the view's range.
#pragma once

#include <set>
#include <string>

#include "vexa/ModelElements.h"
#include "vexa/VisibilityFilter.h"

namespace fam {

/*! A document filter of hidden categories. */
class VexaFamDocumentElementDisplayFilter : public vexa::IElementVisibilityFilter {
public:
    // Each answers false when nothing changed (already there, not there, or a refused change).
    virtual bool AddCategory(const vexa::UniIdentity& category) = 0;
    virtual bool RemoveCategory(const vexa::UniIdentity& category) = 0;
    virtual bool IsCategoryExist(const vexa::UniIdentity& category) const = 0;

protected:
    using IElementVisibilityFilter::IElementVisibilityFilter;
};

class VexaFamDocumentDisplayFilter
    : public vexa::ElementOf<VexaFamDocumentDisplayFilter, VexaFamDocumentElementDisplayFilter> {
public:
    static constexpr const wchar_t* KindName = L"FamDocumentDisplayFilter";
    VexaFamDocumentDisplayFilter();

    std::wstring GetDisplayName() const override;
    bool AddCategory(const vexa::UniIdentity& category) override;
    bool RemoveCategory(const vexa::UniIdentity& category) override;
    bool IsCategoryExist(const vexa::UniIdentity& category) const override;
    // Elements of a hidden category are not shown.
    bool IsElementVisible(const vexa::IElement* pElement, const vexa::IModelView* pView) const override;
    const std::set<vexa::UniIdentity>& GetCategories() const { return m_categories; }
    // What the user hides, not the model: changed outside an undo step, undo and redo stay.
    bool IsDisplayState() const override { return true; }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    std::set<vexa::UniIdentity> m_categories;
};

/*! A display rule of one model view; of a view's rules one is active. */
class VexaFamModelViewElementDisplayFilter : public vexa::IElementVisibilityFilter {
public:
    // Each answers false for a view the rule does not belong to, or a refused change.
    virtual bool OnActivated(vexa::IModelView* pModelView) = 0;
    virtual bool OnDeactived(vexa::IModelView* pModelView) = 0;

protected:
    using IElementVisibilityFilter::IElementVisibilityFilter;
};

/*! Active, it hides the reference planes and levels that lie outside the view box of its view
    (while the box is on); inactive, it hides nothing. */
class VexaFamModelViewDisplayFilterWithinRange
    : public vexa::ElementOf<VexaFamModelViewDisplayFilterWithinRange, VexaFamModelViewElementDisplayFilter> {
public:
    static constexpr const wchar_t* KindName = L"FamModelViewDisplayFilterWithinRange";
    VexaFamModelViewDisplayFilterWithinRange();

    std::wstring GetDisplayName() const override;
    bool OnActivated(vexa::IModelView* pModelView) override;
    bool OnDeactived(vexa::IModelView* pModelView) override;
    bool IsElementVisible(const vexa::IElement* pElement, const vexa::IModelView* pView) const override;
};

}  // namespace fam
