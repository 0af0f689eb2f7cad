/*
 * Finds the points near a cursor position that a view can snap to, and ranks them.
 * CollectSnapCandidates turns the pixel snap distance into a world tolerance, then feeds a
 * Collector with curve ends, reference planes and plane crossings from elements the view shows.
 * Each hit goes through Collector::Add, which applies the tolerance, and Take returns the ranked
 * list. Snap lets an optional preprocessor change that list and returns its first entry.
 */
#include "vexa/Snapper.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"
#include "vexa/SnapSettings.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Candidates of one kind of hit are ranked together, in this order.
int Rank(int snapType) {
    // Rank outweighs distance: within the tolerance, an end point 5 away comes before a plane hit
    // 1 away.
    switch (snapType) {
    case ST_EndPoint: return 0;
    case ST_PlanesIntersection: return 1;
    default: return 2;
    }
}

// Serves a single query: view, cursor and tolerance are fixed at construction, and pView must not
// be null because the initialiser already reads its direction.
class Collector {
public:
    Collector(const IModelView* pView, const Vector3d& point, double tolerance)
        : m_pView(pView), m_point(point), m_viewDirection(pView->GetViewDirection().Normalized()),
          m_tolerance(tolerance) {}

    // How far the point lies from the cursor as the view shows it: along the view direction
    // nothing counts.
    double Distance(const Vector3d& p) const {
        // Removes the part of the offset that runs along the unit view direction. Looking along
        // (0, 0, -1), an offset of (3, 4, 10) becomes (3, 4, 0), so the distance is 5.
        const Vector3d d = p - m_point;
        return (d - m_viewDirection * d.Dot(m_viewDirection)).Length();
    }

    bool Shows(const IElement* pElement) const {
        return m_pView->IsElementVisibleByElementId(pElement->GetElementId());
    }

    void Add(int type, const Vector3d& at, std::vector<OwnerPtr<IGraphicsNodeReference>> references,
             const IElement& element) {
        const double distance = Distance(at);
        // A hit exactly at the tolerance is kept.
        if (distance > m_tolerance) return;
        OwnerPtr<ISnap> opSnap = ISnap::Create(type, at, std::move(references));
        if (opSnap) m_candidates.push_back({std::move(opSnap), distance, typeid(element).hash_code()});
    }

    // The position comes from the shape's point nodes, while the reference names the curve node
    // and which end of it was hit. An end without a point node is skipped and the other is still
    // tried.
    void AddEndPoints(const IElement& element, const ICurveElement& curve) {
        const IGraphicsElementShape* pShape = element.GetElementModelShape();
        if (!pShape || curve.GetCurve().IsEmpty()) return;
        const std::pair<GraphicsNodeId, int> ends[] = {{ElementCurve::StartNodeId, GNRT_StartPoint},
                                                      {ElementCurve::EndNodeId, GNRT_EndPoint}};
        for (const auto& end : ends) {
            const IGraphicsNode* pNode = pShape->FindNodeById(end.first);
            const IGraphicsPoint* pPoint = pNode ? pNode->QueryObject<IGraphicsPoint>() : nullptr;
            if (!pPoint) continue;
            std::vector<OwnerPtr<IGraphicsNodeReference>> references;
            references.push_back(IGraphicsNodeReference::Create(element.GetElementId(),
                                                                GraphicsNodeIdPath{ElementCurve::CurveNodeId},
                                                                end.second));
            Add(ST_EndPoint, pPoint->GetPosition(), std::move(references), element);
        }
    }

    // Only planes seen edge-on (their normal across the view direction) show as a line to snap to.
    bool SeenEdgeOn(const IReferencePlane& plane) const {
        // Both vectors have unit length, so the dot product is the cosine of the angle between
        // them. A zero normal needs its own test, because its dot product of 0 would otherwise
        // pass as edge-on.
        const Vector3d n = plane.GetNormal().Normalized();
        return !n.IsZero() && std::fabs(n.Dot(m_viewDirection)) < Constants::LENGTH_EPS;
    }

    void AddPlane(const IReferencePlane& plane) {
        const Vector3d n = plane.GetNormal().Normalized();
        // Foot of the perpendicular from the cursor to the plane. For normal (1, 0, 0), origin (5,
        // 0, 0) and cursor (7, 2, 0), the offset is 2 and the result (5, 2, 0).
        const Vector3d at = m_point - n * n.Dot(m_point - plane.GetOrigin());
        std::vector<OwnerPtr<IGraphicsNodeReference>> references;
        references.push_back(IGraphicsNodeReference::Create(plane.GetElementId()));
        Add(ST_OnPlane, at, std::move(references), plane);
    }

