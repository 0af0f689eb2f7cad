// The profile section: each profile drawn as a closed chain in the sketch of its sketch plane.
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

/*! "Profiles": each "Profile" child drawn in the sketch of the sketch plane mapped for its
    "sketchPlaneId"; children on unmapped planes are passed over. */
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
