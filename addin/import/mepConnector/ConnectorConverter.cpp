/*
 * Creates one host connector on a given face from its XML element, in a variant for each domain.
 * Convert is the entry: it fetches the class's static classification table, has it filled on first
 * use, then passes a copy to CreateConnector. Each CreateConnector returns false when the host
 * creates nothing; otherwise it writes sizes and type onto the new connector, ties attributes to
 * family parameters through Bind and BindRound, and ends in Finish. The tables are the only state
 * that outlives a call, and converter objects of one class share them.
 */
#include "import/mepConnector/ConnectorConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "tfam/MEPConnector.h"
#include "vexa/Document.h"
#include "vexa/Regenerator.h"

using namespace vexa;

namespace mepConnector {

// ---- the shared run ----

bool ConnectorConverterBase::Convert(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                     const IGraphicsNodeReference& face, const std::vector<GraphicsNodeReference>& edges,
                                     const std::wstring& classification, const pugi::xml_node& element) {
    // Must stay a reference: the fill on the next line has to reach the static table, not a local
    // copy.
    ConnectorClassificationTable& table = GetTable();
    // Has to run before the creation, since with an empty table LookUp would return 0 for every
    // classification.
    SetSystemClassification(table);
    return CreateConnector(pDocument, pHelper, face, edges, classification, table, element);
}

// The 0 for an unlisted text differs from the -1 that the tables give
// "UndefinedSystemClassification". In the piping table "DomesticColdWater" gives 21, while a text
// it lacks gives 0.
int ConnectorConverterBase::LookUp(const ConnectorClassificationTable& table, const std::wstring& classification) {
    const auto it = table.find(classification);
    return it == table.end() ? 0 : it->second;
}

// Does nothing when the attribute is absent or empty or there is no helper; the connector then
// just keeps the values set directly on it.
void ConnectorConverterBase::Bind(helper::AssociatedParameterHelper* pHelper, IElement* pConnector,
                                  const pugi::xml_node& element, const char* attribute, const UniIdentity& builtIn) {
    const std::wstring name = importXml::Text(element, attribute);
    if (name.empty() || !pHelper) return;
    pHelper->SetAssociatedParameter(pConnector, name, builtIn);
}

void ConnectorConverterBase::BindRound(helper::AssociatedParameterHelper* pHelper, IElement* pConnector,
                                       const pugi::xml_node& element) {
    // SetShowRadius belongs to the MEPConnector interface, so the generic element is queried for
    // it first.
    auto* pMep = pConnector->QueryObject<tfam::MEPConnector>();
    if (!importXml::Text(element, "radiusParameter").empty()) {
        pMep->SetShowRadius(true);
        Bind(pHelper, pConnector, element, "radiusParameter", GetParamDef_MEPConnectorRadiusBuiltInParameter());
    }
    // Checked after the radius on purpose: when both attributes are given, both bindings are made
    // and the last SetShowRadius call, false, stands. With neither, the display choice is not
    // touched.
    if (!importXml::Text(element, "diameterParameter").empty()) {
        pMep->SetShowRadius(false);
        Bind(pHelper, pConnector, element, "diameterParameter", GetParamDef_MEPConnectorDiameterBuiltInParameter());
    }
}

// Meant as the last step, after all values and bindings are set, so that the regeneration sees
// them. The constant true lets a creation end with its result.
bool ConnectorConverterBase::Finish(IDocument* pDocument, const IElement* pConnector) {
    pDocument->GetRegenerator()->RegenerateElement(pConnector->GetElementId());
    return true;
}

// ---- electrical ----

ConnectorClassificationTable& ElectricalConnectorConverter::GetTable() {
    // One table per class, because each class overrides GetTable with its own static. It is built
    // on the first call and lives as long as the process, so it outlasts the converter objects.
    static ConnectorClassificationTable s_table;
    return s_table;
}

void ElectricalConnectorConverter::SetSystemClassification(ConnectorClassificationTable& table) {
    // A filled table is left as it is, so only the first conversion of this kind builds it.
    if (!table.empty()) return;
    // Three texts share the code 51, so the host connector does not tell data, communication and
    // telephone circuits apart by system type.
    table = {{L"UndefinedSystemClassification", -1}, {L"DataCircuit", 51}, {L"Communication", 51}, {L"Telephone", 51}};
}

bool ElectricalConnectorConverter::CreateConnector(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                                   const IGraphicsNodeReference& face,
                                                   const std::vector<GraphicsNodeReference>& edges,
                                                   const std::wstring& classification, ConnectorClassificationTable table,
                                                   const pugi::xml_node& element) {
    // The type is looked up before the creation because Create takes it as an argument; the HVAC
    // and piping connectors get theirs through a setter afterwards.
    const auto systemType = static_cast<tfam::ElectricalSystemType>(LookUp(table, classification));
    tfam::ElectricalConnector* pConnector = tfam::ElectricalConnector::Create(pDocument, face, edges, systemType);
    if (!pConnector) return false;
    pConnector->SetConnectionAngle(importXml::Double(element, "angle"));
    Bind(pHelper, pConnector, element, "angleParameter", GetParamDef_MEPConnectorAngleBuiltInParameter());
    return Finish(pDocument, pConnector);
}

// ---- cable tray and conduit ----

ConnectorClassificationTable& CableTrayConduitConnectorConverter::GetTable() {
    // Stays empty, as this class's SetSystemClassification does nothing. It exists because the
    // shared Convert needs some table to refer to.
    static ConnectorClassificationTable s_none;
    return s_none;
}

// The profile picks between two host types, so it is decided before anything is created.
// Classification and table are left unnamed because neither is used.
bool CableTrayConduitConnectorConverter::CreateConnector(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                                         const IGraphicsNodeReference& face,
                                                         const std::vector<GraphicsNodeReference>& edges,
                                                         const std::wstring&, ConnectorClassificationTable,
                                                         const pugi::xml_node& element) {
    const std::wstring profile = importXml::Text(element, "profileType");
    if (profile == L"Rectangular") {
        tfam::CableTrayConnector* pConnector =
            tfam::CableTrayConnector::Create(pDocument, face, edges, tfam::CableTraySystemType::Undefined);
        if (!pConnector) return false;
        pConnector->SetWidth(importXml::Double(element, "width"));
        pConnector->SetHeight(importXml::Double(element, "height"));
        pConnector->SetConnectionAngle(importXml::Double(element, "angle"));
        // A cable tray has its own built-in parameters for width, height and angle; the conduit
        // below binds its angle to the general MEP connector one.
        Bind(pHelper, pConnector, element, "widthParameter", GetParamDef_CableTrayConnectorWidthBuiltInParameter());
        Bind(pHelper, pConnector, element, "heightParameter", GetParamDef_CableTrayConnectorHeightBuiltInParameter());
        Bind(pHelper, pConnector, element, "angleParameter", GetParamDef_CableTrayConnectorAngleBuiltInParameter());
        return Finish(pDocument, pConnector);
    }
    // Any profile other than the two known ones fails with nothing created, whereas the HVAC
    // converter treats the rest as an ellipse.
    if (profile != L"Round") return false;
    tfam::ConduitConnector* pConnector = tfam::ConduitConnector::Create(pDocument, face, edges);
    if (!pConnector) return false;
    pConnector->SetRadius(importXml::Double(element, "radius"));
    pConnector->SetAngle(importXml::Double(element, "angle"));
    // Covers a radius or a diameter parameter, although the plain size is read from the radius
    // attribute alone.
    BindRound(pHelper, pConnector, element);
    Bind(pHelper, pConnector, element, "angleParameter", GetParamDef_MEPConnectorAngleBuiltInParameter());
    return Finish(pDocument, pConnector);
}

// ---- HVAC ----

ConnectorClassificationTable& HvacConnectorConverter::GetTable() {
    static ConnectorClassificationTable s_table;
    return s_table;
}

void HvacConnectorConverter::SetSystemClassification(ConnectorClassificationTable& table) {
    if (!table.empty()) return;
    // For example, "ReturnAir" becomes 2 and "OtherAir" 9, while an air system not listed becomes
    // 0 through LookUp.
    table = {{L"UndefinedSystemClassification", -1},
             {L"SupplyAir", 1},
             {L"ExhaustAir", 4},
             {L"ReturnAir", 2},
             {L"OtherAir", 9}};
}

// The shape has to be set before the sizes, because it decides which size setters and which
// built-in parameters are used. The system type comes from the table copy after the creation.
bool HvacConnectorConverter::CreateConnector(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                             const IGraphicsNodeReference& face,
                                             const std::vector<GraphicsNodeReference>& edges,
                                             const std::wstring& classification, ConnectorClassificationTable table,
                                             const pugi::xml_node& element) {
    tfam::VentilatingPipeConnector* pConnector = tfam::VentilatingPipeConnector::Create(pDocument, face, edges);
    if (!pConnector) return false;
    pConnector->SetSystemType(static_cast<tfam::VentilatingSystemType>(LookUp(table, classification)));
    const std::wstring profile = importXml::Text(element, "profileType");
    // Everything but "Round" and "Rectangular", a missing profileType included, becomes an
    // ellipse.
    pConnector->SetShapType(profile == L"Round"         ? tfam::ConnectorShapType::Round
                            : profile == L"Rectangular" ? tfam::ConnectorShapType::Rectangle
                                                        : tfam::ConnectorShapType::Ellipse);
    const double radius = importXml::Double(element, "radius");
    const double width = importXml::Double(element, "width");
    const double height = importXml::Double(element, "height");
    // Switches on the shape read back from the connector, so the sizes follow what it actually
    // holds rather than the text in the package.
    switch (pConnector->GetShapType()) {
        case tfam::ConnectorShapType::Rectangle:
            pConnector->SetRectWidth(width);
            pConnector->SetRectHeight(height);
            Bind(pHelper, pConnector, element, "widthParameter",
                 GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter());
            Bind(pHelper, pConnector, element, "heightParameter",
                 GetParamDef_VentilatingPipeConnectorShapHeightBuiltInParameter());
            break;
        case tfam::ConnectorShapType::Round:
            pConnector->SetRadius(radius);
            BindRound(pHelper, pConnector, element);
            break;
        // Reads the same width and height attributes as the rectangle, but binds them to the X and
        // Y axis parameters of the ellipse.
        case tfam::ConnectorShapType::Ellipse:
            pConnector->SetEllipseWidth(width);
            pConnector->SetEllipseHeight(height);
            Bind(pHelper, pConnector, element, "widthParameter",
                 GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter());
            Bind(pHelper, pConnector, element, "heightParameter",
                 GetParamDef_VentilatingPipeConnectorEllipseYAxisBuiltInParameter());
            break;
    }
    // Placed after the switch because the angle binding is the same for all three shapes.
    Bind(pHelper, pConnector, element, "angleParameter", GetParamDef_MEPConnectorAngleBuiltInParameter());
    return Finish(pDocument, pConnector);
}

// ---- piping ----

ConnectorClassificationTable& PipingConnectorConverter::GetTable() {
    static ConnectorClassificationTable s_table;
    return s_table;
}

void PipingConnectorConverter::SetSystemClassification(ConnectorClassificationTable& table) {
    if (!table.empty()) return;
    table = {{L"UndefinedSystemClassification", -1}, {L"DomesticHotWater", 22}, {L"DomesticColdWater", 21}};
}

// Handles round pipes only: profileType is not read, and the radius is the one size taken from the
// element.
bool PipingConnectorConverter::CreateConnector(IDocument* pDocument, helper::AssociatedParameterHelper* pHelper,
                                               const IGraphicsNodeReference& face,
                                               const std::vector<GraphicsNodeReference>& edges,
                                               const std::wstring& classification, ConnectorClassificationTable table,
                                               const pugi::xml_node& element) {
    tfam::WaterPipeConnector* pConnector = tfam::WaterPipeConnector::Create(pDocument, face, edges);
    if (!pConnector) return false;
    pConnector->SetSystemType(static_cast<tfam::WaterSystemType>(LookUp(table, classification)));
    pConnector->SetRadius(importXml::Double(element, "radius"));
    Bind(pHelper, pConnector, element, "angleParameter", GetParamDef_MEPConnectorAngleBuiltInParameter());
    BindRound(pHelper, pConnector, element);
    return Finish(pDocument, pConnector);
}

}  // namespace mepConnector
