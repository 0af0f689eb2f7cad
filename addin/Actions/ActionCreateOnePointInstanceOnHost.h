// Placing wall-hosted instances (windows) one point each, on the wall under the cursor, with a
// live preview unless the debug mode switches it off.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/Snap.h"

namespace vexa {
class IDocument;
class IGraphicsNodeReference;
class IUiView;
}  // namespace vexa

/*! One wall-hosted instance per click on a wall, its sill from the position; a click off any wall
    picks again, cancelling the pick ends it (finished). Snapping is off during its pick. */
class ActionCreateOnePointInstanceOnHost : public vexa::ActionBase {
public:
    // Reads the preview debug mode once, here.
    ActionCreateOnePointInstanceOnHost(const vexa::ElementId& familyId, const std::wstring& typeName);
    ~ActionCreateOnePointInstanceOnHost() override;
    void InitAction(vexa::IUiView* pCurrentView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;
    bool IsPreviewEnabled() const { return m_previewEnabled; }

private:
    void StartPointPick();
    // Draws the instance at the point on the wall under it; false when nothing was drawn.
    bool CreateTempOpeningByOnePointOnHost(vexa::IUiView* pView, const vexa::Vector3d& point);
    // True when a wall lies under the point; its picked node goes to the reference.
    bool GetPickResult(vexa::IDocument* pDocument, vexa::IUiView* pView, const vexa::Vector3d& point,
                       vexa::IGraphicsNodeReference& reference);

    bool m_cancelled = false;
    bool m_previewEnabled;
    vexa::Vector3d m_pickedPoint;
    vexa::OwnerPtr<vexa::ISnap> m_opSnap;
    vexa::ElementId m_familyId;
    std::wstring m_typeName;
    std::vector<vexa::Vector3d> m_pickedPoints;
};
