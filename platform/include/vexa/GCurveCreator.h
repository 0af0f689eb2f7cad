// Makers of graphics curves for preview.
#pragma once

#include "vexa/GraphicsNodes.h"

namespace vexa {

class GCurveCreator {
public:
    // Null when the two points coincide.
    static OwnerPtr<IGraphicsLine> CreateGLine(const Vector3d& start, const Vector3d& end);
    // The arc from start through onArc to end; null when the points are collinear or coincide.
    static OwnerPtr<IGraphicsArc> CreateGArcBy3Points(const Vector3d& start, const Vector3d& onArc, const Vector3d& end);
    // Null for a zero normal or a radius that is not positive.
    static OwnerPtr<IGraphicsArc> CreateGCircle(const Vector3d& center, const Vector3d& normal, double radius);
};

}  // namespace vexa
