// The section of MEP connectors: each connector's face found again on the form it sits on and
// handed with its edges to the converter of its domain.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "import/mepConnector/ConnectorConverterFactory.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
class IDocument;
class IGraphicsBRepEdge;
}  // namespace vexa
namespace helper {
class AssociatedParameterHelper;
class FormHelper;
}  // namespace helper
class FormPlacementHelper;

namespace mepConnector {

using ConnectorConverterFactoryFunction = std::function<vexa::OwnerPtr<IConnectorConverterFactory>()>;

/*! Built for one family document, run once; borrows all it holds. */
class MEPConnectorConverter {
public:
    MEPConnectorConverter(vexa::IDocument* pDocument, pugi::xml_node xml,
                          helper::AssociatedParameterHelper* pAssociatedParameterHelper, helper::FormHelper* pFormHelper,
                          FormPlacementHelper* pPlacementHelper)
        : m_pDocument(pDocument),
          m_xml(xml),
          m_pAssociatedParameterHelper(pAssociatedParameterHelper),
          m_pFormHelper(pFormHelper),
          m_pPlacementHelper(pPlacementHelper) {}

    void Do(const std::wstring& sectionPath);
    /*! The face of the form (by its Revit id) that lies where the connector says, as a reference,
        and its edges in the face's order; false when the form or the face is not found. */
    bool GetAssociateFaceAndEdge2Connector(int64_t associateFormId, const vexa::Vector3d& origin,
                                           const vexa::Vector3d& normal, vexa::IGraphicsNodeReference& face,
                                           std::vector<const vexa::IGraphicsBRepEdge*>& edges) const;
    // Null for a domain the registry lacks (compared exactly).
    static vexa::OwnerPtr<IConnectorConverterFactory> CreateConverterFactory(const std::wstring& domain);

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::AssociatedParameterHelper* m_pAssociatedParameterHelper;
    helper::FormHelper* m_pFormHelper;
    FormPlacementHelper* m_pPlacementHelper;
};

}  // namespace mepConnector
