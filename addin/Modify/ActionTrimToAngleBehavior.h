// The editor's behaviour of the host's trim to a corner: the pick filter of each of its two picks.
#pragma once

#include "vexa/ActionClassicEditing.h"

namespace vexa {

class ActionTrimToAngleBehavior : public IActionTrimToAngleBehavior {
public:
    ~ActionTrimToAngleBehavior() override = default;
    OwnerPtr<IPickFilter> GetFirstPickFilter(IDocument* pDocument) override;
    // A filter holding clones of the first pick's references.
    OwnerPtr<IPickFilter> GetSecondPickFilter(IDocument* pDocument,
                                              const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) override;
};

}  // namespace vexa
