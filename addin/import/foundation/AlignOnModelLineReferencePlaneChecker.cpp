/*
 * Ties imported sketch lines to the mapped reference planes they lie on by adding alignment
 * constraints to the document. Do first turns the dimension records into an index by Revit id and
 * the planes into a PlaneIndex, so that neither is searched in full for each curve. It then takes
 * the curves in map order: a line that a dimension already holds is passed over, the index offers
 * the planes near its start, and an exact distance test on both ends decides. The document, the
 * foundation helper and its two maps are required; the dimension helper may be null.
 */
#include "import/foundation/AlignOnModelLineReferencePlaneChecker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/Regenerator.h"

using namespace vexa;

namespace foundation {

namespace {

constexpr double kEps = Constants::DOUBLE_EPS;
constexpr int kAlignmentConstraint = 20;
// Far above the rounding of an offset taken along a normal, far below any distance the test tells apart.
constexpr double kOffsetSlack = 1e-9;

// A mapped reference plane as the check measures lines against it.
struct MappedPlane {
    // The id goes into the constraint's reference, pPlane gives the normal for the sketch plane
    // test, and opPlane is the form the distance test takes.
    ElementId id;
    const IReferencePlane* pPlane = nullptr;
    OwnerPtr<IGraphicsPlane> opPlane;
};

/*! The mapped planes in map order, grouped by normal and each group sorted by offset along it, so
    that a line visits only the planes within reach of its start; the exact test stays the caller's. */
class PlaneIndex {
public:
    // A map entry whose element is not a reference plane or yields no geometry is left out, so an
    // index into m_planes can differ from the position in the map, though the order is the same.
    PlaneIndex(const IDocument* pDocument, const RevitIdMap& planes) {
        for (const auto& entry : planes) {
            const auto* pPlane = dynamic_cast<const IReferencePlane*>(pDocument->GetElement(entry.second));
            if (!pPlane) continue;
            const OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
            if (!opPlane) continue;
            OwnerPtr<IGraphicsPlane> opGraphicsPlane = IGraphicsPlane::CreateByDirections(
                opPlane->GetOrigin(), opPlane->GetDirectionU(), opPlane->GetDirectionV());
            if (!opGraphicsPlane) continue;
            const Vector3d normal = opGraphicsPlane->GetNormal().Normalized();
            const Vector3d& origin = opGraphicsPlane->GetOrigin();
            // The exact components of the unit normal are the key, without tolerance. Planes whose
            // normals differ in the last digit or point opposite ways fall into separate groups;
            // no plane is lost by that, since Candidates visits each group.
            Group& group = m_groups[{normal.X(), normal.Y(), normal.Z()}];
            group.normal = normal;
            // The farthest origin scales the rounding slack in Candidates, because the error of a
            // dot product grows with the size of its operands.
            group.reach = std::max(group.reach, origin.Length());
            // m_planes.size() is the index this plane is about to get, so this must come before
            // the push_back.
            group.offsets.emplace_back(origin.Dot(normal), m_planes.size());
            m_planes.push_back({entry.second, pPlane, std::move(opGraphicsPlane)});
        }
        // The binary search in Candidates needs ascending offsets.
        for (auto& entry : m_groups) std::sort(entry.second.offsets.begin(), entry.second.offsets.end());
    }

    const MappedPlane& Plane(size_t index) const { return m_planes[index]; }

    // The planes that may hold the point, in map order; none of the others can.
    void Candidates(const Vector3d& point, std::vector<size_t>& found) const {
        found.clear();
        for (const auto& entry : m_groups) {
            const Group& group = entry.second;
            const double offset = point.Dot(group.normal);
            // A NaN or infinite offset cannot be searched for, so the whole group is handed to the
            // caller's exact test.
            if (!std::isfinite(offset)) {
                for (const auto& planeOffset : group.offsets) found.push_back(planeOffset.second);
                continue;
            }
            // With planes at x = 0, 3000 and 6000 and a start of (3000, 500, 0), the offset is
            // 3000 and the slack about 1e-9 * (1 + 3041 + 6000) = 9e-6, so just the middle plane
            // is found.
            const double reach = kEps + kOffsetSlack * (1 + point.Length() + group.reach);
            auto it = std::lower_bound(group.offsets.begin(), group.offsets.end(),
                                       std::make_pair(offset - reach, size_t(0)));
            for (; it != group.offsets.end() && it->first <= offset + reach; ++it) found.push_back(it->second);
        }
        // The groups were visited in order of their normals; sorting the indices restores map
        // order, and with it the order in which constraints are added.
        std::sort(found.begin(), found.end());
    }

private:
    struct Group {
        Vector3d normal;
        double reach = 0;
        std::vector<std::pair<double, size_t>> offsets;
    };

