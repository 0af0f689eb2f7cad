// The level pass: every Revit level becomes a horizontal reference plane of the family, one of the
// template's or a new one, recorded in the reference-plane map under the level's id.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "vexa/Core.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
}
namespace helper {
class FoundationHelper;
}

namespace foundation {
namespace level {

class ILevelConverter {
public:
    virtual ~ILevelConverter() = default;
    // True when a plane was found or made for the level (also when its map entry was dropped).
    virtual bool Do(vexa::IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) = 0;
};

// A beam takes only the level at 0, on "上下中心".
class BeamLevelConverter : public ILevelConverter {
public:
    bool Do(vexa::IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) override;
};

// A column puts its upper level on "顶" and its level at 0 on "上下中心".
class ColumnLevelConverter : public ILevelConverter {
public:
    bool Do(vexa::IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) override;
};

// Other families: the level at 0 on the default horizontal plane, each other level on a new plane.
class GenericLevelConverter : public ILevelConverter {
public:
    bool Do(vexa::IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) override;
};

}  // namespace level
}  // namespace foundation

class LevelConverter {
public:
    static vexa::OwnerPtr<foundation::level::ILevelConverter> CreateLevelConverter(const vexa::UniIdentity& category);

    LevelConverter(vexa::IDocument* pDocument, pugi::xml_node xml, foundation::level::ILevelConverter* pConverter,
                   helper::FoundationHelper* pHelper)
        : m_pDocument(pDocument), m_xml(xml), m_pConverter(pConverter), m_pHelper(pHelper) {}

    void Do(const std::wstring& sectionPath);

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    foundation::level::ILevelConverter* m_pConverter;
    helper::FoundationHelper* m_pHelper;
};
