/*
 * Finds the graphics nodes a ray meets and returns references to them, nearest first. Candidates
 * chooses the elements, Walker descends each shape while keeping the path of node ids, and Try
 * tests a leaf as face or curve, builds its reference and consults the filter. Faces must be
 * crossed by the ray itself, whereas curves count within the pick tolerance. PickByPoint works on
 * model shapes with the world ray; PickByPoint4InstanceBaseGRep takes the ray into each instance's
 * base shape and brings the points back. Both return an empty result, not null, for a missing
 * context or zero direction.
 */
#include "vexa/Picker.h"

#include <algorithm>
#include <cmath>

#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

struct Hit {
    double distance;
    Vector3d point;
};

// The ray's parameter where it crosses a planar face inside its parallelogram.
bool HitPlanarFace(const Ray3d& ray, const IGraphicsBRepFace& face, Hit& hit) {
    // The normal's length is the parallelogram's area, so the test below turns away edge-on rays
    // and collapsed faces alike; det further down equals that area squared, so the same test
    // guards its division.
    const Vector3d n = face.GetFirstDirection().Cross(face.GetSecondDirection());
    const double along = ray.direction.Dot(n);
    if (std::fabs(along) < Constants::DOUBLE_EPS) return false;
    const double t = (face.GetOrigin() - ray.origin).Dot(n) / along;
    if (t < 0) return false;
    const Vector3d p = ray.origin + ray.direction * t;
    // The point in the face's own two sides.
    const Vector3d u = face.GetFirstDirection();
    const Vector3d v = face.GetSecondDirection();
    const Vector3d d = p - face.GetOrigin();
    // With sides (2,0,0) and (0,4,0) from the origin, a ray from (1,1,5) along (0,0,-1) has t = 5
    // and p = (1,1,0), which gives a = 0.5 and b = 0.25. Both lie in 0 to 1, so it hits.
    const double uu = u.Dot(u), uv = u.Dot(v), vv = v.Dot(v);
    const double du = d.Dot(u), dv = d.Dot(v);
    const double det = uu * vv - uv * uv;
    const double a = (du * vv - dv * uv) / det;
    const double b = (dv * uu - du * uv) / det;
    const double eps = 1e-9;
    if (a < -eps || a > 1 + eps || b < -eps || b > 1 + eps) return false;
    hit = {t, p};
    return true;
}

// The nearest crossing of the ray with the side of a cylinder, within its height.
bool HitCylindricalFace(const Ray3d& ray, const IGraphicsBRepFace& face, Hit& hit) {
    // Must be a unit vector: the projections below and the height h rely on it.
    const Vector3d axis = face.GetSecondDirection();
    const Vector3d w = ray.origin - face.GetOrigin();
    // Removing the axis part leaves a circle problem in the plane across the axis. For radius 1
    // along z, a ray from (-5,0,3) along x gives a = 1, b = -10, c = 24, disc = 4 and roots 4 and
    // 6.
    const Vector3d dp = ray.direction - axis * ray.direction.Dot(axis);
    const Vector3d wp = w - axis * w.Dot(axis);
    const double a = dp.Dot(dp);
    if (a < Constants::DOUBLE_EPS) return false;
    const double b = 2 * dp.Dot(wp);
    const double c = wp.Dot(wp) - face.GetRadius() * face.GetRadius();
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    // The smaller root comes first as a is positive. If it lies behind the origin or outside the
    // height, the far wall is tried, so a ray entering through an open end hits the inside.
    for (double t : {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)}) {
        if (t < 0) continue;
        const Vector3d p = ray.origin + ray.direction * t;
        const double h = (p - face.GetOrigin()).Dot(axis);
        if (h < -1e-9 || h > face.GetHeight() + 1e-9) continue;
        hit = {t, p};
        return true;
    }
    return false;
}

// The point of the segment nearest the ray, when within the tolerance of it.
bool HitSegment(const Ray3d& ray, const Vector3d& s, const Vector3d& e, double tolerance, Hit& hit) {
    const Vector3d u = ray.direction;
    const Vector3d v = e - s;
    const Vector3d w = ray.origin - s;
    // Closest points of two lines, w + u*sc against v*tc. Ray (0,0,0) along z and segment (-1,1,5)
    // to (1,1,5) give d = -5, f = 2, c = 4, hence tc = 0.5, sc = 5 and a gap of 1, a hit if the
    // tolerance is at least 1.
    const double a = u.Dot(u), b = u.Dot(v), c = v.Dot(v), d = u.Dot(w), f = v.Dot(w);
    const double den = a * c - b * b;
    double sc = 0;
    double tc = 0;
    // A segment shrunk to a point would divide by c, and one parallel to the ray by den, so both
    // start from the foot of s on the ray instead.
    if (c < Constants::DOUBLE_EPS) {
        sc = -d / a;
    } else if (den < 1e-12 * a * c) {
        tc = 0;
        sc = -d / a;
    } else {
        tc = std::clamp((a * f - b * d) / den, 0.0, 1.0);
        sc = (b * tc - d) / a;
    }
    if (c >= Constants::DOUBLE_EPS) tc = std::clamp((sc * b + f) / c, 0.0, 1.0);
    sc = std::max(0.0, (v.Dot(u) * tc - d) / a);
    const Vector3d onRay = ray.origin + u * sc;
    const Vector3d onSegment = s + v * tc;
    if ((onRay - onSegment).Length() > tolerance) return false;
    hit = {sc, onSegment};
    return true;
}

