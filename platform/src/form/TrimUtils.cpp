/*
 * Trims or extends lines and arcs in a work plane, either to a boundary or to a common corner.
 * Curves are brought into the plane's 2D coordinates, intersected there, and each meeting point
 * becomes a parameter measured from the curve's start. The parameter of the picked point tells
 * which side survives: MeetingParameter chooses where to cut, ChangesAt tells whether the cut does
 * anything, CutAt makes the new curve and WriteCurve stores it in the element. The CanBe checks
 * run without changing the document, while the editing calls finish by solving it.
 */
#include <cmath>

#include "EditCurves.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

namespace {

using EditCurves::Curve;
using EditCurves::Fail;

// Builds a line node from the end points, or an arc node from centre, normal, start and sweep.
// Other curve kinds give null, which callers pass on as no boundary.
OwnerPtr<IGraphicsNode> NodeOfCurve(const ICurve3d& curve) {
    if (curve.GetCurveType() == CT_Line)
        return OwnerPtr<IGraphicsNode>(IGraphicsLine::Create(curve.GetStartPoint(), curve.GetEndPoint()));
    const auto* pArc = curve.QueryObject<IArc3d>();
    if (!pArc) return nullptr;
    // An arc turning clockwise is the same arc counter-clockwise about the other normal.
    const Vector3d normal = pArc->IsCounterClockwise() ? pArc->GetNormal() : pArc->GetNormal() * -1.0;
    return OwnerPtr<IGraphicsNode>(NewOwnerPtr<IGraphicsArc>(pArc->GetCenter(), normal, pArc->GetStartPoint(), pArc->GetSweepAngle()));
}

// A plane's trace in the work plane as a boundary; null when they are parallel.
OwnerPtr<IGraphicsNode> TraceOf(const Vector3d& point, const Vector3d& normal, const Coordinate3d& frame) {
    Curve trace;
    if (!EditCurves::PlaneTrace(point, normal, frame, trace)) return nullptr;
    OwnerPtr<ICurve3d> opCurve = EditCurves::ToCurve3d(trace, frame);
    return opCurve ? NodeOfCurve(*opCurve) : nullptr;
}

// The target's curve in the work plane, with the element it belongs to.
bool TargetCurve(const IDocument* pDocument, const Coordinate3d& frame, const IGraphicsNodeReference& target,
                 Curve& curve) {
    const IElement* pElement = pDocument ? pDocument->GetElement(target.GetElementId()) : nullptr;
    OwnerPtr<ICurve3d> opCurve = EditCurves::ElementCurve3d(pDocument, pElement);
    return opCurve && EditCurves::FromCurve3d(*opCurve, frame, curve);
}

bool BoundaryCurve(const IGraphicsNode& boundary, const Coordinate3d& frame, Curve& curve) {
    OwnerPtr<ICurve3d> opCurve = EditCurves::CurveOfNode(&boundary);
    return opCurve && EditCurves::FromCurve3d(*opCurve, frame, curve);
}

/*! The parameter on the curve of the meeting point to trim to: of the points, the one nearest
    along the curve to the kept parameter; an arc's point beyond both ends counts from the end it
    is nearer. False for no point. */
bool MeetingParameter(const Curve& curve, const std::vector<Vector2d>& points, double kept, double& best) {
    bool found = false;
    for (const Vector2d& p : points) {
        double u = curve.ParameterOf(p);
        // For an arc of sweep 1.5, a point at u = 6 lies 4.5 past the end but just 0.28 before the
        // start, so it becomes -0.28. A point at u = 2 is nearer the end and stays 2. A negative
        // parameter means lengthening backwards from the start.
        if (curve.isArc && u > curve.sweep && Constants::MATH_2PI - u < u - curve.sweep) u -= Constants::MATH_2PI;
        // Strictly nearer wins, so of two points at equal distance the earlier in the list is
        // used. The found test comes first because best holds nothing meaningful until a point has
        // been taken.
        if (!found || std::fabs(u - kept) < std::fabs(best - kept)) best = u;
        found = true;
    }
    return found;
}

// The curve cut or lengthened at u, keeping the side of the kept parameter.
bool CutAt(const Curve& curve, double u, double kept, Curve& result) {
    const double length = curve.GetLength();
    // On a line of length 10 cut at u = 4, kept = 2 leaves 0 to 4 and kept = 7 leaves 4 to 10. The
    // same rule lengthens: u = 12 with kept = 7 gives 0 to 12, and u = -3 gives -3 to 10.
    const double u0 = kept < u ? 0 : u;
    const double u1 = kept < u ? u : length;
    // Also catches a reversed range, as when kept = 13 and u = 12 on a line of length 10, where
    // the range would run from 12 to 10.
    if (u1 - u0 < Constants::LENGTH_EPS) return false;
    // An arc must not close on itself: with sweep 6 and u = -0.3 the new sweep would be 6.3, more
    // than a full turn, and the cut is refused.
    if (curve.isArc && u1 - u0 >= Constants::MATH_2PI - Constants::ANGLE_EPS) return false;
    result = curve.Part(u0, u1);
    return true;
}

// Whether a cut at u changes the curve: u at neither end.
bool ChangesAt(const Curve& curve, double u) {
    // Arc parameters are angles and line parameters are lengths, so each needs its own tolerance.
    const double eps = curve.isArc ? Constants::ANGLE_EPS : Constants::LENGTH_EPS;
    return std::fabs(u) > eps && std::fabs(u - curve.GetLength()) > eps &&
           (!curve.isArc || u - curve.GetLength() < Constants::MATH_2PI - curve.GetLength());
}

// Checks everything that can refuse before the element's curve is set, so a false from those
// checks leaves the geometry as it was. Solving is left to the caller, which may have a second
// curve to write first.
bool WriteCurve(IDocument* pDocument, const IGraphicsNodeReference& target, const Curve& curve,
                const Coordinate3d& frame, std::wstring* pErrorText) {
    IElement* pElement = pDocument->GetElementForModify(target.GetElementId());
    if (!pElement) return Fail(pErrorText, L"文档拒绝修改");
    const std::wstring refusal = EditingUtils::RefusalOf(pElement, L"修剪");
    if (!refusal.empty()) return Fail(pErrorText, refusal);
    OwnerPtr<ICurve3d> opCurve = EditCurves::ToCurve3d(curve, frame);
    if (!opCurve) return Fail(pErrorText, EditingUtils::NameOf(pElement) + L"修剪后长度为零");
    return EditCurves::SetElementCurve3d(pDocument, pElement, *opCurve, pErrorText);
}

// The parameter of a picked point on the curve; the middle for a point that says nothing.
double KeptParameter(const Curve& curve, const Coordinate3d& frame, const Vector3d& point) {
    // With no usable pick the middle is as far from both ends as possible, so the longer part of a
    // trimmed curve is the one kept.
    if (!point.IsFinite()) return curve.GetLength() / 2;
    return curve.ParameterOf(frame.GetLocalPointXY(point));
}

}  // namespace

