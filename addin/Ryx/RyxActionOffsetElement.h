// The new UI's offset tool: offsets picked curves in the work plane, by the panel's value towards
// the side clicked or by two points.
#pragma once

#include <vector>

#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/PickNodeReferenceAction.h"

namespace tfam {

/*! States: 1 fixed value, waiting for a curve; 2 two points, picking the curves; 3 fixed value, a
    preview on the curve under the cursor; 4 and 5 two points, the first and the second point.
    Cycles repeat until a pick ends cancelled; a change of the fixed-value check restarts the cycle
    in the other mode. */
class RyxActionOffsetElement : public RyxActionBaseWithDynamicPanel {
public:
    // Holds the default behaviour until another one is handed over.
    RyxActionOffsetElement();
    ~RyxActionOffsetElement() override;

    void InitAction(vexa::IUiView* pView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override;
    bool onEvent(ryx::NotificationCenterEventArgs* pArgs) override;
    // Replaces the behaviour held; an empty one is ignored.
    void SetOffsetActionBehavior(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior);
    IRyxActionOffsetBehavior* GetOffsetActionBehavior() const { return m_pActionBehavior.get(); }

    int GetState() const { return m_state; }
    // The cursor's point on the view's work plane: along the camera, or straight onto the plane
    // when the camera looks along it.
    vexa::Vector3d GetMousePointOnWorkPlane(vexa::IUiView* pView, const vexa::Vector3d& point) const;
    // The panel's value in fixed mode, 0 otherwise.
    double GetFixedOffsetValue() const;

private:
    void OnPickElementStatus(vexa::IDocument* pDocument);
    void OnPickFirstPointStatus();
    void OnPickSecondPointStatus();
    void StartPointPick(vexa::Vector3d* pPoint);
    // The move callback of every child pick.
    void OnOffsetPreview(vexa::IUiView* pView, const vexa::Vector3d& point);
    void OnOffsetFinished(vexa::IUiView* pView);
    void UpdatePromptMessage(int state);
    bool IsFixedMode() const;

    int m_state = 0;
    bool m_isPickCancelled = false;
    GraphicsNodeReferences m_pickedReferences;
    vexa::OwnerPtr<vexa::PickConnectedElements> m_opPickHandler;
    vexa::Vector3d m_pickPoint;
    vexa::Vector3d m_firstPoint;
    vexa::Vector3d m_secondPoint;
    std::vector<vexa::Vector3d> m_pickedPoints;
    vexa::OwnerPtr<IRyxActionOffsetBehavior> m_pActionBehavior;
};

}  // namespace tfam
