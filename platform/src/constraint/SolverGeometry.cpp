/*
 * Turns the reference of a dimension or constraint into a plane, a point or a line in space, and
 * measures between two such pieces. ResolveReference reads reference planes and levels first, then
 * asks the registered adapters, and reads the element's own curve last. An adapter's view is
 * either a cap, which becomes a plane here, or names a substitute reference that is resolved in
 * turn. Registering and reading share one adapter list for the whole process.
 */
#include "SolverGeometry.h"

#include <cmath>
#include <limits>

#include <algorithm>

#include "tfam/Solver.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"

namespace tfam {

using namespace vexa;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kParallel = 1e-9;

// An empty path and a path of just the given node both mean the element itself; a longer path or
// another single id names something inside it.
bool IsWholeElement(const DimensionReference& r, const GraphicsNodeId& curveNode) {
    return r.ids.empty() || (r.ids.size() == 1 && r.ids[0] == curveNode);
}

// The cross product's length is the distance times the line's length. With p (0,3,0), a at the
// origin and b (4,0,0) it is 12, and 12 / 4 gives 3. The line is taken as endless, and one too
// short to have a direction counts as its first point.
double PointToLine(const Vector3d& p, const Vector3d& a, const Vector3d& b) {
    const Vector3d d = b - a;
    const double length = d.Length();
    if (length < Constants::LENGTH_EPS) return (p - a).Length();
    return (p - a).Cross(d).Length() / length;
}

// Built on first use, so an adapter may be registered from a static object of another source file,
// whatever the order of initialization.
std::vector<SolverGeometryAdapters::Adapter>& Adapters() {
    static std::vector<SolverGeometryAdapters::Adapter> adapters;
    return adapters;
}

}  // namespace

// Registering the same adapter again changes nothing, so one removal is enough to take it out.
void SolverGeometryAdapters::AddAdapter(Adapter adapter) {
    if (std::find(Adapters().begin(), Adapters().end(), adapter) == Adapters().end()) Adapters().push_back(adapter);
}

void SolverGeometryAdapters::RemoveAdapter(Adapter adapter) {
    Adapters().erase(std::remove(Adapters().begin(), Adapters().end(), adapter), Adapters().end());
}

bool SolverGeometryAdapters::ViewOf(const IDocument* pDocument, const SolverReference& reference, View& view) {
    for (Adapter adapter : Adapters()) {
        // Reset before each try, so that what a refusing adapter wrote does not reach the next
        // one. The first adapter to accept wins, in the order of registration.
        view = View();
        if (adapter(pDocument, reference, view)) return true;
    }
    return false;
}

bool ViewOfReference(const IDocument* pDocument, const DimensionReference& r, SolverGeometryAdapters::View& view) {
    if (!SolverGeometryAdapters::ViewOf(pDocument, {r.elementId, r.referenceType, r.ids}, view)) return false;
    // A view standing for its own reference would resolve forever.
    return view.isCap || (view.substitute.GetElementId().IsValid() && view.substitute.GetElementId() != r.elementId);
}