// ---- ICommonEditTrimManager ----

ICommonEditTrimManager* ICommonEditTrimManager::Get() {
    static ICommonEditTrimManager s_manager;
    return &s_manager;
}

// The manager keeps ownership of the returned handler. The pointer is good until the handler for
// that kind is replaced or removed.
const ICommonEditTrimHandler* ICommonEditTrimManager::GetTrimHandler(const IElement* pElement) const {
    if (!pElement) return nullptr;
    auto it = m_handlers.find(pElement->GetKindName());
    return it == m_handlers.end() ? nullptr : it->second.get();
}

// One handler per kind name: a later one replaces and destroys the earlier, and a null one removes
// the entry, so a lookup does not find an empty handler.
void ICommonEditTrimManager::RegisterHandler(const std::wstring& kindName, OwnerPtr<ICommonEditTrimHandler> opHandler) {
    if (opHandler) m_handlers[kindName] = std::move(opHandler);
    else m_handlers.erase(kindName);
}

// ---- TrimUtils ----

OwnerPtr<IGraphicsNode> TrimUtils::calcNodeRefBoundary(const IDocument* pDocument, const IPlane* pWorkPlane,
                                                       const IGraphicsNodeReference& boundary) {
    if (!pDocument || !pWorkPlane) return nullptr;
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    const IElement* pElement = pDocument->GetElement(boundary.GetElementId());
    if (!pElement) return nullptr;
    // The element's own curve comes first, then planes and levels as traces, and last the node the
    // reference points at. Reordering this would change the boundary for an element that fits
    // several cases.
    if (OwnerPtr<ICurve3d> opCurve = EditCurves::ElementCurve3d(pDocument, pElement)) return NodeOfCurve(*opCurve);
    if (const auto* pPlane = pElement->QueryObject<IReferencePlane>())
        return TraceOf(pPlane->GetOrigin(), pPlane->GetNormal(), frame);
    if (const auto* pLevel = pElement->QueryObject<Level_Deprecated>())
        return TraceOf(Vector3d(0, 0, pLevel->GetLevelHeight()), Vector3d::UnitZ(), frame);
    const IGraphicsNode* pNode = EditCurves::NodeOf(pDocument, boundary);
    if (const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr) {
        // Only a flat face has a single trace line. Its point and normal can be read at any
        // parameter, here (0, 0), and since the trace is taken from the plane, the face's edges do
        // not limit the boundary.
        if (!pFace->IsPlanar()) return nullptr;
        return TraceOf(pFace->GetPoint(Vector2d()), pFace->GetNormal(Vector2d()), frame);
    }
    OwnerPtr<ICurve3d> opCurve = EditCurves::CurveOfNode(pNode);
    return opCurve ? NodeOfCurve(*opCurve) : nullptr;
}

