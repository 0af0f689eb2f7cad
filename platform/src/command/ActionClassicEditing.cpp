/*
 * Runs the interactive trim, corner, offset and radial pattern commands. An action starts a child
 * pick that writes into the action's own members, and OnChildActionFinished then decides what to
 * ask next or performs the edit. The trims tell the first pick from the second by whether
 * m_boundary or m_first is still empty, while the offset keeps an explicit step. Trims and radial
 * patterns change the document inside a transaction opened by one shared helper; the offset hands
 * its finished curves to its behaviour. After an edit the trims and the offset pick again, so one
 * command can serve several edits.
 */
#include "vexa/ActionClassicEditing.h"

#include <cmath>

#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Plane.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

namespace {

constexpr const wchar_t* kAuthor = L"vexa";
constexpr const wchar_t* kDate = L"2026-12-27";
constexpr const wchar_t* kTrimMultiName = L"修剪/延伸多个图元";
constexpr const wchar_t* kTrimCornerName = L"修剪/延伸为角";
constexpr const wchar_t* kRadialName = L"径向阵列";

// Answers null without a view or a model view. The caller owns the plane and must keep the
// OwnerPtr alive for as long as the raw pointer from get() is in use.
OwnerPtr<IPlane> WorkPlaneOf(const IUiView* pView) {
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    return pModelView ? pModelView->GetWorkPlane() : nullptr;
}

// Where the reference was picked; no number when it says nothing (the trims then keep the middle).
Vector3d PickedPointOf(const IGraphicsNodeReference& reference) {
    // NaN in x alone marks the point as missing. It has to be tested with std::isnan, because NaN
    // compares unequal even to itself.
    return reference.HasPickedPoint() ? reference.GetPickedPoint() : Vector3d(std::nan(""), 0, 0);
}

/*! Runs the edit in a transaction of that name: committed when it answers true, else rolled back
    and its reason shown under the name. */
template <class Edit>
void EditInTransaction(IDocument* pDocument, const wchar_t* name, Edit edit) {
    // Without a document or a transaction the edit is not run at all, and no message is shown.
    OwnerPtr<IUserTransaction> opTransaction = pDocument ? IUserTransaction::Create(pDocument, name) : nullptr;
    if (!opTransaction) return;
    std::wstring error;
    // An edit that answers false should have filled error, since that text is all the user gets to
    // see.
    if (edit(error)) {
        opTransaction->Commit();
        return;
    }
    // The rollback comes before the message, so the transaction is no longer open when the box
    // comes up.
    opTransaction->Rollback();
    UiCommonDialog::ShowMessageBox(name, error, 1);
}

}  // namespace

// ---- ActionTrimMultiElement ----

void ActionTrimMultiElement::InitAction(IUiView*) { PickBoundary(); }

void ActionTrimMultiElement::PickBoundary() {
    SetPromptMessage(L"修剪/延伸 - 请选择边界");
    // The child receives the addresses of m_picked and m_isPickNull, so a flag left true by an
    // earlier pick has to be cleared before the next child starts.
    m_isPickNull = false;
    OwnerPtr<IPickFilter> opFilter = m_opBehavior ? m_opBehavior->GetFirstElementPickFilter(GetDoc()) : nullptr;
    StartChildAction(PickNodeReferenceAction::Create({true, &m_picked, &m_isPickNull}, std::move(opFilter)));
}

void ActionTrimMultiElement::PickTarget() {
    SetPromptMessage(L"修剪/延伸 - 请选择要修剪或延伸的图元");
    m_isPickNull = false;
    // The second filter is given the boundary already picked, so what may be chosen as a target
    // can depend on it.
    OwnerPtr<IPickFilter> opFilter = m_opBehavior ? m_opBehavior->GetSecondElementPickFilter(GetDoc(), m_boundary) : nullptr;
    StartChildAction(PickNodeReferenceAction::Create({true, &m_picked, &m_isPickNull}, std::move(opFilter)));
}

