/*
 * Forwards the rectangle tool's callbacks to handlers installed through the setters, and answers
 * for itself where none is set. The input dialog, input event and cursor handlers decide the
 * answer the tool gets, while the init, point-state and finish steps answer true whatever their
 * handler returns. Prompts and cursor are fixed here and have no handler.
 */
#include "FamDrawRectElementBehavior.h"

#include "AddinCommon.h"

namespace vexa {

bool FamDrawRectElementBehavior::DefineInputDialog(std::wstring& title, std::vector<tfam::RyxInputDialogItem>& items,
                                                   std::wstring& pageId) {
    // Without a handler the answer is false, and title, items and pageId keep the caller's values.
    return m_defineInputDialog ? m_defineInputDialog(title, items, pageId) : false;
}

bool FamDrawRectElementBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    // Null arguments are turned away above, so a handler may use pArgs unchecked. Without a
    // handler the event is answered with true.
    return m_onInputEvent ? m_onInputEvent(pArgs) : true;
}

bool FamDrawRectElementBehavior::OnCursorMoved(IUiView* pView, const Vector3d& firstCorner, const Vector3d& cursor) {
    return m_onCursorMoved ? m_onCursorMoved(pView, firstCorner, cursor) : true;
}

bool FamDrawRectElementBehavior::DefinePromptMsg(std::wstring& prompt, int step) {
    // Steps other than 1 and 2 leave prompt as the caller passed it, and the answer is still true.
    if (step == 1) prompt = CARVEL_TR(L"绘制矩形 - 请输入第一角点：");
    if (step == 2) prompt = CARVEL_TR(L"绘制矩形 - 请输入另一角点：");
    return true;
}

bool FamDrawRectElementBehavior::DefineCursorType(int& cursorType) {
    cursorType = 8;
    return true;
}

bool FamDrawRectElementBehavior::OnInitAction(IUiView* pView) {
    if (m_onInit) m_onInit(pView);
    return true;
}

bool FamDrawRectElementBehavior::OnEnterGettingFirstPointState(IUiView* pView) {
    if (m_onFirstState) m_onFirstState(pView);
    return true;
}

bool FamDrawRectElementBehavior::OnEnterGettingSecondPointState(IUiView* pView) {
    if (m_onSecondState) m_onSecondState(pView);
    return true;
}

bool FamDrawRectElementBehavior::OnRectFinished(IUiView* pView, const Vector3d& firstCorner,
                                                const Vector3d& secondCorner, const ISnap* pFirstSnap,
                                                const ISnap* pSecondSnap) {
    if (m_onRectFinished) m_onRectFinished(pView, firstCorner, secondCorner, pFirstSnap, pSecondSnap);
    return true;
}

bool FamDrawRectElementBehavior::OnActionFinished() {
    if (m_onActionFinished) m_onActionFinished();
    return true;
}

bool FamDrawRectElementBehavior::GetPreviewShape(IUiView* pView, const Vector3d& firstCorner,
                                                 const Vector3d& secondCorner,
                                                 OwnerPtr<IGraphicsElementShape>& opShape) {
    if (m_getPreview) m_getPreview(pView, firstCorner, secondCorner, opShape);
    return true;
}

}  // namespace vexa
