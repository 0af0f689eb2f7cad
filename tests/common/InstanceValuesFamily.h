// A host family with two instances of a nested family whose box height is the nested family's
// instance length "高度", and the host's own length "柜高" in two types.
#pragma once

#include <vector>

#include "common/FamilyFixtures.h"
#include "common/SolverFixture.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Instance.h"

namespace fixtures {

inline tfam::FamParameterDefinition* AddLengthParameter(vexa::IDocument* pDocument, const std::wstring& name,
                                                        bool instance) {
    using namespace vexa;
    ParameterStorageType storage;
    UniIdentity unit, type;
    tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
    return tfam::FamFamilyManager::GetFamilyManagerFW(pDocument)->AddFamilyParameterDefinition(
        name, tfam::FamilyParameterType::Length, storage, unit, type, instance);
}

/*! Saves a family whose 600 x 400 box has its top on the plane "顶", which a dimension from the
    level labelled with the instance length "高度" (300) holds; false when a step fails. */
inline bool SaveHeightBoxFamily(const std::wstring& path) {
    using namespace vexa;
    using namespace tfam;
    SampleFamily nested = CreateSampleFamily(L"box");
    IDocument* pDocument = nested.pDocument;
    bool made = false;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"box");
        FamParameterDefinition* pHeight = AddLengthParameter(pDocument, L"高度", true);
        const ElementId plane = FamSketchPlane::Create(pDocument, Coordinate3d())->GetElementId();
        const ElementId sketch = FamSketch::Create(pDocument, plane)->GetElementId();
        const Vector3d c[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
        for (int i = 0; i < 4; ++i) Fam2DSketchLine::Create(pDocument, sketch, plane, c[i], c[(i + 1) % 4], 0);
        FamExtrusion* pForm = FamExtrusion::Create(pDocument, sketch, 0, 300);
        const ElementId top = AddPlaneAt(pDocument, L"顶", Vector3d(0, 0, 1), 300)->GetElementId();
        const FormBody::Face* pEnd = pForm && pForm->GetFormBody() ? pForm->GetFormBody()->FindFaceByName(L"end") : nullptr;
        if (pHeight && pEnd &&
            FamFamilyManager::GetFamilyManagerFW(pDocument)->SetParameterValueAsDouble(pHeight, 300) &&
            FamMultiDistanceDimension::CreateOnReferences(pDocument, {{nested.level, {}, GNRT_Node}, {top, {}, GNRT_Node}},
                                                          pHeight->GetElementId())) {
            OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(top);
            OwnerPtr<IGraphicsNodeReference> opFace = IGraphicsNodeReference::Create(
                pForm->GetElementId(), GraphicsNodeIdPath{TopologyNames::BodyNodeId, pEnd->id}, GNRT_Node);
            made = ConstraintUtility::AddGeometryConstraint(pDocument, ECT_Alignment, opPlane.get(), opFace.get(),
                                                            ElementId(), ElementId(), Coordinate3d());
        }
        made = made && op->Commit();
    }
    made = made && SaveFamily(pDocument, path);
    IDocumentManager::Get()->CloseDocument(pDocument);
    return made;
}

struct HeightBoxInstances {
    vexa::IFamily* pFamily = nullptr;
    vexa::ElementId hostHeight;
    // The nested "高度" as the host holds it.
    int nestedHeight = vexa::kInvalidParameterDefinitionId;
    vexa::UniIdentity nestedHeightUid;
    std::vector<vexa::ElementId> instances;
};

/*! In the host's open transaction: the host's length "柜高" (250 in its first type, renamed "矮",
    650 in the new type "高"), the family of the saved file loaded, and two instances of its type
    "默认" at x 0 and 2000. False when a step fails. */
inline bool AddHeightBoxInstances(vexa::IDocument* pDocument, const std::wstring& nestedPath, HeightBoxInstances& made) {
    using namespace vexa;
    struct KeepExisting : IFamilyLoadOptions {
        bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
            strategy = FamilyFoundStrategy::OverwriteParameterValues;
            return true;
        }
    };
    tfam::FamParameterDefinition* pHeight = AddLengthParameter(pDocument, L"柜高", false);
    if (!pHeight) return false;
    made.hostHeight = pHeight->GetElementId();
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    pManager->GetCurrentType()->SetName(L"矮");
    pManager->GetCurrentType()->SetFamilyParameter(L"柜高", L"250");
    pManager->AddNewType(L"高")->SetFamilyParameter(L"柜高", L"650");
    pManager->SetCurrentType(L"矮");
    LoadFamilyInfos infos;
    infos.filePath = nestedPath;
    std::wstring error;
    made.pFamily = FamilyUtils::LoadFamily(pDocument, infos, error, KeepExisting());
    if (!made.pFamily) return false;
    for (const FamilyParameterDefinition* p : made.pFamily->GetParameterDefinitions())
        if (p->GetName() == L"高度" && p->IsInstance()) {
            made.nestedHeight = p->GetParameterDefinitionId();
            made.nestedHeightUid = p->GetParameterUid();
        }
    made.instances.clear();
    for (const double x : {0.0, 2000.0}) {
        IInstance* pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
            pDocument, ElementId::InvalidID, Coordinate3d(), Vector3d(x, 0, 0), made.pFamily->GetElementId(), L"默认",
            ElementId::InvalidID, 0, true, 0, true, true);
        if (!pInstance) return false;
        made.instances.push_back(pInstance->GetElementId());
    }
    return made.nestedHeightUid.IsValid();
}

// Binds the instance's nested "高度" to the host's "柜高".
inline bool BindToHostHeight(vexa::IDocument* pDocument, const HeightBoxInstances& made, size_t which) {
    auto* pInstance = dynamic_cast<vexa::IInstance*>(pDocument->GetElement(made.instances[which]));
    return pInstance && pInstance->AddBinding(made.nestedHeight, static_cast<int>(made.hostHeight.AsInt64()),
                                              tfam::FamFamilyManager::GetFamilyManagerFW(pDocument)->GetElementId(), true);
}

}  // namespace fixtures
