// The tool that makes an elevation view through two picked points and switches to it.
#pragma once

#include <vector>

#include "vexa/ActionBase.h"

namespace vexa {

/*! Picks the view's position, then a point that fixes its direction (with a rubber line from the
    position). Cancelling the first pick ends the tool; cancelling the second goes back to the
    first; a second point on the first is refused and picked again. */
class CreateElevationViewAction : public ActionBase {
public:
    CreateElevationViewAction();
    ~CreateElevationViewAction() override;

    void InitAction(IUiView* pCurrentView) override;
    void ActionCancelled() override;
    void OnChildActionFinished(IUiView* pCurrentView) override;

private:
    void StartPositionPick();
    void StartDirectionPick();
    void DrawTempLine(IUiView* pCurrentView, const Vector3d& start, const Vector3d& end);
    void CreateViewFromPickedPoints(IUiView* pCurrentView);
    // False when what it made must be rolled back.
    bool CreateElevationView(IUiView* pCurrentView, const Vector3d& position, const Vector3d& directionPoint);

    int m_step = 0;
    Vector3d m_firstPoint;
    Vector3d m_secondPoint;
    bool m_pickCancelled = false;
    std::vector<Vector3d> m_pickedPoints;
};

}  // namespace vexa
