// What the sweeps and other forms draw on: empty 3D paths, profiles drawn in the sketch of their
// sketch plane, and the instance types of profile families.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace vexa {
class IDocument;
}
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

/*! "Profiles": each "Profile" child drawn as a closed chain in the sketch of the sketch plane
    mapped for its "sketchPlaneId"; children on unmapped planes are passed over. */
class ProfileConverter {
public:
    ProfileConverter(vexa::IDocument* pDocument, pugi::xml_node xml, helper::FoundationHelper* pHelper)
        : m_pDocument(pDocument), m_xml(xml), m_pHelper(pHelper) {}
    void Do(const std::wstring& sectionPath);

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};

}  // namespace foundation

/*! "ProfileFamilyInstances": the instance type of each named profile family and type, in the
    profile-type map under "profileId" (a later record replaces an earlier one). */
class ProfileFamilyInstanceConverter {
public:
    ProfileFamilyInstanceConverter(vexa::IDocument* pDocument, pugi::xml_node xml, helper::FoundationHelper* pHelper)
        : m_pDocument(pDocument), m_xml(xml), m_pHelper(pHelper) {}
    void Do(const std::wstring& sectionPath);

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};
