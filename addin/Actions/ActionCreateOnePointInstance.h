// Placing instances of one family type by one point each on the work plane, with a live preview
// unless the debug mode switches it off.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IUiView;
}  // namespace vexa

/*! One instance per click on the work plane; cancelling the pick ends it (finished). */
class ActionCreateOnePointInstance : public vexa::ActionBase {
public:
    // Reads the preview debug mode once, here.
    ActionCreateOnePointInstance(const vexa::ElementId& familyId, const std::wstring& typeName, bool repeat);
    ~ActionCreateOnePointInstance() override;
    void InitAction(vexa::IUiView* pCurrentView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool IsPreviewEnabled() const { return m_previewEnabled; }

private:
    void StartPointPick();
    void PreviewByPlacePoint(vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d& secondPoint);

    bool m_cancelled = false;
    bool m_previewEnabled;
    vexa::Vector3d m_pickedPoint;
    vexa::ElementId m_familyId;
    std::wstring m_typeName;
    bool m_repeat;
    std::vector<vexa::Vector3d> m_pickedPoints;
};