bool TrimUtils::CanBeTrimOrExtend(const IDocument* pDocument, const IPlane* pWorkPlane, OwnerPtr<IGraphicsNode> opBoundary,
                                  OwnerPtr<IGraphicsNodeReference> opTarget, const Vector3d& boundaryPoint) {
    if (!pDocument || !pWorkPlane || !opBoundary || !opTarget) return false;
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    Curve boundary, target;
    if (!BoundaryCurve(*opBoundary, frame, boundary) || !TargetCurve(pDocument, frame, *opTarget, target)) return false;
    // Height above the work plane is set aside for a boundary: it works as if projected onto the
    // target's height, so a line at another height still cuts. TrimOrExtend does the same.
    boundary.z = target.z;
    (void)boundaryPoint;
    // One meeting point that moves an end is enough. A target that already ends on the boundary
    // there has nothing to trim at that point.
    for (const Vector2d& p : EditCurves::Intersections(target, boundary)) {
        double u = target.ParameterOf(p);
        if (ChangesAt(target, u)) return true;
        if (target.isArc && ChangesAt(target, u - Constants::MATH_2PI)) return true;
    }
    return false;
}

bool TrimUtils::CanBeTrimOrExtendToCorner(const IDocument* pDocument, const IPlane* pWorkPlane,
                                          OwnerPtr<IGraphicsNodeReference> opFirst,
                                          OwnerPtr<IGraphicsNodeReference> opSecond) {
    if (!pDocument || !pWorkPlane || !opFirst || !opSecond) return false;
    // Two references to the same element would have both results written into one curve, so they
    // are turned away before any geometry is read.
    if (opFirst->GetElementId() == opSecond->GetElementId()) return false;
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    Curve first, second;
    if (!TargetCurve(pDocument, frame, *opFirst, first) || !TargetCurve(pDocument, frame, *opSecond, second)) return false;
    // Unlike a boundary, both curves are to end in one shared point, so they must lie at the same
    // height within the length tolerance.
    if (std::fabs(first.z - second.z) > Constants::LENGTH_EPS) return false;
    return !EditCurves::Intersections(first, second).empty();
}

