/*
 * Creates, saves, loads and looks up the constraints that tie pieces of element geometry together.
 * The coincident and snap helpers build references and pass them through AddGeometryConstraint to
 * AddConstraint, which checks everything before it hands a new element to the document. A
 * constraint stores its own stripped references, so callers keep theirs. WriteFields and
 * ReadFields must agree on names and on the reference format. Which symbols are shown is kept
 * outside the elements, in FamilyState under the document's runtime id.
 */
#include "tfam/Constraint.h"

#include <pugixml.hpp>
#include <set>

#include "../family/FamilyState.h"
#include "NodeIdText.h"
#include "SolverGeometry.h"
#include "tfam/Dimension.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

VEXA_REGISTER_ELEMENT_KIND(FamConstraint);
VEXA_REGISTER_ELEMENT_KIND(FamDistanceRatioConstraint);

namespace {

// AddConstraint refuses a type that is not listed here, so a new one has to be added to this list
// first.
bool IsKnownType(int type) {
    return type == ECT_Parallel || type == ECT_Perpendicular || type == ECT_Coincident || type == ECT_Alignment;
}

// Null with a warning when the reference cannot be tied: missing, or naming what the document lacks.
bool CheckReference(const IDocument* pDocument, const IGraphicsNodeReference* pReference) {
    if (!pReference || !pReference->IsValid()) {
        DBG_WARN(L"约束的参照对象无效", L"tfam", L"2026-12-26");
        return false;
    }
    const IElement* pElement = pDocument->GetElement(pReference->GetElementId());
    if (!pElement) {
        DBG_WARN(L"约束的参照对象不存在", L"tfam", L"2026-12-26");
        return false;
    }
    const int pointType = pReference->GetGraphicsNodeReferenceType();
    // ReadFields applies the same range, so the two have to change together.
    if (pointType < EDRT_Node || pointType > EDRT_CenterPoint) {
        DBG_WARN(L"约束参照的点类型无效", L"tfam", L"2026-12-26");
        return false;
    }
    // An empty path refers to the element as a whole, so there is no node to find and no model
    // shape is needed.
    if (pReference->GetGraphicsNodeIdPath().empty()) return true;
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    if (!pShape || !pReference->FindGraphicsNode(*pShape)) {
        DBG_WARN(L"约束参照的图形节点不存在", L"tfam", L"2026-12-26");
        return false;
    }
    return true;
}

bool CheckOptionalElement(const IDocument* pDocument, const ElementId& id) {
    // An invalid id means no sketch or plane was given and passes; a valid one must name an
    // existing element.
    if (!id.IsValid() || pDocument->GetElement(id)) return true;
    DBG_WARN(L"约束所在的草图或草图平面不存在", L"tfam", L"2026-12-26");
    return false;
}

OwnerPtr<IGraphicsNodeReference> CurveEndReference(const ElementId& id, int end, const GraphicsNodeId& node) {
    return IGraphicsNodeReference::Create(id, GraphicsNodeIdPath{node}, end);
}

}  // namespace

// The pointers are borrowed from m_references, so they end with the constraint or when ReadFields
// clears the list.
std::vector<const IGraphicsNodeReference*> FamConstraint::GetReferenceObjects() const {
    std::vector<const IGraphicsNodeReference*> references;
    for (const auto& pReference : m_references) references.push_back(pReference.get());
    return references;
}

// An invalid id removes the label. A valid one must name a family parameter definition, but that
// is tested only once the constraint is in a document.
bool FamConstraint::SetLabel(const ElementId& definitionId) {
    if (definitionId.IsValid() && GetDocument() &&
        !dynamic_cast<const FamilyParameterDefinition*>(GetDocument()->GetElement(definitionId)))
        return false;
    return SetField(m_labelId, definitionId);
}

