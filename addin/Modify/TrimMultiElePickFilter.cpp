/*
 * Filters the two picks of the multi-element trim: first a boundary, then the elements to trim or
 * extend against it. SetPickTargetOption sets what can be hit, AllowElement judges by element
 * type, and AllowGraphicsNode judges the geometry against the current view's work plane.
 * IsSecondPick() switches the rules in all three, and m_opBoundary carries the first pick into the
 * second.
 */
#include "Modify/TrimMultiElePickFilter.h"

#include "AddinCommon.h"
#include "Modify/TrimPickFilterRules.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

// The boundary starts as an empty reference, not null, because AllowElement dereferences it even
// on the first pick.
TrimMultiElePickFilter::TrimMultiElePickFilter(IDocument* pDocument)
    : PickFilter(pDocument), m_opBoundary(IGraphicsNodeReference::Create()) {}

bool TrimMultiElePickFilter::AllowElement(const ElementId& id) {
    // The boundary cannot be trimmed against itself.
    if (id == m_opBoundary->GetElementId()) return false;
    IDocument* pDocument = GetDocument();
    IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    if (!pElement) return false;
    if (!carvel::AllowedByEditMode(pDocument, pElement)) return false;
    if (pElement->QueryObject<tfam::FamSketchCurve>()) return true;
    if (auto* pInstance = pElement->QueryObject<IInstance>()) {
        // Example: an instance with 1 coordinate system can only be the boundary, one with 2 or 3
        // suits both picks, and a negative count is refused. A count of 0 or above 3 falls through
        // to the tests below.
        const int count = carvel::CoordinateSystemCount(pInstance);
        if (count < 0) return false;
        if (count == 1) return !IsSecondPick();
        if (count == 2 || count == 3) return true;
    }
    if (carvel::IsModelLine(pElement)) return !m_isSketchEditing;
    // Forms and reference planes can bound a trim but not be trimmed.
    if (pElement->QueryObject<tfam::FamForm>() || pElement->QueryObject<IReferencePlane>()) return !IsSecondPick();
    if (pElement->QueryObject<ReferenceLine>()) return pDocument->IsFamilyDocument();
    return carvel::AllowedByTrimManager(pElement);
}

bool TrimMultiElePickFilter::AllowGraphicsNode(const IGraphicsNodeReference& candidate) {
    IDocument* pDocument = GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"pDbDoc指针为空");
    Coordinate3d transform;
    const IGraphicsNode* pNode = candidate.GetIntersectGraphicsNode(&transform);
    const bool isCurve = pNode && pNode->IsGraphicsCurve();
    const IGraphicsBRepFace* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
    const IModelView* pModelView = carvel::CurrentModelView(L"pUiView为空");
    if (!pModelView) return false;
    OwnerPtr<IPlane> opWorkPlane = pModelView->GetWorkPlane();
    if (!opWorkPlane) return false;
    if (!IsSecondPick()) {
        if (!GNodeReferenceUtil::GetUntransformedModelGNode(pDocument, candidate)) return false;
        if (pFace) {
            if (!pFace->IsPlanar() || pFace->IsCylindrical()) return false;
            // The face's normal is in the node's own coordinates, so it is transformed before the
            // comparison with the work plane.
            const Vector3d normal = Matrix4d::MakeFromCoordinate(transform).TransformVector(pFace->GetNormal(Vector2d()));
            // A face parallel to the work plane gives no line on it to trim to. With a work plane
            // normal of (0,0,1), a face with normal (1,0,0) passes and one with (0,0,1) is
            // refused.
            return !Vector3dUtils::IsParallel(normal, opWorkPlane->GetNormal(), Constants::DOUBLE_EPS);
        }
        return isCurve;
    }
    // Only the boundary may be a face.
    if (pFace) return false;
    // Reduces the picked boundary to a node for this work plane; without one there is nothing to
    // trim against, so every candidate is refused.
    OwnerPtr<IGraphicsNode> opBoundaryNode = TrimUtils::calcNodeRefBoundary(pDocument, opWorkPlane.get(), *m_opBoundary);
    if (!opBoundaryNode) return false;
    const Vector3d boundaryPoint = m_opBoundary->GetPickedPoint();
    // Rebuilt from the id, path and reference type alone; the candidate's picked point is not
    // passed on.
    OwnerPtr<IGraphicsNodeReference> opCopy = IGraphicsNodeReference::Create(
        candidate.GetElementId(), candidate.GetGraphicsNodeIdPath(), candidate.GetGraphicsNodeReferenceType());
    pModelView = carvel::CurrentModelView(L"pUiView为空");
    if (!pModelView) return false;
    opWorkPlane = pModelView->GetWorkPlane();
    return TrimUtils::CanBeTrimOrExtend(pDocument, opWorkPlane.get(), opBoundaryNode->Clone(), opCopy->Clone(), boundaryPoint);
}

bool TrimMultiElePickFilter::SetPickTargetOption(IPickTarget* pTarget) {
    if (!pTarget) return false;
    // Cleared first so that options from the previous pick do not remain; whole elements are
    // enabled for the second pick only.
    pTarget->Clear();
    pTarget->EnableCurve();
    pTarget->EnableFace();
    if (IsSecondPick()) pTarget->EnableElement();
    return true;
}

}  // namespace vexa
