/*
 * Answers, without keeping state, the questions the pick filters have in common. The geometry
 * helpers return plain vectors for the caller to compare, and the target helpers set the offered
 * kinds from scratch. A zero vector is at right angles to everything in a dot product test, so
 * callers must keep in mind where zero stands for a missing direction.
 */
#include "Modify/EditPickFilterRules.h"

#include <cmath>

#include "tfam/Sketch.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickTarget.h"

namespace carvel {
namespace PickFilterRules {

using namespace vexa;

const tfam::FamSketch* CurrentSketch(const IDocument* pDocument) {
    // A null document counts as one without a sketch, so callers need not test it first.
    const tfam::FamCurrentSketch* pCurrent = pDocument ? tfam::FamCurrentSketch::Get(pDocument) : nullptr;
    return pCurrent ? pCurrent->GetCurSketchFW() : nullptr;
}

bool IsSketchBeingEdited(const IDocument* pDocument) { return CurrentSketch(pDocument) != nullptr; }

const IGraphicsNode* IntersectNode(const IGraphicsNodeReference& reference, Coordinate3d& transform) {
    return reference.GetIntersectGraphicsNode(&transform);
}

Vector3d Transformed(const Vector3d& vector, const Coordinate3d& transform) {
    return Matrix4d::MakeFromCoordinate(transform).TransformVector(vector);
}

// Not normalised: from (1,1,0) to (4,5,0) the result is (3,4,0) with length 5, so a dot product
// with it scales with the line's length.
Vector3d DirectionOf(const IGraphicsLine& line) { return line.GetEndPoint() - line.GetStartPoint(); }

// One sample is enough for a planar face, whose normal is the same everywhere; on a curved face it
// holds at that one point.
Vector3d NormalOf(const IGraphicsBRepFace& face) { return face.GetNormal(Vector2d()); }

Vector3d CylinderAxisOf(const IGraphicsBRepFace& face) {
    OwnerPtr<ICylinder> opCylinder = GraphicsNodeInternalUtils::GetGmICylinderFromGface(&face);
    return opCylinder ? opCylinder->GetCoordinate().GetZ() : Vector3d();
}

bool StandsAcrossWorkPlane(const Vector3d& faceNormal, const Vector3d& workPlaneNormal) {
    // For unit normals the dot product is the cosine of the angle: 90 degrees gives 0 and passes,
    // 60 degrees gives 0.5 and fails. The absolute value makes the side the face looks to
    // irrelevant.
    return std::fabs(workPlaneNormal.Dot(faceNormal)) < Constants::DOUBLE_EPS;
}

void EnableAlignmentKinds(IPickTarget& target) {
    target.Clear();
    target.EnableFace();
    target.EnableCurve();
    target.EnablePoint();
    target.EnableCurveEndPoint();
    target.EnableCurveCenterPoint();
    target.EnableElement();
}

void EnableCurveEndKinds(IPickTarget& target) {
    target.Clear();
    target.EnableCurve();
    target.EnablePoint();
    target.EnableCurveEndPoint();
}

void EnableCurveAndFaceKinds(IPickTarget& target) {
    target.Clear();
    target.EnableCurve();
    target.EnableFace();
}

void EnableCurveFaceAndElementKinds(IPickTarget& target) {
    // The element kind must be added after this call, because the call clears the target.
    EnableCurveAndFaceKinds(target);
    target.EnableElement();
}

}  // namespace PickFilterRules
}  // namespace carvel
