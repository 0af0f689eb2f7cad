// Picks by a point of a view: the viewing ray through it, what it meets (faces it crosses, curves
// within the tolerance), nearest first, and the pick on an instance's own graphics.
#pragma once

#include <memory>
#include <vector>

#include "vexa/Core.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"
#include "vexa/PickTarget.h"
#include "vexa/Ui.h"

namespace vexa {

class IDocument;
class IModelView;
class IUiView;

/*! What a pick by a point looks at. The filter is borrowed; the view's model view, when set, hides
    what it does not show; the candidates, when given, are the only elements looked at. */
class IPointPickContext {
public:
    static OwnerPtr<IPointPickContext> Create() { return NewOwnerPtr<IPointPickContext>(); }

    IDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(IDocument* pDocument) { m_pDocument = pDocument; }
    const IModelView* GetModelView() const { return m_pModelView; }
    void SetModelView(const IModelView* pModelView) { m_pModelView = pModelView; }
    const std::vector<ElementId>& GetCandidateElementIds() const { return m_candidates; }
    void SetCandidateElementIds(const std::vector<ElementId>& ids) { m_candidates = ids; }
    const Ray3d& GetRay() const { return m_ray; }
    void SetRay(const Ray3d& ray) { m_ray = ray; }
    double GetPickTolerance() const { return m_tolerance; }
    void SetPickTolerance(double tolerance) { m_tolerance = tolerance; }
    const IPickTarget* GetPickTarget() const { return m_opTarget.get(); }
    void SetPickTarget(OwnerPtr<IPickTarget> opTarget) { m_opTarget = std::move(opTarget); }
    IPickFilter* GetPickFilter() const { return m_pFilter; }
    void SetPickFilter(IPickFilter* pFilter) { m_pFilter = pFilter; }

private:
    IDocument* m_pDocument = nullptr;
    const IModelView* m_pModelView = nullptr;
    std::vector<ElementId> m_candidates;
    Ray3d m_ray{Vector3d(), Vector3d(0, 0, -1)};
    double m_tolerance = 0;
    OwnerPtr<IPickTarget> m_opTarget = IPickTarget::Create();
    IPickFilter* m_pFilter = nullptr;
};

/*! The references a pick found, nearest first; each carries the node it hit and the hit point. */
class IPickResult {
public:
    bool IsEmpty() const { return m_hits.empty(); }
    size_t GetCount() const { return m_hits.size(); }
    // Null when empty.
    const IGraphicsNodeReference* GetFront() const { return m_hits.empty() ? nullptr : m_hits.front().opReference.get(); }
    std::vector<const IGraphicsNodeReference*> GetAll() const;
    // Along the ray from its origin, of the hit at the index.
    double GetDistance(size_t index) const { return m_hits[index].distance; }

    void Add(OwnerPtr<IGraphicsNodeReference> opReference, double distance);
    void SortNearestFirst();

private:
    struct Hit {
        OwnerPtr<IGraphicsNodeReference> opReference;
        double distance;
    };
    std::vector<Hit> m_hits;
};

class IPicker {
public:
    /*! Every planar or cylindrical face the ray crosses and every curve within the tolerance of it,
        of the elements the context looks at, nearest first. Hidden elements are never hit; the
        target and the filter (element first, then the reference) decide the rest. */
    static OwnerPtr<IPickResult> PickByPoint(const IPointPickContext* pContext);
};

class Picker {
public:
    /*! The same on each instance's base graphics (its own coordinates): the references name the
        nodes of those graphics, their hit points are in the world. */
    static OwnerPtr<IPickResult> PickByPoint4InstanceBaseGRep(const IPointPickContext* pContext);
};

}  // namespace vexa
