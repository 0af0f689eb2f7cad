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

/*! Keeps the assistant panel in step with the selection once registered. */
class SelectionChangedAssistantPanelEventHandler {
public:
    static SelectionChangedAssistantPanelEventHandler* Get();
    void Register();
    bool IsRegistered() const;
};

class DisplayFilterBoard {
public:
    void RefreshPanel(vexa::IUiDocument* pUiDocument);
};

/*! The explorer of the new UI, with its display-and-pick filter board. */
class RyxExplorer {
public:
    static RyxExplorer* Get();
    DisplayFilterBoard* displayFilterBoard() { return &m_board; }

private:
    DisplayFilterBoard m_board;
};

}  // namespace tfam
