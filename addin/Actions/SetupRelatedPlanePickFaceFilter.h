// The face pick of the placement and related-plane tools: planar faces of elements that do not
// depend on the excluded ones.
#pragma once

#include <vector>

#include "vexa/PickFilter.h"

namespace vexa {
class IDocument;
}  // namespace vexa

/*! Lets a face pick take planar faces only, of elements that carry no state flag and are neither
    excluded nor placed on a plane made from an excluded element. */
class SetupRelatedPlanePickFaceFilter : public vexa::IPickFilter {
public:
    explicit SetupRelatedPlanePickFaceFilter(vexa::IDocument* pDocument) : m_pDocument(pDocument) {}
    ~SetupRelatedPlanePickFaceFilter() override = default;
    bool AllowElement(const vexa::ElementId& elementId) override;
    bool AllowGraphicsNode(const vexa::IGraphicsNodeReference& reference) override;
    bool SetPickTargetOption(vexa::IPickTarget* pTarget) override;
    void SetExcludedElementIds(const std::vector<vexa::ElementId>& ids) { m_excludedIds = ids; }

private:
    std::vector<vexa::ElementId> m_excludedIds;
    vexa::IDocument* m_pDocument;
};
