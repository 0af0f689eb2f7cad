// Snapping a picked point in a view to the geometry near it, within the global snap settings.
#pragma once

#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/Snap.h"

namespace vexa {

class IUiView;

/*! What a point picked in a view snaps to: the end points of curve elements (model lines,
    reference lines, sketch curves; while end-point snapping is on), the line where two reference
    planes seen edge-on cross (while intersection snapping is on) and a single such plane. Only
    what lies within the snap distance of the point (the settings' pixels as wide as the view
    shows them, measured across the view direction) and what the view shows counts; nothing snaps
    while snapping is off. */
class SnapUtils {
public:
    // Every snap the point could take, in the order ISnapCandidatesPreprocessor describes.
    static std::vector<SnapCandidate> CollectSnapCandidates(IUiView* pView, const Vector3d& point);
    // The snap the point takes: the first candidate once the pre-processor (may be null) ranked
    // them; null when none.
    static OwnerPtr<ISnap> Snap(IUiView* pView, const Vector3d& point, const ISnapCandidatesPreprocessor* pPreprocessor);
};

}  // namespace vexa
