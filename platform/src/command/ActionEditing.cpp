/*
 * Carries out copying, rotating and deleting of elements, each inside one user transaction that is
 * committed on success, or rolled back and followed by a message on failure. The copy behaviour
 * acts once a line from start to end is known. The rotation collects a centre and two directions
 * through child picks, turns them into a signed angle and passes it to a virtual method, which the
 * radial pattern overrides. Deletion runs entirely within InitAction and then repairs the
 * selection.
 */
#include "vexa/ActionEditing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tfam/Sketch.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

namespace {

IDocument* DocumentOf(const IUiView* pView) {
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    return pModelView ? pModelView->GetDocument() : nullptr;
}

}  // namespace

// ---- ActionCopyBehavior ----

std::wstring ActionCopyBehavior::GetPromptMessage(CopyActionStatus status) const {
    if (status == CAS_GettingStartPoint) return L"复制 - 请输入起始点";
    if (status == CAS_GettingEndPoint) return L"复制 - 请输入终止点";
    return std::wstring();
}

// Keeps the order of the selection and takes each id once: a selection of 5, 7, 5 with both
// copyable gives 5, 7. Without a document the list is empty, and OnLineFinished then does nothing.
std::vector<ElementId> ActionCopyBehavior::GetElementIdsToBeCopied(IUiView* pView, const std::vector<ElementId>& selected) {
    std::vector<ElementId> ids;
    const IDocument* pDocument = DocumentOf(pView);
    if (!pDocument) return ids;
    for (const ElementId& id : selected)
        if (EditingUtils::CanBeCopied(pDocument->GetElement(id)) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

void ActionCopyBehavior::OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end,
                                        const std::vector<ElementId>& ids) const {
    IDocument* pDocument = DocumentOf(pView);
    if (!pDocument || ids.empty()) return;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"复制");
    if (!opTransaction) return;
    std::map<ElementId, ElementId> idMap;
    std::vector<ElementId> copies;
    std::wstring error;
    // The copies are made first and then moved by the vector from start to end. A failed copy
    // skips the move, and a failure of either rolls back both, so no unmoved copies are left on
    // top of their originals.
    if (ElementCopyUtils::CopyElements(pDocument, ids, pDocument, idMap, copies, &error) &&
        MoveUtils::MoveElements(pDocument, copies, end - start, &error)) {
        opTransaction->Commit();
        return;
    }
    opTransaction->Rollback();
    UiCommonDialog::ShowMessageBox(L"复制", error, 1);
}

// ---- ActionRotateElement ----

std::vector<ElementId> ActionRotateElement::GetElementIdsToTurn() const { return ISelection::Get()->GetElementIds(); }

// Valid for steps 0 to 2 only, which is the range m_step runs through.
std::wstring ActionRotateElement::GetPointPrompt(int step) const {
    static const wchar_t* const kPrompts[] = {L"旋转 - 请输入旋转中心", L"旋转 - 请输入起始方向",
                                              L"旋转 - 请输入终止方向"};
    return kPrompts[step];
}

void ActionRotateElement::InitAction(IUiView*) {
    // The ids are fixed here, so a change of selection during the picks does not alter what is
    // turned.
    m_ids = GetElementIdsToTurn();
    if (m_ids.empty()) {
        NotificationUtils::PostNotification(1, GetEmptySelectionNotice(), {});
        MarkFinishStatus(AFS_Finished);
        return;
    }
    m_step = 0;
    PickNext();
}

void ActionRotateElement::PickNext() {
    SetPromptMessage(GetPointPrompt(m_step));
    m_isCancelled = false;
    StartChildAction(IPickPointAction::Create({&m_picked, &m_isCancelled, nullptr}));
}

