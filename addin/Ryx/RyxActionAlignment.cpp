/*
 * Runs a two-pick loop as a small state machine. EnterState starts a child pick action that
 * reports through m_pickedReferences and m_isPickNull, and OnChildActionFinished reads both,
 * together with m_state, to choose the next step. Accepted picks are cloned into m_keptReferences,
 * and once it holds two the behaviour object aligns them. The behaviour must be set before
 * InitAction, which otherwise warns and starts no pick.
 */
#include "Ryx/RyxActionAlignment.h"

#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Ui.h"

namespace tfam {

RyxActionAlignment::RyxActionAlignment() = default;

// The highlights belong to a shared service, not to this action, and would outlast the tool if
// they were not cleared here.
RyxActionAlignment::~RyxActionAlignment() {
    vexa::IHighlights::Get()->Clear();
}

void RyxActionAlignment::SetAlignmentActionBehavior(vexa::OwnerPtr<IRyxActionAlignmentBehavior> opBehavior) {
    if (!opBehavior) return;
    m_opAlignmentBehavior = std::move(opBehavior);
}

void RyxActionAlignment::InitAction(vexa::IUiView*) {
    vexa::ISelection::Get()->Clear(GetDoc());
    vexa::IHighlights::Get()->Clear();
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opAlignmentBehavior, L"AlignmentBehavior为空");
    InitDynamicPanel();
    EnterPickFirstState();
}

bool RyxActionAlignment::InitDynamicPanelItems() {
    return m_opAlignmentBehavior ? m_opAlignmentBehavior->InitDynamicPanelItems(this) : false;
}

void RyxActionAlignment::OnPostProcess() {
    if (m_opAlignmentBehavior) m_opAlignmentBehavior->OnPostProcess();
}

void RyxActionAlignment::EnterPickFirstState() { EnterState(1); }

void RyxActionAlignment::EnterPickSecondState() { EnterState(2); }

void RyxActionAlignment::EnterState(int state) {
    m_state = state;
    m_isPickNull = false;
    // Only the first state drops the kept references: in the second the filter still needs the
    // first pick.
    if (state == 1) m_keptReferences.clear();
    SetPromptMessage(CARVEL_TR(state == 1 ? L"对齐操作：请拾取第一个对象" : L"对齐操作：请拾取第二个对象"));
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    vexa::IUiView* pCurrentView = pManager ? pManager->GetCurrentUiView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opAlignmentBehavior, L"m_opAlignmentBehavior为空");
    vexa::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    vexa::IDocument* pDoc = pUiDoc ? pUiDoc->GetDbDocument() : nullptr;
    vexa::OwnerPtr<vexa::IPickFilter> opFilter =
        m_opAlignmentBehavior->GetElementPickFilter(state, pDoc, m_keptReferences, pCurrentView);
    // The child gets the addresses of these two members and OnChildActionFinished reads them after
    // this method has returned, so they cannot be locals.
    vexa::PickNodeReferenceExchangeData data(true, &m_pickedReferences, &m_isPickNull, nullptr, false, nullptr);
    StartChildAction(vexa::IPickNodeReferenceAction::Create(data, std::move(opFilter),
                                                            vexa::PickNodeReferenceOption(GetCursorType(), 1), false));
}

void RyxActionAlignment::OnChildActionFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    if (m_state == 1) {
        if (m_isPickNull) {
            MarkFinishStatus(vexa::AFS_Finished);
            UpdateView();
            return;
        }
        if (m_pickedReferences.empty()) {
            EnterPickFirstState();
            return;
        }
        HandlingPickedNodeReference();
        // The second pick starts even so. It then brings the kept count to one at most, which
        // fails the pair test in state 2.
        if (m_keptReferences.empty()) UI_WARN(L"拾取为空");
        EnterPickSecondState();
        return;
    }
    if (m_state == 2) {
        if (!m_isPickNull) {
            if (m_pickedReferences.empty()) {
                EnterPickSecondState();
                return;
            }
            HandlingPickedNodeReference();
            // A pair is needed: an empty or null pick leaves fewer kept references.
            if (m_keptReferences.size() >= 2) OnAlignmentFinished(pView);
            vexa::IHighlights::Get()->Clear();
        }
        // Escape, a completed pair and an incomplete one all end up here. Entering state 1 empties
        // the kept references, so the next pair starts from none.
        EnterPickFirstState();
        UpdateView();
        return;
    }
    UI_WARN(L"未知的m_createParallelStatus状态");
}

// Uses only the front pick. The behaviour may change the list in place, so the front is tested
// again before it is cloned; the clone keeps the kept reference independent of the list the next
// pick fills.
void RyxActionAlignment::HandlingPickedNodeReference() {
    if (m_pickedReferences.empty()) return;
    if (m_pickedReferences.front() && m_pickedReferences.front()->IsValid()) {
        UI_WARN_AND_RETURN_VOID_UNLESS(m_opAlignmentBehavior, L"m_opAlignmentBehavior为空");
        m_opAlignmentBehavior->AdjustPickedReferences(GetDoc(), m_pickedReferences);
    }
    if (!m_pickedReferences.empty() && m_pickedReferences.front())
        m_keptReferences.push_back(m_pickedReferences.front()->Clone());
}

// The caller must have checked that two references are kept. Index 0 is the one aligned to, index
// 1 the one that moves.
void RyxActionAlignment::OnAlignmentFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opAlignmentBehavior, L"AlignmentBehavior为空");
    m_opAlignmentBehavior->OnAlignmentFinished(pView, *m_keptReferences[0], *m_keptReferences[1]);
}

}  // namespace tfam
