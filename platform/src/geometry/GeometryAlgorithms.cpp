/*
 * Projects points and curves onto a plane, intersects a segment with a plane and measures the
 * distance from a point to a plane. Plane results are expressed in the plane's own coordinates
 * through InPlane and LocalPoint, and arcs and ellipses both go through ProjectConic, since each
 * is a centre with two semi-axis vectors. Directions close to parallel with the plane are refused
 * by comparing against ANGLE_EPS scaled by the vector's length. Failure is reported by null, false
 * or NaN, depending on the return type.
 */
#include "vexa/GeometryAlgorithms.h"

#include <cmath>
#include <limits>

namespace vexa {
namespace {

using Constants::ANGLE_EPS;

// The part along the normal is dropped. The results are lengths as long as U and V are
// perpendicular unit vectors.
Vector2d InPlane(const IPlane& plane, const Vector3d& vector) {
    return {vector.Dot(plane.GetDirectionU()), vector.Dot(plane.GetDirectionV())};
}

Vector2d LocalPoint(const IPlane& plane, const Vector3d& point) { return InPlane(plane, point - plane.GetOrigin()); }

/*! The curve center + a·cos t + b·sin t (a, b the 3D semi-axis vectors, t over the sweep)
    taken onto the plane. The images of a and b are conjugate semi-diameters; turning the parameter
    by t0 gives the principal ones, the major first (|p(t)|² peaks at t0). */
OwnerPtr<ICurve2d> ProjectConic(const IPlane& plane, const Vector3d& center, const Vector3d& a, const Vector3d& b,
                                const ArcSweep& sweep) {
    const Vector2d a2 = InPlane(plane, a);
    const Vector2d b2 = InPlane(plane, b);
    // Seen edge-on: the image has no area.
    if (std::fabs(a2.Cross(b2)) <= ANGLE_EPS * a.Length() * b.Length()) return nullptr;
    // With a2 = (0,1) and b2 = (2,0) the atan2 arguments are 0 and -3, so t0 is π/2, p is (2,0)
    // and q is (0,-1): the longer half-axis has become p. Here q points clockwise of p, so s is -1
    // and a sweep starting at 0 starts at π/2 in the image, which is again the point (0,1).
    const double t0 = 0.5 * std::atan2(2 * a2.Dot(b2), a2.SqrLength() - b2.SqrLength());
    const Vector2d p = a2 * std::cos(t0) + b2 * std::sin(t0);
    const Vector2d q = b2 * std::cos(t0) - a2 * std::sin(t0);
    const Vector2d axis = p.Normalized();
    const double major = p.Length();
    const double minor = q.Length();
    // The image's parameter is s·(t − t0), s = −1 when q points clockwise of p.
    const double s = q.Dot(axis.Perpendicular()) >= 0 ? 1.0 : -1.0;
    const double start = s * (sweep.GetStartAngle() - t0);
    const bool ccw = sweep.IsCounterClockwise() == (s > 0);
    const Vector2d center2 = LocalPoint(plane, center);
    // A signed turn puts the end angle below the start for a clockwise image, and keeps a full
    // turn distinct from an empty one.
    const double turn = ccw ? sweep.GetSweepAngle() : -sweep.GetSweepAngle();
    // A circular image has no axis to pass on, so the direction of p is added to the start angle
    // instead. For the ellipse the angles stay relative to that axis.
    if (std::fabs(major - minor) <= ANGLE_EPS * std::fmax(major, minor)) {
        const double angle = std::atan2(axis.Y(), axis.X()) + start;
        return IArc2d::Create(center2, major, angle, angle + turn, ccw);
    }
    return IEllipse2d::Create(center2, axis, major, minor, start, start + turn, ccw);
}

}  // namespace

// Handles lines, arcs and ellipses; another curve type gives null. The plane's range is not
// consulted, so the image may reach outside it.
OwnerPtr<ICurve2d> AlgorithmProject::Project(const ICurve3d* pCurve, const IPlane* pPlane) {
    if (!pCurve || !pPlane) return nullptr;
    if (const ILine3d* pLine = pCurve->QueryObject<ILine3d>())
        return ILine2d::Create(LocalPoint(*pPlane, pLine->GetStartPoint()), LocalPoint(*pPlane, pLine->GetEndPoint()));
    if (const IArc3d* pArc = pCurve->QueryObject<IArc3d>())
        return ProjectConic(*pPlane, pArc->GetCenter(), pArc->GetXAxis() * pArc->GetRadius(),
                            pArc->GetYAxis() * pArc->GetRadius(), *pArc);
    if (const IEllipse3d* pEllipse = pCurve->QueryObject<IEllipse3d>())
        return ProjectConic(*pPlane, pEllipse->GetCenter(), pEllipse->GetMajorAxis() * pEllipse->GetMajorRadius(),
                            pEllipse->GetMinorAxis() * pEllipse->GetMinorRadius(), *pEllipse);
    return nullptr;
}

// False does not always mean that the outputs are empty: for a point beyond the plane's range, uv
// and projected still hold the projection. They stay zero when the input itself is refused.
bool AlgorithmProject::Project(const Vector3d& point, const IPlane* pPlane, Vector2d& uv, Vector3d& projected) {
    uv = Vector2d::Zero();
    projected = Vector3d::Zero();
    if (!pPlane || !point.IsFinite()) return false;
    uv = LocalPoint(*pPlane, point);
    projected = pPlane->GetPoint(uv);
    return pPlane->IsInRange(uv);
}

bool AlgorithmProject::Project(const Vector3d& point, const Vector3d& direction, const IPlane* pPlane, Vector2d& uv,
                               Vector3d& projected) {
    uv = Vector2d::Zero();
    projected = Vector3d::Zero();
    const double length = direction.Length();
    if (!pPlane || !point.IsFinite() || !(length > Constants::LENGTH_EPS) || !std::isfinite(length)) return false;
    const Vector3d normal = pPlane->GetNormal();
    const double rate = direction.Dot(normal);
    if (std::fabs(rate) <= ANGLE_EPS * length) return false;
    // The multiple may be negative, so the plane is also met behind the point. From (0,0,5) along
    // (0,0,2) to the plane z = 0 it is -5 / 2 = -2.5, which lands on the origin.
    const Vector3d meeting = point + direction * ((pPlane->GetOrigin() - point).Dot(normal) / rate);
    uv = LocalPoint(*pPlane, meeting);
    projected = pPlane->GetPoint(uv);
    return pPlane->IsInRange(uv);
}

bool AlgorithmIntersect::Intersect(const ILine3d* pLine, const IPlane* pPlane, Vector3d& intersection) {
    intersection = Vector3d::Zero();
    if (!pLine || !pPlane) return false;
    const Vector3d start = pLine->GetStartPoint();
    const Vector3d along = pLine->GetEndPoint() - start;
    const double length = along.Length();
    // Written as a negated comparison so that a NaN length is refused too.
    if (!start.IsFinite() || !(length > Constants::LENGTH_EPS) || !std::isfinite(length)) return false;
    const Vector3d normal = pPlane->GetNormal();
    const double rate = along.Dot(normal);
    if (std::fabs(rate) <= ANGLE_EPS * length) return false;
    // The fraction of the segment, with LENGTH_EPS of slack at either end.
    const double t = (pPlane->GetOrigin() - start).Dot(normal) / rate;
    // t is a fraction of the segment, so the length tolerance is divided by the length: on a
    // segment 10 long it is a tenth of LENGTH_EPS. The hit is not clamped and may lie that little
    // bit past an end.
    const double slack = Constants::LENGTH_EPS / length;
    if (!(t >= -slack && t <= 1 + slack)) return false;
    const Vector3d hit = start + along * t;
    // Unlike Project, a hit outside the plane's range leaves the output at zero.
    if (!pPlane->IsInRange(LocalPoint(*pPlane, hit))) return false;
    intersection = hit;
    return true;
}

// Positive on the side the normal points to. Failure is NaN, which compares unequal even to
// itself, so callers have to test for it with std::isnan.
double GGeoDistance::GPlane2PointDistance(const IGraphicsPlane* pPlane, const Vector3d& point, bool isSigned) {
    if (!pPlane || !point.IsFinite()) return std::numeric_limits<double>::quiet_NaN();
    const double distance = (point - pPlane->GetOrigin()).Dot(pPlane->GetNormal().Normalized());
    return isSigned ? distance : std::fabs(distance);
}

}  // namespace vexa
