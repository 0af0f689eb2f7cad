// The MEP connector section on inline XML: a box extruded by the form section, connectors of every
// domain on its faces, the classification tables, bindings and the failures the section reports.
#include <gtest/gtest.h>

#include "ImportFormFixture.h"
#include "import/form/ExtrusionConverter.h"
#include "import/mepConnector/MEPConnectorConverter.h"
#include "tfam/MEPConnector.h"
#include "vexa/Document.h"

using namespace vexa;
using formxml::PlaneAndSketch;
using formxml::Rectangle;
using formxml::Sketches;

namespace {

// Writes XML for one box and a set of connectors, converts the box and then the connectors, and
// compares the resulting elements and log lines with tables of expected values. The order is
// fixed: a connector names its form by Revit id, so the extrusion has to be converted before the
// connector section is read. Family parameters are added between the two steps, as connector sizes
// can be bound to them. Everything is rebuilt for each case.
const wchar_t* const kConnectors = L"InterOpToTRAX/MEPConnectors";

// A box 1000 x 500 x 300 from the origin, Revit form id 100; its top face's centre is (500, 250, 300).
std::string Box() {
    // The extrusion's sketchId refers to the sketch made with id 2 just before it, so the two
    // parts belong together in this order.
    return Sketches({PlaneAndSketch(1, 2)}) + "  <Extrusions>\n    <Extrusion id=\"100\" sketchId=\"2\" startOffset=\"0\" "
                                              "endOffset=\"300\"><Profile>" +
           Rectangle(0, 0, 1000, 500, 11) + "</Profile></Extrusion>\n  </Extrusions>\n";
}

// Each string holds just the attributes of one element. Its order in the list is the order in the
// section.
std::string ConnectorsXml(const std::vector<std::string>& children) {
    std::string xml = "  <MEPConnectors>\n";
    for (const std::string& child : children) xml += "    <Connector " + child + "/>\n";
    return xml + "  </MEPConnectors>\n";
}

// On the top face unless told otherwise.
std::string On(const std::string& attributes, const std::string& origin = "500,250,300", const std::string& z = "0,0,1") {
    // Sets the form id, origin and axis itself. XML allows an attribute once per element, so
    // callers must not pass these three again; a case that needs another form id writes its
    // attributes out in full.
    return "associateFormId=\"100\" origin=\"" + origin + "\" zAxis=\"" + z + "\" " + attributes;
}

}  // namespace

class ImportConnectorsTest : public ImportFormTest {
protected:
    // Planes go in front of the box because they can shift where the form is placed. Parameters
    // are created after the form and before the connectors, which look them up by name.
    void StartBox(const std::string& connectors, const std::string& planes = "") {
        StartForms(L"常规构件", planes + Box() + connectors);
        Run<form::ExtrusionConverter>(L"InterOpToTRAX/Extrusions");
        ParameterStorageType storage;
        UniIdentity unit, type;
        // Fills the storage, unit and type that the definitions below need for a length. The same
        // variables are filled again for the angle.
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
        // Bound sizes take these values.
        const std::pair<const wchar_t*, double> lengths[] = {{L"管径", 33}, {L"管直径", 300}, {L"宽", 222}, {L"高", 111}};
        for (const auto& length : lengths) {
            pManager->AddFamilyParameterDefinition(length.first, tfam::FamilyParameterType::Length, storage, unit, type, false);
            pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(length.first), length.second);
        }
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Angle, storage, unit, type);
        pManager->AddFamilyParameterDefinition(L"角", tfam::FamilyParameterType::Angle, storage, unit, type, false);
        // The angle attributes in the cases are 0.5 or 0.25, so 0.75 can come from the binding
        // alone.
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"角"), 0.75);
    }
    // Returns the log lines of this run alone, so messages from building the box don't have to be
    // listed in the expectations.
    std::vector<std::wstring> RunConnectors() {
        const size_t before = LogSize();
        mepConnector::MEPConnectorConverter(m_pFamily, m_xml, helper::AssociatedParameterHelper::Get(),
                                            helper::FormHelper::Get(), FormPlacementHelper::Get())
            .Do(kConnectors);
        // Bound sizes and the position on the face are checked after this, so the family is
        // brought up to date before a test reads them.
        m_pFamily->GetRegenerator()->Regenerate();
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // Searches all the elements of the family, so a connector created by mistake would be counted
    // as well.
    std::vector<tfam::MEPConnector*> Connectors() const {
        std::vector<tfam::MEPConnector*> found;
        for (IElement* p : m_pFamily->GetAllElements())
            if (auto* pConnector = p->QueryObject<tfam::MEPConnector>()) found.push_back(pConnector);
        return found;
    }
    // "NAME<-SOURCE" for each binding of the connector.
    std::vector<std::wstring> Bindings(tfam::MEPConnector* pConnector) const {
        // Bindings store definition ids; the library turns both ends into names so that a failure
        // can be read. The order of the bindings is kept and compared.
        std::vector<std::wstring> bindings;
        ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(m_pFamily);
        for (const IParameterBinding& b : pConnector->GetAllBindings())
            bindings.push_back(pLibrary->GetParameterDefinitionById(b.GetTargetParameterDefinitionId()).GetName() + L"<-" +
                               pLibrary->GetParameterDefinitionById(b.GetSourceParameterDefinitionId()).GetName());
        return bindings;
    }
};

