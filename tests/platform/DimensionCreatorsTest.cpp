// What the importer's dimension creators rely on: an element's constraint behaviour, labels on
// constraints and distance ratios kept through save and undo, an arc's radius, and the door and
// window templates' height on the built-in height.
#include <gtest/gtest.h>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/FamilyTemplates.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/DocumentManager.h"

using namespace vexa;

namespace {

// Planes a and b are parallel, at 0 and 300 along X, and can be dimensioned against each other; c
// faces Y and stays out of the chain. A transaction opened in the setup stays open for the test
// body.
class DimensionCreatorsTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        m_pDocument =
            IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        m_opTransaction = IUserTransaction::Create(m_pDocument, L"t");
        m_a = fixtures::AddPlaneAt(m_pDocument, L"a", Vector3d(1, 0, 0), 0)->GetElementId();
        m_b = fixtures::AddPlaneAt(m_pDocument, L"b", Vector3d(1, 0, 0), 300)->GetElementId();
        m_c = fixtures::AddPlaneAt(m_pDocument, L"c", Vector3d(0, 1, 0), 0)->GetElementId();
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
        if (pManager->GetFamilyTypes().empty()) fixtures::Add<FamilyType>(m_pDocument, L"默认");
        ParameterStorageType storage;
        UniIdentity unit, type;
        // Storage, unit and type come from the library's lookup for lengths, so the new definition
        // agrees with what the library expects of a length parameter.
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        // The parameter's id is kept because labels are set and compared by id.
        m_label =
            pManager->AddFamilyParameterDefinition(L"长", tfam::FamilyParameterType::Length, storage, unit, type, false)
                ->GetElementId();
    }
    void TearDown() override {
        // Ended before the base class tears down. As a member it would otherwise live on until the
        // fixture itself is destroyed, after that teardown.
        m_opTransaction.Reset();
        HostFolderTest::TearDown();
    }
    // Dimensions the distance between two elements. The chain is an element with its own id, and
    // the constraints of its segments have ids of their own.
    tfam::FamMultiDistanceDimension* Chain(const ElementId& first, const ElementId& second) {
        return tfam::FamMultiDistanceDimension::CreateOnReferences(m_pDocument,
                                                                   {{first, {}, GNRT_Node}, {second, {}, GNRT_Node}});
    }

    IDocument* m_pDocument = nullptr;
    OwnerPtr<IUserTransaction> m_opTransaction;
    ElementId m_a, m_b, m_c, m_label;
};

TEST_F(DimensionCreatorsTest, AnElementTakesOnlyConstraintsThatReferToIt) {
    tfam::FamMultiDistanceDimension* pChain = Chain(m_a, m_b);
    ASSERT_NE(pChain, nullptr);
    const ElementId segment = pChain->GetConstraintIds().front();
    const IElement* pA = m_pDocument->GetElement(m_a);
    const IElement* pC = m_pDocument->GetElement(m_c);
    struct Case {
        const char* what;
        const IElement* pElement;
        ElementId constraint;
        bool taken;
    };
    // The chain refers to a and b, so a may take both the chain and its segment. Plane c is the
    // counterexample. The last two rows offer ids that name no constraint: one of a plane, one of
    // nothing.
    const Case cases[] = {
        {"a segment on the plane", pA, segment, true},
        {"the chain on the plane", pA, pChain->GetElementId(), true},
        {"a segment not on the plane", pC, segment, false},
        {"an element that is no constraint", pA, m_c, false},
        {"no element", pA, ElementId(999999), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pElement->GetElementConstraintBehavior()->AddConstraint(c.constraint), c.taken) << c.what;
    // The chain comes first although the segment was added before it, and the refused ids have
    // left no trace.
    EXPECT_EQ(pA->GetElementConstraintBehavior()->GetConstraintIds(),
              (std::vector<ElementId>{pChain->GetElementId(), segment}));
    EXPECT_TRUE(pC->GetElementConstraintBehavior()->GetConstraintIds().empty());
    EXPECT_EQ(pChain->GetElementConstraintBehavior(), nullptr) << "a dimension has no constraints of its own";
}

TEST_F(DimensionCreatorsTest, ConstraintAndRatioLabelsSurviveSaveAndUndo) {
    // Plane references on a and b are all that the alignment needs here; the two ids that follow
    // them in the call are left invalid.
    OwnerPtr<IGraphicsNodeReference> opA = IGraphicsNodeReference::Create(m_a, GraphicsNodeId(1), 0);
    OwnerPtr<IGraphicsNodeReference> opB = IGraphicsNodeReference::Create(m_b, GraphicsNodeId(1), 0);
    tfam::FamConstraint* pAlignment = tfam::ConstraintUtility::AddGeometryConstraint(
        m_pDocument, tfam::ECT_Alignment, opA.get(), opB.get(), ElementId(), ElementId(), Coordinate3d());
    ASSERT_NE(pAlignment, nullptr);
    EXPECT_FALSE(pAlignment->SetLabel(m_c)) << "a plane is no parameter";
    EXPECT_TRUE(pAlignment->SetLabel(m_label));
    // The ratio follows the same rule as the alignment's label: an id that is no parameter is
    // refused, here with null instead of false.
    EXPECT_EQ(tfam::FamDistanceRatioConstraint::Create(m_pDocument, m_c), nullptr);
    tfam::FamDistanceRatioConstraint* pRatio = tfam::FamDistanceRatioConstraint::Create(m_pDocument, m_label);
    ASSERT_NE(pRatio, nullptr);
    // Closing the document destroys its elements, so ids are what can be carried over to the
    // reopened one.
    const ElementId alignment = pAlignment->GetElementId(), ratio = pRatio->GetElementId();
    ASSERT_TRUE(m_opTransaction->Commit());
    // The transaction object refers to the document that is about to be closed, so it has to go
    // first.
    m_opTransaction.Reset();

    std::string saved;
    // From here on the member points to the reopened document, and both constraints must be looked
    // up in it again.
    fixtures::SaveCloseAndOpen(m_pDocument, Path(L"labels.fmx"), saved);
    ASSERT_NE(m_pDocument, nullptr);
    const auto* pReadAlignment = dynamic_cast<tfam::FamConstraint*>(m_pDocument->GetElement(alignment));
    const auto* pReadRatio = dynamic_cast<tfam::FamDistanceRatioConstraint*>(m_pDocument->GetElement(ratio));
    ASSERT_TRUE(pReadAlignment && pReadRatio);
    EXPECT_EQ(pReadAlignment->GetLabelId(), m_label);
    EXPECT_EQ(pReadRatio->GetLabelId(), m_label);
    EXPECT_EQ(tfam::SolverHelper::SolveDocument(m_pDocument), 0) << "a ratio ties no geometry";

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"free");
    // An invalid id is accepted and clears the label, unlike the id of a plane.
    ASSERT_TRUE(dynamic_cast<tfam::FamConstraint*>(m_pDocument->GetElement(alignment))->SetLabel(ElementId()));
    ASSERT_TRUE(op->Commit());
    // Undo has to restore a label that was read from the file, not one set in this session.
    ASSERT_TRUE(m_pDocument->Undo());
    EXPECT_EQ(dynamic_cast<tfam::FamConstraint*>(m_pDocument->GetElement(alignment))->GetLabelId(), m_label);
}

