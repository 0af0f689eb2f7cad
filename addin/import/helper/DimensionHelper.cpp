/*
 * Creates distance, angle, radius and diameter constraints in a family sketch from references to
 * graphics nodes, and maps package texts to dimension and reference kinds. Each creator checks its
 * references, makes the constraint, attaches the referenced elements and registers the
 * constraint's id with them, then sets the optional label. Distances build a chain of segments
 * under one dimension, while radius and diameter share one template. The instance is shared, so
 * Init must set the document before the creators run; without one they warn and return null.
 */
#include "import/helper/DimensionHelper.h"

#include "AddinCommon.h"
#include "tfam/Dimension.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace helper {

namespace {

// Builds a new reference from the element id, node path and type. The callers hold their
// references as const, so ownership cannot be moved out of them, and one reference may be needed
// by several constraints.
OwnerPtr<IGraphicsNodeReference> CopyOf(const IGraphicsNodeReference& reference) {
    return IGraphicsNodeReference::Create(reference.GetElementId(), reference.GetGraphicsNodeIdPath(),
                                          reference.GetGraphicsNodeReferenceType());
}

// Tells the element which constraint depends on it. The element must not be null; one without a
// constraint behavior gives a warning and false, which the creators turn into a null result.
bool Register(const IElement* pElement, const ElementId& constraintId) {
    const IElementConstraintBehavior* pBehavior = pElement->GetElementConstraintBehavior();
    UI_WARN_AND_RETURN_UNLESS(pBehavior, false, L"pElementConstraintBehavior为空");
    pBehavior->AddConstraint(constraintId);
    return true;
}

// Attaches a copy of the reference to the segment and registers the segment with its element.
bool AttachToSegment(IDocument* pDocument, tfam::FamDistanceConstraint* pSegment,
                     const IGraphicsNodeReference& reference, const wchar_t* missingElement) {
    // The copy is attached before the element is looked up, so a false result does not mean that
    // the segment was left untouched.
    pSegment->AddReferenceObject(CopyOf(reference));
    const IElement* pElement = DocUtil::GetElement(pDocument, reference.GetElementId());
    UI_WARN_AND_RETURN_UNLESS(pElement, false, missingElement);
    return Register(pElement, pSegment->GetElementId());
}

// A null label is allowed and leaves the constraint without one.
void Label(tfam::FamDimConstraint* pConstraint, const tfam::FamParameterDefinition* pLabel) {
    if (pLabel) pConstraint->SetLabel(pLabel->GetElementId());
}

// The arc of the single reference; null for another count, after a warning for no arc.
const tfam::Fam2DSketchArc* ArcOf(IDocument* pDocument, const GraphicsNodeReferences& references) {
    if (references.size() != 1 || !references[0]) return nullptr;
    // The cast fails alike for a missing element and for one that is not a sketch arc, so both
    // give the same warning.
    const auto* pArc =
        dynamic_cast<const tfam::Fam2DSketchArc*>(DocUtil::GetElement(pDocument, references[0]->GetElementId()));
    UI_WARN_AND_RETURN_UNLESS(pArc, nullptr, L"pFam2DSketchArc1为空");
    return pArc;
}

// Shared body for constraints that measure a single arc. The factor turns the arc's radius into
// the measured value: a radius of 30 gives 30 with factor 1.0 and 60 with factor 2.0. The
// constraint type must offer a static Create with the argument order used here.
template <class Constraint>
Constraint* CreateOnArc(IDocument* pDocument, const Vector3d& position, const Coordinate3d& coordinate,
                        const GraphicsNodeReferences& references, const tfam::FamParameterDefinition* pLabel,
                        const ElementId& sketchId, const ElementId& sketchPlaneId, double factor,
                        const wchar_t* notCreated) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"m_pDoc为空");
    if (references.size() != 1) return nullptr;
    const tfam::Fam2DSketchArc* pArc = ArcOf(pDocument, references);
    if (!pArc) return nullptr;
    Constraint* pConstraint = Constraint::Create(pDocument, position, factor * pArc->GetRadius(), pArc->GetElementId(),
                                                 sketchId, sketchPlaneId, coordinate, 0);
    UI_WARN_AND_RETURN_UNLESS(pConstraint, nullptr, notCreated);
    // Registration needs the new constraint's id, so it can only follow the creation.
    if (!Register(pArc, pConstraint->GetElementId())) return nullptr;
    Label(pConstraint, pLabel);
    return pConstraint;
}

}  // namespace

DimensionHelper* DimensionHelper::Get() {
    static DimensionHelper s_helper;
    return &s_helper;
}