// Converts one connector per case and checks what its domain, profile, classification and
// parameters turn into.
TEST_F(ImportConnectorsTest, DomainsProfilesAndClassifications) {
    struct Case {
        const char* what;
        std::string attributes;
        // When it is null the remaining expected values are not looked at, because the loop goes
        // on to the next case.
        const wchar_t* kind;  // null: no connector
        tfam::ConnectorShapType shape;
        int system;
        double width, height, radius, angle;
        bool showRadius;
        std::vector<std::wstring> bindings;
    };
    using S = tfam::ConnectorShapType;
    // A bound parameter replaces the size in the XML: the conduit's radius of 20 becomes 33. With
    // both bindings on the round duct the diameter is applied last, so 300 gives a radius of 150
    // and not 33. A name the family lacks leaves the 15 from the XML. Unknown classification texts
    // give 0, while the tray, the conduit and the undefined pipe give -1.
    const Case cases[] = {
        {"electrical data, its angle bound", R"(domain="DomainElectrical" MEPSystemClassification="Telephone" angle="0.5" angleParameter="角")",
         L"electrical", S::Rectangle, 51, 0, 0, 0, 0.75, true, {L"连接件角度<-角"}},
        {"electrical unknown text", R"(domain="DomainElectrical" MEPSystemClassification="Power" angle="0.5")", L"electrical",
         S::Rectangle, 0, 0, 0, 0, 0.5, true, {}},
        {"cable tray ignores its classification",
         R"(domain="DomainCableTrayConduit" MEPSystemClassification="SupplyAir" profileType="Rectangular" width="200" height="100" angle="0.25" heightParameter="高")",
         L"cable-tray", S::Rectangle, -1, 200, 111, 0, 0.25, true, {L"桥架连接件高度<-高"}},
        {"conduit", R"(domain="DomainCableTrayConduit" profileType="Round" radius="20" radiusParameter="管径")",
         L"conduit", S::Round, -1, 0, 0, 33, 0, true, {L"连接件半径<-管径"}},
        {"conduit of another profile", R"(domain="DomainCableTrayConduit" profileType="Oval" radius="20")", nullptr,
         S::Rectangle, 0, 0, 0, 0, 0, true, {}},
        {"round duct with both bindings hides the radius, the diameter last",
         R"(domain="DomainHvac" MEPSystemClassification="ExhaustAir" profileType="Round" radius="10" radiusParameter="管径" diameterParameter="管直径")",
         L"duct", S::Round, 4, 0, 0, 150, 0, false, {L"连接件半径<-管径", L"连接件直径<-管直径"}},
        {"rectangular duct", R"(domain="DomainHvac" MEPSystemClassification="ReturnAir" profileType="Rectangular" width="400" height="200" widthParameter="宽")",
         L"duct", S::Rectangle, 2, 222, 200, 0, 0, true, {L"风管连接件宽度<-宽"}},
        {"duct of no profile is an ellipse", R"(domain="DomainHvac" MEPSystemClassification="OtherAir" width="300" height="100" heightParameter="高")",
         L"duct", S::Ellipse, 9, 300, 111, 0, 0, true, {L"风管连接件椭圆短轴<-高"}},
        {"pipe undefined", R"(domain="DomainPiping" MEPSystemClassification="UndefinedSystemClassification" radius="15")",
         L"pipe", S::Round, -1, 0, 0, 15, 0, true, {}},
        {"pipe unknown text", R"(domain="DomainPiping" MEPSystemClassification="SupplyAir" radius="15")", L"pipe",
         S::Round, 0, 0, 0, 15, 0, true, {}},
        {"a domain in other case", R"(domain="domainpiping" radius="15")", nullptr, S::Round, 0, 0, 0, 0, 0, true, {}},
        {"a binding to no family parameter leaves it unbound", R"(domain="DomainPiping" radius="15" radiusParameter="无此参数")",
         L"pipe", S::Round, 0, 0, 0, 15, 0, true, {}},
    };
    for (const Case& c : cases) {
        StartBox(ConnectorsXml({On("id=\"7\" " + c.attributes)}));
        const std::vector<std::wstring> log = RunConnectors();
        const std::vector<tfam::MEPConnector*> connectors = Connectors();
        if (!c.kind) {
            EXPECT_TRUE(connectors.empty()) << c.what;
            // The failure is logged by id and the total still counts the connector, so the two
            // numbers in the summary differ.
            EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换MEP连接件", L"[族] MEP连接件 id:7转换失败",
                                                      L"共1个MEP连接件，成功转换了0个"}))
                << c.what;
            continue;
        }
        ASSERT_EQ(connectors.size(), 1u) << c.what;
        tfam::MEPConnector* p = connectors[0];
        EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换MEP连接件", L"共1个MEP连接件，成功转换了1个"})) << c.what;
        // Compares the characters; comparing the two pointers would say nothing about the text.
        EXPECT_STREQ(p->GetConnectorKind(), c.kind) << c.what;
        EXPECT_EQ(p->GetShapType(), c.shape) << c.what;
        EXPECT_EQ(p->GetSystemTypeCode(), c.system) << c.what;
        EXPECT_DOUBLE_EQ(p->GetWidth(), c.width) << c.what;
        EXPECT_DOUBLE_EQ(p->GetHeight(), c.height) << c.what;
        EXPECT_DOUBLE_EQ(p->GetRadius(), c.radius) << c.what;
        EXPECT_NEAR(p->GetAngle(), c.angle, 1e-9) << c.what;
        EXPECT_EQ(p->IsShowRadius(), c.showRadius) << c.what;
        EXPECT_EQ(Bindings(p), c.bindings) << c.what;
        // The connector is given at the centre of the top face and must stay there, facing away
        // from the box.
        EXPECT_TRUE(Vector3dUtils::IsEqual(p->GetOrigin(), Vector3d(500, 250, 300))) << c.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(p->GetNormal(), Vector3d(0, 0, 1))) << c.what;
        EXPECT_EQ(p->GetEdgeReferences().size(), 4u) << c.what << ": the top face's four edges";
        EXPECT_FALSE(p->IsLost()) << c.what;
    }
}

