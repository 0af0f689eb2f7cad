/*
 * Turns world curves into flat lines and arcs in a frame's XY plane, cuts and intersects them
 * there, and writes results back to curve elements or walls. FromCurve3d and ToCurve3d are the way
 * in and out, and both must be given the same frame. Positions on a flat curve are a parameter u:
 * the distance from the start on a line, the angle turned from startAngle on an arc.
 */
#include "EditCurves.h"

#include <cmath>

#include "vexa/Document.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

bool EditingUtils::SetWorldCurve(ICurveElement* pCurveElement, const IDocument* pDocument, const ICurve3d& curve,
                                 std::wstring* pErrorText) {
    if (!pCurveElement) return EditCurves::Fail(pErrorText, L"没有曲线元素");
    const ElementCurve& current = pCurveElement->GetCurve();
    if (!current.IsOnPlane())
        return pCurveElement->SetCurve(ElementCurve(curve.Clone())) || EditCurves::Fail(pErrorText, L"文档拒绝修改");
    Coordinate3d plane;
    if (!current.GetPlaneCoordinate(pDocument, plane)) return EditCurves::Fail(pErrorText, L"曲线的平面不存在");
    // The middle point is tested as well because an arc can have both ends in the plane and still
    // bulge out of it.
    for (const Vector3d& p : {curve.GetStartPoint(), curve.GetEndPoint(), curve.GetMiddlePoint()})
        if (std::fabs((p - plane.GetOrigin()).Dot(plane.GetZ())) > Constants::LENGTH_EPS)
            return EditCurves::Fail(pErrorText, L"曲线不在其所在平面内");
    OwnerPtr<IPlane> opPlane = ReferencePlaneUtils::CreateUnboundedPlane(plane);
    OwnerPtr<ICurve2d> opCurve2d = AlgorithmProject::Project(&curve, opPlane.get());
    if (!opCurve2d) return EditCurves::Fail(pErrorText, L"曲线无法放到其所在平面上");
    return pCurveElement->SetCurve(ElementCurve(current.GetPlaneId(), std::move(opCurve2d))) ||
           EditCurves::Fail(pErrorText, L"文档拒绝修改");
}

