// The nested family instances of a package: each placed on a free plane, on a reference plane or
// level of the family, or on a face of an imported form, with its offset, bindings and values.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IInstance;
class IFamily;
class FamilyType;
}  // namespace vexa
namespace helper {
class FoundationHelper;
class FormHelper;
class AssociatedParameterHelper;
}  // namespace helper
class FormPlacementHelper;

/*! One record of "FamilyTypeAliass": instances of fname and type whose id occurs in instanceIds take
    the family newfname instead. */
struct FamilyTypeAlias {
    std::wstring instanceIds;
    std::wstring newfname;
    std::wstring type;
    std::wstring fname;
};

// The first record of the family and type whose instanceIds holds the id text; null for none.
const FamilyTypeAlias* FindFamilyTypeAlias(const std::vector<FamilyTypeAlias>& aliases, const std::wstring& familyName,
                                           const std::wstring& typeName, const std::wstring& instanceId);

namespace foundation {

/*! Built for one section; borrows everything it holds. */
class FamilyInstanceConverter {
public:
    FamilyInstanceConverter(vexa::IDocument* pDocument, pugi::xml_node xml, helper::FoundationHelper* pFoundationHelper,
                            helper::FormHelper* pFormHelper, FormPlacementHelper* pPlacementHelper,
                            helper::AssociatedParameterHelper* pAssociatedParameterHelper, bool hold)
        : m_pDocument(pDocument),
          m_xml(xml),
          m_pFoundationHelper(pFoundationHelper),
          m_pFormHelper(pFormHelper),
          m_pPlacementHelper(pPlacementHelper),
          m_pAssociatedParameterHelper(pAssociatedParameterHelper),
          m_hold(hold) {}

    // The with-dimension run when dimensions are held, else the one that honours the aliases.
    void Do(const std::wstring& sectionPath);
    void HandleWithDimension(const std::wstring& sectionPath);
    void HandleWithoutDimension(const std::wstring& sectionPath);
    std::vector<FamilyTypeAlias> ReadFamilyTypeAliases(const pugi::xml_node& xml) const;

    void Handle4NoneHost(vexa::Coordinate3d& cs, const vexa::Vector3d& xAxis, const vexa::Vector3d& yAxis,
                         double halfExtent, const vexa::Vector3d& origin, vexa::IFamily* pFamily,
                         vexa::FamilyType* pType, vexa::IInstance*& pInstance, double offset, bool mirrored,
                         const vexa::Vector3d& facingOrientation);
    void Handle4ReferencePlaneHost(int64_t hostId, const vexa::Vector3d& xAxis, const vexa::Vector3d& yAxis,
                                   const vexa::Vector3d& origin, vexa::IFamily* pFamily, vexa::FamilyType* pType,
                                   vexa::IInstance*& pInstance, double offset, const vexa::Vector3d& hostNormal,
                                   const vexa::Vector3d& zAxis);
    void Handle4FormHost(int64_t hostId, const vexa::Vector3d& xAxis, const vexa::Vector3d& yAxis,
                         const vexa::Vector3d& origin, vexa::IFamily* pFamily, vexa::FamilyType* pType,
                         vexa::IInstance*& pInstance, double offset, const vexa::Vector3d& hostFaceOrigin,
                         const vexa::Vector3d& hostNormal, const vexa::Vector3d& zAxis);
    void AssociateInstanceParameters(vexa::IInstance* pInstance, const pugi::xml_node& element);
    void SetInstanceParams(vexa::IInstance* pInstance, const pugi::xml_node& element);

private:
    void Handle(const std::wstring& sectionPath, bool withDimension);
    // The instance made on the plane, or the failure line naming the family and the type.
    vexa::IInstance* CreateOnPlane(const vexa::ElementId& planeId, const vexa::Coordinate3d& cs,
                                   const vexa::Vector3d& origin, vexa::IFamily* pFamily, vexa::FamilyType* pType,
                                   double angle);

    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pFoundationHelper;
    helper::FormHelper* m_pFormHelper;
    FormPlacementHelper* m_pPlacementHelper;
    helper::AssociatedParameterHelper* m_pAssociatedParameterHelper;
    bool m_hold;
};

}  // namespace foundation
