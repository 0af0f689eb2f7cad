/*
 * Stores graphics styles, user sub-categories and the table that links them to categories as
 * document elements, and moves their fields to and from XML. Lookups go through the first
 * GraphicsSettingsElement of a document, which is also what the document hands out as its style
 * manager. That table maps a pair of category and name to the id of a style element. The category
 * filter at the end asks the manager which built-in categories have a style and reports just
 * those.
 */
#include "vexa/GraphicsSettingsElement.h"

#include <pugixml.hpp>

#include "vexa/Document.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IGraphicsStyle);
VEXA_REGISTER_ELEMENT_KIND(GraphicsSettingsElement);
VEXA_REGISTER_ELEMENT_KIND(SubCategoryElement);

SubCategoryElement::SubCategoryElement()
    : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_SETTINGS),
      m_category(UniIdentity::InvalidUid, std::wstring(), UniIdentity::InvalidUid, false) {}

// Scans the sub-category elements one by one. The result points into the matching element, so it
// must not be kept longer than that element lives.
const ICategory* SubCategoryElement::Find(const IDocument* pDocument, const UniIdentity& uid) {
    if (!pDocument) return nullptr;
    for (const SubCategoryElement* pSub : pDocument->GetElementsOf<SubCategoryElement>())
        if (pSub->m_category.GetUniIdentity() == uid) return &pSub->m_category;
    return nullptr;
}

const ICategory* SubCategoryElement::GetOrCreate(IDocument* pDocument, const UniIdentity& uid, const std::wstring& name,
                                                 const UniIdentity& parentUid) {
    // ReadFields rejects an invalid uid, so a category without a valid one must not get into the
    // document.
    if (!pDocument || !uid.IsValid()) return nullptr;
    // An existing uid wins: the name and parent passed in are then ignored, and the category keeps
    // the ones it has.
    if (const ICategory* pFound = Find(pDocument, uid)) return pFound;
    SubCategoryElement* pSub = pDocument->AddElementOf(NewOwnerPtr<SubCategoryElement>());
    if (!pSub || !pSub->SetName(name)) return nullptr;
    if (!pSub->SetCategory(uid, name, parentUid)) return nullptr;
    return &pSub->m_category;
}

bool SubCategoryElement::SetCategory(const UniIdentity& uid, const std::wstring& name, const UniIdentity& parentUid) {
    return SetField(m_category, ICategory(uid, name, parentUid, false));
}

void SubCategoryElement::WriteFields(pugi::xml_node& node) const {
    WriteIdentity(node, "uid", m_category.GetUniIdentity());
    WriteIdentity(node, "parent", m_category.GetParentCategoryUid());
    WriteText(node, "categoryName", m_category.GetName());
}

bool SubCategoryElement::ReadFields(const ElementXml::Reader& node) {
    UniIdentity uid;
    UniIdentity parent;
    std::wstring name;
    // Everything is read into locals and checked first, so a failed read leaves m_category as it
    // was.
    if (!ReadIdentity(node, "uid", uid) || !ReadIdentity(node, "parent", parent) ||
        !ReadText(node, "categoryName", name) || !uid.IsValid())
        return false;
    m_category = ICategory(uid, name, parent, false);
    return true;
}

bool IGraphicsStyle::SetGraphicsStyleData(const IGraphicsStyleData& data) {
    // Setting equal data counts as success and does not go through SetField.
    if (data == m_data) return true;
    return SetField(m_data, data);
}

bool IGraphicsStyle::SetTargetCategoryUid(const UniIdentity& category) {
    if (category == m_targetCategory) return true;
    return SetField(m_targetCategory, category);
}

void IGraphicsStyle::WriteFields(pugi::xml_node& node) const {
    if (m_targetCategory.IsValid()) WriteIdentity(node, "target", m_targetCategory);
    // A style of the default look keeps the text of files written before styles had data.
    if (m_data != IGraphicsStyleData()) m_data.Write(node);
}

bool IGraphicsStyle::ReadFields(const ElementXml::Reader& node) {
    // The target and the style data share one node, so their names must not clash.
    return ReadIdentity(node, "target", m_targetCategory) && m_data.Read(node);
}

IGraphicsStyleManager* IDocument::GetGraphicsStyleManager() const { return GraphicsSettingsElement::Get(this); }

GraphicsSettingsElement* GraphicsSettingsElement::Get(const IDocument* pDocument) {
    // If a document holds several settings elements, only the first is consulted.
    return pDocument ? pDocument->GetFirstElementOf<GraphicsSettingsElement>() : nullptr;
}

ElementId GraphicsSettingsElement::CategoryIdToGStyleId(const IDocument* pDocument, const UniIdentity& category,
                                                        int scope, const std::wstring& name) {
    const GraphicsSettingsElement* pSettings = Get(pDocument);
    // Only scope 0 has styles here; another scope gets the invalid id, just as a missing settings
    // element does.
    if (!pSettings || scope != 0) return ElementId::InvalidID;
    return pSettings->GetStyleId(category, name);
}

ElementId GraphicsSettingsElement::GetStyleId(const UniIdentity& category, const std::wstring& name) const {
    // The pair must match exactly. A style stored under category C and name "a" is not found for C
    // and "b", and there is no fallback to another entry of C.
    auto it = m_styles.find({category, name});
    return it == m_styles.end() ? ElementId::InvalidID : it->second;
}

