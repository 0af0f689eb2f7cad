// Handlers of the family UI library.
#pragma once

#include <vector>

#include "vexa/Ui.h"

namespace tfam {

/*! Keeps the element visibility of a model view in step with its filter; records what it saw. */
class RyxModelViewVisibilityFilterEventHandler : public vexa::IUiViewEventHandler {
public:
    RyxModelViewVisibilityFilterEventHandler();
    ~RyxModelViewVisibilityFilterEventHandler() override;
    void On(vexa::IUiViewEventArgs* pArgs) override;

    static int GetLiveCount();
    int GetEventCount() const { return m_eventCount; }

private:
    int m_eventCount = 0;
};

}  // namespace tfam
