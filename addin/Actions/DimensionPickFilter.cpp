/*
 * Decides which elements and graphics nodes the dimension tool may pick as references.
 * AllowElement rules out dimension text by category, and AllowGraphicsNode then judges the
 * geometry against the work plane and, in stage 1, against the first reference. The tool has to
 * set the stage, normal, first reference and first direction before the pick that uses them.
 */
#include "Actions/DimensionPickFilter.h"

#include <cmath>

#include "Actions/CreateDimensionAction.h"
#include "AddinCommon.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Matrix4d.h"

namespace vexa {

DimensionPickFilter::DimensionPickFilter(IDocument* pDocument) : PickFilter(pDocument) {}

DimensionPickFilter::~DimensionPickFilter() = default;

bool DimensionPickFilter::AllowElement(const ElementId& elementId) {
    UI_WARN_AND_RETURN_UNLESS(GetDocument(), false, L"pDoc为空");
    const IElement* pElement = DocUtil::GetElement(GetDocument(), elementId);
    UI_WARN_AND_RETURN_UNLESS(pElement, false, L"pElem为空");
    return pElement->GetBasicInformation()->GetCategoryUid() != BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT;
}

bool DimensionPickFilter::AllowGraphicsNode(const IGraphicsNodeReference& candidate) {
    if (!GNodeReferenceUtil::GetModelGNode(GetDocument(), candidate)) return false;
    if (m_stage == 1 && m_pFirstReference) {
        if (candidate.EqualTo(*m_pFirstReference)) return false;
        const bool eitherWhole = m_pFirstReference->GetGraphicsNodeReferenceType() == GNRT_Node ||
                                 candidate.GetGraphicsNodeReferenceType() == GNRT_Node;
        // Two different points on one node may be dimensioned, but a whole node cannot be paired
        // with a part of itself.
        if (eitherWhole && m_pFirstReference->IsSameGraphicsNode(candidate)) return false;
        const Vector3d direction = GetNodeDirection(GetDocument(), &candidate, m_workPlaneNormal);
        // The parallel test needs two known directions; if either one is zero it is skipped and
        // the candidate goes on to the geometry tests.
        if (!m_firstDirection.IsZero() && !direction.IsZero() &&
            !Vector3dUtils::IsParallel(m_firstDirection, direction, Constants::DOUBLE_EPS))
            return false;
    }
    Coordinate3d placement;
    const IGraphicsNode* pNode = candidate.GetIntersectGraphicsNode(&placement);
    if (!pNode) return false;
    // Tested before the curve line below, so a whole arc is refused even if it also answers as a
    // curve.
    if (pNode->QueryObject<IGraphicsArc>()) return candidate.GetGraphicsNodeReferenceType() != GNRT_Node;
    if (pNode->QueryObject<IGraphicsLine>() || pNode->QueryObject<IGraphicsCurve3d>()) return true;
    const IGraphicsBRepFace* pFace = pNode->QueryObject<IGraphicsBRepFace>();
    if (!pFace || !pFace->IsPlanar()) return false;
    const Vector3d normal = Matrix4dUtils::VectorMultiplyMatrix(pFace->GetNormal(Vector2d(0, 0)),
                                                                Matrix4d::MakeFromCoordinate(placement));
    // With a work plane normal of (0,0,1), a face normal of (1,0,0) gives 0 and passes, while
    // (0,0,1) gives 1 and is refused.
    return std::fabs(m_workPlaneNormal.Dot(normal)) < Constants::DOUBLE_EPS;
}

bool DimensionPickFilter::SetPickTargetOption(IPickTarget* pTarget) {
    UI_WARN_AND_RETURN_UNLESS(pTarget, false, L"pTarget为空");
    pTarget->DisableAll();
    pTarget->Enable(GNK_Curve);
    pTarget->Enable(GNK_Edge);
    pTarget->Enable(GNK_Point);
    pTarget->Enable(GNK_Face);
    pTarget->Enable(GNK_Element);
    return true;
}

}  // namespace vexa
