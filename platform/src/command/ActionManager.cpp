/*
 * Keeps the running actions on a stack, passes input to them and ends them in a controlled order.
 * Input and starts run inside RunEvent, which counts nesting; when the outermost event ends,
 * finished actions are popped and their parents told, then queued requests are run. Popping and
 * destroying are separate steps: a popped action waits in m_retired until no event is running, so
 * a handler can end its own action without being destroyed while it still executes. The view and
 * the temporary graphics belong to the stack entry and go with it.
 */
#include <algorithm>

#include "CommandState.h"
#include "vexa/ActionManager.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

namespace vexa {

IActionManager* IActionManager::Get() {
    // Created on first use and not deleted, so it is still there for code that runs during static
    // destruction.
    static IActionManager* s_mgr = new IActionManager();
    return s_mgr;
}

void IActionManager::Reset() {
    IActionManager* pMgr = Get();
    pMgr->PopAllActions();
    ++pMgr->m_resetCount;
}

// Prompts come from the bottom of the stack to the top, followed by the extra ones.
std::vector<std::wstring> IActionManager::GetPromptMessages() {
    std::vector<std::wstring> prompts;
    for (const Entry& e : Get()->m_actions) prompts.push_back(e.opAction->GetPromptMessage());
    for (const std::wstring& p : CommandState::Instance().extraPrompts) prompts.push_back(p);
    return prompts;
}

IAction* IActionManager::CurrentAction() {
    IActionManager* pMgr = Get();
    return pMgr->m_actions.empty() ? nullptr : pMgr->m_actions.back().opAction.get();
}

void IActionManager::StartAction(OwnerPtr<IAction> opAction) {
    if (!opAction) return;
    RunEvent([&] {
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
        IAction* pAction = opAction.get();
        // Pushed before InitAction, because the action may start a child from there and
        // StartChildAction has to find it on the stack. The raw pointer is taken beforehand, as
        // the move empties opAction.
        Push(std::move(opAction), false, pView);
        pAction->InitAction(pView);
    });
}

// Succeeds only when the parent is on top once ended actions above it are gone. On failure the
// child is never started and is destroyed along with the parameter.
bool IActionManager::StartChildAction(IAction* pParent, OwnerPtr<IAction> opChild) {
    if (!opChild) return false;
    const int index = IndexOf(pParent);
    if (index >= 0) RemoveEndedAbove(static_cast<size_t>(index));
    // The index is tested first, so back() is not reached when the stack is empty.
    if (index < 0 || m_actions.back().opAction.get() != pParent) {
        DBG_WARN(L"StartChildAction: the parent is not the running top action", L"vexa", L"");
        return false;
    }
    // The child starts in its parent's view, not in whichever view is current.
    IUiView* pView = m_actions.back().view.Get();
    RunEvent([&] {
        IAction* pChild = opChild.get();
        Push(std::move(opChild), true, pView);
        pChild->InitAction(pView);
    });
    return true;
}

void IActionManager::CancelChildAction(IAction* pParent) {
    RunEvent([&] {
        const int index = IndexOf(pParent);
        if (index < 0) return;
        // Visits the entries above the parent from the top down: with the parent at 0 and three
        // entries, that is 2 and then 1.
        for (size_t i = m_actions.size(); i-- > static_cast<size_t>(index) + 1;) {
            // ActionCancelled may itself shrink the stack, so the index is checked again in each
            // round.
            if (i >= m_actions.size()) continue;
            IAction* pAction = m_actions[i].opAction.get();
            if (pAction->GetFinishStatus() == AFS_Running) pAction->ActionCancelled();
        }
        // The ended children are retired here, before RunEvent looks for finished actions, so the
        // parent gets no OnChildActionFinished for them.
        RemoveEndedAbove(static_cast<size_t>(index));
    });
}

// Drops the whole stack without calling ActionCancelled or OnChildActionFinished. Inside an event
// the actions are only retired, and Settle destroys them later.
void IActionManager::PopAllActions() {
    while (!m_actions.empty()) RetireTop();
    if (m_eventDepth == 0) DestroyRetired();
}

void IActionManager::PopAllAbove(const IAction* pAction) {
    const int index = IndexOf(pAction);
    if (index < 0) return;
    while (m_actions.size() > static_cast<size_t>(index) + 1) RetireTop();
    if (m_eventDepth == 0) DestroyRetired();
}

std::vector<IActionManager::RunningAction> IActionManager::GetRunningActions() const {
    std::vector<RunningAction> running;
    for (const Entry& e : m_actions) running.push_back({e.opAction.get(), e.isChild, e.view.Get()});
    return running;
}

// Looks at the entry directly above the parent, which counts only if it was started as a child and
// is still running.
IAction* IActionManager::GetChildAction(const IAction* pParent) const {
    const int index = IndexOf(pParent);
    if (index < 0 || static_cast<size_t>(index) + 1 >= m_actions.size()) return nullptr;
    const Entry& above = m_actions[static_cast<size_t>(index) + 1];
    if (!above.isChild || above.opAction->GetFinishStatus() != AFS_Running) return nullptr;
    return above.opAction.get();
}

IUiView* IActionManager::GetActionView(const IAction* pAction) const {
    const Entry* pEntry = FindEntry(pAction);
    return pEntry ? pEntry->view.Get() : nullptr;
}

bool IActionManager::IsRunning(const IAction* pAction) const { return FindEntry(pAction) != nullptr; }

bool IActionManager::SendPoint(IUiView* pView, const Vector3d& point,
                               bool (IAction::*handler)(IUiView*, const Vector3d&)) {
    // A point with a NaN or infinite part reaches no tool.
    if (!point.IsFinite()) return false;
    bool taken = false;
    RunEvent([&] {
        IAction* pTop = CurrentAction();
        if (!pTop) return;
        // Done before the handler, so that a child started from it gets the view the input came
        // from.
        FollowView(pTop, pView);
        taken = (pTop->*handler)(pView, point);
    });
    return taken;
}

bool IActionManager::MovePoint(IUiView* pView, const Vector3d& point) {
    return SendPoint(pView, point, &IAction::OnMovePoint);
}

bool IActionManager::LButtonDown(IUiView* pView, const Vector3d& point) {
    return SendPoint(pView, point, &IAction::OnLButtonDown);
}

bool IActionManager::LButtonUp(IUiView* pView, const Vector3d& point) {
    return SendPoint(pView, point, &IAction::OnLButtonUp);
}

bool IActionManager::KeyDown(IUiView* pView, int key) {
    bool taken = false;
    RunEvent([&] {
        for (size_t i = m_actions.size(); i-- > 0;) {
            IAction* pAction = m_actions[i].opAction.get();
            // Copied before the handler runs, since the handler may pop this entry.
            const bool isChild = m_actions[i].isChild;
            if (pAction->OnKeyDown(pView, key)) {
                taken = true;
                return;
            }
            // A key goes on down only to the action that started this one, and only while the stack stands.
            if (!isChild || i >= m_actions.size() || m_actions[i].opAction.get() != pAction) return;
        }
    });
    return taken;
}

bool IActionManager::PickReference(IUiView* pView, const IGraphicsNodeReference& reference) {
    bool taken = false;
    RunEvent([&] {
        IAction* pTop = CurrentAction();
        if (!pTop) return;
        FollowView(pTop, pView);
        taken = pTop->OnPickReference(pView, reference);
    });
    return taken;
}

// Popping happens while the depth is still 1, so an event begun by a parent's handler is nested
// and leaves the popping to the loop already under way. Settle follows only when the depth is back
// to 0.
void IActionManager::RunEvent(const std::function<void()>& handler) {
    ++m_eventDepth;
    handler();
    // Only the outermost event pops, so no action is told of a child's end inside its own handler.
    if (m_eventDepth == 1) PopFinished();
    --m_eventDepth;
    if (m_eventDepth == 0) Settle();
}

// Only queues the request. It runs when an outermost event settles, not in the middle of the
// handler that posted it.
void IActionManager::PostRequest(OwnerPtr<IActionRequest> opRequest) {
    if (opRequest) m_requests.push_back(std::move(opRequest));
}

// A null shape clears the graphics and is not counted as a draw. A call for an action that is no
// longer on the stack is ignored.
void IActionManager::SetTempGraphics(const IAction* pAction, OwnerPtr<IGraphicsElementShape> opShape) {
    Entry* pEntry = FindEntry(pAction);
    if (!pEntry) return;
    if (opShape) ++m_drawCount;
    pEntry->opTempGraphics = std::move(opShape);
}

const IGraphicsElementShape* IActionManager::GetTempGraphics(const IAction* pAction) const {
    const Entry* pEntry = FindEntry(pAction);
    return pEntry ? pEntry->opTempGraphics.get() : nullptr;
}

std::vector<const IGraphicsElementShape*> IActionManager::GetAllTempGraphics() const {
    std::vector<const IGraphicsElementShape*> shapes;
    for (const Entry& e : m_actions)
        if (e.opTempGraphics) shapes.push_back(e.opTempGraphics.get());
    return shapes;
}

// Pending requests are dropped without being run; the action stack is left alone.
void IActionManager::ClearRecords() {
    m_requests.clear();
    m_resetCount = 0;
    m_executedRequestCount = 0;
    m_drawCount = 0;
    m_viewUpdateCount = 0;
    m_endedToolStatuses.clear();
}

int IActionManager::IndexOf(const IAction* pAction) const {
    if (!pAction) return -1;
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].opAction.get() == pAction) return static_cast<int>(i);
    return -1;
}

