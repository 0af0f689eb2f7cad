// The sketch-plane section: the planes everything later is drawn on, by their Revit ids.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace helper {
class FoundationHelper;
}

namespace foundation {

/*! "SketchPlanes": one family sketch plane per child, in the sketch-plane map. The first child
    that cannot be made ends the section, without its count line. */
class SketchPlaneConverter {
public:
    SketchPlaneConverter(pugi::xml_node xml, helper::FoundationHelper* pHelper) : m_xml(xml), m_pHelper(pHelper) {}
    void Do(const std::wstring& sectionPath);

private:
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};

}  // namespace foundation