    std::vector<MappedPlane> m_planes;
    std::map<std::tuple<double, double, double>, Group> m_groups;
};

// The records that mention each Revit id, each once, in record order.
using MentionIndex = std::unordered_map<int64_t, std::vector<const DimensionRecord*>>;

MentionIndex IndexMentions(const DimensionRecordMap& records) {
    MentionIndex mentions;
    for (const auto& entry : records)
        for (const DimensionReference& reference : entry.second.references) {
            std::vector<const DimensionRecord*>& list = mentions[reference.id];
            // The references of one record are visited in a row, so comparing with the last entry
            // is enough to keep a record from being listed twice.
            if (list.empty() || list.back() != &entry.second) list.push_back(&entry.second);
        }
    return mentions;
}

// Whether a dimension ties the curve to a mapped reference plane it runs along.
bool IsDimensionedToPlane(IDocument* pDocument, const RevitIdMap& planes, const MentionIndex& mentions,
                          int64_t revitCurveId, const ElementId& curveId) {
    if (revitCurveId < 0) return false;
    const auto mentioning = mentions.find(revitCurveId);
    if (mentioning == mentions.end()) return false;
    for (const DimensionRecord* pRecord : mentioning->second) {
        for (const DimensionReference& reference : pRecord->references) {
            // The curve's own reference and those to other kinds of element say nothing about a
            // plane.
            if (reference.id == revitCurveId || reference.kind != ReferenceKind_ReferencePlane) continue;
            const auto plane = planes.find(reference.id);
            if (plane == planes.end()) continue;
            bool parallel = false;
            // A pair that cannot be judged counts as dimensioned too.
            if (!ImportUtility::AreElementsParallel(pDocument, curveId, plane->second, parallel) || parallel)
                return true;
        }
    }
    return false;
}

}  // namespace

void AlignOnModelLineReferencePlaneChecker::Do() {
    if (!m_pDocument || !m_pFoundationHelper) return;
    const RevitIdMap* pCurves = m_pFoundationHelper->GetCurveMap();
    const RevitIdMap* pPlanes = m_pFoundationHelper->GetReferencePlaneMap();
    if (!pCurves || !pPlanes) return;
    // Held until Do returns, so it covers each constraint added below.
    DontMarkRegenDataIdScope scope(m_pDocument, true);
    const DimensionRecordMap* pRecords = m_pDimensionHelper ? m_pDimensionHelper->GetDimensionRecordMap() : nullptr;
    const MentionIndex mentions = pRecords ? IndexMentions(*pRecords) : MentionIndex();
    // Adding alignments moves nothing: the planes are measured once.
    const PlaneIndex index(m_pDocument, *pPlanes);
    std::vector<size_t> candidates;
    for (const auto& curve : *pCurves) {
        const ElementId& lineId = curve.second;
        // One dimension to a parallel plane excludes the line from alignment with every plane, not
        // just the dimensioned one.
        if (IsDimensionedToPlane(m_pDocument, *pPlanes, mentions, curve.first, lineId)) continue;
        const auto* pLine = dynamic_cast<const tfam::Fam2DSketchLine*>(m_pDocument->GetElement(lineId));
        if (!pLine) continue;
        const Vector3d start = pLine->GetStartPoint();
        const Vector3d end = pLine->GetEndPoint();
        index.Candidates(start, candidates);
        for (const size_t candidate : candidates) {
            const MappedPlane& plane = index.Plane(candidate);
            // A line from (0, 0, 0) to (5, 0, 0) starts on the plane x = 0 but ends 5 away from
            // it, so both ends are tested. Written as a negated <=, the test also rejects a NaN
            // distance.
            if (!(GGeoDistance::GPlane2PointDistance(plane.opPlane.get(), start, false) <= kEps) ||
                !(GGeoDistance::GPlane2PointDistance(plane.opPlane.get(), end, false) <= kEps))
                continue;
            ElementId sketchId;
            ElementId sketchPlaneId;
            m_pFoundationHelper->IsIdInSketch(lineId, sketchId, sketchPlaneId);
            Coordinate3d coordinate;
            // Without a valid sketch plane the constraint gets the default coordinate, and the
            // parallel test below does not apply.
            if (sketchPlaneId.IsValid()) {
                const auto* pSketchPlane =
                    dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(sketchPlaneId));
                UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
                coordinate = pSketchPlane->GetPlane();
                // A sketch drawn at z = 0 lies wholly in a reference plane at z = 0, wherever its
                // lines run. Aligning to such a plane would fix nothing within the sketch.
                if (Vector3dUtils::IsParallel(plane.pPlane->GetNormal(), coordinate.GetZ(), kEps)) continue;
            }
            const OwnerPtr<IGraphicsNodeReference> opPlaneReference =
                IGraphicsNodeReference::Create(plane.id, GraphicsNodeId(1), 0);
            const OwnerPtr<IGraphicsNodeReference> opLineReference =
                IGraphicsNodeReference::Create(lineId, GraphicsNodeId(1), 0);
            tfam::ConstraintUtility::AddGeometryConstraint(m_pDocument, kAlignmentConstraint, opPlaneReference.get(),
                                                           opLineReference.get(), sketchPlaneId, sketchId, coordinate);
        }
    }
}

}  // namespace foundation
