/*
 * Decides what may be picked for an alignment, for both the first and the second pick. The element
 * check comes first in scope: it rules out links and elements outside the permitted sketch. The
 * graphics-node check then looks at the geometry and hands lines, arcs and faces to their own
 * rules. An empty list of first picks means the first pick is under way; otherwise candidates are
 * compared with its first entry. Directions are brought through each node's transform before faces
 * and lines are compared.
 */
#include "Modify/AlignmentPickFilter.h"

#include "AddinCommon.h"
#include "Modify/EditPickFilterRules.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"

namespace vexa {

namespace rules = carvel::PickFilterRules;

namespace {

bool IsParallel(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsParallel(a, b, Constants::DOUBLE_EPS); }
bool IsPerpendicular(const Vector3d& a, const Vector3d& b) {
    return Vector3dUtils::IsPerpendicular(a, b, Constants::DOUBLE_EPS);
}

// True when the sketch holds the element: itself, its plane, its curves.
bool SketchHolds(const tfam::FamSketch& sketch, const ElementId& id) {
    // The sketch and its plane are compared by id first, which avoids walking the curves.
    if (id == sketch.GetElementId() || id == sketch.GetSketchPlaneId()) return true;
    for (const tfam::FamSketchCurve* pCurve : sketch.GetCurves())
        if (pCurve->GetElementId() == id) return true;
    return false;
}

}  // namespace

AlignmentPickFilter::AlignmentPickFilter(IDocument* pDocument)
    : m_pDocument(pDocument), m_opPickTarget(IPickTarget::Create()) {
    // The permitted kinds are set once here; SetPickTargetOption later copies them over the
    // caller's target.
    rules::EnableAlignmentKinds(*m_opPickTarget);
}

bool AlignmentPickFilter::SetFirstPickedReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references) {
    m_firstPicked.clear();
    // The filter keeps its own clones, so the caller may release its references. Null entries are
    // dropped, and a list of only nulls leaves the filter in its first-pick state.
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference) m_firstPicked.push_back(opReference->Clone());
    return true;
}

bool AlignmentPickFilter::SetPickTargetOption(IPickTarget* pTarget) {
    if (pTarget) pTarget->CopyFrom(*m_opPickTarget);
    return true;
}

bool AlignmentPickFilter::AllowElement(const ElementId& elementId) {
    // This switch comes before the other tests, so it admits linked documents and sketch elements
    // too, and needs no document.
    if (m_allowAllElements) return true;
    UI_WARN_AND_RETURN_UNLESS(m_pDocument, false, L"pDbDoc为空");
    const IElement* pElement = m_pDocument->GetElement(elementId);
    if (pElement && pElement->QueryObject<ILinkDocumentElement>()) return false;
    const tfam::FamSketch* pSketch = rules::CurrentSketch(m_pDocument);
    // Sketch curves and sketch planes can be picked only while a sketch is current.
    if (!pSketch && pElement && (pElement->QueryObject<tfam::FamSketchCurve>() || pElement->QueryObject<tfam::FamSketchPlane>()))
        return false;
    // The restriction has an effect only while a sketch is current; without one, the elements that
    // got this far are allowed.
    if (!m_restrictToCurrentSketch || !pSketch) return true;
    return SketchHolds(*pSketch, elementId);
}

