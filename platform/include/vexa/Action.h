// Interactive tools: the action interface, deferred requests, finish states and key codes.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class IUiView;
class IGraphicsNodeReference;

enum ActionFinishStatus : int { AFS_Running = 0, AFS_Finished = 1, AFS_Cancelled = 2 };

namespace KeyCode {
constexpr int Backspace = 0x08;
constexpr int Tab = 0x09;
constexpr int Enter = 0x0D;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Delete = 0x7F;
// Letters and digits are their upper-case ASCII codes.
}  // namespace KeyCode

/*! What an ended child hands the action that started it. */
struct ActionOutput {
    // The child's ActionFinishStatus.
    int finishStatus = AFS_Finished;
};

/*! An interactive tool. The action manager owns the running ones and routes view input to the
    top one; input handlers answer whether they took the input. */
class IAction : public IObject, public WeakReferenceable {
public:
    ~IAction() override = default;
    virtual void InitAction(IUiView* pCurrentView) = 0;
    virtual bool OnMovePoint(IUiView* pView, const Vector3d& point) = 0;
    virtual bool OnLButtonDown(IUiView* pView, const Vector3d& point) = 0;
    // The left button released; only tools that track a drag take it.
    virtual bool OnLButtonUp(IUiView* /*pView*/, const Vector3d& /*point*/) { return false; }
    virtual bool OnKeyDown(IUiView* pView, int key) = 0;
    virtual bool OnPickReference(IUiView* pView, const IGraphicsNodeReference& reference) = 0;
    // A child this action started has ended, finished or cancelled; pView is the view it ran in.
    virtual void OnChildActionFinished(IUiView* pView) = 0;
    // The same with what the child handed back; by default the form above.
    virtual void OnChildActionFinished(IUiView* pView, const ActionOutput& /*output*/) { OnChildActionFinished(pView); }
    virtual void ActionCancelled() = 0;
    virtual std::wstring GetPromptMessage() const = 0;
    // One of ActionFinishStatus; anything but AFS_Running ends the action.
    virtual int GetFinishStatus() const = 0;
    // The id of the command that started the action; empty when none did.
    virtual std::wstring GetCommandId() const { return std::wstring(); }
    /*! The only commands that may run while the action runs (on top of it, leaving it running);
        null when it lets every command run. */
    virtual const std::vector<std::wstring>* GetAllowedCommandIds() const { return nullptr; }
    // The current view is about to change to pNewView, then has changed: the host tells the
    // running tools (not their children) of both; true when the tool took it.
    virtual bool PreviewViewSwitched(IUiView* /*pNewView*/) { return false; }
    virtual bool OnViewSwitched(IUiView* /*pNewView*/) { return false; }
};

/*! Work a tool hands to the host, run once after the tool's current event handler has returned. */
class IActionRequest {
public:
    virtual void Execute() = 0;
    virtual ~IActionRequest() = default;
};

}  // namespace vexa
