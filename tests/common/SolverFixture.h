// The parametric fixture of the solver tests and of the example table: planes "左"/"右" about the
// fixed "中心(左/右)" held equal, "左"–"右" labelled "宽度"; "前"/"后" about "中心(前/后)" held
// equal, labelled "深度" = 宽度 / 2.
#pragma once

#include "common/FamilyFixtures.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "vexa/ReferenceElements.h"

namespace fixtures {

// Builds a small family whose planes are driven by a width and a depth, for tests that need a
// solvable model. AddParametricFixture places the planes, gives the two parameters their value and
// formula, then ties both together with four dimensions, and returns the ids of the result in
// ParametricFamily. AddSnappedLine takes that struct to find the planes it pins a line to, so it
// has to run second. The struct holds ids, not pointers, so an element is looked up in the
// document again at each use.
struct ParametricFamily {
    vexa::ElementId left, right, front, back, centreLR, centreFB;
    vexa::ElementId width, depth;
};

// Compares whole names and returns the first match, or null when there is none, which AddPlaneAt
// takes as its cue to add the plane.
inline vexa::IReferencePlane* FindPlane(vexa::IDocument* pDocument, const std::wstring& name) {
    for (vexa::IReferencePlane* p : pDocument->GetElementsOf<vexa::IReferencePlane>())
        if (p->GetName() == name) return p;
    return nullptr;
}

// A plane that already has the name is reused but still gets the new geometry, so it moves to the
// given offset. The normal must have unit length for the offset to be a distance: (1, 0, 0) with
// -600 gives the origin (-600, 0, 0).
inline vexa::IReferencePlane* AddPlaneAt(vexa::IDocument* pDocument, const std::wstring& name,
                                         const vexa::Vector3d& normal, double offset) {
    vexa::IReferencePlane* pPlane = FindPlane(pDocument, name);
    if (!pPlane) pPlane = Add<vexa::IReferencePlane>(pDocument, name);
    pPlane->SetNormal(normal);
    // Z crossed with the normal gives a horizontal direction within the plane: (1, 0, 0) gives (0,
    // 1, 0). A normal along Z would give a zero vector.
    pPlane->SetDirection(vexa::Vector3d(0, 0, 1).Cross(normal));
    pPlane->SetOrigin(normal * offset);
    return pPlane;
}

/*! Adds the planes, the parameters (in every type, the formula included) and the dimensions to a
    family inside its open transaction; the centre planes and parameters are reused when there. */
inline ParametricFamily AddParametricFixture(vexa::IDocument* pDocument, double width = 1200) {
    using namespace vexa;
    ParametricFamily f;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    // The family needs a type before the parameters get values; types already there are kept.
    if (pManager->GetFamilyTypes().empty()) Add<FamilyType>(pDocument, L"默认");
    ParameterStorageType storage;
    UniIdentity unit, type;
    tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
    for (const wchar_t* name : {L"宽度", L"深度"})
        if (!pManager->GetParameterDefinition(name))
            pManager->AddFamilyParameterDefinition(name, tfam::FamilyParameterType::Length, storage, unit, type, false);
    tfam::FamParameterDefinition* pWidth = pManager->GetParameterDefinition(L"宽度");
    tfam::FamParameterDefinition* pDepth = pManager->GetParameterDefinition(L"深度");
    pManager->SetParameterValueAsDouble(pWidth, width);
    // The depth is not set but follows the width: 1200 gives 600.
    pDepth->SetFormula(L"宽度 / 2");
    f.width = pWidth->GetElementId();
    f.depth = pDepth->GetElementId();

    f.centreLR = AddPlaneAt(pDocument, L"中心(左/右)", Vector3d(1, 0, 0), 0)->GetElementId();
    f.centreFB = AddPlaneAt(pDocument, L"中心(前/后)", Vector3d(0, 1, 0), 0)->GetElementId();
    // The planes start where the parameters want them, so the dimensions below already hold: width
    // 1200 puts left and right at -600 and 600, front and back at -300 and 300.
    f.left = AddPlaneAt(pDocument, L"左", Vector3d(1, 0, 0), -width / 2)->GetElementId();
    f.right = AddPlaneAt(pDocument, L"右", Vector3d(1, 0, 0), width / 2)->GetElementId();
    f.front = AddPlaneAt(pDocument, L"前", Vector3d(0, 1, 0), -width / 4)->GetElementId();
    f.back = AddPlaneAt(pDocument, L"后", Vector3d(0, 1, 0), width / 4)->GetElementId();
    auto plane = [](const ElementId& id) { return tfam::DimensionReference{id, {}, GNRT_Node}; };
    using tfam::FamMultiDistanceDimension;
    // Equality keeps the centre plane midway between the outer two but leaves the total open; the
    // labelled dimension that follows ties that total to the width.
    FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(f.left), plane(f.centreLR), plane(f.right)})
        ->SetToEQConstraint(true);
    FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(f.left), plane(f.right)}, f.width);
    FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(f.front), plane(f.centreFB), plane(f.back)})
        ->SetToEQConstraint(true);
    FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(f.front), plane(f.back)}, f.depth);
    return f;
}

/*! A model line on the level from "左" to "右", each end aligned to its plane, as a snapped
    drawing makes it. */
inline vexa::IModelLine* AddSnappedLine(vexa::IDocument* pDocument, const ParametricFamily& f, const vexa::ElementId& level) {
    using namespace vexa;
    // The ends come from where the planes are now, not from the width, so the line also fits after
    // the planes have moved. Both ids must still name reference planes of this document.
    const double x0 = static_cast<IReferencePlane*>(pDocument->GetElement(f.left))->GetOrigin().X();
    const double x1 = static_cast<IReferencePlane*>(pDocument->GetElement(f.right))->GetOrigin().X();
    IModelLine* pLine = IModelLine::Create(pDocument, level, ILine2d::Create(Vector2d(x0, 0), Vector2d(x1, 0)), 0);
    const std::pair<int, ElementId> ends[] = {{tfam::EDRT_StartPoint, f.left}, {tfam::EDRT_EndPoint, f.right}};
    for (const auto& end : ends) {
        // This reference picks out one end point of the line, while the one for the plane names
        // the whole element. Both live for one pass of the loop.
        OwnerPtr<IGraphicsNodeReference> opEnd =
            IGraphicsNodeReference::Create(pLine->GetElementId(), IModelLine::GetGraphicsNodeId(), end.first);
        OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(end.second);
        tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, opEnd.get(), opPlane.get(),
                                                       ElementId(), ElementId(), Coordinate3d());
    }
    return pLine;
}

}  // namespace fixtures
