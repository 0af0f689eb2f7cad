// What the offset tools may pick: the elements one of its judgers allows, with the edit mode's and
// the copy mode's rules. The classic and the dynamic-panel offset share it.
#pragma once

#include <vector>

#include "vexa/PickFilter.h"

namespace vexa {

class OffsetPickFilter : public PickFilter {
public:
    explicit OffsetPickFilter(IDocument* pDocument) : PickFilter(pDocument) {}
    // The filter of the offset tools: the document's judgers, in that copy mode.
    static OwnerPtr<IPickFilter> CreateForDocument(IDocument* pDocument, bool copy);
    ~OffsetPickFilter() override = default;

    bool AllowElement(const ElementId& id) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference&) override { return true; }

    void AddJudger(OwnerPtr<IAllowedElementJudgerForPickFilter> opJudger) { m_judgers.push_back(std::move(opJudger)); }
    void SetCopyMode(bool copy) { m_isCopy = copy; }
    // The judgers of the document's kind, in order (a family's sketch curves, planes and lines;
    // a project's instances, levels, model lines and planes).
    void AddJudgersForDocument(const IDocument* pDocument);

private:
    std::vector<OwnerPtr<IAllowedElementJudgerForPickFilter>> m_judgers;
    bool m_isCopy = false;
};

}  // namespace vexa
