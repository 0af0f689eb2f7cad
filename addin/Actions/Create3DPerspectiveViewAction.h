// The tool that makes a perspective view from the current view's camera and switches to it.
#pragma once

#include "vexa/ActionBase.h"

namespace vexa {

class IModelView;

/*! Finishes inside InitAction: committed and finished with a view, rolled back and cancelled
    without one. */
class Create3DPerspectiveViewAction : public ActionBase {
public:
    Create3DPerspectiveViewAction();
    ~Create3DPerspectiveViewAction() override;

    void InitAction(IUiView* pCurrentView) override;

private:
    IModelView* Create3DPerspectiveView(IUiView* pCurrentView);
};

}  // namespace vexa
