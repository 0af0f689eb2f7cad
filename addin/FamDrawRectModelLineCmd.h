// "famDrawRectModelLineCmd": rectangles of four model lines on the work plane, held
// together by constraints.
#pragma once

#include "FamCmdCreateRectElement.h"

namespace vexa {

class FamDrawRectModelLineCmd : public FamCmdCreateRectElement {
public:
    FamDrawRectModelLineCmd();

    bool CheckExecuteCondition() override { return true; }
    OwnerPtr<FamDrawRectElementBehavior> CreateDrawRectElementBehavior() override;
    bool GetPreSetElementId(ElementId& id) override {
        id = ElementId::InvalidID;
        return false;
    }
    /*! Line k runs from corner k to the next, the first corner picked being corner 1 and the second
        corner 3; ends meet by coincidences, opposite sides stay parallel and two sides upright.
        Any failure leaves nothing of the rectangle. */
    bool OnRectFinish(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                      const ISnap* pFirstSnap, const ISnap* pSecondSnap) override;
    // The tool draws its own outline.
    bool GetPreviewShape(IUiView*, const Vector3d&, const Vector3d&, OwnerPtr<IGraphicsElementShape>&) override {
        return false;
    }
};

}  // namespace vexa
