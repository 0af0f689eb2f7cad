// The classic linear-pattern tool: a line drawn by the host's line tool gives the array vector,
// its option bar the number of members and whether the line reaches the second or the last.
#pragma once

#include "vexa/ActionBase.h"
#include "vexa/ActionDrawStraightElement.h"
#include "vexa/InputDialog.h"

namespace vexa {

class ActionCreateLinearPattern : public ActionBase {
public:
    ActionCreateLinearPattern() = default;
    ~ActionCreateLinearPattern() override;
    void InitAction(IUiView* pView) override;

    int GetArrayCount() const { return m_arrayCount; }
    bool IsMoveToLast() const { return m_moveToLast; }

private:
    bool DefineInputDialog(DefineInputDialogParams& params);
    void OnInputDialogValueChanged(IActionInputEventArgs* pArgs);
    std::wstring GetPromptMessage(DrawLineStatus status) const;
    ElementId OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end, const ISnap* pStartSnap,
                             const ISnap* pEndSnap);

    int m_arrayCount = 2;
    bool m_moveToLast = false;
};

}  // namespace vexa
