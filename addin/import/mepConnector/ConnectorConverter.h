// The converters of one connector each, one class per domain: the shared run and the interface.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "vexa/GraphicsNodeReference.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa
namespace helper {
class AssociatedParameterHelper;
}

namespace mepConnector {

// A classification text of the package to the host's system-type code.
using ConnectorClassificationTable = std::map<std::wstring, int>;

/*! Creates one host connector of its domain on a face, with its sizes, angle, system type and
    parameter bindings. Stateless. */
class IConnectorConverter {
public:
    virtual ~IConnectorConverter() = default;
    // True when a connector was created.
    virtual bool Convert(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face,
                         const std::vector<vexa::GraphicsNodeReference>& edges, const std::wstring& classification,
                         const pugi::xml_node& element) = 0;
    // Fills the table when it is empty.
    virtual void SetSystemClassification(ConnectorClassificationTable& table) = 0;
    virtual bool CreateConnector(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                 const vexa::IGraphicsNodeReference& face,
                                 const std::vector<vexa::GraphicsNodeReference>& edges,
                                 const std::wstring& classification, ConnectorClassificationTable table,
                                 const pugi::xml_node& element) = 0;
};

/*! The run every kind shares: its table filled once, a copy of it handed to the creation. */
class ConnectorConverterBase : public IConnectorConverter {
public:
    bool Convert(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                 const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                 const std::wstring& classification, const pugi::xml_node& element) override;

protected:
    // The kind's table, kept for the process.
    virtual ConnectorClassificationTable& GetTable() = 0;
    // The code of the classification; 0 for a text the table lacks (the table does not grow).
    static int LookUp(const ConnectorClassificationTable& table, const std::wstring& classification);
    // Binds the built-in parameter to the family parameter the attribute names, when it names one.
    static void Bind(helper::AssociatedParameterHelper* pHelper, vexa::IElement* pConnector,
                     const pugi::xml_node& element, const char* attribute, const vexa::UniIdentity& builtIn);
    // The radius and diameter bindings of a round connector; the diameter's, when given, hides the radius.
    static void BindRound(helper::AssociatedParameterHelper* pHelper, vexa::IElement* pConnector,
                          const pugi::xml_node& element);
    // Asks the document to regenerate the new connector; true.
    static bool Finish(vexa::IDocument* pDocument, const vexa::IElement* pConnector);
};

class ElectricalConnectorConverter : public ConnectorConverterBase {
public:
    void SetSystemClassification(ConnectorClassificationTable& table) override;
    bool CreateConnector(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                         const std::wstring& classification, ConnectorClassificationTable table,
                         const pugi::xml_node& element) override;

protected:
    ConnectorClassificationTable& GetTable() override;
};

// Cable trays ("Rectangular") and conduits ("Round"); no table: a cable tray's system type is always -1.
class CableTrayConduitConnectorConverter : public ConnectorConverterBase {
public:
    void SetSystemClassification(ConnectorClassificationTable&) override {}
    bool CreateConnector(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                         const std::wstring& classification, ConnectorClassificationTable table,
                         const pugi::xml_node& element) override;

protected:
    ConnectorClassificationTable& GetTable() override;
};

class HvacConnectorConverter : public ConnectorConverterBase {
public:
    void SetSystemClassification(ConnectorClassificationTable& table) override;
    bool CreateConnector(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                         const std::wstring& classification, ConnectorClassificationTable table,
                         const pugi::xml_node& element) override;

protected:
    ConnectorClassificationTable& GetTable() override;
};

class PipingConnectorConverter : public ConnectorConverterBase {
public:
    void SetSystemClassification(ConnectorClassificationTable& table) override;
    bool CreateConnector(vexa::IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                         const vexa::IGraphicsNodeReference& face, const std::vector<vexa::GraphicsNodeReference>& edges,
                         const std::wstring& classification, ConnectorClassificationTable table,
                         const pugi::xml_node& element) override;

protected:
    ConnectorClassificationTable& GetTable() override;
};

}  // namespace mepConnector
