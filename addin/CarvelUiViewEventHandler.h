#pragma once

#include "vexa/Ui.h"

namespace vexa {

class CarvelUiViewMouseEventHandler;

/*! Keeps picking state, drawing viewports and the prompt line in step with the active view. */
class CarvelUiViewEventHandler : public IUiViewEventHandler {
public:
    CarvelUiViewEventHandler();
    ~CarvelUiViewEventHandler() override;

    void On(IUiViewEventArgs* pArgs) override;

    CarvelUiViewMouseEventHandler* GetMouseEventHandler() const { return m_opMouseEventHandler.get(); }

private:
    void OnViewActivated(IUiView* pUiView);
    void OnViewDeactivated(IUiView* pUiView);
    void ResetPickingFor3DView(IModelView* pModelView);
    bool UpdateDrawingLayoutViewports(IUiView* pUiView, IModelView* pModelView);
    void AttachMouseHandler(IUiView* pUiView);

    void DetachHeldHandler();

    OwnerPtr<CarvelUiViewMouseEventHandler> m_opMouseEventHandler;
    // The view whose mouse event lists the held handler; it leaves that event before it dies.
    WeakPtr<IUiView> m_attachedView;
};

}  // namespace vexa