bool AlignmentPickFilter::AllowGraphicsNode(const IGraphicsNodeReference& reference) {
    const IElement* pElement = m_pDocument ? m_pDocument->GetElement(reference.GetElementId()) : nullptr;
    // These two tests apply to the second pick only, so a pinned element can still be the first.
    if (!m_firstPicked.empty()) {
        if (pElement && tfam::ConstraintUtility::ElementIsPinned(pElement)) return false;
        // Elements are compared, not nodes: two edges of one element cannot be aligned with each
        // other.
        if (reference.GetElementId() == m_firstPicked[0]->GetElementId()) return false;
    }
    Coordinate3d transform;
    const IGraphicsNode* pNode = rules::IntersectNode(reference, transform);
    if (!pNode) return false;
    const int type = reference.GetGraphicsNodeReferenceType();
    // An instance is offered by its whole nodes only, not by the end points or other parts of its
    // curves.
    if (pElement && pElement->QueryObject<IInstance>() && type != GNRT_Node) return false;
    // Lines and arcs are asked for before general curves. A node that also answers as a general
    // curve would otherwise be accepted without the direction tests.
    if (pNode->QueryObject<IGraphicsLine>()) return AllowLine(*pNode, transform, type, pElement);
    if (pNode->QueryObject<IGraphicsArc>()) return AllowArc(*pNode);
    if (pNode->QueryObject<IGraphicsCurve3d>() || pNode->QueryObject<IGraphicsPoint>()) return true;
    if (pNode->QueryObject<IGraphicsBRepFace>()) return AllowFace(*pNode, transform, pElement);
    return false;
}

bool AlignmentPickFilter::AllowLine(const IGraphicsNode& node, const Coordinate3d& transform, int type,
                                    const IElement* pElement) const {
    const bool onReferencePlane = pElement && pElement->QueryObject<IReferencePlane>();
    // For the first pick a line is fine in whole or in part, except for the end points of a
    // reference plane's line.
    if (m_firstPicked.empty()) return !((type == GNRT_StartPoint || type == GNRT_EndPoint) && onReferencePlane);
    const IGraphicsNodeReference& first = *m_firstPicked[0];
    Coordinate3d firstTransform;
    const IGraphicsNode* pFirst = rules::IntersectNode(first, firstTransform);
    if (!pFirst) return false;
    const int t1 = first.GetGraphicsNodeReferenceType(), t2 = type;
    const Vector3d direction = rules::Transformed(rules::DirectionOf(*node.QueryObject<IGraphicsLine>()), transform);
    const auto* pFirstLine = pFirst->QueryObject<IGraphicsLine>();
    const auto* pFirstFace = pFirst->QueryObject<IGraphicsBRepFace>();
    // The direction or normal stays a zero vector when the first pick is of another kind; the
    // tests below read it only behind the matching pointer.
    const Vector3d firstDirection = pFirstLine ? rules::Transformed(rules::DirectionOf(*pFirstLine), firstTransform) : Vector3d();
    const Vector3d firstNormal = pFirstFace ? rules::Transformed(rules::NormalOf(*pFirstFace), firstTransform) : Vector3d();
    if (pFirst->QueryObject<IGraphicsArc>() && t1 == GNRT_Node && t2 == GNRT_Node) return false;
    // Two whole lines are refused only when perpendicular. Lines at 45 degrees to each other pass.
    if (pFirstLine && t1 == GNRT_Node && t2 == GNRT_Node) return !IsPerpendicular(direction, firstDirection);
    // End points are settled here regardless of direction. The tests at the end do not check for
    // them, so this has to come first.
    if (t2 == GNRT_StartPoint || t2 == GNRT_EndPoint) return !onReferencePlane;
    // A line along the normal stands upright on the face and is refused; one lying along the face
    // passes.
    if (pFirstFace && t1 == GNRT_Node && t2 == GNRT_Node) return !IsParallel(direction, firstNormal);
    // What is left is a part of the line that is neither the whole nor an end. The rule turns
    // round for it: parallel to the first line is refused, and in the next test so is lying along
    // the first face.
    if (pFirstLine && t1 == GNRT_Node) return !IsParallel(direction, firstDirection);
    if (pFirstFace && t1 == GNRT_Node) return !IsPerpendicular(direction, firstNormal);
    return true;
}

