// The tool that makes a plan view of a picked level and switches to it.
#pragma once

#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {

class Level_Deprecated;

/*! One reference pick limited to levels; a valid pick makes the view, anything else nothing. */
class CreatePlanViewAction : public ActionBase {
public:
    CreatePlanViewAction();
    ~CreatePlanViewAction() override;

    void InitAction(IUiView* pCurrentView) override;
    void OnChildActionFinished(IUiView* pCurrentView) override;

private:
    void CreatePlanView(IUiView* pCurrentView, const Level_Deprecated* pLevel);

    std::vector<OwnerPtr<IGraphicsNodeReference>> m_pickedReferences;
    bool m_pickedNull = false;
};

}  // namespace vexa
