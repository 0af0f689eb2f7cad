#include "vexa/PickNodeReferenceAction.h"

#include "vexa/Document.h"
#include "vexa/Picker.h"
#include "vexa/Ui.h"

namespace vexa {

OwnerPtr<PickNodeReferenceAction> PickNodeReferenceAction::Create(const PickNodeReferenceExchangeData& data,
                                                                  OwnerPtr<IPickFilter> opFilter,
                                                                  const PickNodeReferenceOption& option, bool flag) {
    OwnerPtr<PickNodeReferenceAction> opAction = NewOwnerPtr<PickNodeReferenceAction>(data, nullptr, flag);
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

bool PickNodeReferenceAction::OnLButtonDown(IUiView* pView, const Vector3d& point) {
    IDocument* pDoc = GetDoc();
    if (!pView || !pDoc) return false;
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    *opTarget = *m_opTarget;
    OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
    opContext->SetDocument(pDoc);
    opContext->SetModelView(pView->GetModelView());
    opContext->SetRay(UiViewUtility::WorldPositionToWorldRay(pView, point));
    opContext->SetPickTolerance(UiViewUtility::GetPickTolerance(pView));
    opContext->SetPickTarget(std::move(opTarget));
    opContext->SetPickFilter(m_opFilter.get());
    OwnerPtr<IPickResult> opResult = IPicker::PickByPoint(opContext.get());
    for (const IGraphicsNodeReference* pHit : opResult->GetAll()) {
        if (!Accepts(*pHit)) continue;
        return OnPickReference(pView, *pHit);
    }
    return false;
}

PickNodeReferenceAction::PickNodeReferenceAction(const PickNodeReferenceExchangeData& data, PickMoveCallback onMove,
                                                 bool, int, const Vector3d&)
    : m_data(data), m_onMove(std::move(onMove)), m_opTarget(IPickTarget::Create()) {}

void PickNodeReferenceAction::SetPickFilter(OwnerPtr<IPickFilter> opFilter) {
    m_opFilter = std::move(opFilter);
    m_opTarget->EnableAll();
    if (m_opFilter) m_opFilter->SetPickTargetOption(m_opTarget.get());
}

void PickNodeReferenceAction::InitAction(IUiView*) {
    if (m_data.pPickedReferences) m_data.pPickedReferences->clear();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = false;
}

bool PickNodeReferenceAction::OnMovePoint(IUiView* pView, const Vector3d& point) {
    m_lastPoint = point;
    if (!m_onMove) return false;
    m_onMove(pView, point, point);
    return true;
}

bool PickNodeReferenceAction::OnKeyDown(IUiView* pView, int key) {
    if (key != KeyCode::Enter || m_data.pickOne) return ActionBase::OnKeyDown(pView, key);
    const bool none = !m_data.pPickedReferences || m_data.pPickedReferences->empty();
    if (m_data.pIsPickNull) *m_data.pIsPickNull = none;
    if (none && m_returnPosOnNull && m_pNullReturnPos) *m_pNullReturnPos = m_lastPoint;
    MarkFinishStatus(AFS_Finished);
    return true;
}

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
