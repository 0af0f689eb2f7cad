// The rectangle tool's behaviour: prompts, cursor, and handlers the command installs for the
// tool's steps, its finished rectangle and its preview.
#pragma once

#include <functional>

#include "tfam/RyxDrawActions.h"

namespace vexa {

class IDocument;

// Adapts the tool's virtual callbacks to std::function members, so a command can supply its steps
// without deriving a behaviour of its own. Handlers start empty and an empty one is skipped, so
// only the steps that matter need a setter call. A setter replaces the earlier handler, and an
// empty function passed to it brings back the default answer. Whatever a handler captures by
// pointer or reference has to stay alive as long as this object can still call it.
class FamDrawRectElementBehavior : public tfam::RyxIActionDrawRectBehavior {
public:
    using DefineInputDialogHandler =
        std::function<bool(std::wstring& title, std::vector<tfam::RyxInputDialogItem>& items, std::wstring& pageId)>;
    using InputEventHandler = std::function<bool(IActionInputEventArgs* pArgs)>;
    using CursorMovedHandler = std::function<bool(IUiView* pView, const Vector3d& firstCorner, const Vector3d& cursor)>;
    using ViewHandler = std::function<bool(IUiView* pView)>;
    using RectFinishedHandler =
        std::function<bool(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                           const ISnap* pFirstSnap, const ISnap* pSecondSnap)>;
    using NoArgumentHandler = std::function<bool()>;
    using PreviewHandler = std::function<bool(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                                              OwnerPtr<IGraphicsElementShape>& opShape)>;

    // The document is kept as a raw pointer, neither checked nor deleted here; a null comes back
    // unchanged from GetDocument.
    explicit FamDrawRectElementBehavior(IDocument* pDocument) : m_pDocument(pDocument) {}
    ~FamDrawRectElementBehavior() override = default;

    bool DefineInputDialog(std::wstring& title, std::vector<tfam::RyxInputDialogItem>& items,
                           std::wstring& pageId) override;
    bool OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    bool OnCursorMoved(IUiView* pView, const Vector3d& firstCorner, const Vector3d& cursor) override;
    bool DefinePromptMsg(std::wstring& prompt, int step) override;
    bool DefineCursorType(int& cursorType) override;
    bool OnInitAction(IUiView* pView) override;
    bool OnEnterGettingFirstPointState(IUiView* pView) override;
    bool OnEnterGettingSecondPointState(IUiView* pView) override;
    bool OnRectFinished(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                        const ISnap* pFirstSnap, const ISnap* pSecondSnap) override;
    bool OnActionFinished() override;
    bool GetPreviewShape(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                         OwnerPtr<IGraphicsElementShape>& opShape) override;

    // Handlers are taken by value and then moved, so a caller passing a temporary does not copy
    // its captures.
    void SetDefineInputDialogHandler(DefineInputDialogHandler handler) { m_defineInputDialog = std::move(handler); }
    void SetInputEventHandler(InputEventHandler handler) { m_onInputEvent = std::move(handler); }
    void SetCursorMovedHandler(CursorMovedHandler handler) { m_onCursorMoved = std::move(handler); }
    // The three view handlers return a bool, but it is dropped: OnInitAction and the two
    // point-state steps still answer true when a handler returns false.
    void SetInitActionHandler(ViewHandler handler) { m_onInit = std::move(handler); }
    void SetFirstPointStateHandler(ViewHandler handler) { m_onFirstState = std::move(handler); }
    void SetSecondPointStateHandler(ViewHandler handler) { m_onSecondState = std::move(handler); }
    // Both snaps reach this handler unchecked, so it has to test them before use.
    void SetRectFinishedHandler(RectFinishedHandler handler) { m_onRectFinished = std::move(handler); }
    void SetActionFinishedHandler(NoArgumentHandler handler) { m_onActionFinished = std::move(handler); }
    void SetPreviewHandler(PreviewHandler handler) { m_getPreview = std::move(handler); }

    IDocument* GetDocument() const { return m_pDocument; }

private:
    // Not owned: the document has to outlive every use of the pointer GetDocument gives out.
    IDocument* m_pDocument;
    DefineInputDialogHandler m_defineInputDialog;
    InputEventHandler m_onInputEvent;
    CursorMovedHandler m_onCursorMoved;
    ViewHandler m_onInit;
    ViewHandler m_onFirstState;
    ViewHandler m_onSecondState;
    RectFinishedHandler m_onRectFinished;
    NoArgumentHandler m_onActionFinished;
    PreviewHandler m_getPreview;
};

}  // namespace vexa