void DimensionHelper::Init(vexa::IDocument* pDocument, PlaneDimensionedFormMap* pPlaneDimensionedFormMap,
                           DimensionRecordMap* pDimensionRecordMap) {
    // The maps are kept by address and not copied, so they must outlive their use through this
    // helper. A later call replaces all three pointers together.
    m_pDoc = pDocument;
    m_pPlaneDimensionedFormMap = pPlaneDimensionedFormMap;
    m_pDimensionRecordMap = pDimensionRecordMap;
}

// The comparison is exact and case-sensitive; any other text, the empty one included, gives the
// Other kind.
DimensionCategoryKind DimensionHelper::GetDimensionCategoryKind(const std::wstring& text) {
    if (text == L"OST_Dimensions") return DimensionCategoryKind_Dimension;
    if (text == L"OST_Constraints") return DimensionCategoryKind_Constraint;
    if (text == L"OST_WeakDims") return DimensionCategoryKind_WeakDimension;
    return DimensionCategoryKind_Other;
}

ReferenceKind DimensionHelper::GetReferenceKind(const std::wstring& text) {
    static const std::pair<const wchar_t*, ReferenceKind> s_kinds[] = {
        {L"ModelLine", ReferenceKind_ModelLine},
        {L"ModelArc", ReferenceKind_ModelArc},
        {L"ReferencePlane", ReferenceKind_ReferencePlane},
        {L"Extrusion", ReferenceKind_Extrusion},
        {L"GeomCombination", ReferenceKind_GeomCombination},
        {L"Level", ReferenceKind_Level},
        {L"SymbolicCurve", ReferenceKind_SymbolicCurve},
        {L"Wall", ReferenceKind_Wall},
    };
    // A linear scan with exact comparison. The texts in the table are distinct, so their order
    // does not affect the result, and a new kind needs just a new row.
    for (const auto& kind : s_kinds)
        if (text == kind.first) return kind.second;
    return ReferenceKind_Unknown;
}

// Makes one dimension over all the references and one segment for each neighbouring pair.
// References A, B and C give the segments A-B and B-C, so B is attached to both and has two
// segment ids registered with it. Fewer than two references give null without a warning.
tfam::FamMultiDistanceDimension* DimensionHelper::CreateDistanceConstraint(
    const Vector3d& position, const Coordinate3d& coordinate, const GraphicsNodeReferences& references,
    const tfam::FamParameterDefinition* pLabel, ElementId sketchId, ElementId sketchPlaneId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    if (references.size() < 2) return nullptr;
    tfam::FamMultiDistanceDimension* pDimension =
        tfam::FamMultiDistanceDimension::Create(m_pDoc, position, 500.0, sketchPlaneId, sketchId, coordinate, false, 0);
    if (!pDimension) return nullptr;
    // The parent dimension takes its own copies of the whole list. A null entry is skipped here,
    // but the segment loop below still ends with null when it reaches that entry.
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference) pDimension->AddReferenceObject(CopyOf(*opReference));
    // Writing the bound as i + 1 < size avoids the unsigned wrap that size - 1 would have on an
    // empty list.
    for (size_t i = 0; i + 1 < references.size(); ++i) {
        tfam::FamDistanceConstraint* pSegment = tfam::FamDistanceConstraint::Create(
            m_pDoc, sketchId, sketchPlaneId, pDimension->GetElementId(), coordinate);
        UI_WARN_AND_RETURN_UNLESS(pSegment, nullptr, L"pDistanceConstraint为空");
        pDimension->AddConstraintObj(pSegment->GetElementId());
        if (!references[i] || !references[i + 1]) return nullptr;
        if (!AttachToSegment(m_pDoc, pSegment, *references[i], L"pElement1为空") ||
            !AttachToSegment(m_pDoc, pSegment, *references[i + 1], L"pElement2为空"))
            return nullptr;
        // Both ends are attached by now, so the value is calculated from the complete pair. The
        // label is set on each segment, not on the parent dimension.
        pSegment->CalcDimValue();
        Label(pSegment, pLabel);
    }
    return pDimension;
}

