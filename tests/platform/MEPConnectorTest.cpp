// MEP connectors on the faces of a box: where they stand, that they follow the face and are marked
// lost when it goes, and that they save, reopen and undo with their sizes and shape.
#include <gtest/gtest.h>

#include "common/FormFixture.h"
#include "tfam/Form.h"
#include "tfam/MEPConnector.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using namespace tfam;

namespace {

// Sets up one box for each test and keeps ids, not pointers. The helpers look the elements up
// again on each call, which the tests rely on after an undo or a reopen.
class MEPConnectorTest : public fixtures::FormFamilyTest {
public:
    // The box 600 x 400 x 300 on z = 0.
    void SetUp() override {
        FormFamilyTest::SetUp();
        // The value the lambda returns decides whether the transaction counts as successful, so a
        // box that could not be made stops the set-up here.
        ASSERT_TRUE(InTransaction([&] {
            ElementId sketch;
            m_sides = Rectangle(sketch, 0, 0, 600, 400);
            FamExtrusion* pBox = FamExtrusion::Create(Doc(), sketch, 0, 300);
            m_box = pBox ? pBox->GetElementId() : ElementId();
            return pBox != nullptr;
        }));
    }
    FamExtrusion* Box() const { return Get<FamExtrusion>(m_box); }
    // The reference to the box's face of that name, below the body node.
    GraphicsNodeReference Face(const std::wstring& name) const {
        // An unknown name gives a path that ends in an empty id, not a crash. The box must have a
        // body at the time of the call, since that is not checked.
        const FormBody::Face* pFace = Box()->GetFormBody()->FindFaceByName(name);
        return GraphicsNodeReference(m_box, {TopologyNames::BodyNodeId, pFace ? pFace->id : GraphicsNodeId()});
    }
    // The face must exist. An edge's path runs from the body node straight to the edge, not
    // through the face it bounds.
    std::vector<GraphicsNodeReference> Edges(const std::wstring& name) const {
        std::vector<GraphicsNodeReference> edges;
        for (const GraphicsNodeId& id : Box()->GetFormBody()->FindFaceByName(name)->edgeIds)
            edges.emplace_back(m_box, GraphicsNodeIdPath{TopologyNames::BodyNodeId, id});
        return edges;
    }
    // Gives the first connector found in the document, or null when there is none, so it suits
    // tests that create just one.
    MEPConnector* Connector() const {
        for (IElement* p : Doc()->GetAllElements())
            if (auto* pConnector = p->QueryObject<MEPConnector>()) return pConnector;
        return nullptr;
    }