bool ResolveReference(const IDocument* pDocument, const DimensionReference& r, ResolvedGeometry& g) {
    g = ResolvedGeometry();
    const IElement* pElement = pDocument ? pDocument->GetElement(r.elementId) : nullptr;
    if (!pElement) return false;
    if (const auto* pPlane = dynamic_cast<const IReferencePlane*>(pElement)) {
        if (!IsWholeElement(r, IReferencePlane::TraceNodeId) || r.referenceType != GNRT_Node) return false;
        g.kind = ResolvedGeometry::Kind::Plane;
        g.origin = pPlane->GetOrigin();
        g.normal = pPlane->GetNormal().Normalized();
        return true;
    }
    if (const auto* pLevel = dynamic_cast<const Level_Deprecated*>(pElement)) {
        g.kind = ResolvedGeometry::Kind::Plane;
        g.origin = Vector3d(0, 0, pLevel->GetLevelHeight());
        g.normal = Vector3d(0, 0, 1);
        // The geometry is filled in before this test, so callers must go by the result and not by
        // the kind.
        return r.referenceType == GNRT_Node;
    }
    SolverGeometryAdapters::View view;
    if (ViewOfReference(pDocument, r, view)) {
        if (!view.isCap)
            return ResolveReference(pDocument,
                                    {view.substitute.GetElementId(), view.substitute.GetGraphicsNodeIdPath(),
                                     view.substitute.GetReferenceType()},
                                    g);
        g.kind = ResolvedGeometry::Kind::Plane;
        // With a base at z 0, normal (0,0,1) and offset 500 the plane lies at z 500.
        g.origin = view.base + view.normal * view.offset;
        g.normal = view.normal;
        return true;
    }
    // Model lines, reference lines and sketch curves.
    const auto* pCurveElement = dynamic_cast<const ICurveElement*>(pElement);
    OwnerPtr<ICurve3d> opCurve = pCurveElement ? pCurveElement->GetCurve().GetCurve3d(pDocument) : nullptr;
    if (!opCurve) return false;
    int point = r.referenceType;
    // A single start, end or center id in the path decides over the reference type. Other paths
    // must mean the whole curve.
    if (r.ids.size() == 1 && r.ids[0] == ElementCurve::StartNodeId) point = GNRT_StartPoint;
    else if (r.ids.size() == 1 && r.ids[0] == ElementCurve::EndNodeId) point = GNRT_EndPoint;
    else if (r.ids.size() == 1 && r.ids[0] == ElementCurve::CenterNodeId) point = GNRT_CenterPoint;
    else if (!IsWholeElement(r, ElementCurve::CurveNodeId)) return false;
    if (point == GNRT_StartPoint || point == GNRT_EndPoint) {
        g.kind = ResolvedGeometry::Kind::Point;
        g.point = point == GNRT_StartPoint ? opCurve->GetStartPoint() : opCurve->GetEndPoint();
        return true;
    }
    if (point == GNRT_CenterPoint) {
        const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get());
        const auto* pEllipse = dynamic_cast<const IEllipse3d*>(opCurve.get());
        if (!pArc && !pEllipse) return false;
        g.kind = ResolvedGeometry::Kind::Point;
        g.point = pArc ? pArc->GetCenter() : pEllipse->GetCenter();
        return true;
    }
    // A whole-curve reference resolves only for a straight line; a whole arc has no Kind of its
    // own.
    if (point != GNRT_Node || !dynamic_cast<const ILine3d*>(opCurve.get())) return false;
    g.kind = ResolvedGeometry::Kind::Line;
    g.start = opCurve->GetStartPoint();
    g.end = opCurve->GetEndPoint();
    return true;
}

double MeasureDistance(const ResolvedGeometry& a, const ResolvedGeometry& b) {
    using K = ResolvedGeometry::Kind;
    if (a.kind == K::None || b.kind == K::None) return kNaN;
    if (a.kind == K::Plane && b.kind == K::Plane) {
        // The cross product is also zero for opposite normals, so planes facing each other can be
        // measured.
        if (a.normal.Cross(b.normal).Length() > kParallel) return kNaN;
        return std::fabs((b.origin - a.origin).Dot(a.normal));
    }
    if (a.kind == K::Plane || b.kind == K::Plane) {
        const ResolvedGeometry& plane = a.kind == K::Plane ? a : b;
        const ResolvedGeometry& other = a.kind == K::Plane ? b : a;
        if (other.kind == K::Point) return std::fabs((other.point - plane.origin).Dot(plane.normal));
        const double d0 = (other.start - plane.origin).Dot(plane.normal);
        const double d1 = (other.end - plane.origin).Dot(plane.normal);
        // Ends at unequal signed heights mean a line that is not parallel to the plane. Heights 5
        // and -5 differ by 10 and give NaN, although their absolute values agree.
        return std::fabs(d0 - d1) > Constants::LENGTH_EPS ? kNaN : std::fabs(d0);
    }
    if (a.kind == K::Point && b.kind == K::Point) return (a.point - b.point).Length();
    if (a.kind == K::Point) return PointToLine(a.point, b.start, b.end);
    if (b.kind == K::Point) return PointToLine(b.point, a.start, a.end);
    return PointToLine(b.start, a.start, a.end);
}

// A null element is not a fixed plane, as both casts then give null.
bool IsFixedPlane(const IElement* pElement) {
    if (dynamic_cast<const Level_Deprecated*>(pElement)) return true;
    const auto* pPlane = dynamic_cast<const IReferencePlane*>(pElement);
    // A plane that follows a face goes where its face goes, never where a solve puts it.
    return pPlane && (StringUtil::StartsWith(pPlane->GetName(), L"中心(") || pPlane->IsFollowingSource());
}

}  // namespace tfam
