// Graphics styles and the document's table of the style each category is drawn with.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "vexa/Category.h"
#include "vexa/Element.h"

namespace vexa {

/*! A named graphics style; what it looks like belongs to the style dialogs. */
class IGraphicsStyle : public ElementOf<IGraphicsStyle> {
public:
    static constexpr const wchar_t* KindName = L"GraphicsStyle";
    IGraphicsStyle() : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_STYLE) {}
};

/*! One per document: the graphics style of each category, and of named sub-categories. */
class GraphicsSettingsElement : public ElementOf<GraphicsSettingsElement> {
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
    void SetStyleId(const UniIdentity& category, const std::wstring& name, const ElementId& styleId);
    std::vector<ElementId> GetReferencedIds() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::map<std::pair<UniIdentity, std::wstring>, ElementId> m_styles;
};

}  // namespace vexa
