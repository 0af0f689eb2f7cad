// The host events the pick-filter panel follows.
#pragma once

#include "vexa/Ui.h"

namespace vexa {

/*! Points the panel at an activated UI document, and away from one about to close. */
class PickFilterDialogUiDocumentEventHandler : public IUiDocumentEventHandler {
public:
    // Adds itself to the host's UI-document event, which holds it weakly.
    PickFilterDialogUiDocumentEventHandler();
    void On(IUiDocumentEventArgs* pArgs) override;

    void OnUiDocActivated(IUiDocument* pUiDoc);
    void OnPreUiDocClose(IUiDocument* pUiDoc);
};

/*! Registered with the UI-view event; views change nothing in the panel. */
class PickFilterDialogUiViewEventHandler : public IUiViewEventHandler {
public:
    PickFilterDialogUiViewEventHandler();
    void On(IUiViewEventArgs*) override {}
};

}  // namespace vexa
