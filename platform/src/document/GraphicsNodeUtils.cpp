/*
 * Works on trees of graphics nodes: measures their bounding box, clears their styles, copies them
 * and recovers a cylinder from a face. The box and the style clearing both recurse through groups
 * and treat single pieces at the leaves. Curved pieces are measured by sampling points, so their
 * boxes are close approximations.
 */
#include "vexa/GraphicsNodeUtils.h"

#include "vexa/Surface3d.h"

namespace vexa {

namespace {

// Number of steps, not points: a sweep with both ends takes 17 points. Over a full circle a step
// is 22.5 degrees, so a sampled box can fall short by up to about 2 percent of the radius.
constexpr int kCurveSamples = 16;

// Returns how many nodes had a valid style before clearing, the node itself included: a styled
// group with three children, two of them styled, gives 3.
int ClearStyles(IGraphicsNode& node) {
    int count = node.GetGraphicsStyleId().IsValid() ? 1 : 0;
    node.SetGraphicsStyleId(ElementId());
    if (auto* pGroup = node.QueryObject<IGraphicsGroupBase>())
        for (IGraphicsNode* pChild : pGroup->GetChildren()) count += ClearStyles(*pChild);
    return count;
}

// Points along a curve of the geometry library, its ends included.
void MergeCurve(const ICurve3d* pCurve, Box3d& box) {
    if (!pCurve) return;
    box.MergePoint(pCurve->GetStartPoint());
    box.MergePoint(pCurve->GetEndPoint());
    box.MergePoint(pCurve->GetMiddlePoint());
    // Start, end and middle are enough for a straight line, but an arc can bulge beyond them, so
    // 15 inner points are added.
    if (const auto* pArc = pCurve->QueryObject<IArc3d>())
        for (int i = 1; i < kCurveSamples; ++i)
            box.MergePoint(pArc->GetPointAtAngle(pArc->GetAngleAt(static_cast<double>(i) / kCurveSamples)));
}

void MergeNode(const IGraphicsNode& node, Box3d& box) {
    if (const auto* pGroup = node.QueryObject<IGraphicsGroupBase>()) {
        for (const IGraphicsNode* pChild : pGroup->GetChildren()) MergeNode(*pChild, box);
    } else if (const auto* pPoint = node.QueryObject<IGraphicsPoint>()) {
        box.MergePoint(pPoint->GetPosition());
    } else if (const auto* pLine = node.QueryObject<IGraphicsLine>()) {
        box.MergePoint(pLine->GetStartPoint());
        box.MergePoint(pLine->GetEndPoint());
    } else if (const auto* pArc = node.QueryObject<IGraphicsArc>()) {
        for (int i = 0; i <= kCurveSamples; ++i) box.MergePoint(pArc->GetPointAt(pArc->GetSweepAngle() * i / kCurveSamples));
    } else if (const auto* pCurve = node.QueryObject<IGraphicsCurve3d>()) {
        MergeCurve(pCurve->GetCurve(), box);
    } else if (const auto* pEdge = node.QueryObject<IGraphicsBRepEdge>()) {
        MergeCurve(pEdge->GetCurve(), box);
    } else if (const auto* pFace = node.QueryObject<IGraphicsBRepFace>()) {
        // A face with a surface supplies its own box. Without one, a planar face is covered by its
        // corners, and a cylindrical one by 17 angles of a full turn at both its bottom and its
        // top.
        if (pFace->GetSurface()) {
            box.MergeBox(pFace->GetBox());
        } else if (pFace->IsPlanar()) {
            for (const Vector3d& corner : pFace->GetCornerPoints()) box.MergePoint(corner);
        } else {
            for (int i = 0; i <= kCurveSamples; ++i)
                for (double v : {0.0, 1.0})
                    box.MergePoint(pFace->GetPoint(Vector2d(Constants::MATH_2PI * i / kCurveSamples, v * pFace->GetHeight())));
        }
    } else if (const auto* pText = node.QueryObject<IGraphicsText>()) {
        // Only the anchor point counts; the extent of the letters is not part of the box.
        box.MergePoint(pText->GetPosition());
    }
}

}  // namespace

Box3d GraphicsNodeUtils::GetBox(const IGraphicsNode* pNode) {
    Box3d box;
    if (pNode) MergeNode(*pNode, box);
    return box;
}

const IGraphicsNode* GraphicsNodeUtils::GetGraphicsNodeAndTransform(const IDocument*, const IGraphicsElementShape* pShape,
                                                                    const GraphicsNodeIdPath& path, Matrix4d* pTransform) {
    // Reset before the tests, so the caller gets a defined matrix even when no node is found.
    if (pTransform) *pTransform = Matrix4d();
    if (!pShape || path.empty()) return nullptr;
    return pShape->FindNodeByIdPath(path);
}

bool GraphicsNodeUtils::CleanGraphicsNodeStyleAndMaterial(const IDocument*, IGraphicsNode* pGroup) {
    if (!pGroup) return false;
    ClearStyles(*pGroup);
    return true;
}

// Consumes the shape. Its children are cloned because the shape, which still owns the originals,
// is destroyed on return.
OwnerPtr<IGraphicsNodeGroup> GRepUtils::TransferGRepToGGroup(OwnerPtr<IGraphicsElementShape> opShape) {
    if (!opShape) return nullptr;
    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->SetGraphicsStyleId(opShape->GetGraphicsStyleId());
    for (const IGraphicsNode* pChild : opShape->GetChildren()) opGroup->AddChild(pChild->Clone());
    return opGroup;
}

OwnerPtr<IGraphicsElementShape> GRepUtils::CopyGRep(const IGraphicsElementShape* pShape) {
    if (!pShape) return nullptr;
    OwnerPtr<IGraphicsNode> opCopy = pShape->Clone();
    return OwnerPtr<IGraphicsElementShape>(static_cast<IGraphicsElementShape*>(opCopy.ReleaseOwnership()));
}

// Any clean type other than 2 leaves the tree alone and returns 0.
int GStyleAndMaterialCleanerVisitor::Traverse(IGraphicsNode* pNode) {
    if (!pNode || m_cleanType != 2) return 0;
    return ClearStyles(*pNode);
}

OwnerPtr<ICylinder> GraphicsNodeInternalUtils::GetGmICylinderFromGface(const IGraphicsBRepFace* pFace) {
    if (!pFace || !pFace->IsCylindrical()) return nullptr;
    if (!pFace->GetSurface()) {
        const Vector3d& axis = pFace->GetSecondDirection();
        const Vector3d& x = pFace->GetFirstDirection();
        // The cross product completes a right-handed frame: axis (0,0,1) and x (1,0,0) give y
        // (0,1,0).
        return NewOwnerPtr<ICylinder>(Coordinate3d(pFace->GetOrigin(), x, axis.Cross(x)), pFace->GetRadius());
    }
    // A general face: the axis stands across the normals at two angles of one height, and the
    // centre lies the radius behind each point along its normal.
    const ISurface3d* pSurface = pFace->GetSurface();
    const Vector2d lo = pSurface->GetMinUV(), hi = pSurface->GetMaxUV();
    const Vector2d a(lo.X(), lo.Y()), b(lo.X() + (hi.X() - lo.X()) * 0.5, lo.Y());
    const Vector3d n1 = pSurface->GetNormal(a), n2 = pSurface->GetNormal(b);
    Vector3d axis = n1.Cross(n2);
    // Parallel normals have a zero cross product and define no axis. The unit length is also
    // needed by the projection below.
    if (!axis.Normalize()) return nullptr;
    const Vector3d p1 = pSurface->GetPoint(a), p2 = pSurface->GetPoint(b);
    Vector3d d = p1 - p2;
    // Removes the part along the axis, leaving the chord across the circle.
    d = d - axis * d.Dot(axis);
    const Vector3d dn = n1 - n2;
    // Since each point is centre + r * normal, d equals r * dn. With points (2,0,0) and (0,2,0)
    // and normals (1,0,0) and (0,1,0), d is (2,-2,0), dn is (1,-1,0) and r is 4 / 2 = 2. Normals
    // that point inward make r negative, which still leads to the right centre; only the radius
    // needs the absolute value.
    const double r = dn.Dot(d) / dn.SqrLength();
    if (!std::isfinite(r) || std::abs(r) < Constants::DOUBLE_EPS) return nullptr;
    const Vector3d origin = p1 - n1 * r;
    const Vector3d x = (p1 - origin).Normalized();
    return NewOwnerPtr<ICylinder>(Coordinate3d(origin, x, axis.Cross(x)), std::abs(r));
}

}  // namespace vexa