void ActionTrimMultiElement::OnChildActionFinished(IUiView* pView) {
    // Ending the pick before there is a boundary counts as cancelled. Once a boundary is held, the
    // same gesture is the normal way out and counts as finished, even if nothing was trimmed.
    if (m_isPickNull || m_picked.empty()) {
        MarkFinishStatus(m_boundary.empty() ? AFS_Cancelled : AFS_Finished);
        return;
    }
    if (m_boundary.empty()) {
        // Cloned because the next pick writes into m_picked again, while the boundary has to last
        // for the whole command.
        m_boundary.push_back(m_picked.front()->Clone());
        PickTarget();
        return;
    }
    IDocument* pDocument = GetDoc();
    OwnerPtr<IPlane> opPlane = WorkPlaneOf(pView);
    // Worked out again for each target from the kept reference, so that it follows the document as
    // earlier trims have left it.
    OwnerPtr<IGraphicsNode> opBoundary = TrimUtils::calcNodeRefBoundary(pDocument, opPlane.get(), *m_boundary.front());
    DBG_WARN_AND_RETURN_VOID_UNLESS(opBoundary, L"边界无效", kAuthor, kDate);
    const OwnerPtr<IGraphicsNodeReference> opTarget = m_picked.front()->Clone();
    // Capturing by reference is fine here because EditInTransaction calls the lambda before it
    // returns.
    EditInTransaction(pDocument, kTrimMultiName, [&](std::wstring& error) {
        return TrimUtils::TrimOrExtend(pDocument, opPlane.get(), *opBoundary, *opTarget, PickedPointOf(*opTarget), &error);
    });
    UpdateView();
    // m_boundary is kept, so the next target is trimmed against the same boundary.
    PickTarget();
}

// ---- ActionTrimToAngle ----

void ActionTrimToAngle::InitAction(IUiView*) { Pick(true); }

// Starts either half of the corner pick. Asking for the first element empties m_first, and that
// emptiness is what OnChildActionFinished reads to know which half has ended.
void ActionTrimToAngle::Pick(bool first) {
    SetPromptMessage(first ? L"修剪/延伸为角 - 请选择第一个图元" : L"修剪/延伸为角 - 请选择第二个图元");
    m_isPickNull = false;
    if (first) m_first.clear();
    OwnerPtr<IPickFilter> opFilter;
    if (m_opBehavior)
        opFilter = first ? m_opBehavior->GetFirstPickFilter(GetDoc()) : m_opBehavior->GetSecondPickFilter(GetDoc(), m_first);
    StartChildAction(PickNodeReferenceAction::Create({true, &m_picked, &m_isPickNull}, std::move(opFilter)));
}

void ActionTrimToAngle::OnChildActionFinished(IUiView* pView) {
    if (m_isPickNull || m_picked.empty()) {
        // Ending either pick cancels the command, even when corners were already made; those were
        // committed in their own transactions and stay.
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    if (m_first.empty()) {
        m_first.push_back(m_picked.front()->Clone());
        Pick(false);
        return;
    }
    IDocument* pDocument = GetDoc();
    OwnerPtr<IPlane> opPlane = WorkPlaneOf(pView);
    const OwnerPtr<IGraphicsNodeReference> opSecond = m_picked.front()->Clone();
    // This refers into m_first, which Pick(true) clears, so the next round may start only after
    // the edit is done.
    const IGraphicsNodeReference& first = *m_first.front();
    EditInTransaction(pDocument, kTrimCornerName, [&](std::wstring& error) {
        return TrimUtils::TrimOrExtendToCorner(pDocument, opPlane.get(), first, PickedPointOf(first), *opSecond,
                                               PickedPointOf(*opSecond), &error);
    });
    IHighlights::Get()->Clear();
    UpdateView();
    Pick(true);
}

// ---- Radial patterns ----

bool DefRadialPatternActionBehavior::IsElementArrayable(const IElement* pElement) const {
    return RadialArrayUtils::IsElementArrayable(pElement, std::wstring());
}

// The answer says only whether there was a document. A failed edit also answers true, having been
// rolled back and reported by EditInTransaction.
bool DefRadialPatternActionBehavior::OnRadialPatternFinished(IDocument* pDocument, const std::vector<ElementId>& ids,
                                                             const Vector3d& centre, const Vector3d& axis, double step) {
    if (!pDocument) return false;
    EditInTransaction(pDocument, kRadialName, [&](std::wstring& error) {
        // The call needs a list for the new ids; nothing here reads it afterwards.
        std::vector<ElementId> created;
        return RadialArrayUtils::CreateRadialArrayElements(pDocument, ids, centre, axis, m_count, step, created, &error);
    });
    return true;
}

bool DefRadialPatternActionBehavior::DefineInputDialog(DefineInputDialogParams& params) {
    OwnerPtr<ILineEditDefinition> opCount = ILineEditDefinition::Create(CountId, L"阵列个数:", LEIT_Int);
    if (!opCount) return false;
    // Shows the current count, so the field and m_count agree before the user types anything.
    opCount->SetText(std::to_wstring(m_count));
    params.title = kRadialName;
    params.controls.push_back(OwnerPtr<IControlDefinition>(std::move(opCount)));
    return true;
}

void DefRadialPatternActionBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    // Events from other controls leave the count as it is.
    if (pArgs && pArgs->GetControlId() == CountId) m_count = pArgs->GetInputValue().GetValue<int>(m_count);
}