FamDistanceRatioConstraint* FamDistanceRatioConstraint::Create(IDocument* pDocument, const ElementId& labelId) {
    // The label is tested before the element is added, so a wrong label leaves the document
    // untouched. The document owns the result.
    if (!pDocument || (labelId.IsValid() && !dynamic_cast<const FamilyParameterDefinition*>(pDocument->GetElement(labelId))))
        return nullptr;
    FamDistanceRatioConstraint* p = pDocument->AddElementOf(NewOwnerPtr<FamDistanceRatioConstraint>());
    if (!p || !p->SetLabel(labelId)) return nullptr;
    return p;
}

std::vector<ElementId> FamConstraint::GetReferencedIds() const {
    std::vector<ElementId> ids{m_labelId};
    for (const auto& pReference : m_references) ids.push_back(pReference->GetElementId());
    ids.push_back(m_sketchPlaneId);
    ids.push_back(m_sketchId);
    return ValidElementIds(std::move(ids));
}

void FamConstraint::WriteFields(pugi::xml_node& node) const {
    WriteInt(node, "constraintType", m_constraintType);
    // Ids that are not set are left out, so for these ReadFields finds no entry.
    if (m_sketchPlaneId.IsValid()) WriteId(node, "sketchPlane", m_sketchPlaneId);
    if (m_sketchId.IsValid()) WriteId(node, "sketch", m_sketchId);
    if (m_labelId.IsValid()) WriteId(node, "label", m_labelId);
    WriteVector(node, "origin", m_coordinate.GetOrigin());
    WriteVector(node, "xAxis", m_coordinate.GetX());
    WriteVector(node, "yAxis", m_coordinate.GetY());
    // Written in list order, which ReadFields keeps. Picked points and intersected nodes are not
    // stored.
    for (const auto& pReference : m_references) {
        pugi::xml_node child = node.append_child("Reference");
        WriteId(child, "element", pReference->GetElementId());
        WriteText(child, "nodes", FormatNodeIds(pReference->GetGraphicsNodeIdPath()));
        WriteInt(child, "pointType", pReference->GetGraphicsNodeReferenceType());
    }
}

// Returns false at the first bad field; members read before it have been overwritten by then, so a
// failed read does not leave the old state.
bool FamConstraint::ReadFields(const Reader& node) {
    // Zero or parallel axes give a zero cross product and are refused before they are normalized.
    // With x = (1,0,0), y = (2,0,0) fails, while y = (0,3,0) passes and is handed on as (0,1,0).
    Vector3d origin, x = Vector3d::UnitX(), y = Vector3d::UnitY();
    if (!ReadInt(node, "constraintType", m_constraintType) || !ReadId(node, "sketchPlane", m_sketchPlaneId) || !ReadId(node, "sketch", m_sketchId) ||
        !ReadId(node, "label", m_labelId) || !ReadVector(node, "origin", origin) || !ReadVector(node, "xAxis", x) || !ReadVector(node, "yAxis", y) ||
        x.Cross(y).IsZero())
        return false;
    m_coordinate = Coordinate3d(origin, x.Normalized(), y.Normalized());
    // Cleared so that reading into a constraint that already has references replaces them.
    m_references.clear();
    for (pugi::xml_node child : node.Node().children("Reference")) {
        const Reader reference(child);
        ElementId id;
        std::wstring nodes;
        int pointType = 0;
        GraphicsNodeIdPath ids;
        if (!ReadId(reference, "element", id) || !id.IsValid() || !ReadText(reference, "nodes", nodes) ||
            !ParseNodeIds(nodes, ids) || !ReadInt(reference, "pointType", pointType) || pointType < EDRT_Node ||
            pointType > EDRT_CenterPoint)
            return false;
        m_references.push_back(std::shared_ptr<const IGraphicsNodeReference>(
            IGraphicsNodeReference::Create(id, ids, pointType).ReleaseOwnership()));
    }
    return true;
}

