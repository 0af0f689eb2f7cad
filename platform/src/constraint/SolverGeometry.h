// What a dimension or constraint reference stands for in space, read from the element it names.
#pragma once

#include "tfam/Dimension.h"
#include "tfam/Solver.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
}

namespace tfam {

struct ResolvedGeometry {
    enum class Kind { None, Plane, Point, Line };
    Kind kind = Kind::None;
    vexa::Vector3d origin, normal;  // a plane
    vexa::Vector3d point;           // a point
    vexa::Vector3d start, end;      // a line
};

// The registered view of a reference to geometry of another area; false when there is none.
bool ViewOfReference(const vexa::IDocument* pDocument, const DimensionReference& reference,
                     SolverGeometryAdapters::View& view);

// False when the element is missing or the reference names nothing this area can read.
bool ResolveReference(const vexa::IDocument* pDocument, const DimensionReference& reference, ResolvedGeometry& geometry);

// The distance between two resolved pieces; NaN for pieces with no distance (crossing planes).
double MeasureDistance(const ResolvedGeometry& a, const ResolvedGeometry& b);

// Levels, the templates' centre planes and planes following a face stay where they are.
bool IsFixedPlane(const vexa::IElement* pElement);

}  // namespace tfam
