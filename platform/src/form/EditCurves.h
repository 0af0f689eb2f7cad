// Lines and arcs of the elements the trims and offsets edit, in the work plane's coordinates.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Curve3d.h"
#include "vexa/Geometry.h"

namespace vexa {

class IDocument;
class IElement;
class IGraphicsNode;
class IGraphicsNodeReference;

namespace EditCurves {

// Writes the reason and answers false.
inline bool Fail(std::wstring* pErrorText, const std::wstring& text) {
    if (pErrorText) *pErrorText = text;
    return false;
}

/*! A line or an arc in a plane's XY, at the height z above it. A point of it is named by its
    parameter u from the start: the length along a line, the angle turned along an arc (the arc's
    own way round), 0 to GetLength(). */
struct Curve {
    bool isArc = false;
    Vector2d start, end;  // a line
    Vector2d centre;      // an arc
    double radius = 0, startAngle = 0, sweep = 0;
    bool ccw = true;
    double z = 0;

    double GetLength() const { return isArc ? sweep : (end - start).Length(); }
    Vector2d PointAt(double u) const;
    // The parameter of the point on the whole line or circle nearest to p; an arc's in [0, 2π).
    double ParameterOf(const Vector2d& p) const;
    // The part from u0 to u1 (u0 < u1; an arc's may start below 0).
    Curve Part(double u0, double u1) const;
};

// The curve, a line or an arc in a plane parallel to the frame's XY; false for another one.
bool FromCurve3d(const ICurve3d& curve, const Coordinate3d& frame, Curve& result);
// The curve in the world; null for a degenerate one.
OwnerPtr<ICurve3d> ToCurve3d(const Curve& curve, const Coordinate3d& frame);
// The line (2000 long) where the plane through the point with the normal meets the frame's XY;
// false when they are parallel.
bool PlaneTrace(const Vector3d& point, const Vector3d& normal, const Coordinate3d& frame, Curve& trace);
// Where the two curves, taken whole (lines without ends, arcs as circles), meet.
std::vector<Vector2d> Intersections(const Curve& a, const Curve& b);

// The curve an element is edited by, in the world: a curve element's, a wall's location line.
OwnerPtr<ICurve3d> ElementCurve3d(const IDocument* pDocument, const IElement* pElement);
// Gives the element (modifiable) that curve; false, with the reason, otherwise.
bool SetElementCurve3d(IDocument* pDocument, IElement* pElement, const ICurve3d& curve, std::wstring* pErrorText);

// The graphics node a reference names, as a pick hands it over or as the element's shape has it now.
const IGraphicsNode* NodeOf(const IDocument* pDocument, const IGraphicsNodeReference& reference);
// A graphics line or arc, or a graphics curve or edge of a line or arc, as a curve in the world.
OwnerPtr<ICurve3d> CurveOfNode(const IGraphicsNode* pNode);

}  // namespace EditCurves

}  // namespace vexa
