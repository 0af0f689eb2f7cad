// What the angle tool may pick: lines, and planar faces standing upright on the work plane.
#pragma once

#include "vexa/Geometry.h"
#include "vexa/PickFilter.h"

namespace cmds {

/*! For the second pick it also refuses the element of the first line, so the two lines come
    from two elements. */
class MeasureAngleFilter : public vexa::PickFilter {
public:
    explicit MeasureAngleFilter(vexa::IDocument* pDocument);
    ~MeasureAngleFilter() override;

    bool AllowElement(const vexa::ElementId& elementId) override;
    bool AllowGraphicsNode(const vexa::IGraphicsNodeReference& reference) override;
    bool SetPickTargetOption(vexa::IPickTarget* pTarget) override;

    void SetWorkPlaneNormal(const vexa::Vector3d& normal) { m_workPlaneNormal = normal; }
    void SetFirstLineReference(const vexa::IGraphicsNodeReference& reference) { m_firstLineRef->Set(reference); }

private:
    vexa::Vector3d m_workPlaneNormal;
    vexa::OwnerPtr<vexa::IGraphicsNodeReference> m_firstLineRef;
};

}  // namespace cmds
