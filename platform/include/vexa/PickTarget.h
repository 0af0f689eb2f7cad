// Which kinds of reference a pick may hand back.
#pragma once

#include <set>
#include <vector>

#include "vexa/Core.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {

/*! The switches of a pick target: four of the node kinds (GraphicsNodeKind; a body edge is taken
    with the curves) and the points of a curve a reference may name (its ends, its centre). */
enum PickTargetKind : int {
    PTK_Element = GNK_Element,
    PTK_Face = GNK_Face,
    PTK_Point = GNK_Point,
    PTK_Curve = GNK_Curve,
    PTK_CurveEndPoint = 5,
    PTK_CurveCenterPoint = 6
};

class IPickTarget {
public:
    // Every kind enabled.
    static OwnerPtr<IPickTarget> Create() { return NewOwnerPtr<IPickTarget>(); }

    void EnableAll() { m_disabled.clear(); }
    // Every node kind off; the points of curves stay as they were.
    void DisableAll() {
        for (int kind : {PTK_Element, PTK_Face, PTK_Point, PTK_Curve}) m_disabled.insert(kind);
    }
    // Every kind off, the points of curves too.
    void Clear() { m_disabled = AllKinds(); }
    // kind is a PickTargetKind or a GraphicsNodeKind (GNK_Edge switches the curves).
    void Enable(int kind, bool enable = true) {
        if (enable) m_disabled.erase(Switch(kind));
        else m_disabled.insert(Switch(kind));
    }
    // The kinds a filter switches on after DisableAll, the general set-up.
    void EnableFace() { Enable(PTK_Face); }
    void EnableCurve() { Enable(PTK_Curve); }
    void EnablePoint() { Enable(PTK_Point); }
    void EnableElement() { Enable(PTK_Element); }
    void EnableCurveEndPoint() { Enable(PTK_CurveEndPoint); }
    void EnableCurveCenterPoint() { Enable(PTK_CurveCenterPoint); }
    bool IsEnabled(int kind) const { return m_disabled.count(Switch(kind)) == 0; }
    // The switched-on kinds, in PickTargetKind order.
    std::vector<int> GetEnabledKinds() const {
        std::vector<int> kinds;
        for (int kind : AllKinds())
            if (IsEnabled(kind)) kinds.push_back(kind);
        return kinds;
    }
    // Takes over the other target's switches.
    void CopyFrom(const IPickTarget& other) { m_disabled = other.m_disabled; }

    /*! The reference's node kind is on and, for a point of a curve (an end or the centre), that
        point kind too. */
    bool Accepts(const IGraphicsNodeReference& reference) const {
        if (!IsEnabled(reference.GetGraphicsNodeKind())) return false;
        const int type = reference.GetGraphicsNodeReferenceType();
        if (type == GNRT_StartPoint || type == GNRT_EndPoint) return IsEnabled(PTK_CurveEndPoint);
        if (type == GNRT_CenterPoint) return IsEnabled(PTK_CurveCenterPoint);
        return true;
    }

private:
    static int Switch(int kind) { return kind == GNK_Edge ? PTK_Curve : kind; }
    static std::set<int> AllKinds() {
        return {PTK_Element, PTK_Face, PTK_Point, PTK_Curve, PTK_CurveEndPoint, PTK_CurveCenterPoint};
    }

    std::set<int> m_disabled;
};

}  // namespace vexa
