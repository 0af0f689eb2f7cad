/*
 * Converts the MEP connectors of one package section and logs how many succeeded. Do walks the
 * section's elements; for each it finds the host face and edges through the associated form, turns
 * the edges into references, and picks a factory by the domain text to create the connector. The
 * forms must already be in the form helper's map, since a connector whose form is not found there
 * is passed over.
 */
#include "import/mepConnector/MEPConnectorConverter.h"

#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/form/MatchedFaceFinder.h"
#include "import/helper/FormHelper.h"
#include "vexa/Document.h"

using namespace vexa;

namespace mepConnector {

// The registry is filled on the first call and kept for the process; each call then makes a new
// factory. An unknown domain gives null, which Do reports as a failed conversion. A new domain
// needs an entry here besides its converter class.
OwnerPtr<IConnectorConverterFactory> MEPConnectorConverter::CreateConverterFactory(const std::wstring& domain) {
    static std::unordered_map<std::wstring, ConnectorConverterFactoryFunction> s_registry;
    if (s_registry.empty()) {
        s_registry[L"DomainElectrical"] = [] {
            return OwnerPtr<IConnectorConverterFactory>(new ConnectorConverterFactory<ElectricalConnectorConverter>());
        };
        s_registry[L"DomainHvac"] = [] {
            return OwnerPtr<IConnectorConverterFactory>(new ConnectorConverterFactory<HvacConnectorConverter>());
        };
        s_registry[L"DomainPiping"] = [] {
            return OwnerPtr<IConnectorConverterFactory>(new ConnectorConverterFactory<PipingConnectorConverter>());
        };
        s_registry[L"DomainCableTrayConduit"] = [] {
            return OwnerPtr<IConnectorConverterFactory>(
                new ConnectorConverterFactory<CableTrayConduitConnectorConverter>());
        };
    }
    const auto it = s_registry.find(domain);
    return it == s_registry.end() ? nullptr : it->second();
}

// Goes from the package's form id to the host element, then to the face that matches origin and
// normal. Both outputs are written only at the end, so a false return leaves face and edges as the
// caller passed them.
bool MEPConnectorConverter::GetAssociateFaceAndEdge2Connector(int64_t associateFormId, const Vector3d& origin,
                                                              const Vector3d& normal, IGraphicsNodeReference& face,
                                                              std::vector<const IGraphicsBRepEdge*>& edges) const {
    UI_WARN_AND_RETURN_UNLESS(m_pFormHelper, false, L"m_pFormHelper为空？");
    const RevitIdMap* pFormMap = m_pFormHelper->GetFormMap();
    UI_WARN_AND_RETURN_UNLESS(pFormMap, false, L"formMap为空？");
    // Looked up without inserting: a missing form is no phantom entry for later sections.
    const auto found = pFormMap->find(associateFormId);
    if (found == pFormMap->end() || !found->second.IsValid()) return false;
    const ElementId formId = found->second;
    const IGraphicsBRepFace* pFace = nullptr;
    if (!form::MatchedFaceFinderFromTransformedForm(m_pDocument, m_pPlacementHelper).Execute(origin, normal, formId, pFace) ||
        !pFace)
        return false;
    const IGraphicsBRepBody* pBody = form::GetOwnerBody(m_pDocument, formId, *pFace);
    UI_WARN_AND_RETURN_UNLESS(pBody, false, L"pBody 为空？");
    // The path names the body first and then the face within the form's element; Do builds its
    // edge references in the same way.
    OwnerPtr<IGraphicsNodeReference> opReference =
        IGraphicsNodeReference::Create(formId, {pBody->GetGraphicsNodeId(), pFace->GetGraphicsNodeId()}, GNRT_Node);
    UI_WARN_AND_RETURN_UNLESS(opReference && opReference->IsValid(), false, L"nodeReference 为空？");
    face.Set(*opReference);
    edges = pFace->GetEdges();
    return true;
}

void MEPConnectorConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    if (!section) {
        // A missing section still logs a count of zero, while a section that exists without
        // elements returns below with no log line.
        ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个MEP连接件，成功转换了%d个", 0, 0));
        return;
    }
    if (!importXml::HasElementChild(section)) return;
    ImportUtility::WriteImportLogLine(L"[族]转换MEP连接件");
    int total = 0;
    int converted = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Counted before any step that can fail. With five elements, one without a matching face
        // and one of unknown domain, the last line reports 5 in total and 3 converted.
        ++total;
        const Vector3d origin = importXml::Point(child, "origin");
        const Vector3d normal = importXml::Point(child, "zAxis");
        const int64_t formId = importXml::Int64(child, "associateFormId");
        OwnerPtr<IGraphicsNodeReference> opFace = IGraphicsNodeReference::Create();
        std::vector<const IGraphicsBRepEdge*> edges;
        // Passed over without a line naming the connector; it shows only as the gap between the
        // two counts.
        if (!GetAssociateFaceAndEdge2Connector(formId, origin, normal, *opFace, edges)) continue;

        std::vector<GraphicsNodeReference> edgeReferences;
        for (const IGraphicsBRepEdge* pEdge : edges) {
            // Unlike a missing face, a failed check in this loop leaves Do altogether: the
            // remaining connectors are not tried and the closing count is not logged.
            UI_WARN_AND_RETURN_VOID_UNLESS(pEdge, L"pEdge为空");
            const IGraphicsBRepBody* pBody = form::GetOwnerBody(m_pDocument, opFace->GetElementId(), *pEdge);
            UI_WARN_AND_RETURN_VOID_UNLESS(pBody, L"pBody为空");
            // Uses the element id held by the face reference, so face and edges refer to the same
            // form.
            OwnerPtr<IGraphicsNodeReference> opEdge = IGraphicsNodeReference::Create(
                opFace->GetElementId(), {pBody->GetGraphicsNodeId(), pEdge->GetGraphicsNodeId()}, GNRT_Node);
            UI_WARN_AND_RETURN_VOID_UNLESS(opEdge && opEdge->IsValid(), L"nodeRef为空");
            edgeReferences.push_back(*opEdge);
        }
        OwnerPtr<IConnectorConverterFactory> opFactory = CreateConverterFactory(importXml::Text(child, "domain"));
        // The null test comes first, so an unknown domain takes the same path as a failed
        // creation: log the id and go on to the next connector.
        if (!opFactory || !opFactory->Convert(m_pDocument, m_pAssociatedParameterHelper, *opFace, edgeReferences,
                                              importXml::Text(child, "MEPSystemClassification"), child)) {
            ImportUtility::WriteImportLogLine(
                StringUtil::FormatWString(L"[族] MEP连接件 id:%ld转换失败", importXml::Int64(child, "id")));
            continue;
        }
        ++converted;
    }
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个MEP连接件，成功转换了%d个", total, converted));
}

}  // namespace mepConnector
