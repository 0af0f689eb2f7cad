// The host events the display-filter panel follows: the active UI document and the active view.
#pragma once

#include "vexa/Ui.h"

/*! Refreshes the panel for an activated UI document and clears it for one about to close. */
class DisplayFilterUiDocumentEventHandler : public vexa::IUiDocumentEventHandler {
public:
    // Adds itself to the host's UI-document event, which holds it weakly.
    DisplayFilterUiDocumentEventHandler();
    void On(vexa::IUiDocumentEventArgs* pArgs) override;

    void OnUiDocActivated(vexa::IUiDocument* pUiDoc);
    void OnPreUiDocClose(vexa::IUiDocument* pUiDoc);
};

/*! Refills the panel's rule combo for an activated view. */
class DisplayFilterUiViewEventHandler : public vexa::IUiViewEventHandler {
public:
    // Adds itself to the host's UI-view event, which holds it weakly.
    DisplayFilterUiViewEventHandler();
    void On(vexa::IUiViewEventArgs* pArgs) override;
};
