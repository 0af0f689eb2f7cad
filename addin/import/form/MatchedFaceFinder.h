// The face of an imported form that lies in a plane given in the package's coordinates: the face
// points are moved back by the placement offsets the form got, then compared with the plane.
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IGraphicsBRepFace;
class IGraphicsBRepBody;
class IGraphicsNode;
}  // namespace vexa
class FormPlacementHelper;

namespace form {

/*! The body of the form that holds the face or edge node (by its id); null for an element that is
    no form or a node its body lacks. */
const vexa::IGraphicsBRepBody* GetOwnerBody(const vexa::IDocument* pDocument, const vexa::ElementId& formId,
                                            const vexa::IGraphicsNode& node);

/*! The first planar face of the form's body, in body order, that the variant accepts. */
class MatchedFaceFinderFromTransformedFormBase {
public:
    MatchedFaceFinderFromTransformedFormBase(vexa::IDocument* pDocument, FormPlacementHelper* pPlacementHelper)
        : m_pDocument(pDocument), m_pPlacementHelper(pPlacementHelper) {}
    virtual ~MatchedFaceFinderFromTransformedFormBase() = default;

    // False after a warning for a form or body that is none, false when no face matches.
    bool Execute(const vexa::Vector3d& origin, const vexa::Vector3d& normal, const vexa::ElementId& formId,
                 const vexa::IGraphicsBRepFace*& pFace) const;

protected:
    virtual void TransformFacePoint(vexa::Vector3d& point) const = 0;
    virtual bool IsFaceMatched(const vexa::Vector3d& origin, const vexa::Vector3d& normal,
                               const vexa::Vector3d& faceNormal, const vexa::Box3d& faceBox, double distance) const = 0;

    // Both offsets undone.
    void UndoOriginAndSillHeight(vexa::Vector3d& point) const;
    // Parallel normals, the face point in the plane.
    static bool IsInPlane(const vexa::Vector3d& normal, const vexa::Vector3d& faceNormal, double distance);
    // The same, with the query origin in the face's box.
    static bool IsInPlaneAndBox(const vexa::Vector3d& origin, const vexa::Vector3d& normal,
                                const vexa::Vector3d& faceNormal, const vexa::Box3d& faceBox, double distance);

    vexa::IDocument* m_pDocument;
    FormPlacementHelper* m_pPlacementHelper;
};

/*! Both offsets undone; the face's box must hold the query origin. */
class MatchedFaceFinderFromTransformedForm : public MatchedFaceFinderFromTransformedFormBase {
public:
    using MatchedFaceFinderFromTransformedFormBase::MatchedFaceFinderFromTransformedFormBase;

protected:
    void TransformFacePoint(vexa::Vector3d& point) const override { UndoOriginAndSillHeight(point); }
    bool IsFaceMatched(const vexa::Vector3d& origin, const vexa::Vector3d& normal, const vexa::Vector3d& faceNormal,
                       const vexa::Box3d& faceBox, double distance) const override {
        return IsInPlaneAndBox(origin, normal, faceNormal, faceBox, distance);
    }
};

/*! The sill height undone; only planes facing along Y (the wall's faces), box as the base. */
class MatchedFaceFinderFromTransformedForm4Window : public MatchedFaceFinderFromTransformedFormBase {
public:
    using MatchedFaceFinderFromTransformedFormBase::MatchedFaceFinderFromTransformedFormBase;

protected:
    void TransformFacePoint(vexa::Vector3d& point) const override;
    bool IsFaceMatched(const vexa::Vector3d& origin, const vexa::Vector3d& normal, const vexa::Vector3d& faceNormal,
                       const vexa::Box3d& faceBox, double distance) const override;
};

/*! Nothing undone; any face in the plane, wherever the origin lies. */
class MatchedFaceFinderFromTransformedForm4Instance : public MatchedFaceFinderFromTransformedFormBase {
public:
    using MatchedFaceFinderFromTransformedFormBase::MatchedFaceFinderFromTransformedFormBase;

protected:
    void TransformFacePoint(vexa::Vector3d&) const override {}
    bool IsFaceMatched(const vexa::Vector3d&, const vexa::Vector3d& normal, const vexa::Vector3d& faceNormal,
                       const vexa::Box3d&, double distance) const override {
        return IsInPlane(normal, faceNormal, distance);
    }
};

/*! Both offsets undone; a face whose box holds the origin, else any face in the plane. */
class MatchedFaceFinderFromTransformedFormMaybeWithoutBox : public MatchedFaceFinderFromTransformedFormBase {
public:
    using MatchedFaceFinderFromTransformedFormBase::MatchedFaceFinderFromTransformedFormBase;

protected:
    void TransformFacePoint(vexa::Vector3d& point) const override { UndoOriginAndSillHeight(point); }
    bool IsFaceMatched(const vexa::Vector3d& origin, const vexa::Vector3d& normal, const vexa::Vector3d& faceNormal,
                       const vexa::Box3d& faceBox, double distance) const override {
        return IsInPlaneAndBox(origin, normal, faceNormal, faceBox, distance) ||
               IsInPlane(normal, faceNormal, distance);
    }
};

}  // namespace form
