// "famDrawRectModelLineWithoutReferenceCmd": rectangles of four free lines, without
// constraints.
#pragma once

#include "FamCmdCreateRectElement.h"

namespace vexa {

class FamDrawRectModelLineWithoutRefCmd : public FamCmdCreateRectElement {
public:
    FamDrawRectModelLineWithoutRefCmd();

    bool CheckExecuteCondition() override { return true; }
    OwnerPtr<FamDrawRectElementBehavior> CreateDrawRectElementBehavior() override;
    bool GetPreSetElementId(ElementId& id) override {
        id = ElementId::InvalidID;
        return false;
    }
    // Four free lines through the corners the work plane gives; the snaps are not used.
    bool OnRectFinish(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                      const ISnap* pFirstSnap, const ISnap* pSecondSnap) override;
    // The tool draws its own outline.
    bool GetPreviewShape(IUiView*, const Vector3d&, const Vector3d&, OwnerPtr<IGraphicsElementShape>&) override {
        return false;
    }
};

}  // namespace vexa
