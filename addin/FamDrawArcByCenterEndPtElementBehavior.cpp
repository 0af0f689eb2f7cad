/*
 * Passes the arc tool's callbacks on to optional handlers and supplies a default answer where none
 * is installed. Prompts, cursor type and offset are answered here without a handler. The offset is
 * the one input value kept between calls: OnActionInputEvent writes it and GetOffset hands it
 * back. Handler results reach the tool only for the dialog, the property panel, cursor moves and
 * picked points; elsewhere they are dropped and the tool gets true.
 */
#include "FamDrawArcByCenterEndPtElementBehavior.h"

#include "AddinCommon.h"

namespace vexa {
bool FamDrawArcByCenterEndPtElementBehavior::DefineInputDialog(std::wstring& title,
                                                               std::vector<tfam::RyxInputDialogItem>& items,
                                                               std::wstring& pageId) {
    // The one callback whose default without a handler is false; title, items and pageId then stay
    // untouched.
    return m_defineInputDialog ? m_defineInputDialog(title, items, pageId) : false;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    // The offset input ends here and does not reach m_onInputEvent, so an installed handler never
    // sees that id.
    if (pArgs->GetInputId() == L"EditOffsetId") {
        m_offset = pArgs->GetInputValue().GetValue<double>(m_offset);
        return true;
    }
    if (m_onInputEvent) m_onInputEvent(pArgs);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnPropertyPanelEvent(IActionInputEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    return m_onPropertyPanelEvent ? m_onPropertyPanelEvent(pArgs) : true;
}

bool FamDrawArcByCenterEndPtElementBehavior::DefinePromptMsg(std::wstring& prompt, int step) {
    // For a step outside 1 to 3 the prompt keeps the caller's text and the result is still true.
    if (step == 1) prompt = CARVEL_TR(L"单击确定圆弧圆心点");
    if (step == 2) prompt = CARVEL_TR(L"单击确定圆弧起点");
    if (step == 3) prompt = CARVEL_TR(L"单击确定圆弧终点");
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::DefineCursorType(int& cursorType) {
    cursorType = 4;
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnInitAction(IUiView* pView) {
    if (m_onInit) m_onInit(pView);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnEnterGettingCenterPointState(IUiView* pView) {
    if (m_onCenterState) m_onCenterState(pView);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnEnterGettingStartPointState(IUiView* pView) {
    if (m_onStartState) m_onStartState(pView);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnEnterGettingEndPointState(IUiView* pView) {
    if (m_onEndState) m_onEndState(pView);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnArcFinished(IUiView* pView, const Vector3d& centre,
                                                           const Vector3d& start, const Vector3d& end) {
    // A false from the handler, for instance after a failed creation, does not reach the tool.
    if (m_onArcFinished) m_onArcFinished(pView, centre, start, end);
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnActionFinished() {
    if (m_onActionFinished) m_onActionFinished();
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::GetOffset(double& offset) {
    offset = m_offset;
    return true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnCursorMoved(IUiView* pView, const std::vector<Vector3d>& points,
                                                           const Vector3d& cursor) {
    return m_onCursorMoved ? m_onCursorMoved(pView, points, cursor) : true;
}

bool FamDrawArcByCenterEndPtElementBehavior::OnPointPicked(IUiView* pView, const std::vector<Vector3d>& points) {
    return m_onPointPicked ? m_onPointPicked(pView, points) : true;
}

}  // namespace vexa
