#include "import/foundation/AlignOnModelLineReferencePlaneChecker.h"

#include <algorithm>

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

bool Mentions(const DimensionRecord& record, int64_t revitId) {
    return std::any_of(record.references.begin(), record.references.end(),
                       [revitId](const DimensionReference& r) { return r.id == revitId; });
}

}  // namespace

bool AlignOnModelLineReferencePlaneChecker::IsDimensionedToPlane(int64_t revitCurveId, const ElementId& curveId) const {
    const DimensionRecordMap* pRecords = m_pDimensionHelper ? m_pDimensionHelper->GetDimensionRecordMap() : nullptr;
    const RevitIdMap* pPlanes = m_pFoundationHelper->GetReferencePlaneMap();
    if (!pRecords || !pPlanes || revitCurveId < 0) return false;
    for (const auto& entry : *pRecords) {
        const DimensionRecord& record = entry.second;
        if (!Mentions(record, revitCurveId)) continue;
        for (const DimensionReference& reference : record.references) {
            if (reference.id == revitCurveId || reference.kind != ReferenceKind_ReferencePlane) continue;
            const auto plane = pPlanes->find(reference.id);
            if (plane == pPlanes->end()) continue;
            bool parallel = false;
            // A pair that cannot be judged counts as dimensioned too.
            if (!ImportUtility::AreElementsParallel(m_pDocument, curveId, plane->second, parallel) || parallel)
                return true;
        }
    }
    return false;
}

void AlignOnModelLineReferencePlaneChecker::Do() {
    if (!m_pDocument || !m_pFoundationHelper) return;
    const RevitIdMap* pCurves = m_pFoundationHelper->GetCurveMap();
    const RevitIdMap* pPlanes = m_pFoundationHelper->GetReferencePlaneMap();
    if (!pCurves || !pPlanes) return;
    DontMarkRegenDataIdScope scope(m_pDocument, true);
    for (const auto& curve : *pCurves) {
        const ElementId& lineId = curve.second;
        if (IsDimensionedToPlane(curve.first, lineId)) continue;
        const auto* pLine = dynamic_cast<const tfam::Fam2DSketchLine*>(m_pDocument->GetElement(lineId));
        if (!pLine) continue;
        const Vector3d start = pLine->GetStartPoint();
        const Vector3d end = pLine->GetEndPoint();
        for (const auto& entry : *pPlanes) {
            const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pDocument->GetElement(entry.second));
            if (!pPlane) continue;
            const OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
            if (!opPlane) continue;
            const OwnerPtr<IGraphicsPlane> opGraphicsPlane = IGraphicsPlane::CreateByDirections(
                opPlane->GetOrigin(), opPlane->GetDirectionU(), opPlane->GetDirectionV());
            if (!opGraphicsPlane) continue;
            if (!(GGeoDistance::GPlane2PointDistance(opGraphicsPlane.get(), start, false) <= kEps) ||
                !(GGeoDistance::GPlane2PointDistance(opGraphicsPlane.get(), end, false) <= kEps))
                continue;
            ElementId sketchId;
            ElementId sketchPlaneId;
            m_pFoundationHelper->IsIdInSketch(lineId, sketchId, sketchPlaneId);
            Coordinate3d coordinate;
            if (sketchPlaneId.IsValid()) {
                const auto* pSketchPlane =
                    dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(sketchPlaneId));
                UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
                coordinate = pSketchPlane->GetPlane();
                if (Vector3dUtils::IsParallel(pPlane->GetNormal(), coordinate.GetZ(), kEps)) continue;
            }
            const OwnerPtr<IGraphicsNodeReference> opPlaneReference =
                IGraphicsNodeReference::Create(entry.second, GraphicsNodeId(1), 0);
            const OwnerPtr<IGraphicsNodeReference> opLineReference =
                IGraphicsNodeReference::Create(lineId, GraphicsNodeId(1), 0);
            tfam::ConstraintUtility::AddGeometryConstraint(m_pDocument, kAlignmentConstraint, opPlaneReference.get(),
                                                           opLineReference.get(), sketchPlaneId, sketchId, coordinate);
        }
    }
}

}  // namespace foundation