bool AlignmentPickFilter::AllowArc(const IGraphicsNode& node) const {
    if (m_firstPicked.empty()) return true;
    const IGraphicsNodeReference& first = *m_firstPicked[0];
    Coordinate3d firstTransform;
    const IGraphicsNode* pFirst = rules::IntersectNode(first, firstTransform);
    if (!pFirst) return false;
    const Vector3d& normal = node.QueryObject<IGraphicsArc>()->GetNormal();
    // Two arcs go together when their planes are parallel, whatever their radii and centres.
    if (const auto* pFirstArc = pFirst->QueryObject<IGraphicsArc>()) return IsParallel(normal, pFirstArc->GetNormal());
    if (const auto* pFirstFace = pFirst->QueryObject<IGraphicsBRepFace>()) {
        const Vector3d axis = rules::CylinderAxisOf(*pFirstFace);
        // A zero axis means that the face offers no cylinder to align with, so the arc is refused.
        if (axis.IsZero()) return false;
        return IsParallel(normal, rules::Transformed(axis, firstTransform));
    }
    // A first pick that is neither arc nor face, such as a line or a point, sets no condition on
    // the arc.
    return true;
}

bool AlignmentPickFilter::AllowFace(const IGraphicsNode& node, const Coordinate3d& transform,
                                    const IElement* pElement) const {
    const auto& face = *node.QueryObject<IGraphicsBRepFace>();
    const IGraphicsNodeReference* pFirst = m_firstPicked.empty() ? nullptr : m_firstPicked[0].get();
    Coordinate3d firstTransform;
    // A null node has two causes, no first pick or one that cannot be resolved, so the tests below
    // ask about pFirst before pFirstNode.
    const IGraphicsNode* pFirstNode = pFirst ? rules::IntersectNode(*pFirst, firstTransform) : nullptr;
    if (face.IsPlanar()) {
        const Vector3d n = rules::Transformed(rules::NormalOf(face), transform);
        if (!pFirst) return rules::StandsAcrossWorkPlane(n, m_workPlaneNormal);
        // During a restricted sketch edit a face can be the first pick but not the second.
        if (m_restrictToCurrentSketch || !pFirstNode) return false;
        const IElement* pFirstElement = m_pDocument ? m_pDocument->GetElement(pFirst->GetElementId()) : nullptr;
        // A reference plane is compared by its own normal, ahead of whatever node was picked on
        // it. Only perpendicular planes are refused, so a tilted face still passes this step.
        if (const auto* pPlane = pFirstElement ? pFirstElement->QueryObject<IReferencePlane>() : nullptr) {
            if (IsPerpendicular(pPlane->GetNormal(), n)) return false;
        } else if (const auto* pFirstFace = pFirstNode->QueryObject<IGraphicsBRepFace>()) {
            // A planar face does not go with a curved first face. A first pick that is neither a
            // reference plane nor a face is not compared by direction at all.
            if (!pFirstFace->IsPlanar() || IsPerpendicular(rules::Transformed(rules::NormalOf(*pFirstFace), firstTransform), n))
                return false;
        }
        return rules::StandsAcrossWorkPlane(n, m_workPlaneNormal);
    }
    // A curved face counts only as the cylinder of a family instance.
    const Vector3d axis = face.IsCylindrical() ? rules::CylinderAxisOf(face) : Vector3d();
    // The zero axis also stands for curved faces that are not cylindrical, so this one test
    // refuses them together with cylinders outside an instance.
    if (axis.IsZero() || !pElement || !pElement->QueryObject<IInstance>()) return false;
    const Vector3d a = rules::Transformed(axis, transform);
    if (!pFirst) return true;
    if (m_restrictToCurrentSketch || !pFirstNode) return false;
    if (const auto* pFirstFace = pFirstNode->QueryObject<IGraphicsBRepFace>()) {
        const Vector3d firstAxis = rules::CylinderAxisOf(*pFirstFace);
        // Two cylinders need parallel axes; a planar first face has no axis to compare and is
        // refused.
        return !firstAxis.IsZero() && IsParallel(a, rules::Transformed(firstAxis, firstTransform));
    }
    if (const auto* pFirstArc = pFirstNode->QueryObject<IGraphicsArc>()) return IsParallel(a, pFirstArc->GetNormal());
    // Unlike an arc, a cylinder accepts no other kind of first pick, so a line or a point ends
    // here.
    return false;
}

}  // namespace vexa