// Stops at the first action still running and never removes the entry at index itself.
void IActionManager::RemoveEndedAbove(size_t index) {
    while (m_actions.size() > index + 1 && m_actions.back().opAction->GetFinishStatus() != AFS_Running) RetireTop();
}

const IActionManager::Entry* IActionManager::FindEntry(const IAction* pAction) const {
    const int index = IndexOf(pAction);
    return index < 0 ? nullptr : &m_actions[static_cast<size_t>(index)];
}

IActionManager::Entry* IActionManager::FindEntry(const IAction* pAction) {
    return const_cast<Entry*>(static_cast<const IActionManager*>(this)->FindEntry(pAction));
}

void IActionManager::Push(OwnerPtr<IAction> opAction, bool isChild, IUiView* pView) {
    Entry entry;
    entry.opAction = std::move(opAction);
    entry.isChild = isChild;
    entry.view = WeakPtr<IUiView>(pView);
    m_actions.push_back(std::move(entry));
}

void IActionManager::RetireTop() {
    // The temporary graphics go with the entry; the action itself waits for DestroyRetired.
    m_retired.push_back(std::move(m_actions.back().opAction));
    m_actions.pop_back();
}

// Each round looks at the top again, because the parent's handler may start another child or end
// the parent. If a child ends and its parent then marks itself finished, the next round pops the
// parent too.
void IActionManager::PopFinished() {
    while (!m_actions.empty() && m_actions.back().opAction->GetFinishStatus() != AFS_Running) {
        const bool wasChild = m_actions.back().isChild;
        // The view and status are read before RetireTop, which removes the entry holding them.
        IUiView* pView = m_actions.back().view.Get();
        ActionOutput output;
        output.finishStatus = m_actions.back().opAction->GetFinishStatus();
        if (!wasChild) m_endedToolStatuses.push_back(m_actions.back().opAction->GetFinishStatus());
        RetireTop();
        if (!wasChild || m_actions.empty()) continue;
        IAction* pParent = m_actions.back().opAction.get();
        // A parent that has already ended is not told about its child; the loop pops it next.
        if (pParent->GetFinishStatus() != AFS_Running) continue;
        ++m_eventDepth;
        pParent->OnChildActionFinished(pView, output);
        --m_eventDepth;
    }
}

