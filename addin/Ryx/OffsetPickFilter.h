// The offset tool's own filter: everything but annotation texts.
#pragma once

#include "vexa/PickFilter.h"

namespace tfam {

/*! Looks ids up in the current document: passes an id without an element and every element but a
    generic element wrapping an annotation text; passes every graphics node. */
class OffsetPickFilter : public vexa::IPickFilter {
public:
    bool AllowElement(const vexa::ElementId& elementId) override;
    bool AllowGraphicsNode(const vexa::IGraphicsNodeReference&) override { return true; }
    bool SetPickTargetOption(vexa::IPickTarget*) override { return false; }
};

}  // namespace tfam
