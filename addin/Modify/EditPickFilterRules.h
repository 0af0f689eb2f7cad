// The tests the editing tools' pick filters share: the sketch being edited, the geometry of a
// picked node as the filters compare it, and the pick kinds each filter offers.
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IGraphicsArc;
class IGraphicsBRepFace;
class IGraphicsLine;
class IGraphicsNode;
class IGraphicsNodeReference;
class IPickTarget;
}  // namespace vexa

namespace tfam {
class FamSketch;
}

namespace carvel {
namespace PickFilterRules {

// The sketch the document's top edit mode edits; null while none is.
const tfam::FamSketch* CurrentSketch(const vexa::IDocument* pDocument);
bool IsSketchBeingEdited(const vexa::IDocument* pDocument);

// The reference's node placed in the world (the transform it was picked with); null for none.
const vexa::IGraphicsNode* IntersectNode(const vexa::IGraphicsNodeReference& reference, vexa::Coordinate3d& transform);
vexa::Vector3d Transformed(const vexa::Vector3d& vector, const vexa::Coordinate3d& transform);
// A line's end minus its start.
vexa::Vector3d DirectionOf(const vexa::IGraphicsLine& line);
// A face's normal at the default surface parameters.
vexa::Vector3d NormalOf(const vexa::IGraphicsBRepFace& face);
// The face's cylinder's axis; zero for a face without one.
vexa::Vector3d CylinderAxisOf(const vexa::IGraphicsBRepFace& face);
// A planar face that stands at right angles to the work plane (a zero normal takes every face).
bool StandsAcrossWorkPlane(const vexa::Vector3d& faceNormal, const vexa::Vector3d& workPlaneNormal);

/*! The pick kinds: the alignment's six (faces, curves, points, curve ends, curve centres, whole
    elements), the three left for a first reference at a curve's end (curves, points, curve
    ends), and the two of the mirror axis and the trim (curves and faces) with the trim's third
    (whole elements). Each clears the target first (IPickTarget::Clear). */
void EnableAlignmentKinds(vexa::IPickTarget& target);
void EnableCurveEndKinds(vexa::IPickTarget& target);
void EnableCurveAndFaceKinds(vexa::IPickTarget& target);
void EnableCurveFaceAndElementKinds(vexa::IPickTarget& target);

}  // namespace PickFilterRules
}  // namespace carvel
