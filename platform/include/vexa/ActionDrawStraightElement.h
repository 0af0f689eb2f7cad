// The host's generic straight-line drawing tool, configured by callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/InputDialog.h"
#include "vexa/Snap.h"

namespace vexa {

enum DrawLineStatus : int { DLS_None = 0, DLS_GettingStartPoint = 1, DLS_GettingEndPoint = 2 };
// After a finished line: 0 the next line waits for its own start, 1 the next line starts at the
// last end, 2 the tool ends.
enum DrawLineMode : int { DLM_Separate = 0, DLM_Chain = 1, DLM_Single = 2 };

// The preview of the line being drawn, from its start to the cursor; empty for none.
using OnLineUpdateCallback =
    std::function<OwnerPtr<IGraphicsNodeGroup>(IUiView* pView, const Vector3d& start, const Vector3d& end)>;
// The element made of a finished line, or the invalid id; either snap may be absent.
using OnLineFinishedCallback = std::function<ElementId(IUiView* pView, const Vector3d& start, const Vector3d& end,
                                                       const ISnap* pStartSnap, const ISnap* pEndSnap)>;
using DefinePromptMsgCallback = std::function<std::wstring(DrawLineStatus status)>;
// Asked when the end point falls on the start point: true keeps the line, false drops it.
using DefineCoincideBehaviorCallback = std::function<bool(IUiView* pView)>;
// Fills the option bar shown while the tool runs; false for none.
using DefineInputDialogCallback = std::function<bool(DefineInputDialogParams& params)>;
// A change the user made in the option bar.
using OnActionInputEventCallback = std::function<void(IActionInputEventArgs* pArgs)>;

/*! Draws lines one after the other: a start point, then an end point while the preview follows
    the cursor. A finished line goes to the line-finished callback; the draw-line mode says what
    comes next. Escape while the end point is awaited drops the line; while the start
    point is awaited it ends the tool. Without an update callback the preview is the bare line;
    without a prompt callback the prompt is empty. An end point on the start point is ignored,
    unless a coincide callback is given: it keeps the line (finished as any other) or drops it (the
    next line, or the end in the single mode, follows without the line-finished callback). */
class ActionDrawStraightElement : public ActionBase {
public:
    ActionDrawStraightElement() = default;

    void SetOnLineUpdateCallback(OnLineUpdateCallback callback) { m_onLineUpdate = std::move(callback); }
    void SetOnLineFinishedCallback(OnLineFinishedCallback callback) { m_onLineFinished = std::move(callback); }
    void SetDefinePromptMsgCallback(DefinePromptMsgCallback callback) { m_definePrompt = std::move(callback); }
    void SetDefineCoincideBehaviorCallback(DefineCoincideBehaviorCallback callback) {
        m_defineCoincide = std::move(callback);
    }
    // The option bar is defined once, when the tool starts.
    void SetDefineInputDialogCallback(DefineInputDialogCallback callback) { m_defineInputDialog = std::move(callback); }
    void SetOnActionInputEventCallback(OnActionInputEventCallback callback) { m_onInputEvent = std::move(callback); }
    void SetDrawLineMode(int mode) { m_drawLineMode = mode; }
    // Ranks the snap candidates of every point picked; null for none.
    void SetSnapCandidatesPreprocessor(OwnerPtr<ISnapCandidatesPreprocessor> opPreprocessor) {
        m_opPreprocessor = std::move(opPreprocessor);
    }
    int GetDrawLineMode() const { return m_drawLineMode; }

    DrawLineStatus GetDrawLineStatus() const { return m_status; }
    // Lines finished so far, each as its start and end point.
    const std::vector<std::pair<Vector3d, Vector3d>>& GetFinishedLines() const { return m_finishedLines; }
    // What the line-finished callback answered for each finished line.
    const std::vector<ElementId>& GetCreatedElementIds() const { return m_createdIds; }

    void InitAction(IUiView* pView) override;
    void OnChildActionFinished(IUiView* pView) override;

private:
    void StartPickStartPoint();
    void StartPickEndPoint();
    void SetStatus(DrawLineStatus status);
    void UpdatePreview(IUiView* pView, const Vector3d& cursor);
    // What follows a finished or dropped line, by the draw-line mode.
    void StartNextLine(const Vector3d& end);

    OnLineUpdateCallback m_onLineUpdate;
    OnLineFinishedCallback m_onLineFinished;
    DefinePromptMsgCallback m_definePrompt;
    DefineCoincideBehaviorCallback m_defineCoincide;
    DefineInputDialogCallback m_defineInputDialog;
    OnActionInputEventCallback m_onInputEvent;
    OwnerPtr<ActionInputDialog> m_opDialog;
    int m_drawLineMode = DLM_Separate;
    OwnerPtr<ISnapCandidatesPreprocessor> m_opPreprocessor;
    OwnerPtr<ISnap> m_opStartSnap;
    OwnerPtr<ISnap> m_opPickedSnap;
    DrawLineStatus m_status = DLS_None;
    Vector3d m_start;
    Vector3d m_picked;
    bool m_isCancelled = false;
    std::vector<std::pair<Vector3d, Vector3d>> m_finishedLines;
    std::vector<ElementId> m_createdIds;
};

}  // namespace vexa