    // An invalid id if the extrusion could not be created.
    ElementId m_box;
    std::vector<ElementId> m_sides;
};

TEST_F(MEPConnectorTest, EachKindStandsAtItsFacesCentreAlongTheOutwardNormal) {
    // make takes the fixture as an argument and creates the connector; the other fields hold what
    // it must report.
    struct Case {
        const char* what;
        std::function<MEPConnector*(MEPConnectorTest&)> make;
        const wchar_t* kind;
        ConnectorShapType shape;
        int system;
    };
    const std::wstring top = L"end";
    // Electrical and cable tray connectors take their system on creation, while duct and pipe get
    // it from a setter afterwards. The null checks let a failed creation reach the assertion that
    // names the case. A conduit is given no system and reports -1, the same code as an undefined
    // cable tray system.
    const Case cases[] = {
        {"electrical", [&](MEPConnectorTest& t) {
             return ElectricalConnector::Create(t.Doc(), t.Face(top), t.Edges(top), ElectricalSystemType::DataCircuit);
         }, L"electrical", ConnectorShapType::Rectangle, 51},
        {"cable tray", [&](MEPConnectorTest& t) {
             return CableTrayConnector::Create(t.Doc(), t.Face(top), t.Edges(top), CableTraySystemType::Undefined);
         }, L"cable-tray", ConnectorShapType::Rectangle, -1},
        {"conduit", [&](MEPConnectorTest& t) { return ConduitConnector::Create(t.Doc(), t.Face(top), {}); }, L"conduit",
         ConnectorShapType::Round, -1},
        {"duct", [&](MEPConnectorTest& t) {
             // No shape is set here, so the expected rectangle is the one a duct connector starts
             // with; the pipe below starts round.
             VentilatingPipeConnector* p = VentilatingPipeConnector::Create(t.Doc(), t.Face(top), t.Edges(top));
             if (p) p->SetSystemType(VentilatingSystemType::ExhaustAir);
             return p;
         }, L"duct", ConnectorShapType::Rectangle, 4},
        {"pipe", [&](MEPConnectorTest& t) {
             WaterPipeConnector* p = WaterPipeConnector::Create(t.Doc(), t.Face(top), t.Edges(top));
             if (p) p->SetSystemType(WaterSystemType::DomesticHotWater);
             return p;
         }, L"pipe", ConnectorShapType::Round, 22},
    };
    for (const Case& c : cases) {
        MEPConnector* p = nullptr;
        // The assignment keeps the pointer for the checks and also gives the transaction its
        // result. The connectors of earlier cases stay, so one face carries several of them.
        ASSERT_TRUE(InTransaction([&] { return (p = c.make(*this)) != nullptr; })) << c.what;
        EXPECT_STREQ(p->GetConnectorKind(), c.kind) << c.what;
        EXPECT_EQ(p->GetShapType(), c.shape) << c.what;
        EXPECT_EQ(p->GetSystemTypeCode(), c.system) << c.what;
        // The centre of the cap: half of 600, half of 400, and the full height of 300.
        EXPECT_TRUE(Vector3dUtils::IsEqual(p->GetOrigin(), Vector3d(300, 200, 300))) << c.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(p->GetNormal(), Vector3d(0, 0, 1))) << c.what;
        EXPECT_FALSE(p->IsLost()) << c.what;
    }
    MEPConnector* pSide = nullptr;
    const std::wstring right = L"side:" + std::to_wstring(m_sides[1].AsInt64());
    ASSERT_TRUE(InTransaction([&] { return (pSide = ConduitConnector::Create(Doc(), Face(right), Edges(right))) != nullptr; }));
    EXPECT_TRUE(Vector3dUtils::IsEqual(pSide->GetOrigin(), Vector3d(600, 200, 150)));
    EXPECT_TRUE(Vector3dUtils::IsEqual(pSide->GetNormal(), Vector3d(1, 0, 0)));
    EXPECT_EQ(pSide->GetEdgeReferences().size(), 4u);
}

TEST_F(MEPConnectorTest, CreatorsRefuseWhatIsNoPlanarFace) {
    struct Case {
        const char* what;
        GraphicsNodeReference face;
        std::vector<GraphicsNodeReference> edges;
    };
    // The first three cases have a bad face and no edges. The last has a good face, so its one
    // empty edge reference alone must be enough for a refusal.
    const Case cases[] = {
        {"the whole form", GraphicsNodeReference(m_box, {}), {}},
        {"a face id the body lacks", GraphicsNodeReference(m_box, {TopologyNames::BodyNodeId, GraphicsNodeId(999)}), {}},
        {"an element that is gone", GraphicsNodeReference(ElementId(99999), {GraphicsNodeId(1)}), {}},
        {"an edge reference to nothing", Face(L"end"), {GraphicsNodeReference()}},
    };
    for (const Case& c : cases) {
        // Starts as a non-null marker that is never dereferenced, so the null check below proves
        // that Create itself returned null.
        MEPConnector* p = reinterpret_cast<MEPConnector*>(1);
        ASSERT_TRUE(InTransaction([&] {
            p = WaterPipeConnector::Create(Doc(), c.face, c.edges);
            // Returning true lets the transaction succeed although nothing was created. The search
            // for a connector then shows that the refused call left none in the document.
            return true;
        })) << c.what;
        EXPECT_EQ(p, nullptr) << c.what;
        EXPECT_EQ(Connector(), nullptr) << c.what;
    }
}

