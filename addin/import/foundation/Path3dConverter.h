// The 3D path section: empty named paths that the sweeps fill, by their Revit ids.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace helper {
class FoundationHelper;
}

namespace foundation {

/*! "Path3Ds": one empty named path per child, in the path map (the first entry of an id stays).
    The first path that cannot be made ends the section, without its count line. */
class Path3dConverter {
public:
    Path3dConverter(pugi::xml_node xml, helper::FoundationHelper* pHelper) : m_xml(xml), m_pHelper(pHelper) {}
    void Do(const std::wstring& sectionPath);

private:
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};

}  // namespace foundation
