// The annotation text tool: a picked position, then the text dialog, one text after the other.
#pragma once

#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"

namespace vexa {

/*! Picks a position and asks the dialog for the text; a confirmed dialog makes the text in one
    transaction and picks again, a cancelled one leaves the tool idle until it is ended. */
class CreateAnnotationTextAction : public ActionBase {
public:
    CreateAnnotationTextAction() = default;
    ~CreateAnnotationTextAction() override;

    void InitAction(IUiView* pView) override;
    void OnChildActionFinished(IUiView* pView) override;

private:
    void StartPointPick();
    void CreateText(IUiView* pView, const std::wstring& fontPath, const std::wstring& text, double height,
                    const Vector3d& direction);

    Vector3d m_position;
    bool m_isPickNull = false;
    std::vector<Vector3d> m_pickedPoints;
};

}  // namespace vexa
