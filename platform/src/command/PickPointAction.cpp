/*
 * Picks one point in a view, snapping the cursor unless the snap settings turn that off. Moves and
 * clicks both go through Snapped; a move redraws the line from the base point and reports to the
 * callback, and a click writes the point and its snap into the caller's record and finishes. The
 * two factories differ only in whether a snap context is given, and the class itself stays hidden
 * behind IPickPointAction.
 */
#include "vexa/PickPointAction.h"

#include <memory>

#include "vexa/GCurveCreator.h"
#include "vexa/Snapper.h"

namespace vexa {
namespace {

class PickPointAction : public IPickPointAction {
public:
    // The snap switch is read once here and the context pointer is not kept, so later changes to
    // the context have no effect; a null context means snapping is on.
    PickPointAction(const PickPointExchangeData& data, PickMoveCallback onMove, const SnapContext* pSnapContext)
        : m_data(data), m_onMove(std::move(onMove)), m_snapOff(pSnapContext && pSnapContext->GetSnapSettings().GetSnapDisabled()) {
        // The caller's list need not outlive the exchange record.
        if (m_data.pAllowedCommandIds) m_allowedCommandIds.reset(new std::vector<std::wstring>(*m_data.pAllowedCommandIds));
        m_data.pAllowedCommandIds = m_allowedCommandIds.get();
    }

    const std::vector<std::wstring>* GetAllowedCommandIds() const override { return m_allowedCommandIds.get(); }

    void InitAction(IUiView*) override {
        if (m_data.pIsCancelled) *m_data.pIsCancelled = false;
    }

    bool OnMovePoint(IUiView* pView, const Vector3d& cursor) override {
        const Vector3d point = Snapped(pView, cursor, nullptr);
        if (m_hasBasePoint) DrawRubberBand(point);
        if (m_onMove) m_onMove(pView, point, cursor);
        // Comes last so that the refresh takes in both the new line and whatever the callback
        // changed.
        UpdateView();
        return true;
    }

    // Snaps the clicked position anew and does not reuse the last move. Without a snap, *pSnap is
    // overwritten with null, so no earlier snap is left there.
    bool OnLButtonDown(IUiView* pView, const Vector3d& cursor) override {
        OwnerPtr<ISnap> opSnap;
        const Vector3d point = Snapped(pView, cursor, &opSnap);
        if (m_data.pPickedPoint) *m_data.pPickedPoint = point;
        if (m_data.pPickedPoints) m_data.pPickedPoints->push_back(point);
        if (m_data.pSnap) *m_data.pSnap = std::move(opSnap);
        if (m_data.pIsCancelled) *m_data.pIsCancelled = false;
        MarkFinishStatus(AFS_Finished);
        return true;
    }

    void ActionCancelled() override {
        if (m_data.pIsCancelled) *m_data.pIsCancelled = true;
        ActionBase::ActionCancelled();
    }

    // The pointer is borrowed, so the preprocessor has to outlive the action or be reset to null.
    void SetSnapCandidatesPreprocessor(const ISnapCandidatesPreprocessor* pPreprocessor) override {
        m_pPreprocessor = pPreprocessor;
    }

    void SetBasePoint(const Vector3d& basePoint) override {
        m_basePoint = basePoint;
        m_hasBasePoint = true;
    }
    bool HasBasePoint() const override { return m_hasBasePoint; }
    const Vector3d& GetBasePoint() const override { return m_basePoint; }

private:
    // The point the cursor snaps to, or the cursor's own; the snap goes to pSnap when asked for.
    Vector3d Snapped(IUiView* pView, const Vector3d& cursor, OwnerPtr<ISnap>* pSnap) const {
        if (m_snapOff) return cursor;
        OwnerPtr<ISnap> opSnap = SnapUtils::Snap(pView, cursor, m_pPreprocessor);
        const Vector3d point = opSnap ? opSnap->GetSnappedPoint() : cursor;
        if (pSnap) *pSnap = std::move(opSnap);
        return point;
    }

    void DrawRubberBand(const Vector3d& point) {
        OwnerPtr<IGraphicsLine> opLine = GCurveCreator::CreateGLine(m_basePoint, point);
        // Without a new line the previous one is removed, as it would otherwise stay at an
        // outdated point.
        if (!opLine) {
            CleanupTempGraphicsShape();
            return;
        }
        OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject);
        opShape->AddChild(std::move(opLine));
        DrawTempGraphicsElementShape(std::move(opShape));
    }

    PickPointExchangeData m_data;
    std::unique_ptr<const std::vector<std::wstring>> m_allowedCommandIds;
    PickMoveCallback m_onMove;
    const ISnapCandidatesPreprocessor* m_pPreprocessor = nullptr;
    Vector3d m_basePoint;
    bool m_hasBasePoint = false;
    bool m_snapOff = false;
};

}  // namespace

OwnerPtr<IPickPointAction> IPickPointAction::Create(const PickPointExchangeData& data, PickMoveCallback onMove, int,
                                                    bool) {
    return OwnerPtr<IPickPointAction>(new PickPointAction(data, std::move(onMove), nullptr));
}

OwnerPtr<IPickPointAction> IPickPointAction::Create(const PickPointExchangeData& data, PickMoveCallback onMove,
                                                    const SnapContext& snapContext, int, bool) {
    return OwnerPtr<IPickPointAction>(new PickPointAction(data, std::move(onMove), &snapContext));
}

// Starts from a copy of the global settings, so changes to this context leave the global ones
// alone.
SnapContext::SnapContext() {
    if (const ISnapSettings* pGlobal = ISnapSettings::GetGlobalSnapSettings()) m_settings = *pGlobal;
}

}  // namespace vexa