namespace EditCurves {

namespace {

double Reduce(double angle) {
    // fmod keeps the sign of its input, so a negative rest needs one more turn: -π/2 becomes 3π/2.
    double a = std::fmod(angle, Constants::MATH_2PI);
    if (a < 0) a += Constants::MATH_2PI;
    return a;
}

double AngleOf(const Vector2d& v) { return std::atan2(v.Y(), v.X()); }

// Line: point + t·direction (unit); circle: centre and radius.
std::vector<Vector2d> LineCircle(const Vector2d& point, const Vector2d& direction, const Vector2d& centre, double radius) {
    const Vector2d d = point - centre;
    const double b = d.Dot(direction);
    const double c = d.SqrLength() - radius * radius;
    // Solves t² + 2bt + c = 0. From (-5, 0) along (1, 0) with radius 3 about the origin, b = -5, c
    // = 16 and disc = 9, so t is 2 and 8 and the points are (-3, 0) and (3, 0). Near zero the line
    // touches the circle, and the foot of the perpendicular is the one result.
    const double disc = b * b - c;
    if (disc < -Constants::LENGTH_EPS) return {};
    if (disc <= Constants::DOUBLE_EPS) return {point - direction * b};
    const double root = std::sqrt(disc);
    return {point + direction * (-b - root), point + direction * (-b + root)};
}

}  // namespace

Vector2d Curve::PointAt(double u) const {
    if (!isArc) return start + (end - start).Normalized() * u;
    const double angle = ccw ? startAngle + u : startAngle - u;
    return centre + Vector2d(std::cos(angle), std::sin(angle)) * radius;
}

// Inverse of PointAt. On a line a point before the start gives a negative value; on an arc it
// wraps instead, so 0.1 before the start comes out as about 2π - 0.1.
double Curve::ParameterOf(const Vector2d& p) const {
    if (!isArc) return (p - start).Dot((end - start).Normalized());
    const double angle = AngleOf(p - centre);
    return Reduce(ccw ? angle - startAngle : startAngle - angle);
}

// Expects u0 below u1, since the sweep is their difference. A clockwise arc from π cut at π/4 and
// π/2 starts at 3π/4 and sweeps π/4.
Curve Curve::Part(double u0, double u1) const {
    Curve part = *this;
    if (!isArc) {
        part.start = PointAt(u0);
        part.end = PointAt(u1);
        return part;
    }
    part.startAngle = ccw ? startAngle + u0 : startAngle - u0;
    part.sweep = u1 - u0;
    return part;
}

// Accepts only lines level in the frame and arcs whose normal is parallel to its Z; result may
// already be overwritten when a too short line returns false. For arcs start and end keep their
// defaults, so take the ends from PointAt(0) and PointAt(sweep).
bool FromCurve3d(const ICurve3d& curve, const Coordinate3d& frame, Curve& result) {
    const Vector3d s = frame.GetLocalPoint(curve.GetStartPoint());
    const Vector3d e = frame.GetLocalPoint(curve.GetEndPoint());
    if (curve.GetCurveType() == CT_Line) {
        if (std::fabs(s.Z() - e.Z()) > Constants::LENGTH_EPS) return false;
        result = Curve();
        result.start = Vector2d(s.X(), s.Y());
        result.end = Vector2d(e.X(), e.Y());
        result.z = s.Z();
        return (result.end - result.start).Length() > Constants::LENGTH_EPS;
    }
    const auto* pArc = curve.QueryObject<IArc3d>();
    if (!pArc || !Vector3dUtils::IsParallel(pArc->GetNormal(), frame.GetZ())) return false;
    const Vector3d c = frame.GetLocalPoint(pArc->GetCenter());
    result = Curve();
    result.isArc = true;
    result.centre = Vector2d(c.X(), c.Y());
    result.radius = pArc->GetRadius();
    result.z = c.Z();
    // The arc's own way round, seen from the frame's side.
    result.ccw = pArc->IsCounterClockwise() == (pArc->GetNormal().Dot(frame.GetZ()) > 0);
    // Measured from the frame's X axis, the same reference direction that ToCurve3d passes on.
    result.startAngle = AngleOf(Vector2d(s.X(), s.Y()) - result.centre);
    result.sweep = pArc->GetSweepAngle();
    return true;
}

OwnerPtr<ICurve3d> ToCurve3d(const Curve& curve, const Coordinate3d& frame) {
    if (!curve.isArc)
        return OwnerPtr<ICurve3d>(ILine3d::Create(frame.GetWorldPoint(Vector3d(curve.start.X(), curve.start.Y(), curve.z)),
                                                  frame.GetWorldPoint(Vector3d(curve.end.X(), curve.end.Y(), curve.z))));
    // The sweep is unsigned, so direction decides the sign: clockwise from π/2 by π/2 ends at 0.
    const double endAngle = curve.ccw ? curve.startAngle + curve.sweep : curve.startAngle - curve.sweep;
    return OwnerPtr<ICurve3d>(IArc3d::Create(frame.GetWorldPoint(Vector3d(curve.centre.X(), curve.centre.Y(), curve.z)),
                                             frame.GetZ(), frame.GetX(), curve.radius, curve.startAngle, endAngle,
                                             curve.ccw));
}

// Finds where a plane cuts the frame's own XY plane; a plane parallel to it has no trace and gives
// false. For local point (2, 0, 5) and normal (1, 0, 0), middle is (2, 0), the nearest point to
// the origin, and the trace runs from (2, -1000) to (2, 1000).
bool PlaneTrace(const Vector3d& point, const Vector3d& normal, const Coordinate3d& frame, Curve& trace) {
    const Vector3d p = frame.GetLocalPoint(point);
    const Vector3d n(normal.Dot(frame.GetX()), normal.Dot(frame.GetY()), normal.Dot(frame.GetZ()));
    const Vector2d across(n.X(), n.Y());
    if (across.Length() < Constants::DOUBLE_EPS) return false;
    const Vector2d middle = across * (n.Dot(p) / across.SqrLength());
    const Vector2d along = Vector2d(-across.Y(), across.X()).Normalized();
    trace = Curve();
    trace.start = middle - along * 1000;
    trace.end = middle + along * 1000;
    return true;
}

// Lines count as endless and arcs as full circles, so callers must check with ParameterOf whether
// a point lies on the actual piece. Parallel lines give nothing, even when they coincide.
std::vector<Vector2d> Intersections(const Curve& a, const Curve& b) {
    if (!a.isArc && !b.isArc) {
        const Vector2d da = (a.end - a.start).Normalized(), db = (b.end - b.start).Normalized();
        const double cross = da.Cross(db);
        if (std::fabs(cross) < Constants::DOUBLE_EPS) return {};
        const double t = (b.start - a.start).Cross(db) / cross;
        return {a.start + da * t};
    }
    if (!a.isArc) return LineCircle(a.start, (a.end - a.start).Normalized(), b.centre, b.radius);
    if (!b.isArc) return LineCircle(b.start, (b.end - b.start).Normalized(), a.centre, a.radius);
    const Vector2d between = b.centre - a.centre;
    const double d = between.Length();
    if (d < Constants::LENGTH_EPS || d > a.radius + b.radius + Constants::LENGTH_EPS ||
        d < std::fabs(a.radius - b.radius) - Constants::LENGTH_EPS)
        return {};
    // Distance from a's centre to the chord shared by both circles. With radii 5 and 5 and centres
    // 6 apart it is 36 / 12 = 3, h2 is 16, and the points lie 4 to either side.
    const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
    const double h2 = a.radius * a.radius - along * along;
    const Vector2d unit = between * (1 / d);
    const Vector2d foot = a.centre + unit * along;
    if (h2 <= Constants::DOUBLE_EPS) return {foot};
    const Vector2d across(-unit.Y(), unit.X());
    const double h = std::sqrt(h2);
    return {foot + across * h, foot - across * h};
}

OwnerPtr<ICurve3d> ElementCurve3d(const IDocument* pDocument, const IElement* pElement) {
    if (!pElement) return nullptr;
    if (const auto* pCurveElement = dynamic_cast<const ICurveElement*>(pElement))
        return pCurveElement->GetCurve().GetCurve3d(pDocument);
    Vector3d start, end;
    if (ProjectUtils::GetWallLocationLine(pElement->QueryObject<IInstance>(), start, end))
        return OwnerPtr<ICurve3d>(ILine3d::Create(start, end));
    return nullptr;
}

bool SetElementCurve3d(IDocument* pDocument, IElement* pElement, const ICurve3d& curve, std::wstring* pErrorText) {
    if (auto* pCurveElement = dynamic_cast<ICurveElement*>(pElement))
        return EditingUtils::SetWorldCurve(pCurveElement, pDocument, curve, pErrorText);
    auto* pWall = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    if (ProjectUtils::IsWall(pWall)) {
        // A wall takes straight lines only; an arc ends in the same error as a refused line.
        if (curve.GetCurveType() == CT_Line && ProjectUtils::SetWallLocationLine(pWall, curve.GetStartPoint(), curve.GetEndPoint()))
            return true;
        if (pErrorText) *pErrorText = EditingUtils::NameOf(pWall) + L"的定位线无法修改";
        return false;
    }
    if (pErrorText) *pErrorText = EditingUtils::NameOf(pElement) + L"没有可修改的曲线";
    return false;
}

// Prefers the node the reference already holds and otherwise searches the element's model shape.
// The pointer is borrowed, so it must not be deleted.
const IGraphicsNode* NodeOf(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    if (const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode()) return pNode;
    const IElement* pElement = pDocument ? pDocument->GetElement(reference.GetElementId()) : nullptr;
    const IGraphicsElementShape* pShape = pElement ? pElement->GetElementModelShape() : nullptr;
    return pShape ? reference.FindGraphicsNode(*pShape) : nullptr;
}

OwnerPtr<ICurve3d> CurveOfNode(const IGraphicsNode* pNode) {
    if (!pNode) return nullptr;
    if (const auto* pLine = pNode->QueryObject<IGraphicsLine>())
        return OwnerPtr<ICurve3d>(ILine3d::Create(pLine->GetStartPoint(), pLine->GetEndPoint()));
    // The direction from centre to start serves as the X axis, so the angles simply run from 0 to
    // the sweep about the arc's normal.
    if (const auto* pArc = pNode->QueryObject<IGraphicsArc>())
        return OwnerPtr<ICurve3d>(IArc3d::Create(pArc->GetCenter(), pArc->GetNormal(), pArc->GetStartPoint() - pArc->GetCenter(),
                                                 pArc->GetRadius(), 0, pArc->GetSweepAngle(), true));
    const ICurve3d* pCurve = nullptr;
    if (const auto* pGraphicsCurve = pNode->QueryObject<IGraphicsCurve3d>()) pCurve = pGraphicsCurve->GetCurve();
    if (const auto* pEdge = pNode->QueryObject<IGraphicsBRepEdge>()) pCurve = pEdge->GetCurve();
    // Curves other than lines and arcs are refused, as FromCurve3d could not take them either.
    if (!pCurve || (pCurve->GetCurveType() != CT_Line && pCurve->GetCurveType() != CT_Arc)) return nullptr;
    return pCurve->Clone();
}

}  // namespace EditCurves

}  // namespace vexa
