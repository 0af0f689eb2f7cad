// The action manager: the stack of running tools, view input routing, deferred requests and the
// tools' temporary graphics.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vexa/Action.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

class IUiView;

/*! Runs tools one event at a time. Input goes to the top action; an action that marks itself
    finished or cancelled is popped when the event ends, and the action that started it as a
    child hears of it through OnChildActionFinished. Posted requests run once the event and
    everything it set off are over. */
class IActionManager {
public:
    static IActionManager* Get();

    static void Reset();
    // Prompts of the running actions, bottom first.
    static std::vector<std::wstring> GetPromptMessages();
    static IAction* CurrentAction();

    struct RunningAction {
        IAction* pAction = nullptr;
        bool isChild = false;
        IUiView* pView = nullptr;
    };

    // Starts a tool in the current UI view on top of those running.
    void StartAction(OwnerPtr<IAction> opAction);
    // Starts a child of pParent, which must be the top action or have only ended ones above it
    // (removed untold); refused, and the child destroyed, otherwise.
    bool StartChildAction(IAction* pParent, OwnerPtr<IAction> opChild);
    // Cancels what runs above pParent and removes it at once; pParent is not told, so it may
    // start another child straight away.
    void CancelChildAction(IAction* pParent);
    // Ends every action at once; none hears of its child's end.
    void PopAllActions();
    // Ends every action above pAction at once, as PopAllActions does; pAction keeps running.
    void PopAllAbove(const IAction* pAction);

    size_t GetActionCount() const { return m_actions.size(); }
    int GetResetCount() const { return m_resetCount; }
    std::vector<RunningAction> GetRunningActions() const;
    // The child that pParent started, while it still runs; else null.
    IAction* GetChildAction(const IAction* pParent) const;
    // The view a running action works in, or null.
    IUiView* GetActionView(const IAction* pAction) const;
    bool IsRunning(const IAction* pAction) const;

    // View input for the top action; keys it leaves go down to the actions that started it.
    // Each answers whether an action took the input.
    bool MovePoint(IUiView* pView, const Vector3d& point);
    bool LButtonDown(IUiView* pView, const Vector3d& point);
    bool LButtonUp(IUiView* pView, const Vector3d& point);
    bool KeyDown(IUiView* pView, int key);
    bool PickReference(IUiView* pView, const IGraphicsNodeReference& reference);

    // Runs host work that reaches the actions as one event (input, a panel change, a command).
    void RunEvent(const std::function<void()>& handler);

    void PostRequest(OwnerPtr<IActionRequest> opRequest);
    size_t GetPendingRequestCount() const { return m_requests.size(); }
    int GetExecutedRequestCount() const { return m_executedRequestCount; }
    // The finish status of each tool (not child) that ended by itself, oldest first.
    const std::vector<int>& GetEndedToolStatuses() const { return m_endedToolStatuses; }

    // Replaces the temporary graphics of a running action; an empty shape removes them.
    void SetTempGraphics(const IAction* pAction, OwnerPtr<IGraphicsElementShape> opShape);
    const IGraphicsElementShape* GetTempGraphics(const IAction* pAction) const;
    // The temporary graphics of all running actions, bottom first.
    std::vector<const IGraphicsElementShape*> GetAllTempGraphics() const;
    int GetTempGraphicsDrawCount() const { return m_drawCount; }

    void UpdateView() { ++m_viewUpdateCount; }
    int GetViewUpdateCount() const { return m_viewUpdateCount; }

    // Drops pending requests and zeroes the counters (host state reset).
    void ClearRecords();

private:
    struct Entry {
        OwnerPtr<IAction> opAction;
        bool isChild = false;
        WeakPtr<IUiView> view;
        OwnerPtr<IGraphicsElementShape> opTempGraphics;
    };

    // Index in the stack, or -1.
    int IndexOf(const IAction* pAction) const;
    void RemoveEndedAbove(size_t index);
    const Entry* FindEntry(const IAction* pAction) const;
    Entry* FindEntry(const IAction* pAction);
    void Push(OwnerPtr<IAction> opAction, bool isChild, IUiView* pView);
    void RetireTop();
    void PopFinished();
    void Settle();
    void DestroyRetired();
    void FollowView(IAction* pAction, IUiView* pView);
    // Hands a finite point to the top action's handler, the action following the view first.
    bool SendPoint(IUiView* pView, const Vector3d& point, bool (IAction::*handler)(IUiView*, const Vector3d&));

    std::vector<Entry> m_actions;
    // Popped actions live until no event is running, so no handler's object dies under it.
    std::vector<OwnerPtr<IAction>> m_retired;
    std::deque<OwnerPtr<IActionRequest>> m_requests;
    int m_eventDepth = 0;
    bool m_settling = false;
    int m_resetCount = 0;
    int m_executedRequestCount = 0;
    int m_drawCount = 0;
    int m_viewUpdateCount = 0;
    std::vector<int> m_endedToolStatuses;
};

}  // namespace vexa