TEST_F(DimensionCreatorsTest, AnArcGivesItsRadiusAndCentre) {
    auto* pPlane = tfam::FamSketchPlane::Create(
        m_pDocument, Coordinate3d(Vector3d(0, 0, 100), Vector3d(1, 0, 0), Vector3d(0, 1, 0)));
    ASSERT_NE(pPlane, nullptr);
    auto* pSketch = tfam::FamSketch::Create(m_pDocument, pPlane->GetElementId());
    ASSERT_NE(pSketch, nullptr);
    // The centre is (10, 20, 100). The start lies 160 - 10 = 150 away along X and the end 170 - 20
    // = 150 along Y, so this is a quarter circle of radius 150 in the plane's height.
    auto* pArc =
        tfam::Fam2DSketchArc::Create(m_pDocument, pSketch->GetElementId(), pPlane->GetElementId(),
                                     Vector3d(10, 20, 100), Vector3d(160, 20, 100), Vector3d(10, 170, 100), true, 0);
    ASSERT_NE(pArc, nullptr);
    EXPECT_NEAR(pArc->GetRadius(), 150, 1e-9);
    EXPECT_TRUE(Vector3dUtils::IsEqual(pArc->GetCenter(), Vector3d(10, 20, 100), 1e-9));
    auto* pRadius =
        tfam::FamRadiusConstraint::Create(m_pDocument, Vector3d(), pArc->GetRadius(), pArc->GetElementId(),
                                          pSketch->GetElementId(), pPlane->GetElementId(), pPlane->GetPlane());
    ASSERT_NE(pRadius, nullptr);
    // The constraint was created on this arc, so the arc takes it by the rule the planes follow.
    EXPECT_TRUE(pArc->GetElementConstraintBehavior()->AddConstraint(pRadius->GetElementId()));
}

TEST_F(DimensionCreatorsTest, DoorAndWindowHeightsAreTheBuiltIn) {
    // The setup's transaction belongs to another document and is not needed; each template
    // document below gets its own.
    m_opTransaction.Reset();
    for (const UniIdentity& category : {BuiltInCategoryUniIdentities::BICU_DOOR, BuiltInCategoryUniIdentities::BICU_WINDOW}) {
        IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(category, L"");
        ASSERT_NE(pDocument, nullptr);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"init");
        // The template is filled inside a transaction, and its parameters are read after the
        // commit.
        ASSERT_TRUE(tfam::FamTemplateUtility::InitFamilyDocument(pDocument, category, 2, false));
        ASSERT_TRUE(op->Commit());
        const tfam::FamParameterDefinition* pHeight =
            tfam::FamFamilyManager::GetFamilyManagerFW(pDocument)->GetParameterDefinition(L"高度");
        ASSERT_NE(pHeight, nullptr);
        // The parameter is found by its shown name but compared by its uid. A family's own
        // parameter that merely had the same name would fail here.
        EXPECT_EQ(pHeight->GetParameterUid(), GetParamDef_DoorOrWindowHeightBuiltInParameter());
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

}  // namespace
