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
    void DisableAll() { m_disabled = {GNK_Element, GNK_Face, GNK_Edge, GNK_Point, GNK_Curve}; }
    // nodeKind is a GraphicsNodeKind.
    void Enable(int nodeKind, bool enable = true) {
        if (enable) m_disabled.erase(nodeKind);
        else m_disabled.insert(nodeKind);
    }
    // The kinds a filter switches on after DisableAll, the general set-up.
    void EnableFace() { Enable(GNK_Face); }
    void EnableCurve() { Enable(GNK_Curve); }
    bool IsEnabled(int nodeKind) const { return m_disabled.count(nodeKind) == 0; }

private:
    std::set<int> m_disabled;
};

}  // namespace vexa
