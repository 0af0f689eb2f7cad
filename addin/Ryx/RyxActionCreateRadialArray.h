// The new UI's radial pattern tool: copies the selection about an axis through a centre.
#pragma once

#include <vector>

#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "tfam/RyxDrawActions.h"

namespace tfam {

/*! Opens at the start point of the angle about the default centre (the middle of the arrayable
    elements' box on the work plane); the end point, or an angle typed into the panel, makes the
    array. What it shows, says and finally does is its behaviour's. */
class RyxActionCreateRadialArray : public RyxActionBaseWithDynamicPanel {
public:
    // With a default behaviour, connected to the tool.
    RyxActionCreateRadialArray();
    ~RyxActionCreateRadialArray() override;

    void InitAction(vexa::IUiView* pView) override;
    void ActionCancelled() override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override;
    // Replaces the behaviour and connects the new one; an empty one changes nothing.
    void SetRadialPatternBehavior(vexa::OwnerPtr<IRyxActionRadialPatternBehavior> opBehavior);

    EnRadialArrayStatus GetState() const { return m_state; }
    const vexa::Vector3d& GetRotateCenter() const { return m_rotateCenter; }
    const std::vector<vexa::ElementId>& GetElementIds() const { return m_elementIds; }
    // The tool's copy of the panel's configuration, with its centre.
    tag_InputEventReturn GetConfiguration() const;
    IRyxActionRadialPatternBehavior* GetBehavior() const { return m_opBehavior.get(); }

    // The point on the view's work plane; zero without one.
    vexa::Vector3d AdjustRotationAnglePoint(vexa::IUiView* pView, const vexa::Vector3d& point) const;
    // The normal of the view's work plane; Z without one.
    vexa::Vector3d GetWorkPlaneNormal(vexa::IUiView* pView) const;

private:
    bool CalcDefaultRotateCenter();
    void EnterGettingCenterPointState();
    void EnterGettingStartPointState();
    void EnterGettingEndPointState();
    void EnterState(EnRadialArrayStatus state);
    void OnEndPointPicked(vexa::IUiView* pView);
    // The array about the axis through the centre with the tool's configuration; the tool ends once it is made.
    bool ArrayElements(vexa::IUiView* pView, const vexa::Vector3d& axisDirection);
    // Takes the panel's angle type, angle, count and specify-centre flag (not its centre).
    void TakeConfiguration(const tag_InputEventReturn& configuration);
    void EndTool();
    void UpdateTempGRep(vexa::IUiView* pView, const vexa::Vector3d& point);
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> TransferGRepToGGroup(vexa::OwnerPtr<vexa::IGraphicsElementShape> opShape);

    vexa::OwnerPtr<IRyxActionRadialPatternBehavior> m_opBehavior;
    EnRadialArrayStatus m_state = RAS_None;
    vexa::Box3d m_box;
    std::vector<vexa::ElementId> m_elementIds;
    vexa::IUiView* m_pCurrentView = nullptr;
    EnRadialArrayAngleType m_angleType = RAAT_IntervalAngle;
    double m_angle = 0.0;
    int32_t m_arrayCount = 3;
    bool m_isSpecifyCenter = true;
    bool m_isPickNull = false;
    vexa::Vector3d m_rotateCenter;
    vexa::Vector3d m_startPoint;
    vexa::Vector3d m_endPoint;
    std::vector<vexa::Vector3d> m_pickedPoints;
};

}  // namespace tfam
