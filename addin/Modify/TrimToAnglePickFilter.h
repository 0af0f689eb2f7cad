// What the trim to a corner may pick: two curves, the second one only where it meets the first.
#pragma once

#include <vector>

#include "vexa/PickFilter.h"

namespace vexa {

class TrimToAnglePickFilter : public PickFilter {
public:
    explicit TrimToAnglePickFilter(IDocument* pDocument) : PickFilter(pDocument) {}
    ~TrimToAnglePickFilter() override = default;

    bool AllowElement(const ElementId& id) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference& reference) override;
    bool SetPickTargetOption(IPickTarget* pTarget) override;

    // Clones of the references of the first pick, in order; none while the first is picked.
    void SetFirstPickedReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references);

private:
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_firstPicked;
};

}  // namespace vexa
