// The factories of the connector converters, one per domain.
#pragma once

#include "import/mepConnector/ConnectorConverter.h"
#include "vexa/Core.h"

namespace mepConnector {

/*! Makes the converter of one domain for one connector. Stateless. */
class IConnectorConverterFactory {
public:
    virtual ~IConnectorConverterFactory() = default;
    // The converter's Convert, with a converter made for it and released after.
    virtual bool Convert(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face,
                         const std::vector<vexa::GraphicsNodeReference>& edges, const std::wstring& classification,
                         const pugi::xml_node& element) = 0;
    // A new converter, owned by the caller.
    virtual vexa::OwnerPtr<IConnectorConverter> Create() = 0;
};

class ConnectorConverterFactoryBase : public IConnectorConverterFactory {
public:
    bool Convert(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                 const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                 const std::wstring& classification, const pugi::xml_node& element) override;
};

template <class Converter>
class ConnectorConverterFactory : public ConnectorConverterFactoryBase {
public:
    vexa::OwnerPtr<IConnectorConverter> Create() override {
        return vexa::OwnerPtr<IConnectorConverter>(new Converter());
    }
};

}  // namespace mepConnector
