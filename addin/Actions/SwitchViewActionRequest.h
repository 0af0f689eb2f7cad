// The deferred view switch that tools post once they have made or chosen a model view.
#pragma once

#include "vexa/Action.h"
#include "vexa/Core.h"

/*! Makes the model view the active view of the current UI document when the host runs it. It
    holds only the id, so it stays valid whatever becomes of the tool that posted it. */
class SwitchViewActionRequest : public vexa::IActionRequest {
public:
    explicit SwitchViewActionRequest(const vexa::ElementId& viewId) : m_viewId(viewId) {}

    void Execute() override;
    ~SwitchViewActionRequest() override = default;

private:
    const vexa::ElementId m_viewId;
};
