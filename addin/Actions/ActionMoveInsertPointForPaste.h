// Moves the running paste's insert point to a picked point.
#pragma once

#include <vector>

#include "vexa/ActionBase.h"

namespace vexa {

/*! Hides the paste's auxiliary point while the user picks, then shows it at the picked point,
    which becomes the clipboard's insert point. A cancelled pick shows the point where it was. */
class ActionMoveInsertPointForPaste : public ActionBase {
public:
    explicit ActionMoveInsertPointForPaste(ElementId auxiliaryPointId);
    ~ActionMoveInsertPointForPaste() override = default;

    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView, const ActionOutput& output) override;

private:
    // Shows or hides the auxiliary point of the view's document; false when it is missing.
    bool ShowAuxiliaryPoint(IUiView* pView, bool visible);

    Vector3d m_pickedPoint;
    bool m_isPickCancelled = false;
    ElementId m_auxiliaryPointId;
    std::vector<Vector3d> m_pickedPoints;
};

}  // namespace vexa
