/*
 * Narrows picking for an angle measurement in three steps: the target option limits the kinds of
 * node offered, the element test drops the element already used, and the node test looks at the
 * geometry itself. The work plane normal has to be set before faces are tested, because the node
 * test compares against it.
 */
#include "Actions/MeasureAngleFilter.h"

#include <cmath>

#include "AddinCommon.h"
#include "vexa/GraphicsNodes.h"

namespace cmds {
namespace {

// Node kinds that stand for a line: lines, arcs, curves, body edges and the host's kind 20.
bool IsLineLike(int nodeType) {
    switch (nodeType) {
        case 0:
        case 3:
        case 5:
        case 19:
        case 20: return true;
        default: return false;
    }
}

}  // namespace

MeasureAngleFilter::MeasureAngleFilter(vexa::IDocument* pDocument)
    : vexa::PickFilter(pDocument), m_firstLineRef(vexa::IGraphicsNodeReference::Create()) {}

MeasureAngleFilter::~MeasureAngleFilter() = default;

bool MeasureAngleFilter::AllowElement(const vexa::ElementId& elementId) {
    return elementId != m_firstLineRef->GetElementId();
}

bool MeasureAngleFilter::AllowGraphicsNode(const vexa::IGraphicsNodeReference& reference) {
    const vexa::IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
    if (!pNode) return false;
    const int nodeType = pNode->GetGraphicsNodeType();
    if (nodeType == 14) {
        const vexa::IGraphicsBRepFace* pFace = pNode->QueryObject<vexa::IGraphicsBRepFace>();
        if (!pFace || !pFace->IsPlanar()) return false;
        // One sample at (0, 0) is enough, since a planar face has the same normal everywhere.
        const vexa::Vector3d normal = pFace->GetNormal(vexa::Vector2d(0, 0));
        // Perpendicular normals have a dot product of 0. With a work plane normal of (0, 0, 1), a
        // face with normal (1, 0, 0) gives 0 and passes, while one with normal (0, 0, 1) gives 1
        // and is refused.
        return std::fabs(normal.Dot(m_workPlaneNormal)) < vexa::Constants::DOUBLE_EPS;
    }
    return IsLineLike(nodeType);
}

bool MeasureAngleFilter::SetPickTargetOption(vexa::IPickTarget* pTarget) {
    UI_WARN_AND_RETURN_UNLESS(pTarget, false, L"pTarget为空");
    pTarget->DisableAll();
    pTarget->Enable(vexa::GNK_Face);
    pTarget->Enable(vexa::GNK_Edge);
    pTarget->Enable(vexa::GNK_Curve);
    return true;
}

}  // namespace cmds
