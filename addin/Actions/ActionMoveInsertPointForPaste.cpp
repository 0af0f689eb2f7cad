/*
 * Lets the user pick a new insertion point for pasting, with the auxiliary point element hidden
 * meanwhile. InitAction hides the element and starts a single child pick; OnChildActionFinished
 * shows it again, moved to the picked point or, after a cancel, where it was. Only a completed
 * pick passes the point on to the clipboard.
 */
#include "Actions/ActionMoveInsertPointForPaste.h"

#include "AddinCommon.h"
#include "vexa/ClipBoard.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"

namespace vexa {

ActionMoveInsertPointForPaste::ActionMoveInsertPointForPaste(ElementId auxiliaryPointId)
    : m_auxiliaryPointId(auxiliaryPointId) {}

void ActionMoveInsertPointForPaste::InitAction(IUiView* pView) {
    IUiDocument* pUiDoc = pView ? pView->GetUiDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    IElement* pElement = pDoc->GetElement(m_auxiliaryPointId);
    UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"element为空");
    IElementStatus* pStatus = pElement->GetStatus();
    UI_WARN_AND_RETURN_VOID_UNLESS(pStatus, L"无法获取状态集");
    // Hidden just before the pick, after all lookups have succeeded, so that the old marker does
    // not stand beside the cursor.
    pStatus->SetIsVisible(false);
    UpdateView();

    m_isPickCancelled = false;
    const PickPointExchangeData data(&m_pickedPoint, &m_isPickCancelled, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create(data, nullptr, 1, false);
    UI_WARN_AND_RETURN_VOID_UNLESS(opPick, L"创建Action为空？");
    opPick->SetCursorType(7);
    StartChildAction(OwnerPtr<IAction>(std::move(opPick)));
}

bool ActionMoveInsertPointForPaste::ShowAuxiliaryPoint(IUiView* pView, bool visible) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView为空");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"view为空");
    IDocument* pDoc = pModelView->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"无效的文档");
    // An id that leads to no element and one that leads to another kind of element both give null
    // here.
    auto* pAuxPoint = dynamic_cast<AuxiliaryPointOnClipBoard*>(DocUtil::GetElement(pDoc, m_auxiliaryPointId));
    UI_WARN_AND_RETURN_UNLESS(pAuxPoint, false, L"pAuxPoint为空？");
    // Depends on m_isPickCancelled, which the caller must therefore set beforehand; after a cancel
    // m_pickedPoint is no valid choice and the old position is kept.
    if (visible && !m_isPickCancelled) pAuxPoint->SetPosition(m_pickedPoint);
    IElementStatus* pStatus = pAuxPoint->GetStatus();
    UI_WARN_AND_RETURN_UNLESS(pStatus, false, L"无法获取状态集");
    pStatus->SetIsVisible(visible);
    UpdateView();
    return true;
}

void ActionMoveInsertPointForPaste::OnChildActionFinished(IUiView* pView, const ActionOutput& output) {
    // A cancelled pick leaves the point where it was, shown again.
    m_isPickCancelled = output.finishStatus == AFS_Cancelled;
    if (m_isPickCancelled) {
        ShowAuxiliaryPoint(pView, true);
        ActionCancelled();
        return;
    }
    // The element is moved before the clipboard is told, so that the marker and the insertion
    // point agree.
    if (!ShowAuxiliaryPoint(pView, true)) return;
    // A clipboard of another type only causes a warning; the action still finishes, with the
    // marker already moved.
    if (auto* pClipBoard = dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get()))
        pClipBoard->SetInsertPt(m_pickedPoint);
    else
        UI_WARN(L"获取默认的粘贴板管理器失败");
    MarkFinishStatus(AFS_Finished);
}

}  // namespace vexa