ActionRadialPattern::ActionRadialPattern(OwnerPtr<IActionRadialPatternBehavior> opBehavior)
    : m_opBehavior(std::move(opBehavior)) {}

ActionRadialPattern::~ActionRadialPattern() = default;

void ActionRadialPattern::InitAction(IUiView* pView) {
    DefineInputDialogParams params;
    // The behaviour must not be null here; ActionRadialPatternCreator::Create refuses to build the
    // action without one. When no dialog is defined, the command runs without it.
    if (m_opBehavior->DefineInputDialog(params))
        m_opDialog.Reset(new ActionInputDialog(std::move(params), [this](IActionInputEventArgs* pArgs) {
            m_opBehavior->OnActionInputEvent(pArgs);
        }));
    // The base class drives the three point picks and calls back into the overrides below for the
    // ids, the prompts and the final turn.
    ActionRotateElement::InitAction(pView);
}

// Narrows the selection to what the behaviour accepts. An empty result, also given when there is
// no document, makes the base class post its notice and finish.
std::vector<ElementId> ActionRadialPattern::GetElementIdsToTurn() const {
    std::vector<ElementId> ids;
    const IDocument* pDocument = GetDoc();
    for (const ElementId& id : ISelection::Get()->GetElementIds())
        if (pDocument && m_opBehavior->IsElementArrayable(pDocument->GetElement(id))) ids.push_back(id);
    return ids;
}

// The step comes from the base class and must be 0, 1 or 2, in the order centre, start direction,
// end direction.
std::wstring ActionRadialPattern::GetPointPrompt(int step) const {
    static const wchar_t* const kPrompts[] = {L"径向阵列 - 请输入旋转中心", L"径向阵列 - 请输入起始方向",
                                              L"径向阵列 - 请输入终止方向"};
    return kPrompts[step];
}

// The picked angle becomes the step of the pattern, not its total sweep. With the default
// behaviour, a count of 4 and a turn of 30 degrees reach CreateRadialArrayElements as 4 and about
// 0.524 radians.
void ActionRadialPattern::OnTurnPicked(IUiView* pView, const std::vector<ElementId>& ids, const Vector3d& centre,
                                       const Vector3d& axis, double angle) {
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    m_opBehavior->OnRadialPatternFinished(pModelView ? pModelView->GetDocument() : nullptr, ids, centre, axis, angle);
}

// ---- ActionOffset ----

ActionOffset::ActionOffset(OwnerPtr<IActionOffsetBehavior> opBehavior) : m_opBehavior(std::move(opBehavior)) {}

ActionOffset::~ActionOffset() = default;

void ActionOffset::InitAction(IUiView*) {
    DefineInputDialogParams params;
    if (m_opBehavior->DefineInputDialog(params.title, params.controls))
        m_opDialog.Reset(new ActionInputDialog(std::move(params), [this](IActionInputEventArgs* pArgs) { OnInputEvent(pArgs); }));
    PickElement();
}

void ActionOffset::PickElement() {
    CleanupTempGraphicsShape();
    // Set before the child starts, because OnChildActionFinished chooses its branch by m_step.
    m_step = PickingElement;
    m_references.clear();
    SetPromptMessage(L"偏移 - 请选择要偏移的图元");
    m_isPickNull = false;
    StartChildAction(PickNodeReferenceAction::Create({true, &m_picked, &m_isPickNull}, m_opBehavior->GetOffsetPickFilter(GetDoc())));
}

void ActionOffset::PickPoint(Step step) {
    // Indexed by Step, so the prompts must keep the order of its values. The empty first entry
    // holds the place of PickingElement, which PickElement prompts for itself.
    static const wchar_t* const kPrompts[] = {L"", L"偏移 - 请指定偏移的一侧", L"偏移 - 请输入起始点", L"偏移 - 请输入终止点"};
    m_step = step;
    SetPromptMessage(kPrompts[step]);
    m_isCancelled = false;
    StartChildAction(IPickPointAction::Create({&m_point, &m_isCancelled, nullptr},
                                              [this](IUiView* pView, const Vector3d& point, const Vector3d&) {
                                                  Preview(pView, point);
                                              }));
}