// Returns null on any failed check, and since the checks all come before the element is made,
// nothing is added then. The document takes ownership; the returned pointer is for use, not for
// deletion.
FamConstraint* ConstraintUtility::AddConstraint(IDocument* pDocument, int constraintType,
                                                const std::vector<const IGraphicsNodeReference*>& references,
                                                const ElementId& sketchPlaneId, const ElementId& sketchId,
                                                const Coordinate3d& coordinate) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDoc为空", L"tfam", L"2026-12-26");
    DBG_WARN_AND_RETURN_UNLESS(IsKnownType(constraintType), nullptr, L"约束类型无效", L"tfam", L"2026-12-26");
    DBG_WARN_AND_RETURN_UNLESS(!references.empty(), nullptr, L"约束没有参照对象", L"tfam", L"2026-12-26");
    for (const IGraphicsNodeReference* pReference : references)
        if (!CheckReference(pDocument, pReference)) return nullptr;
    if (!CheckOptionalElement(pDocument, sketchPlaneId) || !CheckOptionalElement(pDocument, sketchId)) return nullptr;
    OwnerPtr<FamConstraint> opConstraint = NewOwnerPtr<FamConstraint>();
    opConstraint->m_constraintType = constraintType;
    for (const IGraphicsNodeReference* pReference : references) {
        // Only what names the geometry is kept: the element, the node ids and the point type.
        opConstraint->m_references.push_back(std::shared_ptr<const IGraphicsNodeReference>(
            IGraphicsNodeReference::Create(pReference->GetElementId(), pReference->GetGraphicsNodeIdPath(),
                                           pReference->GetGraphicsNodeReferenceType())
                .ReleaseOwnership()));
    }
    opConstraint->m_sketchPlaneId = sketchPlaneId;
    opConstraint->m_sketchId = sketchId;
    opConstraint->m_coordinate = coordinate;
    return pDocument->AddElementOf(std::move(opConstraint));
}

FamConstraint* ConstraintUtility::AddGeometryConstraint(IDocument* pDocument, int constraintType,
                                                        const IGraphicsNodeReference* pFirstReference,
                                                        const IGraphicsNodeReference* pSecondReference,
                                                        const ElementId& sketchPlaneId, const ElementId& sketchId,
                                                        const Coordinate3d& coordinate) {
    return AddConstraint(pDocument, constraintType, {pFirstReference, pSecondReference}, sketchPlaneId, sketchId,
                         coordinate);
}

// The two references live only for this call, which is enough as AddConstraint makes its own. No
// plane or sketch is named.
FamConstraint* ConstraintUtility::AddCoincidentConstraintOutOfSketch(IDocument* pDocument,
                                                                     const Coordinate3d& coordinate,
                                                                     const ElementId& firstId, int firstEnd,
                                                                     const GraphicsNodeId& firstNode,
                                                                     const ElementId& secondId, int secondEnd,
                                                                     const GraphicsNodeId& secondNode) {
    OwnerPtr<IGraphicsNodeReference> opFirst = CurveEndReference(firstId, firstEnd, firstNode);
    OwnerPtr<IGraphicsNodeReference> opSecond = CurveEndReference(secondId, secondEnd, secondNode);
    return AddGeometryConstraint(pDocument, ECT_Coincident, opFirst.get(), opSecond.get(), ElementId(), ElementId(),
                                 coordinate);
}

// In a family document the fixed planes count as pinned even when their own flag is not set.
bool ConstraintUtility::ElementIsPinned(const IElement* pElement) {
    if (!pElement) return false;
    if (pElement->IsPinned()) return true;
    const IDocument* pDocument = pElement->GetDocument();
    return pDocument && pDocument->IsFamilyDocument() && IsFixedPlane(pElement);
}

std::vector<FamConstraint*> ConstraintUtility::GetConstraintsOfElement(const IDocument* pDocument,
                                                                       const ElementId& elementId) {
    std::vector<FamConstraint*> constraints;
    if (!pDocument) return constraints;
    // Dimensions and other elements that refer to this one are passed over; only FamConstraint
    // elements are returned.
    for (const ElementId& id : pDocument->GetReferringIds(elementId))
        if (auto* pConstraint = pDocument->GetElement(id)->QueryObject<FamConstraint>()) constraints.push_back(pConstraint);
    return constraints;
}

