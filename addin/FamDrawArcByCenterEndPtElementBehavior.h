// The centre-start-end arc tool's behaviour: prompts, cursor, the offset input, and handlers the
// command installs for the tool's steps and its finished arc.
#pragma once

#include <functional>

#include "tfam/RyxDrawActions.h"

namespace vexa {

class IDocument;

// Each handler is optional: the callbacks test it before the call, since calling an empty
// std::function throws. The handlers are stored in this object, so whatever they capture by
// pointer must stay alive as long as they can be called. A setter replaces the handler set before,
// and passing an empty one brings back the default answer.
class FamDrawArcByCenterEndPtElementBehavior : public tfam::RyxIActionDrawArcByCenterEndPtBehavior {
public:
    using DefineInputDialogHandler =
        std::function<bool(std::wstring& title, std::vector<tfam::RyxInputDialogItem>& items, std::wstring& pageId)>;
    using InputEventHandler = std::function<bool(IActionInputEventArgs* pArgs)>;
    using ViewHandler = std::function<bool(IUiView* pView)>;
    using ArcFinishedHandler =
        std::function<bool(IUiView* pView, const Vector3d& centre, const Vector3d& start, const Vector3d& end)>;
    using NoArgumentHandler = std::function<bool()>;
    using CursorMovedHandler =
        std::function<bool(IUiView* pView, const std::vector<Vector3d>& points, const Vector3d& cursor)>;
    using PointPickedHandler = std::function<bool(IUiView* pView, const std::vector<Vector3d>& points)>;

    // Stores the pointer without a check or ownership, so the document must outlive any use of
    // what GetDocument returns.
    explicit FamDrawArcByCenterEndPtElementBehavior(IDocument* pDocument) : m_pDocument(pDocument) {}
    ~FamDrawArcByCenterEndPtElementBehavior() override = default;

    bool DefineInputDialog(std::wstring& title, std::vector<tfam::RyxInputDialogItem>& items,
                           std::wstring& pageId) override;
    // "EditOffsetId" sets the offset; other inputs go to the input handler.
    bool OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    // Returns the handler's result, or true without one; null arguments give false and a warning.
    bool OnPropertyPanelEvent(IActionInputEventArgs* pArgs) override;
    // The step is 1 for the centre, 2 for the start and 3 for the end.
    bool DefinePromptMsg(std::wstring& prompt, int step) override;
    bool DefineCursorType(int& cursorType) override;
    bool OnInitAction(IUiView* pView) override;
    bool OnEnterGettingCenterPointState(IUiView* pView) override;
    bool OnEnterGettingStartPointState(IUiView* pView) override;
    bool OnEnterGettingEndPointState(IUiView* pView) override;
    bool OnArcFinished(IUiView* pView, const Vector3d& centre, const Vector3d& start, const Vector3d& end) override;
    bool OnActionFinished() override;
    // Gives the last value taken from "EditOffsetId", or 0 before the first such input.
    bool GetOffset(double& offset) override;
    // Unlike the state callbacks above, this and OnPointPicked return the handler's own result, so
    // a handler can answer false.
    bool OnCursorMoved(IUiView* pView, const std::vector<Vector3d>& points, const Vector3d& cursor) override;
    bool OnPointPicked(IUiView* pView, const std::vector<Vector3d>& points) override;

    void SetDefineInputDialogHandler(DefineInputDialogHandler handler) { m_defineInputDialog = std::move(handler); }
    // The handler's return value is ignored, and it is not called for "EditOffsetId".
    void SetInputEventHandler(InputEventHandler handler) { m_onInputEvent = std::move(handler); }
    void SetPropertyPanelEventHandler(InputEventHandler handler) { m_onPropertyPanelEvent = std::move(handler); }
    void SetInitActionHandler(ViewHandler handler) { m_onInit = std::move(handler); }
    void SetCenterPointStateHandler(ViewHandler handler) { m_onCenterState = std::move(handler); }
    void SetStartPointStateHandler(ViewHandler handler) { m_onStartState = std::move(handler); }
    void SetEndPointStateHandler(ViewHandler handler) { m_onEndState = std::move(handler); }
    // The handler gets centre, start and end as the tool passed them; its result is ignored.
    void SetArcFinishedHandler(ArcFinishedHandler handler) { m_onArcFinished = std::move(handler); }
    void SetActionFinishedHandler(NoArgumentHandler handler) { m_onActionFinished = std::move(handler); }
    void SetCursorMovedHandler(CursorMovedHandler handler) { m_onCursorMoved = std::move(handler); }
    void SetPointPickedHandler(PointPickedHandler handler) { m_onPointPicked = std::move(handler); }

    IDocument* GetDocument() const { return m_pDocument; }

private:
    IDocument* m_pDocument;
    // Written only by OnActionInputEvent. Nothing in this class applies it to the points; it is
    // just reported to the tool.
    double m_offset = 0;
    DefineInputDialogHandler m_defineInputDialog;
    InputEventHandler m_onInputEvent;
    InputEventHandler m_onPropertyPanelEvent;
    ViewHandler m_onInit;
    ViewHandler m_onCenterState;
    ViewHandler m_onStartState;
    ViewHandler m_onEndState;
    ArcFinishedHandler m_onArcFinished;
    NoArgumentHandler m_onActionFinished;
    CursorMovedHandler m_onCursorMoved;
    PointPickedHandler m_onPointPicked;
};

}  // namespace vexa
