// The angle measuring tool: two picked lines, the angle between them shown about their meeting point.
#pragma once

#include <cstdint>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace cmds {

/*! Picks a first line, then a second one not parallel to it, and shows their angle as a
    temporary rotation dimension until the next left click, which starts a new measurement.
    Ending the first pick without a line ends the tool; ending the second starts over. */
class ActionMeasureAngle : public vexa::ActionBase {
public:
    ActionMeasureAngle() = default;
    ~ActionMeasureAngle() override;

    void InitAction(vexa::IUiView* pCurrentView) override;
    bool OnLButtonDown(vexa::IUiView* pCurrentView, const vexa::Vector3d& point) override;
    void OnChildActionFinished(vexa::IUiView* pCurrentView) override;

    int GetPickStatus() const { return m_pickStatus; }
    size_t GetPickedLineCount() const { return m_pickedLines.size(); }

private:
    void StartPickFirstLine();
    void StartPickSecondLine();
    bool IsTwoLinesParallel() const;
    void CreateTempAngle(vexa::IUiView* pCurrentView);

    int32_t m_pickStatus = 0;
    bool m_isPickNull = false;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_pickResult;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_pickedLines;
    vexa::Coordinate3d m_workPlaneCoord;
};

}  // namespace cmds
