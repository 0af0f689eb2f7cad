// The pick filter of the alignment tools: what the first pick may take (the reference to align
// to) and what the second may take against it (the reference to move).
#pragma once

#include <vector>

#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"

namespace vexa {

class IElement;

class AlignmentPickFilter : public IPickFilter {
public:
    // Switches the six alignment pick kinds on in its own target.
    explicit AlignmentPickFilter(IDocument* pDocument);

    // Every element passes AllowElement.
    void SetAllowAllElements(bool allow) { m_allowAllElements = allow; }
    // While a sketch is edited only its elements pass, and no face is a second reference.
    void SetRestrictToCurrentSketch(bool restrict) { m_restrictToCurrentSketch = restrict; }
    // Takes the target; the old one is destroyed.
    void SetPickTarget(OwnerPtr<IPickTarget> opTarget) { m_opPickTarget = std::move(opTarget); }
    // Stores clones: the filter then judges second picks against the first of them.
    bool SetFirstPickedReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references);
    void SetWorkPlaneNormal(const Vector3d& normal) { m_workPlaneNormal = normal; }

    bool AllowElement(const ElementId& elementId) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference& reference) override;
    bool SetPickTargetOption(IPickTarget* pTarget) override;

    const IPickTarget& GetPickTarget() const { return *m_opPickTarget; }
    bool IsRestrictedToCurrentSketch() const { return m_restrictToCurrentSketch; }
    const Vector3d& GetWorkPlaneNormal() const { return m_workPlaneNormal; }

private:
    bool AllowLine(const IGraphicsNode& node, const Coordinate3d& transform, int type, const IElement* pElement) const;
    bool AllowArc(const IGraphicsNode& node) const;
    bool AllowFace(const IGraphicsNode& node, const Coordinate3d& transform, const IElement* pElement) const;

    const IDocument* m_pDocument;
    Vector3d m_workPlaneNormal;
    OwnerPtr<IPickTarget> m_opPickTarget;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_firstPicked;
    bool m_allowAllElements = false;
    bool m_restrictToCurrentSketch = false;
};

}  // namespace vexa
