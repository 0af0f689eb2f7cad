// Sets up the display rules of each model view whose UI view is being created.
#pragma once

#include "vexa/Ui.h"

namespace fam {

/*! Added to the host's UI-view event, which only borrows it; its owner keeps it. */
class FamModelViewDisplayFilterEventHandler : public vexa::IUiViewEventHandler {
public:
    FamModelViewDisplayFilterEventHandler() = default;
    ~FamModelViewDisplayFilterEventHandler() override = default;

    void On(vexa::IUiViewEventArgs* pArgs) override;
};

}  // namespace fam
