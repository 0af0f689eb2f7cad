// Tab during a reference pick: the candidate grows to the chain of curves joined end to end.
#include <cmath>

#include "../form/EditCurves.h"
#include "vexa/Document.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

// How far a point may be off the plane, or two curve ends apart, and still count as lying on it or
// as joined.
constexpr double kJoinTolerance = 1e-6;

struct ChainCurve {
    ElementId id;
    Vector3d start;
    Vector3d end;
};

bool OnPlane(const IPlane& plane, const Vector3d& point) {
    // The dot product is the distance to the plane when the normal has unit length.
    return std::fabs((point - plane.GetOrigin()).Dot(plane.GetNormal())) <= kJoinTolerance;
}

// The curve of a curve element lying in the plane (both ends and its middle); false otherwise.
bool CurveInPlane(const IDocument* pDocument, const IElement* pElement, const IPlane& plane, ChainCurve& curve) {
    if (!dynamic_cast<const ICurveElement*>(pElement)) return false;
    OwnerPtr<ICurve3d> opCurve = EditCurves::ElementCurve3d(pDocument, pElement);
    if (!opCurve) return false;
    // An arc can have both ends on the plane and still bulge out of it; the middle point catches
    // that.
    const Vector3d middle = opCurve->GetMiddlePoint();
    if (!OnPlane(plane, opCurve->GetStartPoint()) || !OnPlane(plane, opCurve->GetEndPoint()) || !OnPlane(plane, middle))
        return false;
    curve = {pElement->GetElementId(), opCurve->GetStartPoint(), opCurve->GetEndPoint()};
    return true;
}

bool Joins(const Vector3d& a, const Vector3d& b) { return (a - b).Length() <= kJoinTolerance; }

// The index path of the first curve node below the group, depth first.
bool FirstCurvePath(const IGraphicsGroupBase& group, GraphicsNodePath& path) {
    const std::vector<IGraphicsNode*> children = group.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Pushed before going down and popped when nothing is found, so the path holds only the
        // way to the current node. If child 0 is an empty group and child 1 a line, the result is
        // {1}.
        path.push_back(static_cast<int>(i));
        if (const auto* pGroup = children[i]->QueryObject<IGraphicsGroupBase>()) {
            if (FirstCurvePath(*pGroup, path)) return true;
        } else if (children[i]->QueryObject<IGraphicsLine>() || children[i]->QueryObject<IGraphicsArc>() ||
                   children[i]->QueryObject<IGraphicsCurve3d>()) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

OwnerPtr<IGraphicsNodeReference> CurveReference(const IElement& element) {
    const IGraphicsElementShape* pShape = element.GetElementModelShape();
    GraphicsNodePath path;
    // Without a curve node in the shape, the reference names the element as a whole.
    if (!pShape || !FirstCurvePath(*pShape, path)) return IGraphicsNodeReference::Create(element.GetElementId());
    return IGraphicsNodeReference::CreateInShape(*pShape, path);
}

}  // namespace

// Works on its own clone of the plane; with a null plane, Tab is left unhandled.
PickConnectedElements::PickConnectedElements(const IPlane* pWorkPlane)
    : m_opWorkPlane(pWorkPlane ? pWorkPlane->Clone() : nullptr) {}

PickConnectedElements::~PickConnectedElements() = default;

// False leaves the candidate as it was. True means it was replaced, even if no curve joined and
// only the first reference remains.
bool PickConnectedElements::PostKeyDown(IUiView*, int key, IPickFilter* pFilter) {
    if (key != KeyCode::Tab || !m_opWorkPlane) return false;
    const std::vector<OwnerPtr<IGraphicsNodeReference>>& candidate = PickCandidate::GetReferences();
    if (candidate.empty()) return false;
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    const IElement* pFirst = pDocument ? pDocument->GetElement(candidate.front()->GetElementId()) : nullptr;
    ChainCurve first;
    if (!pFirst || !CurveInPlane(pDocument, pFirst, *m_opWorkPlane, first)) return false;

    std::vector<ChainCurve> others;
    for (const auto& entry : pDocument->GetElementIndex().GetAll()) {
        const IElement* pElement = entry.second;
        ChainCurve curve;
        if (!pElement || pElement == pFirst || !pElement->GetStatus()->IsVisible()) continue;
        if (!CurveInPlane(pDocument, pElement, *m_opWorkPlane, curve)) continue;
        // Left out before chaining, so the chain can't run through a refused curve to reach others
        // behind it.
        if (pFilter && !pFilter->AllowElement(curve.id)) continue;
        others.push_back(curve);
    }
    // Grows the chain at both of its free ends until no curve joins either.
    std::vector<ElementId> chain{first.id};
    Vector3d ends[2] = {first.start, first.end};
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = others.begin(); it != others.end(); ++it) {
            for (Vector3d& end : ends) {
                if (!Joins(end, it->start) && !Joins(end, it->end)) continue;
                // The free end moves to the far side of the joined curve, whichever way that curve
                // runs. From a first curve 0 to 1, a curve 2 to 1 touches with its end, so the
                // free end becomes 2; a curve 2 to 3 then moves it to 3.
                end = Joins(end, it->start) ? it->end : it->start;
                chain.push_back(it->id);
                // Erasing makes the iterator invalid, so both inner loops are left and the search
                // starts again from the front. It also keeps a curve from being added twice.
                others.erase(it);
                grown = true;
                break;
            }
            if (grown) break;
        }
        // The chain has closed into a loop, so further curves touching that point are not added.
        if (Joins(ends[0], ends[1])) break;
    }
    std::vector<OwnerPtr<IGraphicsNodeReference>> widened;
    // The first reference is kept as picked, with its own node; the added curves get a reference
    // to their first curve node.
    widened.push_back(candidate.front()->Clone());
    for (size_t i = 1; i < chain.size(); ++i)
        if (const IElement* pElement = pDocument->GetElement(chain[i])) widened.push_back(CurveReference(*pElement));
    PickCandidate::Set(widened);
    return true;
}

}  // namespace vexa
