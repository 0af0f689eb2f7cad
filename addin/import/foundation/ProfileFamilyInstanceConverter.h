// The profile-family section: the instance types the sweeps place their profile families with.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace vexa {
class IDocument;
}
namespace helper {
class FoundationHelper;
}

/*! "ProfileFamilyInstances": the instance type of each named profile family and type, in the
    profile-type map under "profileId" (a later record replaces an earlier one); records whose
    family or type is not loaded are passed over. */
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
