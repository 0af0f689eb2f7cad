/*
 * Lets the user pick graphics nodes in a view and writes the picks into the caller's exchange
 * data. A move picks by ray, keeps the hit nearest the cursor as the candidate and remembers the
 * point; a click at that same point takes the candidate, and a click elsewhere picks afresh. Both
 * routes go through Accepts, which asks for a visible element, the pick target and the filter. The
 * candidate list is one static shared by the actions, while the remembered point belongs to each
 * action. With pickOne the first pick finishes the tool, otherwise Enter does.
 */
#include "vexa/PickNodeReferenceAction.h"

#include <algorithm>

#include "vexa/Document.h"
#include "vexa/Picker.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

std::vector<OwnerPtr<IGraphicsNodeReference>>& CandidateReferences() {
    static std::vector<OwnerPtr<IGraphicsNodeReference>> s_references;
    return s_references;
}

}  // namespace

const std::vector<OwnerPtr<IGraphicsNodeReference>>& PickCandidate::GetReferences() { return CandidateReferences(); }

// Copies before it clears, so a caller may pass the very list GetReferences returns; null and
// invalid references are dropped. The stored list and the element ids in IPickCandidates are
// replaced together to keep them in step.
void PickCandidate::Set(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> copies;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference && opReference->IsValid()) copies.push_back(opReference->Clone());
    IPickCandidates* pCandidates = IPickCandidates::Get();
    pCandidates->Clear();
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : copies) {
        // Read again on each pass, so ids just added count: three nodes of elements 7, 7 and 9
        // give the ids 7 and 9, while all three references stay in the list.
        const std::vector<ElementId>& ids = pCandidates->GetElementIds();
        if (std::find(ids.begin(), ids.end(), opReference->GetElementId()) == ids.end())
            pCandidates->Add(opReference->GetElementId());
    }
    CandidateReferences() = std::move(copies);
}

OwnerPtr<PickNodeReferenceAction> PickNodeReferenceAction::Create(const PickNodeReferenceExchangeData& data,
                                                                  OwnerPtr<IPickFilter> opFilter,
                                                                  const PickNodeReferenceOption& option, bool flag) {
    OwnerPtr<PickNodeReferenceAction> opAction = NewOwnerPtr<PickNodeReferenceAction>(data, option.moveCallback, flag);
    opAction->SetPickFilter(std::move(opFilter));
    opAction->SetCursorType(option.cursorType);
    opAction->m_option = option;
    return opAction;
}

void PickNodeReferenceAction::FinishWithNothingPicked() {
    if (m_data.pPickedReferences) m_data.pPickedReferences->clear();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = false;
    MarkFinishStatus(AFS_Finished);
}

// Returns clones, front to back along the ray, because the hits belong to the pick result that
// dies here. Without a view or document the list is empty.
std::vector<OwnerPtr<IGraphicsNodeReference>> PickNodeReferenceAction::AcceptedAt(IUiView* pView, const Vector3d& point) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> accepted;
    IDocument* pDoc = GetDoc();
    if (!pView || !pDoc) return accepted;
    // SetPickTarget takes ownership, so the context gets a copy and m_opTarget stays for Accepts
    // and later picks.
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    *opTarget = *m_opTarget;
    OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
    opContext->SetDocument(pDoc);
    opContext->SetModelView(pView->GetModelView());
    opContext->SetRay(UiViewUtility::WorldPositionToWorldRay(pView, point));
    const double optionTolerance = UiViewUtility::ComputeWorldWidthFromPixel(pView, m_option.pickPixelTolerance);
    opContext->SetPickTolerance(optionTolerance > 0 ? optionTolerance : UiViewUtility::GetPickTolerance(pView));
    opContext->SetPickTarget(std::move(opTarget));
    opContext->SetPickFilter(m_opFilter.get());
    OwnerPtr<IPickResult> opResult = IPicker::PickByPoint(opContext.get());
    for (const IGraphicsNodeReference* pHit : opResult->GetAll())
        if (Accepts(*pHit)) accepted.push_back(pHit->Clone());
    return accepted;
}

void PickNodeReferenceAction::SetCandidate(std::vector<OwnerPtr<IGraphicsNodeReference>> references) {
    PickCandidate::Set(references);
}

// Clones the accepted references before the candidate is cleared, since clearing empties the
// shared list being read. Forgetting the point as well sends a second click at the same spot
// through a fresh pick. When nothing is accepted the outputs stay as they were and the tool goes
// on.
void PickNodeReferenceAction::TakeCandidate() {
    std::vector<OwnerPtr<IGraphicsNodeReference>> taken;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : PickCandidate::GetReferences())
        if (Accepts(*opReference)) taken.push_back(opReference->Clone());
    SetCandidate({});
    m_hasCandidatePoint = false;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : taken) {
        if (m_data.pPickedReferences) m_data.pPickedReferences->push_back(opReference->Clone());
        IHighlights::Get()->Add(opReference->GetElementId());
    }
    if (taken.empty()) return;
    // The cursor's point, not where the candidate's curve passes near it.
    if (m_data.pPickedPoint) *m_data.pPickedPoint = m_candidatePoint;
    if (m_data.pPickedElementId) *m_data.pPickedElementId = taken.front()->GetElementId();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = false;
    if (m_data.pickOne) MarkFinishStatus(AFS_Finished);
}

