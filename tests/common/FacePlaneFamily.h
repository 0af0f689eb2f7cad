// A box whose height a type sets, with two hidden planes made from its faces as the importer
// makes them, following those faces.
#pragma once

#include <vector>

#include "common/FamilyFixtures.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Plane.h"

namespace fixtures {

struct FacePlaneBox {
    vexa::ElementId sketch, form, top, side;
    // The profile: bottom, right (+X), top, left.
    std::vector<vexa::ElementId> sides;
};

// A plane on the form's face of that name, following it, hidden; invalid when a step fails.
inline vexa::ElementId AddPlaneOnFace(vexa::IDocument* pDocument, const vexa::ElementId& formId, const std::wstring& name) {
    using namespace vexa;
    const auto* pForm = dynamic_cast<const tfam::FamForm*>(pDocument->GetElement(formId));
    const tfam::FormBody::Face* pFace = pForm && pForm->GetFormBody() ? pForm->GetFormBody()->FindFaceByName(name) : nullptr;
    if (!pFace) return ElementId();
    const GraphicsNodeIdPath path{tfam::TopologyNames::BodyNodeId, pFace->id};
    const IGraphicsNode* pNode = pForm->GetElementModelShape()->FindNodeByIdPath(path);
    const auto* pGraphicsFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
    if (!pGraphicsFace) return ElementId();
    const Vector3d u = pGraphicsFace->GetFirstDirection(), v = pGraphicsFace->GetSecondDirection();
    OwnerPtr<IPlane> opPlane = IPlane::Create(pGraphicsFace->GetOrigin(), u, v, Intervald(0, u.Length()), Intervald(0, v.Length()));
    IReferencePlane* pPlane = opPlane ? IReferencePlane::Create(pDocument, *opPlane, 0) : nullptr;
    if (!pPlane || !pPlane->SetSourceReference(*IGraphicsNodeReference::Create(formId, path))) return ElementId();
    pPlane->GetStatus()->SetIsVisible(false);
    return pPlane->GetElementId();
}

/*! In the family's open transaction: a 600 x 400 box whose height is "板厚" (300 in "默认", 500 in
    the new type "厚"), a plane on its top and one on its +X side. False when a step fails. */
inline bool AddFacePlaneBox(vexa::IDocument* pDocument, FacePlaneBox& box) {
    using namespace vexa;
    using namespace tfam;
    ParameterStorageType storage;
    UniIdentity unit, type;
    FamFamilyManager::GetFamilyParameterDefinition(FamilyParameterType::Length, storage, unit, type);
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
    FamParameterDefinition* pThickness =
        pManager->AddFamilyParameterDefinition(L"板厚", FamilyParameterType::Length, storage, unit, type, false);
    if (!pThickness) return false;
    pManager->GetCurrentType()->SetFamilyParameter(L"板厚", L"300");
    pManager->AddNewType(L"厚")->SetFamilyParameter(L"板厚", L"500");
    pManager->SetCurrentType(pManager->GetFamilyTypes().front()->GetName());
    const ElementId plane = FamSketchPlane::Create(pDocument, Coordinate3d())->GetElementId();
    box.sketch = FamSketch::Create(pDocument, plane)->GetElementId();
    const Vector3d corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
    box.sides.clear();
    for (int i = 0; i < 4; ++i)
        box.sides.push_back(
            Fam2DSketchLine::Create(pDocument, box.sketch, plane, corners[i], corners[(i + 1) % 4], 0)->GetElementId());
    FamExtrusion* pForm = FamExtrusion::Create(pDocument, box.sketch, 0, 100);
    if (!pForm) return false;
    box.form = pForm->GetElementId();
    int endOffset = kInvalidParameterDefinitionId;
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == GetParamDef_ExtrusionEndOffsetBuiltInParameter()) endOffset = d.GetId();
    if (!pForm->AddBinding(endOffset, pManager->GetFamilyParamerDefinitionId(pThickness->GetElementId()),
                           pManager->GetElementId(), true))
        return false;
    box.top = AddPlaneOnFace(pDocument, box.form, L"end");
    box.side = AddPlaneOnFace(pDocument, box.form, L"side:" + std::to_wstring(box.sides[1].AsInt64()));
    return box.top.IsValid() && box.side.IsValid();
}

}  // namespace fixtures
