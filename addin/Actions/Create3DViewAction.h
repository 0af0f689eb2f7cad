// The tool that makes an orthographic 3D view with the fixed camera and switches to it.
#pragma once

#include "vexa/ActionBase.h"

namespace vexa {

/*! Finishes inside InitAction; the switch follows when the host runs the posted request. */
class Create3DViewAction : public ActionBase {
public:
    Create3DViewAction();
    ~Create3DViewAction() override;

    void InitAction(IUiView* pCurrentView) override;

private:
    // False when what it made must be rolled back.
    bool Create3DView(IUiView* pCurrentView);
};

}  // namespace vexa