// Puts all four in one section, so that a lookup for one connector could affect the ones after it.
TEST_F(ImportConnectorsTest, TheTablesStayApartAndNeverGrow) {
    // An HVAC connector, then a piping one: the piping table's code, not the HVAC one's.
    StartBox(ConnectorsXml({On(R"(id="1" domain="DomainHvac" MEPSystemClassification="SupplyAir" profileType="Round" radius="50")"),
                         On(R"(id="2" domain="DomainPiping" MEPSystemClassification="DomesticColdWater" radius="10")"),
                         On(R"(id="3" domain="DomainPiping" MEPSystemClassification="Nonsense" radius="10")"),
                         On(R"(id="4" domain="DomainPiping" MEPSystemClassification="Nonsense" radius="10")")}));
    RunConnectors();
    const std::vector<tfam::MEPConnector*> connectors = Connectors();
    ASSERT_EQ(connectors.size(), 4u);
    // The connectors are read in the order of the section. The two domains use separate codes: 1
    // for the first, 21 for the second.
    EXPECT_EQ(connectors[0]->GetSystemTypeCode(), 1);
    EXPECT_EQ(connectors[1]->GetSystemTypeCode(), 21);
    EXPECT_EQ(connectors[2]->GetSystemTypeCode(), 0);
    // The same unknown text is looked up twice. If the first lookup had inserted an entry, the
    // second could have returned something other than 0.
    EXPECT_EQ(connectors[3]->GetSystemTypeCode(), 0) << "an unknown text added nothing to the table";
}