// Shared by the preview and the final click, so both follow the same rule. A fixed offset needs
// the value and a point telling the side; otherwise the offset comes from two points, and there
// are no curves until the first of them is known.
bool ActionOffset::CurvesAt(IUiView* pView, const Vector3d& point, OffsetCurves& curves) const {
    OwnerPtr<IPlane> opPlane = WorkPlaneOf(pView);
    // Starts as true, so the offset counts as fixed unless the behaviour says otherwise.
    bool fixed = true;
    m_opBehavior->IsFixedOffset(fixed);
    if (fixed) {
        double value = 0;
        m_opBehavior->GetOffsetValue(value);
        return OffsetUtils::CreateOffsetCurvesByFixedValue(GetDoc(), opPlane.get(), m_references, value, point, curves);
    }
    if (m_step != PickingSecondPoint) return false;
    return OffsetUtils::CreateOffsetCurvesByTwoPoint(GetDoc(), opPlane.get(), m_references, m_firstPoint, point, curves);
}

void ActionOffset::Preview(IUiView* pView, const Vector3d& point) {
    OffsetCurves curves;
    if (!CurvesAt(pView, point, curves)) {
        CleanupTempGraphicsShape();
        return;
    }
    // Flattens the curves of all entries into one list. They are moved, not copied, which leaves
    // the local map with empty pointers that must not be used again.
    std::vector<OwnerPtr<ICurve3d>> all;
    for (auto& entry : curves)
        for (auto& opCurve : entry.second) all.push_back(std::move(opCurve));
    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    OwnerPtr<IPlane> opPlane = WorkPlaneOf(pView);
    m_opBehavior->GetOffsetPreviewGraphics(pView, opPlane.get(), all, opGroup);
    DrawTempGraphicsNodeGroup(std::move(opGroup));
}

void ActionOffset::OnChildActionFinished(IUiView* pView) {
    if (m_step == PickingElement) {
        if (m_isPickNull || m_picked.empty()) {
            MarkFinishStatus(AFS_Finished);
            return;
        }
        m_references.push_back(m_picked.front()->Clone());
        bool fixed = true;
        m_opBehavior->IsFixedOffset(fixed);
        PickPoint(fixed ? PickingSide : PickingFirstPoint);
        return;
    }
    // Cancelling a point pick goes back to choosing an element; the command itself ends only from
    // the element pick.
    if (m_isCancelled) {
        IHighlights::Get()->Clear();
        PickElement();
        return;
    }
    if (m_step == PickingFirstPoint) {
        m_firstPoint = m_point;
        PickPoint(PickingSecondPoint);
        return;
    }
    OffsetCurves curves;
    OwnerPtr<IPlane> opPlane = WorkPlaneOf(pView);
    // The curves are computed anew for the clicked point, not taken from the last preview.
    if (CurvesAt(pView, m_point, curves)) m_opBehavior->OnOffsetFinished(GetDoc(), opPlane.get(), m_references, curves);
    IHighlights::Get()->Clear();
    UpdateView();
    PickElement();
}

void ActionOffset::OnInputEvent(IActionInputEventArgs* pArgs) {
    // The behaviour handles the event first, since the question on the next line is about what
    // that event changed.
    m_opBehavior->OnActionInputEvent(pArgs);
    if (!m_opBehavior->IsFixedOffsetChanged()) return;
    // Another way of offsetting: the pick starts again.
    CancelChildAction();
    IHighlights::Get()->Clear();
    PickElement();
}

// A null input, or one without a behaviour, gives an empty pointer, because ActionOffset uses its
// behaviour without testing it.
OwnerPtr<IAction> ActionOffsetCreator::Create(OwnerPtr<ActionOffsetInput> opInput) {
    OwnerPtr<IActionOffsetBehavior> opBehavior = opInput ? opInput->GetOffsetBehavior() : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(opBehavior, OwnerPtr<IAction>(), L"偏移的行为为空", kAuthor, kDate);
    return OwnerPtr<IAction>(NewOwnerPtr<ActionOffset>(std::move(opBehavior)));
}

OwnerPtr<IAction> ActionRadialPatternCreator::Create(OwnerPtr<ActionRadialPatternInput> opInput) {
    OwnerPtr<IActionRadialPatternBehavior> opBehavior = opInput ? opInput->GetRadialPatternBehavior() : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(opBehavior, OwnerPtr<IAction>(), L"径向阵列的行为为空", kAuthor, kDate);
    return OwnerPtr<IAction>(NewOwnerPtr<ActionRadialPattern>(std::move(opBehavior)));
}

}  // namespace vexa
