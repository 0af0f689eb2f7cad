/*
 * Judges pick candidates in two stages: AllowElement sorts them by kind, AllowGraphicsNode by
 * geometry. Both depend on m_firstPicked, which has to be set before the second pick: its elements
 * are refused, and with exactly one reference in it the node must also be able to form a corner
 * with that one.
 */
#include "Modify/TrimToAnglePickFilter.h"

#include "AddinCommon.h"
#include "Modify/TrimPickFilterRules.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

void TrimToAnglePickFilter::SetFirstPickedReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references) {
    m_firstPicked.clear();
    // Null entries are dropped, so AllowElement can dereference each stored reference and the size
    // counts usable ones.
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference) m_firstPicked.push_back(opReference->Clone());
}

bool TrimToAnglePickFilter::AllowElement(const ElementId& id) {
    // Refusing the elements already picked keeps a corner from being asked of one element with
    // itself.
    for (const OwnerPtr<IGraphicsNodeReference>& opFirst : m_firstPicked)
        if (opFirst->GetElementId() == id) return false;
    IDocument* pDocument = GetDocument();
    IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    if (pElement && !carvel::AllowedByEditMode(pDocument, pElement)) return false;
    // Sketch curves are decided here by category alone and do not reach the tests below.
    if (pElement && pElement->QueryObject<tfam::FamSketchCurve>()) {
        const UniIdentity& category = pElement->GetCategoryUid();
        return category != BuiltInCategoryUniIdentities::BICU_SKETCH_AXIS_LINE &&
               category != BuiltInCategoryUniIdentities::BICU_SKETCH_LOCATION_LINE;
    }
    if (auto* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr) {
        const int count = carvel::CoordinateSystemCount(pInstance);
        // An instance passes with two or three coordinate systems; 1, 4 or the -1 of an unreadable
        // parameter refuses it, without asking the trim manager.
        return count == 2 || count == 3;
    }
    if (carvel::IsModelLine(pElement)) return true;
    // The element came from pDocument, so the document is not null here.
    if (pElement && pElement->QueryObject<ReferenceLine>()) return pDocument->IsFamilyDocument();
    if (!pElement) return false;
    return carvel::AllowedByTrimManager(pElement);
}

bool TrimToAnglePickFilter::AllowGraphicsNode(const IGraphicsNodeReference& reference) {
    IDocument* pDocument = GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"pDbDoc指针为空");
    const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
    if (!pNode || (!pNode->IsGraphicsCurve() && !pNode->QueryObject<IGraphicsElementShape>())) return false;
    // The corner test needs one partner, so an empty first pick or one of several references
    // accepts the node on its type alone.
    if (m_firstPicked.size() != 1) return true;
    OwnerPtr<IGraphicsNodeReference> opFresh = IGraphicsNodeReference::Create(
        reference.GetElementId(), reference.GetGraphicsNodeIdPath(), reference.GetGraphicsNodeReferenceType());
    const IModelView* pModelView = carvel::CurrentModelView(L"pCurrentUiView为空");
    if (!pModelView) return false;
    OwnerPtr<IPlane> opWorkPlane = pModelView->GetWorkPlane();
    // Clones go into the test, so the stored reference remains for the next candidate.
    return TrimUtils::CanBeTrimOrExtendToCorner(pDocument, opWorkPlane.get(), m_firstPicked.front()->Clone(), opFresh->Clone());
}

bool TrimToAnglePickFilter::SetPickTargetOption(IPickTarget* pTarget) {
    if (!pTarget) return false;
    pTarget->Clear();
    pTarget->EnableCurve();
    pTarget->EnableElement();
    return true;
}

}  // namespace vexa
