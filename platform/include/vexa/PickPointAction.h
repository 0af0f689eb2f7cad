// The host's point pick, run by tools as a child action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/SnapSettings.h"

namespace vexa {

class ISnap;
class ISnapCandidatesPreprocessor;

// The cursor a tool shows (ActionBase::SetCursorType): 0 the host's arrow, 3 the cross of point
// picks; other values are the host's.
enum CursorType : int { CursorType_Default = 0, CursorType_Cross = 3 };

/*! Where a point pick writes its result: the point, whether it ended without one, and the list
    of points picked. Everything but the point and the flag may be absent. */
struct PickPointExchangeData {
    PickPointExchangeData(Vector3d* pPickedPoint, bool* pIsCancelled, std::vector<Vector3d>* pPickedPoints,
                          OwnerPtr<ISnap>* pSnap = nullptr, const std::vector<std::wstring>* pAllowedCommandIds = nullptr,
                          int snapPlaneType = 0, bool flag = false, int pickPointType = 1)
        : pPickedPoint(pPickedPoint), pIsCancelled(pIsCancelled), pPickedPoints(pPickedPoints), pSnap(pSnap),
          pAllowedCommandIds(pAllowedCommandIds), snapPlaneType(snapPlaneType), flag(flag),
          pickPointType(pickPointType) {}

    Vector3d* pPickedPoint;
    bool* pIsCancelled;
    std::vector<Vector3d>* pPickedPoints;
    OwnerPtr<ISnap>* pSnap;  // what the picked point snapped to; null when it snapped to nothing
    const std::vector<std::wstring>* pAllowedCommandIds;
    int snapPlaneType;
    bool flag;
    int pickPointType;
};

/*! The snapping a point pick works with: a copy of the host's settings, changed for this pick only
    (the snapping-off switch turns snapping off whatever the user's settings say). */
class SnapContext {
public:
    SnapContext();
    const ISnapSettings& GetSnapSettings() const { return m_settings; }
    void SetSnapSettings(const ISnapSettings& settings) { m_settings = settings; }

private:
    ISnapSettings m_settings;
};

// Called on every mouse move with the point on the work plane and the cursor's own world point.
using PickMoveCallback = std::function<void(IUiView* pView, const Vector3d& point, const Vector3d& cursorPoint)>;

/*! Picks one point: a click writes it and finishes the pick, Escape ends it without a point. The
    cursor snaps as SnapUtils says, for the preview and the click alike.
    With a base point it draws a rubber band from there to the cursor as its preview. Every
    finished mode ends at the first point here; the mode and the flag are kept for the callers. */
class IPickPointAction : public ActionBase {
public:
    static OwnerPtr<IPickPointAction> Create(const PickPointExchangeData& data, PickMoveCallback onMove = nullptr,
                                             int finishedMode = 0, bool flag = false);
    // The same snapping as the context says; the host's settings are left as they are.
    static OwnerPtr<IPickPointAction> Create(const PickPointExchangeData& data, PickMoveCallback onMove,
                                             const SnapContext& snapContext, int finishedMode = 0, bool flag = false);

    // Ranks the snap candidates of each pick; borrowed, it must outlive the pick. Null for none.
    virtual void SetSnapCandidatesPreprocessor(const ISnapCandidatesPreprocessor* pPreprocessor) = 0;
    virtual void SetBasePoint(const Vector3d& basePoint) = 0;
    virtual bool HasBasePoint() const = 0;
    virtual const Vector3d& GetBasePoint() const = 0;
};

}  // namespace vexa
