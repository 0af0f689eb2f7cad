// Which kinds of reference a pick may hand back.
#pragma once

#include <set>

#include "vexa/Core.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {

class IPickTarget {
public:
    // Every kind enabled.
    static OwnerPtr<IPickTarget> Create() { return NewOwnerPtr<IPickTarget>(); }

    void EnableAll() { m_disabled.clear(); }
    void DisableAll() { m_disabled = {GNRT_Element, GNRT_Face, GNRT_Edge, GNRT_Point, GNRT_Curve}; }
    // referenceType is a GraphicsNodeReferenceType.
    void Enable(int referenceType, bool enable = true) {
        if (enable) m_disabled.erase(referenceType);
        else m_disabled.insert(referenceType);
    }
    bool IsEnabled(int referenceType) const { return m_disabled.count(referenceType) == 0; }

private:
    std::set<int> m_disabled;
};

}  // namespace vexa
