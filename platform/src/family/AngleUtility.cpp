/*
 * Turns picked graphics into straight lines on a measuring plane and finds where two lines meet. A
 * planar face contributes its trace on the plane and a straight edge or curve its projection; the
 * line then runs from the picked position to the farther end. CalIntersectPoint takes lines as
 * endless, so the segments themselves need not touch.
 */
#include "tfam/AngleUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vexa;

namespace {

// The straight curve a line-like node carries, if it carries one.
bool StraightSegmentOf(const IGraphicsNode* pNode, Vector3d& start, Vector3d& end) {
    if (const IGraphicsLine* pLine = pNode->QueryObject<IGraphicsLine>()) {
        start = pLine->GetStartPoint();
        end = pLine->GetEndPoint();
        return true;
    }
    const ICurve3d* pCurve = nullptr;
    if (const IGraphicsCurve3d* pGCurve = pNode->QueryObject<IGraphicsCurve3d>()) pCurve = pGCurve->GetCurve();
    if (const IGraphicsBRepEdge* pEdge = pNode->QueryObject<IGraphicsBRepEdge>()) pCurve = pEdge->GetCurve();
    // Only a curve that is itself a line is accepted. An arc is refused rather than replaced by
    // its chord.
    if (!pCurve || !pCurve->QueryObject<ILine3d>()) return false;
    start = pCurve->GetStartPoint();
    end = pCurve->GetEndPoint();
    return true;
}

// The trace of a planar face on the plane, over the width of the face.
bool FaceTrace(const IGraphicsBRepFace& face, const Coordinate3d& coordinates, Vector3d& start, Vector3d& end) {
    if (!face.IsPlanar()) return false;
    const Vector3d n1 = face.GetNormal(Vector2d(0, 0));
    const Vector3d n2 = coordinates.GetZ();
    // The cross product runs along the line shared by both planes. Its squared length is the
    // squared sine of the angle between them, so a value near zero means parallel planes with no
    // single trace.
    Vector3d direction = n1.Cross(n2);
    const double sqr = direction.SqrLength();
    if (sqr < Constants::DOUBLE_EPS) return false;
    // The point of both planes nearest the world origin, then the one nearest the face's corner.
    const double d1 = n1.Dot(face.GetPoint(Vector2d(0, 0)));
    const double d2 = n2.Dot(coordinates.GetOrigin());
    const double c = n1.Dot(n2);
    // Solves for the combination of the two unit normals that lies on both planes. With n1 =
    // (1,0,0), d1 = 2, n2 = (0,0,1) and d2 = 3, c is 0 and sqr is 1, which gives (2,0,3).
    const Vector3d onBoth = (n1 * (d1 - d2 * c) + n2 * (d2 - d1 * c)) / sqr;
    direction.Normalize();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Vector3d& corner : face.GetCornerPoints()) {
        // Measures each corner along the trace. Corners at -1, 4 and 2 make a segment from -1 to
        // 4.
        const double t = (corner - onBoth).Dot(direction);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    start = onBoth + direction * low;
    end = onBoth + direction * high;
    return true;
}

}  // namespace

bool AngleUtility::GetGraphicsLineFromNodeReference(OwnerPtr<IGraphicsLine>& line,
                                                    const IGraphicsNodeReference* pReference,
                                                    const Coordinate3d& coordinates) {
    // Cleared first, so that a failed call never leaves the caller with an old line.
    line.Reset();
    const IGraphicsNode* pNode = pReference ? pReference->GetUntransformedIntersectGraphicsNode() : nullptr;
    if (!pNode) return false;
    Vector3d start;
    Vector3d end;
    if (const IGraphicsBRepFace* pFace = pNode->QueryObject<IGraphicsBRepFace>()) {
        if (!FaceTrace(*pFace, coordinates, start, end)) return false;
    } else {
        if (!StraightSegmentOf(pNode, start, end)) return false;
        // A face's trace already lies on the plane, but an edge may not. An edge at right angles
        // to the plane shrinks to a point here and is refused by the length check below.
        start = coordinates.ProjectOntoXYPlane(start);
        end = coordinates.ProjectOntoXYPlane(end);
    }
    if (Vector3dUtils::SqrDistance(start, end) < Constants::MIN_MODEL_SIZE) return false;
    // The origin is the arm point of an angle measured on this line.
    const Vector3d direction = (end - start).Normalized();
    Vector3d origin = (start + end) * 0.5;
    if (pReference->HasPickedPoint()) {
        const Vector3d picked = coordinates.ProjectOntoXYPlane(pReference->GetPickedPoint());
        // Slides the pick onto the line without limiting it to the segment. From (0,0,0) to
        // (10,0,0), a pick at (3,4,0) gives the origin (3,0,0). Without a pick the midpoint is
        // used.
        origin = start + direction * (picked - start).Dot(direction);
    }
    // The farther end is at least half the segment away, so the new line cannot have zero length.
    const Vector3d farEnd = Vector3dUtils::SqrDistance(origin, start) > Vector3dUtils::SqrDistance(origin, end) ? start : end;
    line = IGraphicsLine::Create(origin, farEnd);
    return true;
}

bool AngleUtility::CalIntersectPoint(const IGraphicsLine* pLine1, const IGraphicsLine* pLine2, Vector3d& point) {
    if (!pLine1 || !pLine2) return false;
    const Vector3d d1 = pLine1->GetDirection();
    const Vector3d d2 = pLine2->GetDirection();
    // Parallel lines have to be excluded here because they would make the denominator below zero.
    if (d1.IsZero() || d2.IsZero() || Vector3dUtils::IsParallel(d1, d2)) return false;
    // Nearest points of the two lines; they meet when those coincide.
    const Vector3d w = pLine1->GetOrigin() - pLine2->GetOrigin();
    // These formulas need unit directions. For a line from (0,0,0) along x and one from (3,-2,0)
    // along y, w is (-3,2,0) and b is 0, so t1 is 3 and t2 is 2, and both points are (3,0,0).
    const double b = d1.Dot(d2);
    const double denominator = 1 - b * b;
    const double t1 = (b * d2.Dot(w) - d1.Dot(w)) / denominator;
    const double t2 = (d2.Dot(w) - b * d1.Dot(w)) / denominator;
    const Vector3d p1 = pLine1->GetOrigin() + d1 * t1;
    const Vector3d p2 = pLine2->GetOrigin() + d2 * t2;
    // In space two lines can pass without meeting; a gap beyond the tolerance counts as no
    // intersection and leaves point unchanged.
    if (!Vector3dUtils::IsEqual(p1, p2, Constants::LENGTH_EPS)) return false;
    point = (p1 + p2) * 0.5;
    return true;
}
