// The sketch section: the sketches on the imported sketch planes, by their Revit ids.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace helper {
class FoundationHelper;
}

namespace foundation {

/*! "Sketchs": one family sketch per child, on the sketch plane mapped for its "sketchPlaneId", in
    the sketch map; ends at the first that cannot be made, as the sketch planes do. */
class SketchConverter {
public:
    SketchConverter(pugi::xml_node xml, helper::FoundationHelper* pHelper) : m_xml(xml), m_pHelper(pHelper) {}
    void Do(const std::wstring& sectionPath);

private:
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};

}  // namespace foundation
