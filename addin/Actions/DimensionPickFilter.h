// What the dimension tool's reference picks take.
#pragma once

#include <cstdint>

#include "vexa/PickFilter.h"

namespace vexa {

/*! Never a dimension's drawing. Lines, curves, points on them (arcs only by a point) and planar
    faces standing on the work plane; in stage 1 not the first reference or its node, and not a
    direction that crosses the first one's. */
class DimensionPickFilter : public PickFilter {
public:
    explicit DimensionPickFilter(IDocument* pDocument);
    ~DimensionPickFilter() override;

    bool AllowElement(const ElementId& elementId) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference& candidate) override;
    bool SetPickTargetOption(IPickTarget* pTarget) override;

    void SetWorkPlaneNormal(const Vector3d& normal) { m_workPlaneNormal = normal; }
    void SetStage(int32_t stage) { m_stage = stage; }
    void SetFirstDirection(const Vector3d& direction) { m_firstDirection = direction; }
    // Borrowed; it outlives the pick.
    void SetFirstReference(const IGraphicsNodeReference* pReference) { m_pFirstReference = pReference; }

private:
    Vector3d m_workPlaneNormal;
    int32_t m_stage = 0;
    Vector3d m_firstDirection;
    const IGraphicsNodeReference* m_pFirstReference = nullptr;
};

}  // namespace vexa
