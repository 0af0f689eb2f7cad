// Projections onto planes and intersections with them.
#pragma once

#include "vexa/Core.h"
#include "vexa/Curve2d.h"
#include "vexa/Curve3d.h"
#include "vexa/Geometry.h"
#include "vexa/Plane.h"

namespace vexa {

class AlgorithmProject {
public:
    /*! The curve taken perpendicularly onto the plane, as a 2D curve in the plane's (u, v): a line
        stays a line, an arc or ellipse becomes an arc when it stays round and an ellipse otherwise.
        Null when it collapses (a line along the normal, an arc seen edge-on) or for any other curve.
        The plane's ranges do not clip it. */
    static OwnerPtr<ICurve2d> Project(const ICurve3d* pCurve, const IPlane* pPlane);
    /*! The foot of the perpendicular from the point, in (u, v) and in space. False when the point or
        plane is missing or no number (both left zero), or the foot lies outside the plane's ranges
        (both still set). */
    static bool Project(const Vector3d& point, const IPlane* pPlane, Vector2d& uv, Vector3d& projected);
    /*! Where the line through the point along the direction meets the plane, in (u, v) and in space.
        False, both left zero, when the point, direction or plane is missing or no number, or the
        direction has no length or runs along the plane; false with both set when the meeting point
        lies outside the plane's ranges. */
    static bool Project(const Vector3d& point, const Vector3d& direction, const IPlane* pPlane, Vector2d& uv,
                        Vector3d& projected);
};

class AlgorithmIntersect {
public:
    /*! Where the segment meets the plane within the segment and the plane's ranges. False, with the
        zero vector, when it misses them, runs parallel to the plane (lying in it too) or has no length. */
    static bool Intersect(const ILine3d* pLine, const IPlane* pPlane, Vector3d& intersection);
};

class GGeoDistance {
public:
    /*! The distance of the point from the unbounded plane: signed (positive on the side its normal
        U × V points to) when asked, else its size. NaN for no plane or a point that is no number. */
    static double GPlane2PointDistance(const IGraphicsPlane* pPlane, const Vector3d& point, bool isSigned);
};

}  // namespace vexa
