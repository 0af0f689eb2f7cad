// Graphics styles and the document's table of the style each category is drawn with.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Element.h"
#include "vexa/GraphicsStyle.h"

namespace vexa {

/*! A named graphics style: the data a category (its target) is drawn with. */
class IGraphicsStyle : public ElementOf<IGraphicsStyle> {
public:
    static constexpr const wchar_t* KindName = L"GraphicsStyle";
    IGraphicsStyle() : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_STYLE) {}

    // A copy of its data; never null.
    OwnerPtr<IGraphicsStyleData> GetGraphicsStyleData() const { return m_data.Clone(); }
    // False when the document refuses the change.
    bool SetGraphicsStyleData(const IGraphicsStyleData& data);
    // InvalidUid for a style that belongs to no category.
    const UniIdentity& GetTargetCategoryUid() const { return m_targetCategory; }
    bool SetTargetCategoryUid(const UniIdentity& category);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    IGraphicsStyleData m_data;
    UniIdentity m_targetCategory;
};

/*! The graphics styles of a document's categories (IDocument::GetGraphicsStyleManager). */
class IGraphicsStyleManager {
public:
    virtual ~IGraphicsStyleManager() = default;
    // The style element of the category itself; invalid when it has none.
    virtual ElementId GetGraphicsStyleIdByCategory(const UniIdentity& category) const = 0;
};

/*! One per document: the graphics style of each category, and of named sub-categories. */
class GraphicsSettingsElement : public ElementOf<GraphicsSettingsElement>, public IGraphicsStyleManager {
public:
    static constexpr const wchar_t* KindName = L"GraphicsSettings";
    GraphicsSettingsElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_SETTINGS) {}

    // The document's settings element, or null.
    static GraphicsSettingsElement* Get(const IDocument* pDocument);
    /*! The style of a category (an empty name) or of its sub-category of that name, in the
        document's own collaboration scope 0; invalid when the document has none for it or for
        another scope. */
    static ElementId CategoryIdToGStyleId(const IDocument* pDocument, const UniIdentity& category, int scope,
                                          const std::wstring& name);

    ElementId GetStyleId(const UniIdentity& category, const std::wstring& name) const;
    ElementId GetGraphicsStyleIdByCategory(const UniIdentity& category) const override {
        return GetStyleId(category, std::wstring());
    }
    void SetStyleId(const UniIdentity& category, const std::wstring& name, const ElementId& styleId);
    std::vector<ElementId> GetReferencedIds() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::map<std::pair<UniIdentity, std::wstring>, ElementId> m_styles;
};

/*! A category the document adds below a built-in one (the layer "0" of an imported CAD file under
    BICU_IMPORTED_CAD_OBJECT, named "A.cad;0"); the category library lists it with the built-in
    ones. Its identity stays with it when saved. */
class SubCategoryElement : public ElementOf<SubCategoryElement> {
public:
    static constexpr const wchar_t* KindName = L"SubCategory";
    SubCategoryElement();

    // The sub-category of that identity in the document; null when it has none.
    static const ICategory* Find(const IDocument* pDocument, const UniIdentity& uid);
    /*! The sub-category of that identity, made in the open transaction (named by the name, below
        the parent) when the document lacks it; null when the document refuses it. */
    static const ICategory* GetOrCreate(IDocument* pDocument, const UniIdentity& uid, const std::wstring& name,
                                        const UniIdentity& parentUid);

    const ICategory& GetCategory() const { return m_category; }
    // False when the document refuses the change.
    bool SetCategory(const UniIdentity& uid, const std::wstring& name, const UniIdentity& parentUid);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ICategory m_category;
};

/*! Which categories the graphics style dialog shows and on which tab. The groups, in tab order:
    "模型对象" (the categories that take a material, then model and sketch-free lines),
    "注释对象" (reference planes and lines, levels, dimensions, drawing lines) and
    "分析模型对象" (none yet); internal use: sketch lines, the temporary style and hatch
    patterns. Only categories the document has a style for are shown. */
class ICategoryAndGraphicsStyleFilter {
public:
    // In display order.
    std::vector<UniIdentity> GetCategories(const IDocument* pDocument) const;
    // Untranslated, in tab order; the same for both kinds of document.
    std::vector<std::wstring> GetGroupNames(bool isFamilyDocument) const;
    // Empty for a category of no group.
    std::wstring GetGroupName(const UniIdentity& category, bool isFamilyDocument) const;
    std::vector<UniIdentity> GetInternalUseCategories(const IDocument* pDocument) const;
    bool HasImportedObjectStyles() const { return m_hasImportedObjectStyles; }
    void SetHasImportedObjectStyles(bool has) { m_hasImportedObjectStyles = has; }

private:
    bool m_hasImportedObjectStyles = true;
};

/*! The host platform's global services. */
class Platform {
public:
    static Platform* GetPlatform();
    const ICategoryAndGraphicsStyleFilter* GetCategoryAndGraphicsStyleFilter() const { return &m_filter; }
    ICategoryAndGraphicsStyleFilter* GetCategoryAndGraphicsStyleFilterForTest() { return &m_filter; }

private:
    ICategoryAndGraphicsStyleFilter m_filter;
};

}  // namespace vexa
