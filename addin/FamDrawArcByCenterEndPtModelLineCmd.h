// "famDrawArcByByCenterEndPtModelLineCmd": arcs on the work plane by centre, start and end.
#pragma once

#include "FamCmdCreateArcByCenterEndPtElement.h"

namespace vexa {

class FamDrawArcByCenterEndPtModelLineCmd : public FamCmdCreateArcByCenterEndPtElement {
public:
    FamDrawArcByCenterEndPtModelLineCmd();

    bool CheckExecuteCondition() override { return true; }
    OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> CreateDrawArcByCenterEndPtElementBehavior() override {
        return CreateBehaviorForCurrentDocument();
    }
    bool GetPreSetElementId(ElementId& id) override {
        id = ElementId::InvalidID;
        return false;
    }
    // The shorter arc from the start to the ray towards the end; clockwise when they are opposite.
    bool OnArcFinish(IUiView* pView, const Vector3d& centre, const Vector3d& start, const Vector3d& end) override;
};

}  // namespace vexa