void ActionRotateElement::OnChildActionFinished(IUiView* pView) {
    if (m_isCancelled) {
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    const Coordinate3d plane = ZmModelViewUtil::GetWorkPlaneCoordinate(pView ? pView->GetModelView() : nullptr);
    // Each pick is projected onto the work plane, so that the centre and both directions lie in
    // one plane and the angle about its normal is well defined.
    const Vector3d onPlane = plane.ProjectOntoXYPlane(m_picked);
    // The third point is not stored, as it is used in this same call.
    if (m_step == 0) m_centre = onPlane;
    else if (m_step == 1) m_first = onPlane;
    // A ray needs a length: the same point is asked again.
    if (m_step > 0 && (onPlane - m_centre).Length() < Constants::LENGTH_EPS) {
        PickNext();
        return;
    }
    if (m_step < 2) {
        ++m_step;
        PickNext();
        return;
    }
    const Vector3d normal = plane.GetZ();
    // Unit vectors from the centre, so only the directions of the picks matter and not their
    // distances. The length check above keeps a zero vector from being normalized.
    const Vector3d a = (m_first - m_centre).Normalized(), b = (onPlane - m_centre).Normalized();
    // The manager retires a finished action after its handler has returned, so m_ids and m_centre
    // stay valid during the turn below.
    MarkFinishStatus(AFS_Finished);
    // The angle is signed about the normal and lies between -pi and pi. With the centre at the
    // origin, normal (0,0,1), first point (2,0,0) and last (0,3,0), the cross part is 1 and the
    // dot part 0, giving pi/2. A sweep of 270 degrees comes out as -90.
    OnTurnPicked(pView, m_ids, m_centre, normal, std::atan2(a.Cross(b).Dot(normal), a.Dot(b)));
    UpdateView();
}

void ActionRotateElement::OnTurnPicked(IUiView* pView, const std::vector<ElementId>& ids, const Vector3d& centre,
                                       const Vector3d& axis, double angle) {
    IDocument* pDocument = DocumentOf(pView);
    OwnerPtr<IUserTransaction> opTransaction = pDocument ? IUserTransaction::Create(pDocument, L"旋转") : nullptr;
    if (!opTransaction) return;
    std::wstring error;
    if (RotateUtils::RotateElements(pDocument, ids, centre, axis, angle, &error)) {
        opTransaction->Commit();
    } else {
        opTransaction->Rollback();
        UiCommonDialog::ShowMessageBox(L"旋转", error, 1);
    }
}

// ---- ActionDeleteSelection ----

void ActionDeleteSelection::InitAction(IUiView*) {
    // Marked at the start, so that each early return below also ends the action.
    MarkFinishStatus(AFS_Finished);
    IDocument* pDocument = GetDoc();
    std::vector<ElementId> ids = ISelection::Get()->GetElementIds();
    if (!pDocument || ids.empty()) return;
    bool proceed = true;
    // The protocol can stop the deletion in two ways, by answering false or by clearing proceed;
    // both leave the document untouched and show nothing here.
    if (m_pProtocol && !m_pProtocol->PreDeletion(*this, ids, proceed)) return;
    if (!proceed) return;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"删除");
    if (!opTransaction) return;
    OwnerPtr<IElementDeletionContext> opContext = IElementDeletionContext::CreateElementDeletionContext(
        pDocument, std::set<ElementId>(ids.begin(), ids.end()), {}, {});
    std::vector<std::wstring> failures;
    if (!DeleteUtils::DeleteElements(pDocument, opContext.get(), ids, failures)) {
        opTransaction->Rollback();
        UiCommonDialog::ShowMessageBox(L"删除", StringUtil::Join(failures, L"\n"), 1);
        return;
    }
    opTransaction->Commit();
    // The selection keeps what is left.
    GraphicsNodeReferenceOwnerPtrSet kept;
    // Tested against the document and not against ids, so a reference is dropped whenever its
    // element is gone. The references are cloned because the selection holding them is about to be
    // replaced.
    for (const auto& opReference : ISelection::Get()->GetGraphicsNodeReferences())
        if (pDocument->GetElement(opReference->GetElementId())) kept.insert(opReference->Clone());
    ISelection::Get()->ReplaceGraphicsNodeReferences(pDocument, kept);
    UpdateView();
}

}  // namespace vexa
