/*
 * Two visibility filters with opposite scopes. The document filter hides elements by category,
 * from a set that is edited through ModifyFields and stored as XML child nodes. The view filter
 * belongs to one owner view: activating and deactivating that view switches it on and off, and
 * while on it hides reference planes and levels that lie outside the view box.
 */
#include "fam/DisplayFilters.h"

#include <pugixml.hpp>

#include "vexa/Document.h"

namespace fam {

using namespace vexa;

VEXA_REGISTER_ELEMENT_KIND(VexaFamDocumentDisplayFilter);
VEXA_REGISTER_ELEMENT_KIND(VexaFamModelViewDisplayFilterWithinRange);

VexaFamDocumentDisplayFilter::VexaFamDocumentDisplayFilter() : ElementOf(L"FamDocumentDisplayFilter", true) {}

std::wstring VexaFamDocumentDisplayFilter::GetDisplayName() const { return L"文档显示过滤"; }

bool VexaFamDocumentDisplayFilter::AddCategory(const UniIdentity& category) {
    // A duplicate returns false before ModifyFields, so a call that changes nothing records no
    // modification.
    if (!category.IsValid() || m_categories.count(category)) return false;
    return ModifyFields([&] { m_categories.insert(category); });
}

bool VexaFamDocumentDisplayFilter::RemoveCategory(const UniIdentity& category) {
    if (!m_categories.count(category)) return false;
    return ModifyFields([&] { m_categories.erase(category); });
}

bool VexaFamDocumentDisplayFilter::IsCategoryExist(const UniIdentity& category) const {
    return m_categories.count(category) != 0;
}

bool VexaFamDocumentDisplayFilter::IsElementVisible(const IElement* pElement, const IModelView*) const {
    return pElement && !m_categories.count(pElement->GetCategoryUid());
}

void VexaFamDocumentDisplayFilter::WriteFields(pugi::xml_node& node) const {
    // The base class fields go into the same node first; ReadFields reads them back in the same
    // order.
    IElementVisibilityFilter::WriteFields(node);
    for (const UniIdentity& category : m_categories) {
        pugi::xml_node child = node.append_child("Category");
        ElementXml::WriteIdentity(child, "id", category);
    }
}

bool VexaFamDocumentDisplayFilter::ReadFields(const ElementXml::Reader& node) {
    if (!IElementVisibilityFilter::ReadFields(node)) return false;
    // Cleared so that the stored set replaces the current one instead of merging with it.
    m_categories.clear();
    for (pugi::xml_node child : node.Node().children("Category")) {
        UniIdentity category;
        // One missing or invalid id fails the whole read.
        if (!ElementXml::ReadIdentity(child, "id", category) || !category.IsValid()) return false;
        m_categories.insert(category);
    }
    return true;
}

VexaFamModelViewDisplayFilterWithinRange::VexaFamModelViewDisplayFilterWithinRange()
    : ElementOf(L"FamModelViewDisplayFilterWithinRange", false) {}

std::wstring VexaFamModelViewDisplayFilterWithinRange::GetDisplayName() const { return L"视图范围内显示"; }

bool VexaFamModelViewDisplayFilterWithinRange::OnActivated(IModelView* pModelView) {
    if (!pModelView || pModelView->GetElementId() != GetOwnerModelViewId()) return false;
    // A filter that is already on counts as success without a second SetFilterEnabled call.
    return IsFilterEnabled() || SetFilterEnabled(true);
}

bool VexaFamModelViewDisplayFilterWithinRange::OnDeactived(IModelView* pModelView) {
    if (!pModelView || pModelView->GetElementId() != GetOwnerModelViewId()) return false;
    return !IsFilterEnabled() || SetFilterEnabled(false);
}

bool VexaFamModelViewDisplayFilterWithinRange::IsElementVisible(const IElement* pElement, const IModelView* pView) const {
    if (!pElement) return false;
    // Where the range does not apply (filter off, no view, another view, or view box off) the
    // element stays visible.
    if (!IsFilterEnabled() || !pView || pView->GetElementId() != GetOwnerModelViewId() || !pView->IsViewBoxEnabled())
        return true;
    const Box3d& box = pView->GetViewBox();
    if (box.IsEmpty()) return true;
    const Vector3d& lo = box.GetMinPoint();
    const Vector3d& hi = box.GetMaxPoint();
    // Both ends are inclusive: with a box from Z 0 to Z 3000, a level at 3000 is shown and one at
    // 3001 is hidden.
    auto within = [](double v, double a, double b) { return v >= a && v <= b; };
    // Only the origin is tested, so a plane that crosses the box but has its origin outside is
    // hidden.
    if (auto* pPlane = dynamic_cast<const IReferencePlane*>(pElement)) {
        const Vector3d& o = pPlane->GetOrigin();
        return within(o.X(), lo.X(), hi.X()) && within(o.Y(), lo.Y(), hi.Y()) && within(o.Z(), lo.Z(), hi.Z());
    }
    // A level is compared by elevation alone; the X and Y extents of the box play no part.
    if (auto* pLevel = dynamic_cast<const Level_Deprecated*>(pElement))
        return within(pLevel->GetElevation(), lo.Z(), hi.Z());
    return true;
}

}  // namespace fam
