// The elliptical-arc tool's behaviour: the finished arc becomes a model line on the work plane.
#pragma once

#include "tfam/RyxDrawActions.h"

namespace vexa {

class FamDrawEllipseArcModelLineBehavior : public tfam::RyxIActionDrawEllipseArcBehavior {
public:
    bool OnActionInit() override { return true; }
    // The arc taken perpendicularly onto the work plane; the model line's id, or the invalid id.
    ElementId OnDrawEllipseArcFinished(IUiView* pView, OwnerPtr<IEllipse3d> opArc) override;
    void OnActionFinished() override {}
};

}  // namespace vexa