TEST_F(MEPConnectorTest, FollowsItsFaceIsLostWithItAndUndoes) {
    // The chain stops at the first setter that refuses, and the transaction then reports failure.
    ASSERT_TRUE(InTransaction([&] {
        VentilatingPipeConnector* p = VentilatingPipeConnector::Create(Doc(), Face(L"end"), Edges(L"end"));
        return p && p->SetShapType(ConnectorShapType::Ellipse) && p->SetEllipseWidth(200) && p->SetEllipseHeight(100);
    }));
    // Taken after the connector was created and sized, so the undos below must lead back to this
    // state and not to a document without it.
    const std::string before = Doc()->GetModelDataXml();
    struct Step {
        const char* what;
        double endOffset;
        Vector3d origin;
        bool lost;
    };
    // The box starts at 0, so an end offset of 0 leaves it no height and no body. The connector
    // then keeps its last origin, at z = 500, and is marked lost. With an offset of 400 it finds
    // its face again by id, moves to z = 400 and is no longer lost.
    const Step steps[] = {
        {"the cap rises", 500, {300, 200, 500}, false},
        {"no body: the face is lost, the connector stays", 0, {300, 200, 500}, true},
        {"the body comes back with the same face ids", 400, {300, 200, 400}, false},
    };
    for (const Step& s : steps) {
        // Each step is a transaction of its own, which is why three undos are needed afterwards.
        ASSERT_TRUE(InTransaction([&] { return Box()->SetEndOffset(s.endOffset); })) << s.what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(Connector()->GetOrigin(), s.origin)) << s.what;
        EXPECT_EQ(Connector()->IsLost(), s.lost) << s.what;
    }
    // The undos take the end offset from 400 back through 0 and 500 to 300, so they also pass
    // through the state where the face is lost.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    EXPECT_TRUE(Vector3dUtils::IsEqual(Connector()->GetOrigin(), Vector3d(300, 200, 300)));
    EXPECT_EQ(Connector()->GetShapType(), ConnectorShapType::Ellipse);
}

TEST_F(MEPConnectorTest, SavesAndReopensWithItsFaceSizesAndShape) {
    ASSERT_TRUE(InTransaction([&] {
        // 0.30000000000000004 is a double that takes 17 significant digits to write out exactly.
        // The angle set by SetConnectionAngle is read back through GetAngle.
        CableTrayConnector* p = CableTrayConnector::Create(Doc(), Face(L"end"), Edges(L"end"), CableTraySystemType::Undefined);
        return p && p->SetWidth(250.5) && p->SetHeight(0.30000000000000004) && p->SetConnectionAngle(0.25);
    }));
    // A copy, because the connector it is read from goes away when the document is closed.
    const GraphicsNodeReference face = Connector()->GetFaceReference();
    std::string saved;
    // Passes in the fixture's document pointer, which must be used afresh afterwards. The
    // connector is therefore looked up again below.
    fixtures::SaveCloseAndOpen(f.pDocument, Path(L"connector.fmx"), saved);
    ASSERT_NE(f.pDocument, nullptr);
    EXPECT_EQ(f.pDocument->GetModelDataXml(), saved);
    MEPConnector* p = Connector();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetKindName(), L"CableTrayConnector");
    EXPECT_TRUE(p->GetFaceReference().IsSameGraphicsNode(face));
    EXPECT_EQ(p->GetEdgeReferences().size(), 4u);
    EXPECT_DOUBLE_EQ(p->GetWidth(), 250.5);
    EXPECT_DOUBLE_EQ(p->GetHeight(), 0.30000000000000004);
    EXPECT_DOUBLE_EQ(p->GetAngle(), 0.25);
    // Still on its face after the open: the cap moves it.
    ASSERT_TRUE(InTransaction([&] { return Box()->SetEndOffset(450); }));
    EXPECT_TRUE(Vector3dUtils::IsEqual(Connector()->GetOrigin(), Vector3d(300, 200, 450)));
}

TEST_F(MEPConnectorTest, SizesAreParametersUnderTheKindsBuiltIns) {
    // Only the radius is set; the diameter is read from it as a parameter, so 40 becomes 80.
    ASSERT_TRUE(InTransaction([&] {
        ConduitConnector* p = ConduitConnector::Create(Doc(), Face(L"end"), {});
        return p && p->SetRadius(40);
    }));
    MEPConnector* p = Connector();
    OwnerPtr<IParameter> opDiameter = p->GetParameterByUid(GetParamDef_MEPConnectorDiameterBuiltInParameter());
    ASSERT_TRUE(opDiameter);
    EXPECT_DOUBLE_EQ(opDiameter->GetValueAsDouble(), 80);
    opDiameter->SetValueAsDouble(50);
    // The edited parameter is handed back inside a transaction. A diameter of 50 must arrive as a
    // radius of 25.
    ASSERT_TRUE(InTransaction([&] { return p->SetParameter(opDiameter.get(), false); }));
    EXPECT_DOUBLE_EQ(Connector()->GetRadius(), 25);
    EXPECT_FALSE(p->GetParameterByUid(GetParamDef_CableTrayConnectorWidthBuiltInParameter()))
        << "a conduit has no cable tray width";
}

}  // namespace
