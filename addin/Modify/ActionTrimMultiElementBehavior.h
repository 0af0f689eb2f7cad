// The editor's behaviour of the host's multi-element trim: the pick filter of each of its picks.
#pragma once

#include "vexa/ActionClassicEditing.h"

namespace vexa {

class ActionTrimMultiElementBehavior : public IActionTrimMultiElementBehavior {
public:
    ~ActionTrimMultiElementBehavior() override = default;
    // A filter for the boundary, unconfigured.
    OwnerPtr<IPickFilter> GetFirstElementPickFilter(IDocument* pDocument) override;
    // A filter that knows the boundary (the first of the first pick) and whether a sketch is edited.
    OwnerPtr<IPickFilter> GetSecondElementPickFilter(
        IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) override;
};

}  // namespace vexa
