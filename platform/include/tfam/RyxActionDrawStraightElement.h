// The straight-line drawing tool of the new UI generation.
#pragma once

#include "vexa/ActionDrawStraightElement.h"

namespace tfam {

/*! The same tool as the classic one; the new UI runs it with its own input panel, which the
    host does not model. */
class RyxActionDrawStraightElement : public vexa::ActionDrawStraightElement {
public:
    RyxActionDrawStraightElement() = default;
};

}  // namespace tfam
