// The mirror axis filter of the classic and the dynamic-panel mirror tools.
#pragma once

#include <vector>

#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"

namespace tfam {

/*! Curves of curve kind 0, straight edges and planar faces standing at right angles to the work
    plane; while a sketch is edited, not the objects themselves. It keeps nothing of the document. */
class MirrorPickFilter : public vexa::IPickFilter {
public:
    explicit MirrorPickFilter(vexa::IDocument*) {}
    ~MirrorPickFilter() override = default;

    void SetWorkPlaneNormal(const vexa::Vector3d& normal) { m_workPlaneNormal = normal; }
    // Copies of the objects, replacing those held before.
    void SetObjects(const std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>& objects);
    void SetAllowElements(bool allow) { m_acceptingElements = allow; }
    void SetExcludeObjects(bool exclude) { m_excludingObjects = exclude; }

    bool AllowElement(const vexa::ElementId&) override { return m_acceptingElements; }
    bool AllowGraphicsNode(const vexa::IGraphicsNodeReference& candidate) override;
    // The two kinds of the axis: curves (with edges) and faces.
    bool SetPickTargetOption(vexa::IPickTarget* pTarget) override;

    // The filter the mirror tools pick their axis with: the current view's work plane, the
    // objects excluded while a sketch is edited; null, with a warning, without them.
    static vexa::OwnerPtr<vexa::IPickFilter> CreateAxisFilter(
        vexa::IDocument* pDocument, const std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>& objects);

private:
    vexa::Vector3d m_workPlaneNormal;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_objects;
    bool m_acceptingElements = false;
    bool m_excludingObjects = false;
};

}  // namespace tfam