bool TrimUtils::TrimOrExtend(IDocument* pDocument, const IPlane* pWorkPlane, const IGraphicsNode& boundaryNode,
                             const IGraphicsNodeReference& target, const Vector3d& keptPoint, std::wstring* pErrorText) {
    if (!pDocument || !pWorkPlane) return Fail(pErrorText, L"没有文档或工作平面");
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    Curve boundary, curve;
    if (!BoundaryCurve(boundaryNode, frame, boundary)) return Fail(pErrorText, L"边界不是工作平面内的直线或圆弧");
    if (!TargetCurve(pDocument, frame, target, curve)) return Fail(pErrorText, L"只能修剪工作平面内的直线和圆弧");
    boundary.z = curve.z;
    const double kept = KeptParameter(curve, frame, keptPoint);
    double u = 0;
    Curve result;
    // The order matters: MeetingParameter fills u, which the next two calls read, and CutAt fills
    // result. For a line from (0, 0) to (10, 0), a boundary at x = 4 and a pick at (7, 0), kept is
    // 7, u is 4 and the part from 4 to 10 remains.
    if (!MeetingParameter(curve, EditCurves::Intersections(curve, boundary), kept, u) || !ChangesAt(curve, u) ||
        !CutAt(curve, u, kept, result))
        return Fail(pErrorText, L"曲线与边界不相交");
    if (!WriteCurve(pDocument, target, result, frame, pErrorText)) return false;
    return EditingUtils::SolveAfterEdit(pDocument, {target.GetElementId()}, pErrorText);
}

bool TrimUtils::TrimOrExtendToCorner(IDocument* pDocument, const IPlane* pWorkPlane, const IGraphicsNodeReference& first,
                                     const Vector3d& firstPoint, const IGraphicsNodeReference& second,
                                     const Vector3d& secondPoint, std::wstring* pErrorText) {
    if (!pDocument || !pWorkPlane) return Fail(pErrorText, L"没有文档或工作平面");
    if (first.GetElementId() == second.GetElementId()) return Fail(pErrorText, L"两条曲线是同一个元素");
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    Curve a, b;
    if (!TargetCurve(pDocument, frame, first, a) || !TargetCurve(pDocument, frame, second, b))
        return Fail(pErrorText, L"只能修剪工作平面内的直线和圆弧");
    const double keptA = KeptParameter(a, frame, firstPoint), keptB = KeptParameter(b, frame, secondPoint);
    // Of the meeting points, the one nearest to both picked points.
    const std::vector<Vector2d> points = EditCurves::Intersections(a, b);
    if (points.empty()) return Fail(pErrorText, L"两条曲线不相交");
    // The picks are moved onto their curves before distances are measured, which also gives a real
    // point when a pick was not finite.
    const Vector2d pa = a.PointAt(keptA), pb = b.PointAt(keptB);
    // The smallest sum of both distances wins. For the line y = 0 and a circle of radius 5 about
    // the origin, with picks (8, 0) and (0, 5), the corner (5, 0) scores about 10.1 and (-5, 0)
    // about 20.1, so (5, 0) is taken.
    Vector2d corner = points.front();
    for (const Vector2d& p : points)
        if ((p - pa).Length() + (p - pb).Length() < (corner - pa).Length() + (corner - pb).Length()) corner = p;
    double ua = 0, ub = 0;
    // The list holds exactly one point, so the call succeeds and its result can be ignored. It is
    // used for the way it counts an arc's parameter from the nearer end.
    MeetingParameter(a, {corner}, keptA, ua);
    MeetingParameter(b, {corner}, keptB, ub);
    Curve ra = a, rb = b;
    const bool changesA = ChangesAt(a, ua), changesB = ChangesAt(b, ub);
    // Both cuts are worked out before either is written, so a cut that fails on the second curve
    // does not leave the first one already trimmed.
    if ((changesA && !CutAt(a, ua, keptA, ra)) || (changesB && !CutAt(b, ub, keptB, rb)))
        return Fail(pErrorText, L"修剪后长度为零");
    // A curve that already ends at the corner is not written at all, so extending one curve to the
    // end of another changes just the first.
    if (changesA && !WriteCurve(pDocument, first, ra, frame, pErrorText)) return false;
    if (changesB && !WriteCurve(pDocument, second, rb, frame, pErrorText)) return false;
    return EditingUtils::SolveAfterEdit(pDocument, {first.GetElementId(), second.GetElementId()}, pErrorText);
}

}  // namespace vexa