// Polyline points of a curve node, for the curve test.
std::vector<Vector3d> CurvePoints(const IGraphicsNode& node) {
    if (const auto* pLine = node.QueryObject<IGraphicsLine>()) return {pLine->GetStartPoint(), pLine->GetEndPoint()};
    std::vector<Vector3d> points;
    if (const auto* pArc = node.QueryObject<IGraphicsArc>()) {
        // Sixty-four chords for the whole sweep: on a full circle the chord strays from the arc by
        // about 0.12 percent of the radius, 1.2 for a radius of 1000, which counts against the
        // tolerance.
        for (int i = 0; i <= 64; ++i) points.push_back(pArc->GetPointAt(pArc->GetSweepAngle() * i / 64));
        return points;
    }
    const ICurve3d* pCurve = nullptr;
    if (const auto* p = node.QueryObject<IGraphicsCurve3d>()) pCurve = p->GetCurve();
    if (const auto* p = node.QueryObject<IGraphicsBRepEdge>()) pCurve = p->GetCurve();
    if (!pCurve) return points;
    if (pCurve->QueryObject<ILine3d>()) return {pCurve->GetStartPoint(), pCurve->GetEndPoint()};
    if (const auto* pArc = pCurve->QueryObject<IArc3d>()) {
        for (int i = 0; i <= 64; ++i) points.push_back(pArc->GetPointAtAngle(pArc->GetAngleAt(i / 64.0)));
        return points;
    }
    if (const auto* pEllipse = pCurve->QueryObject<IEllipse3d>()) {
        for (int i = 0; i <= 64; ++i) points.push_back(pEllipse->GetPointAtAngle(pEllipse->GetAngleAt(i / 64.0)));
        return points;
    }
    return {pCurve->GetStartPoint(), pCurve->GetEndPoint()};
}

