#pragma once

#include "vexa/Core.h"

namespace tfam {
class RyxModelViewVisibilityFilterEventHandler;
}

namespace vexa {

class CarvelUiViewEventHandler;

/*! Loads the editor's UI add-ins and owns the two handlers it puts on the UI-view event. */
class CarvelMainUiManager {
public:
    CarvelMainUiManager();
    ~CarvelMainUiManager();
    CarvelMainUiManager(const CarvelMainUiManager&) = delete;
    CarvelMainUiManager& operator=(const CarvelMainUiManager&) = delete;

    void BuildUi();
    void CleanUp();

    CarvelUiViewEventHandler* GetUiViewEventHandler() const { return m_opUiViewEventHandler.get(); }

private:
    void InitUiEventHandlers();

    OwnerPtr<CarvelUiViewEventHandler> m_opUiViewEventHandler;
    OwnerPtr<tfam::RyxModelViewVisibilityFilterEventHandler> m_opVisibilityFilterEventHandler;
};

}  // namespace vexa