void IActionManager::Settle() {
    // A destructor called from DestroyRetired can run an event that arrives here again. It returns
    // at once, and the loop already running picks up whatever was added.
    if (m_settling) return;
    m_settling = true;
    while (!m_requests.empty() || !m_retired.empty()) {
        if (!m_requests.empty()) {
            OwnerPtr<IActionRequest> opRequest = std::move(m_requests.front());
            m_requests.pop_front();
            // The raised depth makes events started by the request nested ones, so their actions
            // are popped after Execute returns and are not destroyed during it.
            ++m_eventDepth;
            opRequest->Execute();
            ++m_executedRequestCount;
            PopFinished();
            --m_eventDepth;
            continue;
        }
        DestroyRetired();
    }
    m_settling = false;
}

void IActionManager::DestroyRetired() {
    // Top first, in the order they were popped; a destructor may pop or post more.
    while (!m_retired.empty()) {
        // The batch is taken out first, since a destructor may add to m_retired, which would
        // disturb a loop running over it. Such additions are handled by the next round.
        std::vector<OwnerPtr<IAction>> batch = std::move(m_retired);
        m_retired.clear();
        for (OwnerPtr<IAction>& opAction : batch) opAction.Reset();
    }
}

void IActionManager::FollowView(IAction* pAction, IUiView* pView) {
    // A tool and the children it runs work in one view: the one the input comes from.
    const int index = IndexOf(pAction);
    if (!pView || index < 0) return;
    // Walks down to and including the first entry that is not a child. For a tool with a child and
    // a grandchild on top, all three get the new view, while any tool below keeps its own.
    for (int i = index; i >= 0; --i) {
        m_actions[static_cast<size_t>(i)].view = WeakPtr<IUiView>(pView);
        if (!m_actions[static_cast<size_t>(i)].isChild) break;
    }
}

}  // namespace vexa
