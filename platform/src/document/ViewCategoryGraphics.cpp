// A model view's category settings: hidden categories, style override records, material overrides.
#include <pugixml.hpp>

#include "vexa/Document.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/ModelElements.h"

namespace vexa {

using namespace ElementXml;

// Returns true without opening a modification when the view already answers the requested state,
// so repeating a call changes nothing. False means an invalid category or a failed modification.
bool IModelView::SetCategoryVisible(const UniIdentity& category, bool visible) {
    if (!category.IsValid()) return false;
    if (IsCategoryVisible(category) == visible) return true;
    // The set holds exceptions only: showing a category erases its entry and hiding one inserts
    // it.
    return ModifyFields([&] {
        if (visible) m_categoryGraphics.hidden.erase(category);
        else m_categoryGraphics.hidden.insert(category);
    });
}

// Gives the view's own record when there is one. Otherwise it pairs default flags with the data of
// the category's style. Both halves are new objects, so a caller can edit them without touching
// the view.
std::pair<OwnerPtr<IGraphicsStyleOverrideItems>, OwnerPtr<IGraphicsStyleData>>
IModelView::GetCategoryGraphicsStyleOverride(const UniIdentity& category) const {
    auto it = m_categoryGraphics.styles.find(category);
    if (it != m_categoryGraphics.styles.end())
        return {NewOwnerPtr<IGraphicsStyleOverrideItems>(it->second.flags), it->second.data.Clone()};
    // Any step of this lookup may come up empty: no document, no style manager, or an id that is
    // not a graphics style. They all leave opData null.
    OwnerPtr<IGraphicsStyleData> opData;
    IDocument* pDocument = GetDocument();
    IGraphicsStyleManager* pManager = pDocument ? pDocument->GetGraphicsStyleManager() : nullptr;
    if (pManager) {
        const auto* pStyle =
            dynamic_cast<const IGraphicsStyle*>(pDocument->GetElement(pManager->GetGraphicsStyleIdByCategory(category)));
        if (pStyle) opData = pStyle->GetGraphicsStyleData();
    }
    // SetCategoryGraphicsStyleOverride dereferences both halves of the result, so a default object
    // stands in for a missing style.
    if (!opData) opData = NewOwnerPtr<IGraphicsStyleData>();
    return {NewOwnerPtr<IGraphicsStyleOverrideItems>(), std::move(opData)};
}

bool IModelView::SetCategoryGraphicsStyleOverride(const UniIdentity& category,
                                                  const IGraphicsStyleOverrideItems& flags,
                                                  const IGraphicsStyleData& data) {
    if (!category.IsValid()) return false;
    // Writing what the view already answers (a record, or no record and the style's own data) changes nothing.
    const auto current = GetCategoryGraphicsStyleOverride(category);
    if (*current.first == flags && *current.second == data) return true;
    // Flags and data are stored as one record, which replaces an earlier record for the same
    // category.
    return ModifyFields([&] { m_categoryGraphics.styles[category] = CategoryStyleOverride{flags, data}; });
}

// Null means the category has no material override. A found one is cloned, so the stored data
// changes only through the setter.
OwnerPtr<IGraphicsMaterialData> IModelView::GetCategoryGraphicsMaterialOverride(const UniIdentity& category) const {
    auto it = m_categoryGraphics.materials.find(category);
    return it == m_categoryGraphics.materials.end() ? OwnerPtr<IGraphicsMaterialData>() : it->second.Clone();
}

// A null pData removes the override, and removing one that is not there succeeds without a
// modification.
bool IModelView::SetCategoryGraphicsMaterialOverride(const UniIdentity& category, const IGraphicsMaterialData* pData) {
    if (!category.IsValid()) return false;
    auto it = m_categoryGraphics.materials.find(category);
    if (!pData) {
        if (it == m_categoryGraphics.materials.end()) return true;
        return ModifyFields([&] { m_categoryGraphics.materials.erase(category); });
    }
    // Equal data is already in place, so no modification is opened for it.
    if (it != m_categoryGraphics.materials.end() && it->second == *pData) return true;
    return ModifyFields([&] { m_categoryGraphics.materials[category] = *pData; });
}

// The set merges both maps, so a category with a style and a material is listed once: styles {A,
// B} and materials {B, C} give A, B, C. Hidden categories do not count as overrides.
std::vector<UniIdentity> IModelView::GetCategoriesWithGraphicsOverride() const {
    std::set<UniIdentity> categories;
    for (const auto& entry : m_categoryGraphics.styles) categories.insert(entry.first);
    for (const auto& entry : m_categoryGraphics.materials) categories.insert(entry.first);
    return std::vector<UniIdentity>(categories.begin(), categories.end());
}

// The three kinds are written as sibling children told apart by element name. ReadCategoryGraphics
// looks for the same names, so a change here must be made there too.
void IModelView::WriteCategoryGraphics(pugi::xml_node& node) const {
    for (const UniIdentity& category : m_categoryGraphics.hidden) {
        pugi::xml_node child = node.append_child("HiddenCategory");
        WriteIdentity(child, "category", category);
    }
    for (const auto& entry : m_categoryGraphics.styles) {
        pugi::xml_node child = node.append_child("StyleOverride");
        WriteIdentity(child, "category", entry.first);
        entry.second.flags.Write(child);
        entry.second.data.Write(child);
    }
    for (const auto& entry : m_categoryGraphics.materials) {
        pugi::xml_node child = node.append_child("MaterialOverride");
        WriteIdentity(child, "category", entry.first);
        entry.second.Write(child);
    }
}

// Starts from empty settings, so nothing from before the read survives. The first bad child ends
// the read with false, and the entries read before it stay in place.
bool IModelView::ReadCategoryGraphics(const pugi::xml_node& node) {
    m_categoryGraphics = CategoryGraphics();
    // An invalid category fails the read, which keeps the rule the setters apply: no entry has an
    // invalid key.
    auto readCategory = [](const Reader& child, UniIdentity& category) {
        return ReadIdentity(child, "category", category) && category.IsValid();
    };
    for (pugi::xml_node child : node.children("HiddenCategory")) {
        UniIdentity category;
        if (!readCategory(child, category)) return false;
        m_categoryGraphics.hidden.insert(category);
    }
    for (pugi::xml_node child : node.children("StyleOverride")) {
        const Reader reader(child);
        UniIdentity category;
        CategoryStyleOverride record;
        if (!readCategory(reader, category) || !record.flags.Read(reader) || !record.data.Read(reader)) return false;
        // If a category occurs twice, the later record wins.
        m_categoryGraphics.styles[category] = record;
    }
    for (pugi::xml_node child : node.children("MaterialOverride")) {
        const Reader reader(child);
        UniIdentity category;
        IGraphicsMaterialData data;
        if (!readCategory(reader, category) || !data.Read(reader)) return false;
        m_categoryGraphics.materials[category] = data;
    }
    return true;
}

}  // namespace vexa