    // The point of the two planes' crossing line nearest the cursor.
    void AddCrossing(const IReferencePlane& a, const IReferencePlane& b) {
        const Vector3d n1 = a.GetNormal().Normalized();
        const Vector3d n2 = b.GetNormal().Normalized();
        const Vector3d d = n1.Cross(n2);
        const double det = d.Dot(d);
        // det is the squared sine of the angle between the planes, so this drops parallel and
        // nearly parallel pairs before the division by det.
        if (det < Constants::LENGTH_EPS) return;
        // Signed distances of the planes from the world origin along their normals. For the planes
        // x = 2 and y = 3, d is (0, 0, 1), h1 is 2, h2 is 3, and onLine becomes (2, 3, 0).
        const double h1 = n1.Dot(a.GetOrigin());
        const double h2 = n2.Dot(b.GetOrigin());
        // The point of both planes in the plane through the cursor across the line.
        const Vector3d onLine = (n2.Cross(d) * h1 + d.Cross(n1) * h2) * (1.0 / det);
        // Slides along the line to the cursor's projection; dividing by det makes up for d not
        // being of unit length. With onLine (2, 3, 0) and the cursor at (0, 0, 7) this gives (2,
        // 3, 7).
        const Vector3d at = onLine + d * (d.Dot(m_point - onLine) / det);
        std::vector<OwnerPtr<IGraphicsNodeReference>> references;
        references.push_back(IGraphicsNodeReference::Create(a.GetElementId()));
        references.push_back(IGraphicsNodeReference::Create(b.GetElementId()));
        Add(ST_PlanesIntersection, at, std::move(references), a);
    }

    std::vector<SnapCandidate> Take() {
        // Being stable, the sort leaves candidates of equal rank and distance in the order they
        // were added.
        std::stable_sort(m_candidates.begin(), m_candidates.end(), [](const SnapCandidate& x, const SnapCandidate& y) {
            const int rx = Rank(x.opSnap->GetSnapType());
            const int ry = Rank(y.opSnap->GetSnapType());
            return rx != ry ? rx < ry : x.distance < y.distance;
        });
        // Moves the list out, so call this once, after the last Add.
        return std::move(m_candidates);
    }

private:
    const IModelView* m_pView;
    Vector3d m_point;
    Vector3d m_viewDirection;
    double m_tolerance;
    std::vector<SnapCandidate> m_candidates;
};

}  // namespace

std::vector<SnapCandidate> SnapUtils::CollectSnapCandidates(IUiView* pView, const Vector3d& point) {
    const ISnapSettings* pSettings = ISnapSettings::GetGlobalSnapSettings();
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    const IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument || pSettings->GetSnapDisabled()) return {};
    const double tolerance = UiViewUtility::ComputeWorldWidthFromPixel(pView, pSettings->GetSnapDistance());
    // Written as a negation so that a NaN tolerance is rejected along with zero and negative ones.
    if (!(tolerance > 0)) return {};

    Collector collector(pModelView, point, tolerance);
    if (pSettings->GetEndPointSnap()) {
        const auto kinds = pDocument->GetElementIndex().FindKinds(
            [](const IElement& e) { return dynamic_cast<const ICurveElement*>(&e) != nullptr; });
        // The cast below is dereferenced unchecked, so it relies on the kinds found holding
        // nothing but curve elements.
        for (const ElementIndex::Ordered* pKind : kinds)
            for (const auto& entry : *pKind)
                if (collector.Shows(entry.second))
                    collector.AddEndPoints(*entry.second, *dynamic_cast<const ICurveElement*>(entry.second));
    }
    // Filtered once and used twice: for the single plane hits, which have no setting of their own
    // here, and for the crossings.
    std::vector<const IReferencePlane*> planes;
    for (const IReferencePlane* pPlane : pDocument->GetElementsOf<IReferencePlane>())
        if (collector.Shows(pPlane) && collector.SeenEdgeOn(*pPlane)) planes.push_back(pPlane);
    for (const IReferencePlane* pPlane : planes) collector.AddPlane(*pPlane);
    if (pSettings->GetIntersectionSnap()) {
        // Starting j after i takes each pair once and never crosses a plane with itself.
        for (size_t i = 0; i < planes.size(); ++i)
            for (size_t j = i + 1; j < planes.size(); ++j) collector.AddCrossing(*planes[i], *planes[j]);
    }
    return collector.Take();
}

OwnerPtr<ISnap> SnapUtils::Snap(IUiView* pView, const Vector3d& point, const ISnapCandidatesPreprocessor* pPreprocessor) {
    std::vector<SnapCandidate> candidates = CollectSnapCandidates(pView, point);
    if (pPreprocessor) pPreprocessor->Process(candidates);
    // Tested after the preprocessor, since that may have removed every candidate.
    if (candidates.empty()) return nullptr;
    return std::move(candidates.front().opSnap);
}

}  // namespace vexa
