// The new UI's point-instance placement tool and its helpers: the classic ones under the new
// UI's names, on the dynamic-panel base.
#pragma once

#include "Actions/ActionCreatePointFamilyInstance.h"
#include "tfam/RyxDrawActions.h"

/*! The same placement on the new UI's base; its ribbon context is the instance-creation one. */
class RyxActionCreatePointFamilyInstance : public PointFamilyInstancePlacement<tfam::RyxActionBaseWithDynamicPanel> {
public:
    using PointFamilyInstancePlacement::PointFamilyInstancePlacement;

protected:
    void CreateDynamicRibbonCommand(vexa::IDocument* pDocument) override;
};

using RyxSetupRelatedPlanePickFaceFilter = SetupRelatedPlanePickFaceFilter;

inline vexa::Vector3d RyxGetMousePointOnPlane(vexa::IUiView* pView, const vexa::IGraphicsPlane* pPlane,
                                              const vexa::Vector3d& point) {
    return GetMousePointOnPlane(pView, pPlane, point);
}
