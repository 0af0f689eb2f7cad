/*
 * Searches a form's body for a planar face lying in a given plane. Execute does the shared work:
 * it fetches the body, builds the plane and measures each face's distance to it. Two virtual hooks
 * set the variant: TransformFacePoint shifts the face point before measuring, and IsFaceMatched
 * judges the result. The finder changes nothing in the document.
 */
#include "import/form/MatchedFaceFinder.h"

#include "AddinCommon.h"
#include "import/helper/FormPlacementHelper.h"
#include "tfam/Form.h"
#include "vexa/Document.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/Plane.h"

using namespace vexa;

namespace form {

// The body still belongs to the form, so the returned pointer must not be deleted or kept beyond
// it.
const IGraphicsBRepBody* GetOwnerBody(const IDocument* pDocument, const ElementId& formId, const IGraphicsNode& node) {
    const auto* pForm = pDocument ? dynamic_cast<const tfam::FamForm*>(pDocument->GetElement(formId)) : nullptr;
    const IGraphicsBRepBody* pBody = pForm ? pForm->GetGraphicsBRepBody() : nullptr;
    return pBody && pBody->FindNodeById(node.GetGraphicsNodeId()) ? pBody : nullptr;
}

bool MatchedFaceFinderFromTransformedFormBase::Execute(const Vector3d& origin, const Vector3d& normal,
                                                       const ElementId& formId, const IGraphicsBRepFace*& pFace) const {
    const auto* pForm = m_pDocument ? dynamic_cast<const tfam::FamForm*>(m_pDocument->GetElement(formId)) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pForm, false, L"pForm为空");
    const IGraphicsBRepBody* pBody = pForm->GetGraphicsBRepBody();
    UI_WARN_AND_RETURN_UNLESS(pBody, false, L"pBody为空");
    // The plane has no limits in either direction, so the distance does not depend on how far a
    // face lies from the query origin; nearness is left to the box test.
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    const OwnerPtr<IGraphicsPlane> opPlane = IGraphicsPlane::Create(origin, normal, unbounded, unbounded);
    if (!opPlane) return false;
    for (int i = 0; i < pBody->GetFaceCount(); ++i) {
        const IGraphicsBRepFace* pCandidate = pBody->GetFace(i);
        if (!pCandidate || !pCandidate->IsPlanar()) continue;
        // One point is enough: with parallel normals, a planar face with one point in the plane
        // lies wholly in it.
        Vector3d point = pCandidate->GetOrigin();
        TransformFacePoint(point);
        const double distance = GGeoDistance::GPlane2PointDistance(opPlane.get(), point, false);
        if (!IsFaceMatched(origin, normal, pCandidate->GetNormal(Vector2d(0, 0)), pCandidate->GetBox(), distance))
            continue;
        // pFace is written only on a match; after false it still holds what the caller put there.
        pFace = pCandidate;
        return true;
    }
    return false;
}

void MatchedFaceFinderFromTransformedFormBase::UndoOriginAndSillHeight(Vector3d& point) const {
    // Without a placement helper the point is compared as it stands.
    if (!m_pPlacementHelper) return;
    m_pPlacementHelper->OffsetPointByGenericOrigin(point);
    m_pPlacementHelper->OffsetPointBySillHeight(point);
}

// For a plane through the origin facing along Y, a face point (5,0,3) is at distance 0 and passes,
// while (5,200,3) is at 200 and fails.
bool MatchedFaceFinderFromTransformedFormBase::IsInPlane(const Vector3d& normal, const Vector3d& faceNormal,
                                                         double distance) {
    return Vector3dUtils::IsParallel(normal, faceNormal, Constants::DOUBLE_EPS) && distance < Constants::DOUBLE_EPS;
}

bool MatchedFaceFinderFromTransformedFormBase::IsInPlaneAndBox(const Vector3d& origin, const Vector3d& normal,
                                                               const Vector3d& faceNormal, const Box3d& faceBox,
                                                               double distance) {
    return IsInPlane(normal, faceNormal, distance) && faceBox.Contain(origin, Constants::DOUBLE_EPS);
}

void MatchedFaceFinderFromTransformedForm4Window::TransformFacePoint(Vector3d& point) const {
    if (m_pPlacementHelper) m_pPlacementHelper->OffsetPointBySillHeight(point);
}

bool MatchedFaceFinderFromTransformedForm4Window::IsFaceMatched(const Vector3d& origin, const Vector3d& normal,
                                                                const Vector3d& faceNormal, const Box3d& faceBox,
                                                                double distance) const {
    // The query normal is tested first, so a wall face looking along X is refused whatever the
    // form's faces are.
    return Vector3dUtils::IsParallel(normal, Vector3d(0, 1, 0), Constants::DOUBLE_EPS) &&
           IsInPlaneAndBox(origin, normal, faceNormal, faceBox, distance);
}

}  // namespace form