// Covers the ways a section or a connector can yield nothing, and checks that one bad entry
// doesn't stop the next.
TEST_F(ImportConnectorsTest, SectionAndFaceFailures) {
    struct Case {
        const char* what;
        std::string section;
        std::vector<std::wstring> log;
        size_t connectors;
    };
    const std::string pipe = R"(domain="DomainPiping" radius="10")";
    // A section that is absent logs a count of 0, while an empty one logs nothing. A missing form
    // and a missing face lower the success count without a line of their own; an unknown domain
    // gets one. (500, 250, 250) is 50 below the top, inside the box and on no face. (1000, 250,
    // 150) is the centre of the side at x = 1000.
    const Case cases[] = {
        {"no section", "", {L"共0个MEP连接件，成功转换了0个"}, 0},
        {"an empty section", "  <MEPConnectors/>\n", {}, 0},
        {"a form the map lacks is skipped silently",
         ConnectorsXml({"id=\"1\" associateFormId=\"999\" origin=\"500,250,300\" zAxis=\"0,0,1\" " + pipe, On("id=\"2\" " + pipe)}),
         {L"[族]转换MEP连接件", L"共2个MEP连接件，成功转换了1个"}, 1},
        {"no face at the origin", ConnectorsXml({On("id=\"1\" " + pipe, "500,250,250")}),
         {L"[族]转换MEP连接件", L"共1个MEP连接件，成功转换了0个"}, 0},
        {"a side face", ConnectorsXml({On("id=\"1\" " + pipe, "1000,250,150", "1,0,0")}),
         {L"[族]转换MEP连接件", L"共1个MEP连接件，成功转换了1个"}, 1},
        {"an unknown domain, then a good one", ConnectorsXml({On("id=\"5\" domain=\"DomainGas\""), On("id=\"6\" " + pipe)}),
         {L"[族]转换MEP连接件", L"[族] MEP连接件 id:5转换失败", L"共2个MEP连接件，成功转换了1个"}, 1},
    };
    for (const Case& c : cases) {
        StartBox(c.section);
        // Taken before the run, as the connector naming form 999 must be looked up without leaving
        // an entry for it.
        const size_t forms = m_formMap.size();
        EXPECT_EQ(RunConnectors(), c.log) << c.what;
        EXPECT_EQ(Connectors().size(), c.connectors) << c.what;
        EXPECT_EQ(m_formMap.size(), forms) << c.what << ": the form map looked up, never added to";
    }
}

// Checks that the connector is found and placed when the form and the XML no longer share
// coordinates.
TEST_F(ImportConnectorsTest, APointFamilyFormMovedByTheOriginOffsetStillMatches) {
    // The package's centre planes stand at x 250 and y -80: the form is moved by (-250, 80, 0), and
    // the finder undoes that for the connector given in the package's coordinates.
    const std::string planes = fixtures::RefPlanes({{"1", "", "1", "1,0,0", "250,0,0"}, {"2", "", "4", "0,1,0", "0,-80,0"}});
    StartBox(ConnectorsXml({On(R"(id="1" domain="DomainPiping" radius="10")")}), planes);
    Vector3d offset;
    // The offset leads from the moved family back to the package, so it is the reverse of the
    // form's move.
    ASSERT_TRUE(FormPlacementHelper::Get()->OffsetPointByGenericOrigin(offset));
    ASSERT_TRUE(Vector3dUtils::IsEqual(offset, Vector3d(250, -80, 0)));
    RunConnectors();
    const std::vector<tfam::MEPConnector*> connectors = Connectors();
    ASSERT_EQ(connectors.size(), 1u);
    // The package's (500, 250, 300) less the offset (250, -80, 0) is (250, 330, 300).
    EXPECT_TRUE(Vector3dUtils::IsEqual(connectors[0]->GetOrigin(), Vector3d(250, 330, 300)))
        << "the moved face's centre";
}
