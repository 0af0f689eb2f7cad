/*
 * Runs one conversion with a converter obtained from the derived factory's Create, which the owner
 * pointer releases on return; if Create gives none, the result is false, just like a failed
 * conversion.
 */
#include "import/mepConnector/ConnectorConverterFactory.h"

using namespace vexa;

namespace mepConnector {

bool ConnectorConverterFactoryBase::Convert(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                            const IGraphicsNodeReference& face,
                                            const std::vector<GraphicsNodeReference>& edges,
                                            const std::wstring& classification, const pugi::xml_node& element) {
    OwnerPtr<IConnectorConverter> opConverter = Create();
    return opConverter && opConverter->Convert(pDocument, pHelper, face, edges, classification, element);
}

}  // namespace mepConnector
