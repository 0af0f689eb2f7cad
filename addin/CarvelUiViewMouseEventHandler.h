#pragma once

#include <string>
#include <vector>

#include "vexa/Ui.h"

namespace vexa {

/*! Rewrites the prompt line of the new UI on every mouse move in its view. */
class CarvelUiViewMouseEventHandler : public IUiViewMouseEventHandler {
public:
    CarvelUiViewMouseEventHandler() = default;
    ~CarvelUiViewMouseEventHandler() override = default;

    void On(IUiViewMouseEventArgs* pArgs) override;

    // Non-empty parts joined by " | ", in order.
    static std::wstring BuildPromptLine(const std::vector<std::wstring>& parts);
};

}  // namespace vexa