namespace {
// Geometric constraints and dimensions alike have a symbol.
bool HasConstraintSymbol(const IElement* pElement) {
    return pElement && (pElement->QueryObject<FamConstraint>() || pElement->QueryObject<FamDimConstraint>());
}
}  // namespace

// Adds to what is already shown and hides nothing. An id may be a constraint itself or geometry,
// in which case the constraints and dimensions referring to it are added; the set absorbs repeats,
// such as one constraint reached from both its elements.
void ConstraintUtility::ShowConstraintSymbolOfElements(const IDocument* pDocument, const std::vector<ElementId>& ids) {
    if (!pDocument) return;
    std::set<ElementId>& shown = FamilyState::Instance().shownConstraintSymbols[pDocument->GetRuntimeId()];
    for (const ElementId& id : ids) {
        if (!pDocument->GetElement(id)) continue;
        if (HasConstraintSymbol(pDocument->GetElement(id))) shown.insert(id);
        for (const ElementId& referring : pDocument->GetReferringIds(id))
            if (HasConstraintSymbol(pDocument->GetElement(referring))) shown.insert(referring);
    }
}

std::vector<ElementId> ConstraintUtility::GetConstraintsWithSymbolShown(const IDocument* pDocument) {
    std::vector<ElementId> ids;
    if (!pDocument) return ids;
    const auto& all = FamilyState::Instance().shownConstraintSymbols;
    // Reading leaves FamilyState unchanged: a document without an entry gives an empty list.
    auto it = all.find(pDocument->GetRuntimeId());
    if (it == all.end()) return ids;
    // The set may hold ids whose element has since gone; the null test in HasConstraintSymbol
    // drops them.
    for (const ElementId& id : it->second)
        if (HasConstraintSymbol(pDocument->GetElement(id))) ids.push_back(id);
    return ids;
}

// Ties one end of a curve to what it was snapped to: an end point snap with exactly one reference
// gives a coincidence, a plane snap one alignment per reference, so a crossing of two planes gives
// two. Other snap types add nothing and return false.
bool AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(IDocument* pDocument, const ElementId& elementId, int end,
                                                            const ISnap* pSnap, const Coordinate3d& coordinate) {
    if (!pDocument || !pSnap) return false;
    DBG_WARN_AND_RETURN_UNLESS(end == EDRT_StartPoint || end == EDRT_EndPoint, false, L"捕捉约束只能加在曲线的端点上",
                               L"tfam", L"2026-12-26");
    OwnerPtr<IGraphicsNodeReference> opEnd = CurveEndReference(elementId, end, ElementCurve::CurveNodeId);
    const std::vector<const IGraphicsNodeReference*> hits = pSnap->GetSnapReferences();
    // Every reference is checked before anything is added, so a crossing gets both alignments or none.
    if (!CheckReference(pDocument, opEnd.get())) return false;
    for (const IGraphicsNodeReference* pHit : hits)
        if (!CheckReference(pDocument, pHit)) return false;
    switch (pSnap->GetSnapType()) {
    case ST_EndPoint:
        return hits.size() == 1 &&
               ConstraintUtility::AddGeometryConstraint(pDocument, ECT_Coincident, opEnd.get(), hits[0], ElementId(),
                                                        ElementId(), coordinate);
    case ST_OnPlane:
    case ST_PlanesIntersection:
        for (const IGraphicsNodeReference* pHit : hits)
            if (!ConstraintUtility::AddGeometryConstraint(pDocument, ECT_Alignment, opEnd.get(), pHit, ElementId(),
                                                          ElementId(), coordinate))
                return false;
        // A snap without references passes the loop with no failure, yet nothing was added, so
        // this reports false.
        return !hits.empty();
    default:
        return false;
    }
}

}  // namespace tfam
