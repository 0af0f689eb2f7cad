/*
 * Builds snaps that own the graphics references they were made from, and moves preferred end point
 * candidates to the front of a list. Create refuses an empty list or a null reference, so the
 * accessors and Clone dereference the stored references unchecked.
 */
#include "vexa/Snap.h"

#include <algorithm>

namespace vexa {

OwnerPtr<ISnap> ISnap::Create(int snapType, const Vector3d& snappedPoint,
                              std::vector<OwnerPtr<IGraphicsNodeReference>> references) {
    if (references.empty()) return nullptr;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (!opReference) return nullptr;
    OwnerPtr<ISnap> opSnap(new ISnap(snapType, snappedPoint));
    opSnap->m_references = std::move(references);
    return opSnap;
}

// The pointers are borrowed: the snap keeps ownership, so they must not outlive it.
std::vector<const IGraphicsNodeReference*> ISnap::GetSnapReferences() const {
    std::vector<const IGraphicsNodeReference*> references;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : m_references) references.push_back(opReference.get());
    return references;
}

ElementId ISnap::GetSnappedElementId() const {
    return m_references.empty() ? ElementId() : m_references.front()->GetElementId();
}

OwnerPtr<ISnap> ISnap::Clone() const {
    OwnerPtr<ISnap> opSnap(new ISnap(m_snapType, m_point));
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : m_references)
        opSnap->m_references.push_back(opReference->Clone());
    return opSnap;
}

// Both groups keep their relative order. With only type hash 7 listed, end points with hashes 5,
// 7, 7 become 7, 7, 5; a candidate without a snap goes behind the preferred ones.
void SnapEndPointPriorityTypesPreprocessor::Process(std::vector<SnapCandidate>& candidates) const {
    std::stable_partition(candidates.begin(), candidates.end(), [this](const SnapCandidate& c) {
        return c.opSnap && c.opSnap->GetSnapType() == ST_EndPoint &&
               std::find(m_typeHashes.begin(), m_typeHashes.end(), c.elementTypeHash) != m_typeHashes.end();
    });
}

}  // namespace vexa
