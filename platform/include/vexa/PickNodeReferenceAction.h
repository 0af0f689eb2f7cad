// The host's reference pick, run by tools as a child action.
#pragma once

#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"
#include "vexa/PickPointAction.h"
#include "vexa/PickTarget.h"

namespace vexa {

/*! Where a reference pick writes its result. With pickOne the pick ends at the first accepted
    reference; otherwise it gathers references until Enter. */
struct PickNodeReferenceExchangeData {
    PickNodeReferenceExchangeData(bool pickOne, std::vector<OwnerPtr<IGraphicsNodeReference>>* pPickedReferences,
                                  bool* pIsPickNull, Vector3d* pPickedPoint = nullptr, bool flag = false,
                                  ElementId* pPickedElementId = nullptr)
        : pickOne(pickOne), pPickedReferences(pPickedReferences), pIsPickNull(pIsPickNull),
          pPickedPoint(pPickedPoint), flag(flag), pPickedElementId(pPickedElementId) {}

    bool pickOne;
    std::vector<OwnerPtr<IGraphicsNodeReference>>* pPickedReferences;
    bool* pIsPickNull;  // true when the pick ended without a reference
    Vector3d* pPickedPoint;
    bool flag;
    ElementId* pPickedElementId;
};

class IPlane;

/*! The running reference pick's current candidate: the references a click of that pick takes. A
    cursor move makes the nearest one the candidate and a post-event handler may widen it; the
    candidate's elements are the host's pick candidates (IPickCandidates::Get()). */
class PickCandidate {
public:
    // Empty while the cursor is over nothing the pick may take.
    static const std::vector<OwnerPtr<IGraphicsNodeReference>>& GetReferences();
    // Copies of the valid references; their elements, each once, become the pick candidates.
    static void Set(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references);
};

/*! Hears a reference pick's input once the pick has handled it; it may change the pick's current
    candidate (PickCandidate), which the next click takes. */
class IPickEventHandler {
public:
    virtual ~IPickEventHandler() = default;
    // A key the pick did not take; true when the handler took it. The filter is the pick's.
    virtual bool PostKeyDown(IUiView* pView, int key, IPickFilter* pFilter) = 0;
};

/*! The post-event handler that Tab widens the candidate with: to the curves joined end to end with
    the candidate's curve, that and they lying in the work plane and the filter allowing them. */
class PickConnectedElements : public IPickEventHandler {
public:
    // Keeps a copy of the plane; without one Tab widens nothing.
    explicit PickConnectedElements(const IPlane* pWorkPlane);
    ~PickConnectedElements() override;
    bool PostKeyDown(IUiView* pView, int key, IPickFilter* pFilter) override;

private:
    OwnerPtr<IPlane> m_opWorkPlane;
};

/*! The pick's cursor and its host option flag (the tools pass 1); the callback every cursor move
    reaches once the candidate under it is found; the borrowed post-event handler; how many pixels
    from the cursor a candidate may lie (0 for the view's own tolerance). */
struct PickNodeReferenceOption {
    PickNodeReferenceOption() = default;
    PickNodeReferenceOption(int cursorType, int flags) : cursorType(cursorType), flags(flags) {}
    int cursorType = 0;
    int flags = 0;
    PickMoveCallback moveCallback;
    IPickEventHandler* pPostEventHandler = nullptr;
    int pickPixelTolerance = 0;
};

/*! Picks references to elements of the document it runs in. A candidate is refused, and the
    pick goes on, when it is not valid, its element is missing, its kind is not in the pick
    target, or the filter refuses its element or the reference. An accepted one is highlighted.
    A cursor move makes the nearest reference it would accept there the current candidate
    (PickCandidate); a click where the cursor was moved to takes every reference of the
    candidate, a click elsewhere what the ray there meets first. */
class PickNodeReferenceAction : public ActionBase {
public:
    static OwnerPtr<PickNodeReferenceAction> Create(const PickNodeReferenceExchangeData& data,
                                                    OwnerPtr<IPickFilter> opFilter,
                                                    const PickNodeReferenceOption& option = {}, bool flag = false);

    // flag, finishedMode and point are host options the callers pass; they change nothing here.
    explicit PickNodeReferenceAction(const PickNodeReferenceExchangeData& data, PickMoveCallback onMove = nullptr,
                                     bool flag = false, int finishedMode = 0, const Vector3d& point = Vector3d());

    // Takes the filter and lets it set the pick target.
    void SetPickFilter(OwnerPtr<IPickFilter> opFilter);
    IPickFilter* GetPickFilter() const { return m_opFilter.get(); }
    const IPickTarget& GetPickTarget() const { return *m_opTarget; }
    int GetRefusedCount() const { return m_refusedCount; }
    // Takes several references (not only the first accepted one).
    bool IsMultiSelect() const { return !m_data.pickOne; }

    const PickNodeReferenceOption& GetOption() const { return m_option; }
    // Ends the pick with nothing picked and the exchange flag clear, as the host's pick may
    // (the testing API reaches it).
    void FinishWithNothingPicked();

    void InitAction(IUiView* pView) override;
    bool OnMovePoint(IUiView* pView, const Vector3d& point) override;
    // Picks what the view's ray through the point meets first, the target and filter deciding;
    // a click on nothing leaves the pick running.
    bool OnLButtonDown(IUiView* pView, const Vector3d& point) override;
    bool OnKeyDown(IUiView* pView, int key) override;
    bool OnPickReference(IUiView* pView, const IGraphicsNodeReference& reference) override;
    void ActionCancelled() override;

    // When enabled, a pick ending with nothing picked writes the last cursor point there.
    void SetPickNullReturnPos(bool enabled, Vector3d* pPosition) {
        m_returnPosOnNull = enabled;
        m_pNullReturnPos = pPosition;
    }

private:
    bool Accepts(const IGraphicsNodeReference& reference);
    // The references the view's ray through the point meets that the pick accepts, nearest first.
    std::vector<OwnerPtr<IGraphicsNodeReference>> AcceptedAt(IUiView* pView, const Vector3d& point);
    void SetCandidate(std::vector<OwnerPtr<IGraphicsNodeReference>> references);
    void TakeCandidate();

    PickNodeReferenceExchangeData m_data;
    PickNodeReferenceOption m_option;
    PickMoveCallback m_onMove;
    OwnerPtr<IPickFilter> m_opFilter;
    OwnerPtr<IPickTarget> m_opTarget;
    int m_refusedCount = 0;
    bool m_returnPosOnNull = false;
    Vector3d* m_pNullReturnPos = nullptr;
    Vector3d m_lastPoint;
    // Where the last move found the candidate.
    bool m_hasCandidatePoint = false;
    Vector3d m_candidatePoint;
};

using IPickNodeReferenceAction = PickNodeReferenceAction;

}  // namespace vexa