// Keeps the segment hit with the smallest distance along the ray, which need not be the one
// passing closest to it.
bool HitCurve(const Ray3d& ray, const IGraphicsNode& node, double tolerance, Hit& hit) {
    const std::vector<Vector3d> points = CurvePoints(node);
    bool found = false;
    for (size_t i = 1; i < points.size(); ++i) {
        Hit h;
        if (HitSegment(ray, points[i - 1], points[i], tolerance, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

struct Walker {
    const IPointPickContext& context;
    ElementId elementId;
    Ray3d ray;                // in the shape's coordinates
    const Matrix4d* pToWorld;  // null when the shape is in the world
    IPickResult& result;

    // Each id pushed is popped after its child is done, so path always names the node in hand from
    // the shape's children down.
    void Walk(const IGraphicsGroupBase& group, GraphicsNodeIdPath& path) {
        for (const IGraphicsNode* pChild : group.GetChildren()) {
            path.push_back(pChild->GetGraphicsNodeId());
            if (const auto* pGroup = pChild->QueryObject<IGraphicsGroupBase>()) Walk(*pGroup, path);
            else Try(*pChild, path);
            path.pop_back();
        }
    }

    // A null target enables every kind. AllowGraphicsNode is asked last, when the reference
    // already carries its world point and node and an instance has placed it, and only about nodes
    // the ray really hit.
    void Try(const IGraphicsNode& node, const GraphicsNodeIdPath& path) {
        const IPickTarget* pTarget = context.GetPickTarget();
        Hit hit;
        int kind = GNK_Unknown;
        if (const auto* pFace = node.QueryObject<IGraphicsBRepFace>()) {
            kind = GNK_Face;
            if (pTarget && !pTarget->IsEnabled(GNK_Face)) return;
            if (!(pFace->IsPlanar() ? HitPlanarFace(ray, *pFace, hit) : HitCylindricalFace(ray, *pFace, hit))) return;
        } else if (!CurvePoints(node).empty()) {
            kind = GNK_Curve;
            if (pTarget && !pTarget->IsEnabled(GNK_Curve)) return;
            if (!HitCurve(ray, node, context.GetPickTolerance(), hit)) return;
        } else {
            return;
        }
        OwnerPtr<IGraphicsNodeReference> opReference =
            NewOwnerPtr<IGraphicsNodeReference>(elementId, path, GNRT_Node, kind);
        opReference->SetPickedPoint(pToWorld ? pToWorld->TransformPoint(hit.point) : hit.point);
        opReference->SetIntersectGraphicsNode(node.Clone());
        const IElement* pElement = context.GetDocument() ? context.GetDocument()->GetElement(elementId) : nullptr;
        if (const IInstance* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr)
            pInstance->PlaceReference(*opReference);
        if (IPickFilter* pFilter = context.GetPickFilter())
            if (!pFilter->AllowGraphicsNode(*opReference)) return;
        result.Add(std::move(opReference), hit.distance);
    }
};

// The elements the pick looks at: those the context names, else all, never hidden ones.
std::vector<const IElement*> Candidates(const IPointPickContext& context) {
    std::vector<const IElement*> elements;
    const IDocument* pDocument = context.GetDocument();
    if (!pDocument) return elements;
    auto consider = [&](const IElement* pElement) {
        if (!pElement || !pElement->GetStatus()->IsVisible()) return;
        if (context.GetModelView() && !context.GetModelView()->IsElementShown(pElement)) return;
        if (IPickFilter* pFilter = context.GetPickFilter())
            if (!pFilter->AllowElement(pElement->GetElementId())) return;
        elements.push_back(pElement);
    };
    // An empty id list means all elements, not none. An id named twice is looked at twice.
    if (!context.GetCandidateElementIds().empty()) {
        for (const ElementId& id : context.GetCandidateElementIds()) consider(pDocument->GetElement(id));
    } else {
        for (const auto& entry : pDocument->GetElementIndex().GetAll()) consider(entry.second);
    }
    return elements;
}

}  // namespace

// Hit is here the result's own record, not the struct above. The pointers are borrowed and last as
// long as the result keeps its hits.
std::vector<const IGraphicsNodeReference*> IPickResult::GetAll() const {
    std::vector<const IGraphicsNodeReference*> all;
    for (const Hit& h : m_hits) all.push_back(h.opReference.get());
    return all;
}

void IPickResult::Add(OwnerPtr<IGraphicsNodeReference> opReference, double distance) {
    if (opReference) m_hits.push_back({std::move(opReference), distance});
}

void IPickResult::SortNearestFirst() {
    std::stable_sort(m_hits.begin(), m_hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
}

OwnerPtr<IPickResult> IPicker::PickByPoint(const IPointPickContext* pContext) {
    OwnerPtr<IPickResult> opResult = NewOwnerPtr<IPickResult>();
    if (!pContext || pContext->GetRay().direction.IsZero()) return opResult;
    const Ray3d ray{pContext->GetRay().origin, pContext->GetRay().direction.Normalized()};
    for (const IElement* pElement : Candidates(*pContext)) {
        const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
        if (!pShape) continue;
        Walker walker{*pContext, pElement->GetElementId(), ray, nullptr, *opResult};
        GraphicsNodeIdPath path;
        walker.Walk(*pShape, path);
    }
    opResult->SortNearestFirst();
    return opResult;
}

OwnerPtr<IPickResult> Picker::PickByPoint4InstanceBaseGRep(const IPointPickContext* pContext) {
    OwnerPtr<IPickResult> opResult = NewOwnerPtr<IPickResult>();
    if (!pContext || pContext->GetRay().direction.IsZero()) return opResult;
    for (const IElement* pElement : Candidates(*pContext)) {
        const IInstance* pInstance = pElement->QueryObject<IInstance>();
        const IGraphicsElementShape* pShape = pInstance ? pInstance->GetBaseGraphicsElementShape() : nullptr;
        if (!pShape) continue;
        const Matrix4d toWorld = pInstance->GetTransformMatrix();
        Matrix4d toLocal;
        // A transform without an inverse has no way to carry the ray into the shape, so the
        // instance is skipped.
        if (!toWorld.Inverse(toLocal)) continue;
        // For an instance moved by (10,0,0), a ray from (12,0,5) starts at (2,0,5) locally, and a
        // local hit at (2,0,0) is reported as (12,0,0).
        const Ray3d local{toLocal.TransformPoint(pContext->GetRay().origin),
                          toLocal.TransformVector(pContext->GetRay().direction).Normalized()};
        Walker walker{*pContext, pElement->GetElementId(), local, &toWorld, *opResult};
        GraphicsNodeIdPath path;
        walker.Walk(*pShape, path);
    }
    opResult->SortNearestFirst();
    return opResult;
}

}  // namespace vexa