void GraphicsSettingsElement::SetStyleId(const UniIdentity& category, const std::wstring& name,
                                         const ElementId& styleId) {
    ModifyFields([&] {
        // An invalid id removes the entry, so the table keeps only valid ids, the same rule
        // ReadFields enforces.
        if (styleId.IsValid()) m_styles[{category, name}] = styleId;
        else m_styles.erase({category, name});
    });
}

std::vector<ElementId> GraphicsSettingsElement::GetReferencedIds() const {
    std::vector<ElementId> ids;
    for (const auto& entry : m_styles) ids.push_back(entry.second);
    return ValidElementIds(std::move(ids));
}

void GraphicsSettingsElement::WriteFields(pugi::xml_node& node) const {
    for (const auto& entry : m_styles) {
        pugi::xml_node child = node.append_child("Style");
        WriteIdentity(child, "category", entry.first.first);
        // The second half of the key is saved under "subCategory"; ReadFields needs the same name.
        WriteText(child, "subCategory", entry.first.second);
        WriteId(child, "style", entry.second);
    }
}

bool GraphicsSettingsElement::ReadFields(const ElementXml::Reader& node) {
    // Clearing first makes a read replace the table instead of merging into it.
    m_styles.clear();
    for (pugi::xml_node child : node.Node().children("Style")) {
        UniIdentity category;
        std::wstring name;
        ElementId style;
        // One bad entry fails the whole read; entries taken before it stay in the table.
        if (!ReadIdentity(child, "category", category) || !ReadText(child, "subCategory", name) ||
            !ReadId(child, "style", style) || !category.IsValid() || !style.IsValid())
            return false;
        // If a key occurs twice, the later entry wins.
        m_styles[{category, name}] = style;
    }
    return true;
}

namespace {

namespace Bicu = BuiltInCategoryUniIdentities;

// The group names are display text: model objects, annotation objects and analytical model
// objects.
const wchar_t kModelGroup[] = L"模型对象";
const wchar_t kAnnotationGroup[] = L"注释对象";
const wchar_t kAnalysisGroup[] = L"分析模型对象";

struct GroupedCategory {
    // An address, not a copy, so the identity is read when a lookup runs and not when the table is
    // built.
    const UniIdentity* category;
    const wchar_t* group;
};

const std::vector<GroupedCategory>& GroupedCategories() {
    // Built on the first call. GetCategories returns its result in this order, so moving a line
    // changes what callers see.
    static const std::vector<GroupedCategory> s_categories = {
        {&Bicu::BICU_GENERIC_MODEL, kModelGroup}, {&Bicu::BICU_WINDOW, kModelGroup},
        {&Bicu::BICU_DOOR, kModelGroup},          {&Bicu::BICU_COLUMN, kModelGroup},
        {&Bicu::BICU_BEAM, kModelGroup},          {&Bicu::BICU_WALL, kModelGroup},
        {&Bicu::BICU_FLOOR, kModelGroup},         {&Bicu::BICU_ROOF, kModelGroup},
        {&Bicu::BICU_STAIR, kModelGroup},         {&Bicu::BICU_RAILING, kModelGroup},
        {&Bicu::BICU_MODEL_LINE, kModelGroup},    {&Bicu::BICU_REFERENCE_PLANE, kAnnotationGroup},
        {&Bicu::BICU_REFERENCE_LINE, kAnnotationGroup}, {&Bicu::BICU_ELEVATION, kAnnotationGroup},
        {&Bicu::BICU_DIMENSION_TEXT, kAnnotationGroup}, {&Bicu::BICU_DRAWING_LINE, kAnnotationGroup},
    };
    return s_categories;
}

bool HasStyle(const IDocument* pDocument, const UniIdentity& category) {
    // A null document or one without settings has no styles, which leaves the filter's lists
    // empty.
    const IGraphicsStyleManager* pManager = pDocument ? pDocument->GetGraphicsStyleManager() : nullptr;
    return pManager && pManager->GetGraphicsStyleIdByCategory(category).IsValid();
}

}  // namespace

std::vector<UniIdentity> ICategoryAndGraphicsStyleFilter::GetCategories(const IDocument* pDocument) const {
    std::vector<UniIdentity> categories;
    for (const GroupedCategory& entry : GroupedCategories())
        if (HasStyle(pDocument, *entry.category)) categories.push_back(*entry.category);
    return categories;
}

std::vector<std::wstring> ICategoryAndGraphicsStyleFilter::GetGroupNames(bool /*isFamilyDocument*/) const {
    return {kModelGroup, kAnnotationGroup, kAnalysisGroup};
}

std::wstring ICategoryAndGraphicsStyleFilter::GetGroupName(const UniIdentity& category, bool /*isFamilyDocument*/) const {
    for (const GroupedCategory& entry : GroupedCategories())
        if (*entry.category == category) return entry.group;
    // Categories outside the table, such as the internal ones below, have no group and give an
    // empty name.
    return std::wstring();
}

std::vector<UniIdentity> ICategoryAndGraphicsStyleFilter::GetInternalUseCategories(const IDocument* pDocument) const {
    std::vector<UniIdentity> categories;
    // These three are not in GroupedCategories, so GetCategories does not report them.
    for (const UniIdentity* pCategory : {&Bicu::BICU_SKETCH_LINE, &Bicu::BICU_TEMP_STYLE, &Bicu::BICU_HATCH_PATTERN})
        if (HasStyle(pDocument, *pCategory)) categories.push_back(*pCategory);
    return categories;
}

Platform* Platform::GetPlatform() {
    // Created on the first call and shared by all callers, who must not delete it.
    static Platform s_platform;
    return &s_platform;
}

}  // namespace vexa
