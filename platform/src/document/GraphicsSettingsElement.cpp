#include "vexa/GraphicsSettingsElement.h"

#include <pugixml.hpp>

#include "vexa/Document.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IGraphicsStyle);
VEXA_REGISTER_ELEMENT_KIND(GraphicsSettingsElement);

GraphicsSettingsElement* GraphicsSettingsElement::Get(const IDocument* pDocument) {
    return pDocument ? pDocument->GetFirstElementOf<GraphicsSettingsElement>() : nullptr;
}

ElementId GraphicsSettingsElement::CategoryIdToGStyleId(const IDocument* pDocument, const UniIdentity& category,
                                                        int scope, const std::wstring& name) {
    const GraphicsSettingsElement* pSettings = Get(pDocument);
    if (!pSettings || scope != 0) return ElementId::InvalidID;
    return pSettings->GetStyleId(category, name);
}

ElementId GraphicsSettingsElement::GetStyleId(const UniIdentity& category, const std::wstring& name) const {
    auto it = m_styles.find({category, name});
    return it == m_styles.end() ? ElementId::InvalidID : it->second;
}

void GraphicsSettingsElement::SetStyleId(const UniIdentity& category, const std::wstring& name,
                                         const ElementId& styleId) {
    ModifyFields([&] {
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
        WriteText(child, "subCategory", entry.first.second);
        WriteId(child, "style", entry.second);
    }
}

bool GraphicsSettingsElement::ReadFields(const ElementXml::Reader& node) {
    m_styles.clear();
    for (pugi::xml_node child : node.Node().children("Style")) {
        UniIdentity category;
        std::wstring name;
        ElementId style;
        if (!ReadIdentity(child, "category", category) || !ReadText(child, "subCategory", name) ||
            !ReadId(child, "style", style) || !category.IsValid() || !style.IsValid())
            return false;
        m_styles[{category, name}] = style;
    }
    return true;
}

}  // namespace vexa
