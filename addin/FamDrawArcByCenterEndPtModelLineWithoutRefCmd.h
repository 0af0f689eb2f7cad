// "famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd": free arcs in space by centre,
// start and end.
#pragma once

#include "FamCmdCreateArcByCenterEndPtElement.h"

namespace vexa {

class FamDrawArcByCenterEndPtModelLineWithoutRefCmd : public FamCmdCreateArcByCenterEndPtElement {
public:
    FamDrawArcByCenterEndPtModelLineWithoutRefCmd();

    bool CheckExecuteCondition() override { return true; }
    OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> CreateDrawArcByCenterEndPtElementBehavior() override {
        return CreateBehaviorForCurrentDocument();
    }
    bool GetPreSetElementId(ElementId& id) override {
        id = ElementId::InvalidID;
        return false;
    }
    /*! The radius is the start's distance; the arc ends where the ray towards the end meets the
        circle and passes the chord's midpoint pushed out to it. An end on the centre or opposite
        the start fixes no arc: a warning, nothing made. */
    bool OnArcFinish(IUiView* pView, const Vector3d& centre, const Vector3d& start, const Vector3d& end) override;
};

}  // namespace vexa
