// The host's base of interactive tools.
#pragma once

#include <string>

#include "vexa/Action.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

class IDocument;
class IUiView;

/*! Default behaviour of every handler, and the services a tool uses while the action manager runs
    it. A tool overrides InitAction and the handlers it needs; the host owns it once started. */
class ActionBase : public IAction {
public:
    ActionBase() = default;
    // Removes the tool's temporary graphics.
    ~ActionBase() override;

    void InitAction(IUiView*) override {}
    bool OnMovePoint(IUiView*, const Vector3d&) override { return false; }
    bool OnLButtonDown(IUiView*, const Vector3d&) override { return false; }
    // Escape cancels the action (ActionCancelled); other keys are left to the actions below.
    bool OnKeyDown(IUiView* pView, int key) override;
    bool OnPickReference(IUiView*, const IGraphicsNodeReference&) override { return false; }
    void OnChildActionFinished(IUiView*) override {}
    // Cancels the running child if there is one, else marks this action cancelled.
    void ActionCancelled() override;
    std::wstring GetPromptMessage() const override { return m_promptMessage; }
    int GetFinishStatus() const override { return m_finishStatus; }
    std::wstring GetCommandId() const override { return m_commandId; }
    // The command manager names the command that returned the action.
    void SetCommandId(const std::wstring& commandId) { m_commandId = commandId; }

    // AFS_Finished (1) or AFS_Cancelled (2); the host pops the action when the current event ends.
    void MarkFinishStatus(int status) { m_finishStatus = status; }
    void SetPromptMessage(const std::wstring& prompt) { m_promptMessage = prompt; }

    // Runs a child on top of this action, in its view; refused unless this action is the top one.
    bool StartChildAction(OwnerPtr<IAction> opChild);
    // Cancels the running child and removes it without calling OnChildActionFinished.
    void CancelChildAction();
    void UpdateView();
    // The document of the view this action runs in.
    IDocument* GetDoc() const;
    IUiView* GetCurrentView() const;

    // Each replaces this action's temporary graphics; an empty shape or group removes them.
    void DrawTempGraphicsElementShape(OwnerPtr<IGraphicsElementShape> opShape);
    void DrawTempGraphicsNodeGroup(OwnerPtr<IGraphicsNodeGroup> opGroup);
    void CleanupTempGraphicsShape();

    // Hands the request to the host, which runs it after the current event.
    void PostRequest(OwnerPtr<IActionRequest> opRequest);

    /*! The point moved along the view's viewing direction onto the view's work plane; false,
        leaving the result, for no view or model view or a direction along the plane. */
    bool ProjectPositionOnWorkPlane(IUiView* pView, const Vector3d& point, Vector3d& projected) const;

    int GetCursorType() const { return m_cursorType; }
    void SetCursorType(int cursorType) { m_cursorType = cursorType; }
    // The element the tool is to work on from the start; invalid for none.
    void SetPreSetElementId(const ElementId& id) { m_preSetElementId = id; }
    const ElementId& GetPreSetElementId() const { return m_preSetElementId; }

private:
    std::wstring m_promptMessage;
    std::wstring m_commandId;
    int m_finishStatus = AFS_Running;
    int m_cursorType = 0;
    ElementId m_preSetElementId;
};

/*! A tool with a contextual ribbon group: the dynamic groups added while it runs
    (IUIConfiguration_Deprecated::AddDynamicGroup) leave the ribbon with it. */
class VexaActionBase : public ActionBase {
public:
    VexaActionBase() = default;
    ~VexaActionBase() override;
    // Whether the ribbon goes back to the page it showed before the tool once the tool ends.
    virtual bool ShouldRestoreRibbonPage() const { return true; }
};

}  // namespace vexa
