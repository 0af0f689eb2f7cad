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

/*! The pick's cursor and its host option flag (the tools pass 1). */
struct PickNodeReferenceOption {
    PickNodeReferenceOption() = default;
    PickNodeReferenceOption(int cursorType, int flags) : cursorType(cursorType), flags(flags) {}
    int cursorType = 0;
    int flags = 0;
};

/*! Picks references to elements of the document it runs in. A candidate is refused, and the
    pick goes on, when it is not valid, its element is missing, its kind is not in the pick
    target, or the filter refuses its element or the reference. An accepted one is highlighted. */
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

    PickNodeReferenceExchangeData m_data;
    PickNodeReferenceOption m_option;
    PickMoveCallback m_onMove;
    OwnerPtr<IPickFilter> m_opFilter;
    OwnerPtr<IPickTarget> m_opTarget;
    int m_refusedCount = 0;
    bool m_returnPosOnNull = false;
    Vector3d* m_pNullReturnPos = nullptr;
    Vector3d m_lastPoint;
};

using IPickNodeReferenceAction = PickNodeReferenceAction;

}  // namespace vexa
