/*
 * Decides which picked nodes can serve as a mirror axis. CreateAxisFilter collects what the later
 * checks compare against: the normal of the current view's work plane and clones of the objects to
 * mirror. Both are taken once, so a filter does not follow a later change of view or work plane,
 * and a new one has to be created for that.
 */
#include "Modify/MirrorPickFilter.h"

#include <cmath>

#include "AddinCommon.h"
#include "Modify/EditPickFilterRules.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"

namespace tfam {

void MirrorPickFilter::SetObjects(const std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>& objects) {
    m_objects.clear();
    // Null entries are dropped here, which lets AllowGraphicsNode dereference the stored objects
    // without a test.
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opObject : objects)
        if (opObject) m_objects.push_back(opObject->Clone());
}

bool MirrorPickFilter::AllowGraphicsNode(const vexa::IGraphicsNodeReference& candidate) {
    // The comparison is by element id, so any node of an object's element is refused, not just the
    // node that was selected.
    if (m_excludingObjects)
        for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opObject : m_objects)
            if (opObject->GetElementId() == candidate.GetElementId()) return false;
    const vexa::IGraphicsNode* pNode = candidate.GetUntransformedIntersectGraphicsNode();
    UI_WARN_AND_RETURN_UNLESS(pNode, false, L"pNode为空");
    if (pNode->IsGraphicsCurve() && pNode->GetCurveType() == vexa::CT_Line) return true;
    // A face is settled here and never reaches the edge test. With a work plane normal of (0,0,1),
    // a planar face with normal (1,0,0) gives 0 and passes, while one with normal (0,0,1) gives 1
    // and is refused.
    if (const auto* pFace = pNode->QueryObject<vexa::IGraphicsBRepFace>())
        return pFace->IsPlanar() &&
               std::fabs(pFace->GetNormal(vexa::Vector2d(0, 0)).Dot(m_workPlaneNormal)) < vexa::Constants::DOUBLE_EPS;
    if (const auto* pEdge = pNode->QueryObject<vexa::IGraphicsBRepEdge>()) return pEdge->IsLinear();
    return false;
}

bool MirrorPickFilter::SetPickTargetOption(vexa::IPickTarget* pTarget) {
    if (pTarget) carvel::PickFilterRules::EnableCurveAndFaceKinds(*pTarget);
    // The result is true for a null target as well.
    return true;
}

vexa::OwnerPtr<vexa::IPickFilter> MirrorPickFilter::CreateAxisFilter(
    vexa::IDocument* pDocument, const std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>& objects) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument为空");
    vexa::OwnerPtr<MirrorPickFilter> opFilter = vexa::NewOwnerPtr<MirrorPickFilter>(pDocument);
    vexa::IUiDocumentViewManager* pUiDocumentViewManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    vexa::IUiView* pCurrentView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentView, nullptr, L"pCurrentView为空");
    const vexa::IModelView* pModelView = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    // The normal is required: with a zero one the face test would let each planar face through, so
    // a missing plane ends in null instead of a filter.
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, nullptr, L"WorkPlane为空");
    opFilter->SetWorkPlaneNormal(opWorkPlane->GetNormal());
    // AllowElement now passes any id, the objects' own included; their exclusion happens only in
    // AllowGraphicsNode.
    opFilter->SetAllowElements(true);
    opFilter->SetObjects(objects);
    if (carvel::PickFilterRules::IsSketchBeingEdited(pDocument)) opFilter->SetExcludeObjects(true);
    return vexa::OwnerPtr<vexa::IPickFilter>(std::move(opFilter));
}

}  // namespace tfam
