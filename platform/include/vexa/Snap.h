// Snaps: what a picked point was drawn to (an end point, a plane, where two planes cross), the
// candidates a pick weighs, and the pre-processors tools rank them with.
#pragma once

#include <cstdint>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {

// What a snap hit.
enum SnapType : int {
    ST_None = 0,
    // An end (or centre) point of a curve: one reference, to the curve node with the point type.
    ST_EndPoint = 1,
    // A reference plane: one reference, to the plane element.
    ST_OnPlane = 2,
    // The line where two reference planes cross: a reference to each plane.
    ST_PlanesIntersection = 3
};

/*! A snapped point and the geometry it was drawn to. */
class ISnap : public IObject {
public:
    // Null for no references.
    static OwnerPtr<ISnap> Create(int snapType, const Vector3d& snappedPoint,
                                  std::vector<OwnerPtr<IGraphicsNodeReference>> references);

    int GetSnapType() const { return m_snapType; }
    const Vector3d& GetSnappedPoint() const { return m_point; }
    // What it hit, in the order SnapType gives.
    std::vector<const IGraphicsNodeReference*> GetSnapReferences() const;
    // The element of the first reference.
    ElementId GetSnappedElementId() const;
    OwnerPtr<ISnap> Clone() const;

private:
    ISnap(int snapType, const Vector3d& point) : m_snapType(snapType), m_point(point) {}
    int m_snapType = ST_None;
    Vector3d m_point;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_references;
};

/*! A snap a pick could take: the snap, how far from the cursor it lies (in model units), and the
    type hash of the element it hit (typeid(kind).hash_code()). */
struct SnapCandidate {
    OwnerPtr<ISnap> opSnap;
    double distance = 0;
    uint64_t elementTypeHash = 0;
};

/*! Reorders the candidates of one pick, best first; the pick takes the first. They arrive end
    points first, then crossings of planes, then single planes, each nearest first. */
class ISnapCandidatesPreprocessor {
public:
    virtual ~ISnapCandidatesPreprocessor() = default;
    virtual void Process(std::vector<SnapCandidate>& candidates) const = 0;
};

/*! Puts the end points of elements of the given kinds (type hashes) before every other candidate,
    keeping the order within each group. */
class SnapEndPointPriorityTypesPreprocessor : public ISnapCandidatesPreprocessor {
public:
    explicit SnapEndPointPriorityTypesPreprocessor(std::vector<uint64_t> typeHashes)
        : m_typeHashes(std::move(typeHashes)) {}
    void Process(std::vector<SnapCandidate>& candidates) const override;
    const std::vector<uint64_t>& GetTypeHashes() const { return m_typeHashes; }

private:
    std::vector<uint64_t> m_typeHashes;
};

}  // namespace vexa
