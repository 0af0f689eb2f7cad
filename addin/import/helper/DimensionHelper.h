// The importer's workshop for dimension constraints: the creators of distance chains, angles,
// radii and diameters on graphics node references, the two text conversions of the "Dimensions"
// section and the two maps of the first dimension pass.
#pragma once

#include <string>
#include <vector>

#include "import/dimension/DimensionRecord.h"
#include "tfam/FamilyManager.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa
namespace tfam {
class FamMultiDistanceDimension;
class FamAngleConstraint;
class FamRadiusConstraint;
class FamDiameterConstraint;
}  // namespace tfam

namespace helper {

using GraphicsNodeReferences = std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>;

/*! One per process, pointed at the import whose sections run next; owns nothing. Each creator
    returns the new constraint or null after a developer warning (silently for a wrong number of
    references); what it made before a failure stays in the document. The references stay the
    caller's: the host gets copies. Invalid sketch ids mean outside any sketch. */
class DimensionHelper {
public:
    static DimensionHelper* Get();
    // Stores the three pointers in this order, replacing the previous ones.
    void Init(vexa::IDocument* pDocument, PlaneDimensionedFormMap* pPlaneDimensionedFormMap,
              DimensionRecordMap* pDimensionRecordMap);

    vexa::IDocument* GetDocument() const { return m_pDoc; }
    DimensionRecordMap* GetDimensionRecordMap() const { return m_pDimensionRecordMap; }
    PlaneDimensionedFormMap* GetPlaneDimensionedFormMap() const { return m_pPlaneDimensionedFormMap; }

    // Exact texts; anything else is DimensionCategoryKind_Other, ReferenceKind_Unknown.
    static DimensionCategoryKind GetDimensionCategoryKind(const std::wstring& text);
    static ReferenceKind GetReferenceKind(const std::wstring& text);

    // A chain over two or more references, one segment per neighbouring pair, each labelled.
    tfam::FamMultiDistanceDimension* CreateDistanceConstraint(const vexa::Vector3d& position,
                                                              const vexa::Coordinate3d& coordinate,
                                                              const GraphicsNodeReferences& references,
                                                              const tfam::FamParameterDefinition* pLabel,
                                                              vexa::ElementId sketchId, vexa::ElementId sketchPlaneId);
    // The angle between the first two of two or more references.
    tfam::FamAngleConstraint* CreateAngularConstraint(const vexa::Vector3d& position,
                                                      const vexa::Coordinate3d& coordinate,
                                                      const GraphicsNodeReferences& references,
                                                      const tfam::FamParameterDefinition* pLabel,
                                                      vexa::ElementId sketchId, vexa::ElementId sketchPlaneId);
    // On exactly one reference, a sketch arc.
    tfam::FamRadiusConstraint* CreateRadiusConstraint(const vexa::Vector3d& position,
                                                      const vexa::Coordinate3d& coordinate,
                                                      const GraphicsNodeReferences& references,
                                                      const tfam::FamParameterDefinition* pLabel,
                                                      vexa::ElementId sketchId, vexa::ElementId sketchPlaneId);
    tfam::FamDiameterConstraint* CreateDiameterConstraint(const vexa::Vector3d& position,
                                                          const vexa::Coordinate3d& coordinate,
                                                          const GraphicsNodeReferences& references,
                                                          const tfam::FamParameterDefinition* pLabel,
                                                          vexa::ElementId sketchId, vexa::ElementId sketchPlaneId);
    // An angle between a node of each element, both registered with it.
    static tfam::FamAngleConstraint* CreateAngleConstraint(
        vexa::IDocument* pDocument, vexa::ElementId sketchId, vexa::ElementId sketchPlaneId,
        const vexa::Coordinate3d& coordinate, const vexa::IElement* pFirst, const vexa::GraphicsNodeIdPath& firstIds,
        int firstType, const vexa::IElement* pSecond, const vexa::GraphicsNodeIdPath& secondIds, int secondType);

private:
    DimensionHelper() = default;

    vexa::IDocument* m_pDoc = nullptr;
    PlaneDimensionedFormMap* m_pPlaneDimensionedFormMap = nullptr;
    DimensionRecordMap* m_pDimensionRecordMap = nullptr;
};

}  // namespace helper
