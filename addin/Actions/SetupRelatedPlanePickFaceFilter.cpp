/*
 * Decides which faces may carry an element that is being placed or re-hosted. The element test
 * follows an element to the plane it is placed on and from there to the element that plane was
 * made from, which keeps an excluded element from being hosted on something that rests on it. The
 * node test then resolves the picked reference and accepts only planar faces.
 */
#include "Actions/SetupRelatedPlanePickFaceFilter.h"

#include <algorithm>

#include "AddinCommon.h"
#include "tfam/Form.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"

using namespace vexa;

namespace {

// The plane an element is placed on: a form's own, an instance's association; else invalid.
ElementId AssociatedPlaneIdOf(const IElement* pElement) {
    if (const auto* pForm = dynamic_cast<const tfam::FamGeneralForm*>(pElement)) return pForm->GetAssociatedPlaneId();
    if (const auto* pInstance = dynamic_cast<const IInstance*>(pElement)) {
        const IPlaneAssociation* pAssociation = pInstance->GetPlaneAssociation();
        return pAssociation ? pAssociation->GetAssociatedPlaneId() : ElementId();
    }
    return ElementId();
}

}  // namespace

bool SetupRelatedPlanePickFaceFilter::AllowElement(const ElementId& elementId) {
    // Without a document no element can be looked up, so everything is refused.
    IElement* pElement = m_pDocument ? m_pDocument->GetElement(elementId) : nullptr;
    if (!pElement) return false;
    const IElementBasicInformation* pInformation = pElement->GetBasicInformation();
    if (pInformation && pInformation->GetStateFlag()) return false;
    auto isExcluded = [this](const ElementId& id) {
        return std::find(m_excludedIds.begin(), m_excludedIds.end(), id) != m_excludedIds.end();
    };
    if (isExcluded(elementId)) return false;
    const ElementId planeId = AssociatedPlaneIdOf(pElement);
    // An element with no associated plane, or with one that is not a reference plane, has no
    // source to trace and is allowed.
    if (!planeId.IsValid()) return true;
    const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pDocument->GetElement(planeId));
    if (!pPlane) return true;
    OwnerPtr<IGraphicsNodeReference> opSource = pPlane->GetSourceReference();
    // If A is excluded and B sits on a plane made from a face of A, the source id is A's and B is
    // refused. A plane without a source reference passes.
    return !(opSource && isExcluded(opSource->GetElementId()));
}

bool SetupRelatedPlanePickFaceFilter::AllowGraphicsNode(const IGraphicsNodeReference& reference) {
    IElement* pElement = m_pDocument ? m_pDocument->GetElement(reference.GetElementId()) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pElement, false, L"nodeReference指向的构件找不到！");
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    if (!pShape) return false;
    // The reference names its node by an id path, which is resolved within the element's model
    // shape.
    const IGraphicsNode* pNode =
        GraphicsNodeUtils::GetGraphicsNodeAndTransform(m_pDocument, pShape, reference.GetGraphicsNodeIdPath());
    // A cast from null gives null, so a path that leads to no node is refused in the same test as
    // a node that is not a face.
    const auto* pFace = dynamic_cast<const IGraphicsBRepFace*>(pNode);
    return pFace && pFace->IsPlanar();
}

bool SetupRelatedPlanePickFaceFilter::SetPickTargetOption(IPickTarget* pTarget) {
    if (!pTarget) return false;
    // Clears the earlier choices first, so that faces are the only kind left enabled.
    pTarget->DisableAll();
    pTarget->EnableFace();
    return true;
}
