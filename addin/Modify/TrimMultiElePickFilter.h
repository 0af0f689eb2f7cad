// What the multi-element trim may pick: first the boundary, then what is trimmed or extended to it.
#pragma once

#include "vexa/PickFilter.h"

namespace vexa {

class TrimMultiElePickFilter : public PickFilter {
public:
    explicit TrimMultiElePickFilter(IDocument* pDocument);
    ~TrimMultiElePickFilter() override = default;

    bool AllowElement(const ElementId& id) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference& candidate) override;
    bool SetPickTargetOption(IPickTarget* pTarget) override;

    // The boundary picked first; a filter with a valid one serves the second pick.
    void SetBoundaryReference(const IGraphicsNodeReference& boundary) { m_opBoundary->Set(boundary); }
    void SetSketchEditing(bool editing) { m_isSketchEditing = editing; }

private:
    bool IsSecondPick() const { return m_opBoundary->IsValid(); }

    OwnerPtr<IGraphicsNodeReference> m_opBoundary;
    bool m_isSketchEditing = false;
};

}  // namespace vexa