bool PickNodeReferenceAction::OnLButtonDown(IUiView* pView, const Vector3d& point) {
    // The comparison is exact, so the candidate counts only if the click lands on the very point
    // of the last OnMovePoint.
    const bool atCandidate = m_hasCandidatePoint && point == m_candidatePoint;
    if (atCandidate && !PickCandidate::GetReferences().empty()) {
        TakeCandidate();
        return true;
    }
    std::vector<OwnerPtr<IGraphicsNodeReference>> accepted = AcceptedAt(pView, point);
    if (accepted.empty()) return false;
    return OnPickReference(pView, *accepted.front());
}

PickNodeReferenceAction::PickNodeReferenceAction(const PickNodeReferenceExchangeData& data, PickMoveCallback onMove,
                                                 bool, int, const Vector3d&)
    : m_data(data), m_onMove(std::move(onMove)), m_opTarget(IPickTarget::Create()) {}

// Enables every kind before the filter narrows the target, so limits set by an earlier filter do
// not linger; a null filter leaves everything enabled.
void PickNodeReferenceAction::SetPickFilter(OwnerPtr<IPickFilter> opFilter) {
    m_opFilter = std::move(opFilter);
    m_opTarget->EnableAll();
    if (m_opFilter) m_opFilter->SetPickTargetOption(m_opTarget.get());
}

void PickNodeReferenceAction::InitAction(IUiView*) {
    if (m_data.pPickedReferences) m_data.pPickedReferences->clear();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = false;
    SetCandidate({});
}

bool PickNodeReferenceAction::OnMovePoint(IUiView* pView, const Vector3d& point) {
    m_lastPoint = point;
    std::vector<OwnerPtr<IGraphicsNodeReference>> accepted = AcceptedAt(pView, point);
    // Nearest the cursor across the view first; what the ray meets first among equals.
    const Ray3d ray = UiViewUtility::WorldPositionToWorldRay(pView, point);
    // The part of the offset at right angles to the ray, which needs a unit direction: origin
    // (0,0,0), direction (0,0,1) and point (3,4,10) leave (3,4,0), so 5.
    const auto offRay = [&ray](const OwnerPtr<IGraphicsNodeReference>& opReference) {
        const Vector3d d = opReference->GetPickedPoint() - ray.origin;
        return (d - ray.direction * d.Dot(ray.direction)).Length();
    };
    // Offsets 2, 0.5 and 0.5 in ray order become 0.5, 0.5, 2, and the first 0.5, which the ray
    // meets earlier, is the one kept.
    std::stable_sort(accepted.begin(), accepted.end(), [&](const auto& a, const auto& b) { return offRay(a) < offRay(b); });
    if (accepted.size() > 1) accepted.resize(1);
    SetCandidate(std::move(accepted));
    m_hasCandidatePoint = true;
    m_candidatePoint = point;
    if (!m_onMove) return false;
    m_onMove(pView, point, point);
    return true;
}

bool PickNodeReferenceAction::OnKeyDown(IUiView* pView, int key) {
    // Enter ends a tool that gathers several picks; with pickOne it is treated like other keys,
    // which go to the base class first and then to the option's handler.
    if (key != KeyCode::Enter || m_data.pickOne) {
        if (ActionBase::OnKeyDown(pView, key)) return true;
        return m_option.pPostEventHandler && m_option.pPostEventHandler->PostKeyDown(pView, key, m_opFilter.get());
    }
    const bool none = !m_data.pPickedReferences || m_data.pPickedReferences->empty();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = none;
    if (none && m_returnPosOnNull && m_pNullReturnPos) *m_pNullReturnPos = m_lastPoint;
    MarkFinishStatus(AFS_Finished);
    return true;
}

// A refused reference is counted and still reported as handled. pPickedReferences grows by one per
// pick, while the point and element id hold the latest, and a reference without a point leaves the
// earlier point in place.
bool PickNodeReferenceAction::OnPickReference(IUiView*, const IGraphicsNodeReference& reference) {
    if (!Accepts(reference)) {
        ++m_refusedCount;
        return true;
    }
    if (m_data.pPickedReferences) m_data.pPickedReferences->push_back(reference.Clone());
    if (m_data.pPickedPoint && reference.HasPickedPoint()) *m_data.pPickedPoint = reference.GetPickedPoint();
    if (m_data.pPickedElementId) *m_data.pPickedElementId = reference.GetElementId();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = false;
    IHighlights::Get()->Add(reference.GetElementId());
    if (m_data.pickOne) MarkFinishStatus(AFS_Finished);
    return true;
}

void PickNodeReferenceAction::ActionCancelled() {
    SetCandidate({});
    if (m_data.pPickedReferences) m_data.pPickedReferences->clear();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = true;
    ActionBase::ActionCancelled();
}

bool PickNodeReferenceAction::Accepts(const IGraphicsNodeReference& reference) {
    if (!reference.IsValid()) return false;
    IDocument* pDoc = GetDoc();
    const IElement* pElement = pDoc ? pDoc->GetElement(reference.GetElementId()) : nullptr;
    if (!pElement || !pElement->GetStatus()->IsVisible()) return false;
    if (!m_opTarget->Accepts(reference)) return false;
    if (!m_opFilter) return true;
    return m_opFilter->AllowElement(reference.GetElementId()) && m_opFilter->AllowGraphicsNode(reference);
}

}  // namespace vexa