// Measures the angle between the first two references. Further references do not take part in the
// angle, yet each must still resolve to an element, or the result is null.
tfam::FamAngleConstraint* DimensionHelper::CreateAngularConstraint(const Vector3d& position,
                                                                   const Coordinate3d& coordinate,
                                                                   const GraphicsNodeReferences& references,
                                                                   const tfam::FamParameterDefinition* pLabel,
                                                                   ElementId sketchId, ElementId sketchPlaneId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    if (references.size() < 2) return nullptr;
    bool hasPlane = false;
    bool hasLine = false;
    // Resolves one reference and notes what it points at. A null reference is treated like a
    // missing element, and an element that is neither a plane nor a sketch line passes without
    // setting a flag.
    auto check = [&](const OwnerPtr<IGraphicsNodeReference>& opReference, const wchar_t* missing) {
        const IElement* pElement = opReference ? DocUtil::GetElement(m_pDoc, opReference->GetElementId()) : nullptr;
        if (dynamic_cast<const IReferencePlane*>(pElement) || dynamic_cast<const tfam::FamSketchPlane*>(pElement))
            hasPlane = true;
        else if (dynamic_cast<const tfam::Fam2DSketchLine*>(pElement))
            hasLine = true;
        UI_WARN_AND_RETURN_UNLESS(pElement, false, missing);
        return true;
    };
    // Pairs overlap, so with three references the middle one is checked twice. That changes
    // nothing, as the flags only ever turn true. The pairing decides which of the two warning
    // texts is used.
    for (size_t i = 0; i + 1 < references.size(); ++i)
        if (!check(references[i], L"pElement1为空") || !check(references[i + 1], L"pElement2为空")) return nullptr;
    // The size test and the loop above guarantee that both entries exist and are not null.
    const IGraphicsNodeReference& first = *references[0];
    const IGraphicsNodeReference& second = *references[1];
    tfam::FamAngleConstraint* pAngle =
        CreateAngleConstraint(m_pDoc, sketchId, sketchPlaneId, coordinate,
                              DocUtil::GetElement(m_pDoc, first.GetElementId()), first.GetGraphicsNodeIdPath(),
                              first.GetGraphicsNodeReferenceType(), DocUtil::GetElement(m_pDoc, second.GetElementId()),
                              second.GetGraphicsNodeIdPath(), second.GetGraphicsNodeReferenceType());
    if (!pAngle) return nullptr;
    // The sign is set for a mix of plane and line, and before the angle is calculated. Two lines
    // or two planes keep the sign the constraint was created with.
    if (hasPlane && hasLine) pAngle->SetPlaneNormalSign(1);
    pAngle->SetPosition(position);
    pAngle->CalcAngleDim();
    Label(pAngle, pLabel);
    return pAngle;
}

// Works from elements, node paths and types instead of finished references, and uses the document
// passed in, not the one from Init. The first element is attached and registered before the
// second, so the operands keep the caller's order.
tfam::FamAngleConstraint* DimensionHelper::CreateAngleConstraint(IDocument* pDocument, ElementId sketchId,
                                                                 ElementId sketchPlaneId,
                                                                 const Coordinate3d& coordinate, const IElement* pFirst,
                                                                 const GraphicsNodeIdPath& firstIds, int firstType,
                                                                 const IElement* pSecond,
                                                                 const GraphicsNodeIdPath& secondIds, int secondType) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDoc为空");
    // Tested before the creation, so a missing element leaves no half-built constraint. This case
    // gives no warning of its own.
    if (!pFirst || !pSecond) return nullptr;
    tfam::FamAngleConstraint* pAngle =
        tfam::FamAngleConstraint::Create(pDocument, sketchId, sketchPlaneId, coordinate, 0);
    UI_WARN_AND_RETURN_UNLESS(pAngle, nullptr, L"pAngleConstraint为空");
    pAngle->AddReferenceObject(IGraphicsNodeReference::Create(pFirst->GetElementId(), firstIds, firstType));
    if (!Register(pFirst, pAngle->GetElementId())) return nullptr;
    pAngle->AddReferenceObject(IGraphicsNodeReference::Create(pSecond->GetElementId(), secondIds, secondType));
    if (!Register(pSecond, pAngle->GetElementId())) return nullptr;
    return pAngle;
}

tfam::FamRadiusConstraint* DimensionHelper::CreateRadiusConstraint(const Vector3d& position,
                                                                   const Coordinate3d& coordinate,
                                                                   const GraphicsNodeReferences& references,
                                                                   const tfam::FamParameterDefinition* pLabel,
                                                                   ElementId sketchId, ElementId sketchPlaneId) {
    // Factor 1.0 passes the arc's radius on unchanged.
    return CreateOnArc<tfam::FamRadiusConstraint>(m_pDoc, position, coordinate, references, pLabel, sketchId,
                                                  sketchPlaneId, 1.0, L"pRadiusConstraint为空");
}

tfam::FamDiameterConstraint* DimensionHelper::CreateDiameterConstraint(const Vector3d& position,
                                                                       const Coordinate3d& coordinate,
                                                                       const GraphicsNodeReferences& references,
                                                                       const tfam::FamParameterDefinition* pLabel,
                                                                       ElementId sketchId, ElementId sketchPlaneId) {
    // Factor 2.0 doubles the arc's radius, so an arc of radius 25 gets a value of 50.
    return CreateOnArc<tfam::FamDiameterConstraint>(m_pDoc, position, coordinate, references, pLabel, sketchId,
                                                    sketchPlaneId, 2.0, L"pDiameterConstraint为空");
}

}  // namespace helper
