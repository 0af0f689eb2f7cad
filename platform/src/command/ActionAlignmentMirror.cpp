// The host's alignment and mirror tools, driven by their behaviours.
#include "vexa/ActionEditing.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/InputDialog.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

namespace {

// Null when there is no view or the view has no UI document; the behaviours' pick filters then get
// a null document.
IDocument* DocumentOfView(IUiView* pView) {
    IUiDocument* pUiDocument = pView ? pView->GetUiDocument() : nullptr;
    return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
}

// The option bar a behaviour defines, its changes sent to the handler.
template <class Behavior, class OnChange>
OwnerPtr<ActionInputDialog> MakeDialog(Behavior& behavior, OnChange onChange) {
    DefineInputDialogParams params;
    // A behaviour that defines no controls gives a null dialog, and the tool runs without an
    // option bar.
    if (!behavior.DefineInputDialog(params.title, params.controls)) return nullptr;
    return OwnerPtr<ActionInputDialog>(new ActionInputDialog(std::move(params), onChange));
}

}  // namespace

// ---- ActionAlignment ----

ActionAlignment::ActionAlignment(OwnerPtr<IActionAlignmentBehavior> opBehavior) : m_opBehavior(std::move(opBehavior)) {}
ActionAlignment::~ActionAlignment() = default;

void ActionAlignment::InitAction(IUiView* pView) {
    m_opDialog = MakeDialog(*m_opBehavior, [this](IActionInputEventArgs* pArgs) { m_opBehavior->OnActionInputEvent(pArgs); });
    StartPick(pView, 1);
}

// Step 1 picks the reference to align to, step 2 the element to move to it. OnChildActionFinished
// calls back here with the next step, so the tool loops until a pick in step 1 brings nothing.
void ActionAlignment::StartPick(IUiView* pView, int step) {
    m_step = step;
    SetPromptMessage(step == 1 ? L"对齐 - 请选择要对齐的参照" : L"对齐 - 请选择要移动对齐的图元");
    // The child action writes its result through pointers to these two members, so what the last
    // pick left must go before the next child starts.
    m_picked.clear();
    m_isPickNull = false;
    IHighlights::Get()->Clear();
    // The highlights were just cleared; the reference from step 1 is marked again so that it stays
    // visible while the second element is picked.
    if (step == 2)
        for (const OwnerPtr<IGraphicsNodeReference>& opFirst : m_first) IHighlights::Get()->Add(opFirst->GetElementId());
    OwnerPtr<IPickFilter> opFilter = m_opBehavior->GetElementPickFilter(step, DocumentOfView(pView), m_first, pView);
    StartChildAction(PickNodeReferenceAction::Create(PickNodeReferenceExchangeData(true, &m_picked, &m_isPickNull),
                                                     std::move(opFilter)));
}

// An empty pick means different things by step: in step 1 it ends the tool, in step 2 it only
// drops the reference and goes back to step 1.
void ActionAlignment::OnChildActionFinished(IUiView* pView) {
    const bool none = m_isPickNull || m_picked.empty();
    if (m_step == 1) {
        if (none) {
            IHighlights::Get()->Clear();
            MarkFinishStatus(AFS_Finished);
            return;
        }
        m_first = std::move(m_picked);
        // Runs before StartPick, because step 2 highlights m_first and hands it to the pick
        // filter, and both should see the adjusted references.
        m_opBehavior->AdjustPickedReferences(DocumentOfView(pView), m_first);
        StartPick(pView, 2);
        return;
    }
    if (!none) m_opBehavior->OnAlignmentFinished(pView, *m_first[0], *m_picked[0]);
    m_first.clear();
    UpdateView();
    StartPick(pView, 1);
}

// Null without an input or when the input holds no behaviour, so the tool's methods can use
// m_opBehavior unchecked.
OwnerPtr<IAction> ActionAlignmentCreator::Create(OwnerPtr<ActionAlignmentInput> opInput) {
    OwnerPtr<IActionAlignmentBehavior> opBehavior = opInput ? opInput->TakeAlignmentActionBehavior() : nullptr;
    if (!opBehavior) return nullptr;
    return OwnerPtr<IAction>(NewOwnerPtr<ActionAlignment>(std::move(opBehavior)));
}

// ---- ActionMirror ----

ActionMirror::ActionMirror(OwnerPtr<IActionMirrorBehavior> opBehavior) : m_opBehavior(std::move(opBehavior)) {}
ActionMirror::~ActionMirror() = default;

void ActionMirror::InitAction(IUiView* pView) {
    m_opDialog = MakeDialog(*m_opBehavior, [this](IActionInputEventArgs* pArgs) {
        // Read before the event is passed on, since handling it may switch the option; comparing
        // both values shows whether the running axis prompt is out of date.
        const bool wasPick = m_opBehavior->IsPickAxis();
        m_opBehavior->OnActionInputEvent(pArgs);
        // The axis is asked again the way the option now says.
        if (m_step != PickObjects && m_step != Done && wasPick != m_opBehavior->IsPickAxis()) {
            // The old child goes first, as StartAxis starts another one. A start point already
            // entered for a drawn axis is dropped with it.
            CancelChildAction();
            StartAxis();
        }
    });
    // Elements selected beforehand are taken as the objects to mirror and the object pick is
    // skipped. The references are cloned, so m_objects owns its own.
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : ISelection::Get()->GetGraphicsNodeReferences())
        m_objects.push_back(opReference->Clone());
    if (!m_objects.empty()) {
        StartAxis();
        return;
    }
    m_step = PickObjects;
    SetPromptMessage(L"镜像 - 请选择要镜像的图元，按回车键结束");
    m_isCancelled = false;
    StartChildAction(PickNodeReferenceAction::Create(PickNodeReferenceExchangeData(false, &m_objects, &m_isCancelled),
                                                     m_opBehavior->GetElementPickFilter(DocumentOfView(pView))));
}

// Entered after the objects are known, when the axis option changes, and again when an axis proves
// unusable. It resets the results of the last attempt but keeps m_objects.
void ActionMirror::StartAxis() {
    m_isCancelled = false;
    m_picked.clear();
    if (m_opBehavior->IsPickAxis()) {
        m_step = PickAxis;
        SetPromptMessage(L"镜像 - 请拾取镜像轴");
        StartChildAction(PickNodeReferenceAction::Create(PickNodeReferenceExchangeData(true, &m_picked, &m_isCancelled),
                                                         m_opBehavior->GetMirrorAxisPickFilter(GetDoc(), m_objects)));
        return;
    }
    m_step = DrawAxisStart;
    SetPromptMessage(L"镜像 - 请输入镜像轴的起点");
    StartChildAction(IPickPointAction::Create({&m_point, &m_isCancelled, nullptr}));
}

// m_step tells which child has just ended and so which member holds its result. A cancel at any
// step, or an object pick that brought nothing, cancels the whole tool.
void ActionMirror::OnChildActionFinished(IUiView* pView) {
    if (m_isCancelled || (m_step == PickObjects && m_objects.empty())) {
        m_step = Done;
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    const Vector3d workNormal = ZmModelViewUtil::GetWorkPlaneCoordinate(pView ? pView->GetModelView() : nullptr).GetZ();
    switch (m_step) {
        case PickObjects: StartAxis(); return;
        case DrawAxisStart:
            // Saved because the pick of the end point writes into the same m_point.
            m_start = m_point;
            m_step = DrawAxisEnd;
            SetPromptMessage(L"镜像 - 请输入镜像轴的终点");
            m_isCancelled = false;
            StartChildAction(IPickPointAction::Create({&m_point, &m_isCancelled, nullptr}));
            return;
        case DrawAxisEnd: MirrorAboutAxis(pView, m_start, m_point, workNormal); return;
        case PickAxis: {
            const IGraphicsNodeReference& axis = *m_picked[0];
            // The node the reference carries is preferred; only without one is it looked up in the
            // document.
            const IGraphicsNode* pNode = axis.GetUntransformedIntersectGraphicsNode();
            if (!pNode) pNode = GNodeReferenceUtil::GetUntransformedModelGNode(GetDoc(), axis);
            // These stay as constructed unless the picked node yields a straight line. Two equal
            // points make a zero normal in MirrorAboutAxis, which asks for the axis again.
            Vector3d a, b;
            const ICurve3d* pCurve = nullptr;
            if (const auto* pLine = pNode ? pNode->QueryObject<IGraphicsLine>() : nullptr) {
                a = pLine->GetStartPoint();
                b = pLine->GetEndPoint();
            } else if (const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr) {
                // A planar face is itself the mirror plane, so its point and normal are used
                // directly and the work plane plays no part.
                if (pFace->IsPlanar()) {
                    Mirror(pView, pFace->GetPoint(Vector2d()), pFace->GetNormal(Vector2d()));
                    return;
                }
            } else if (const auto* pGCurve = pNode ? pNode->QueryObject<IGraphicsCurve3d>() : nullptr) {
                pCurve = pGCurve->GetCurve();
            } else if (const auto* pEdge = pNode ? pNode->QueryObject<IGraphicsBRepEdge>() : nullptr) {
                pCurve = pEdge->GetCurve();
            }
            // Only a straight curve can serve as an axis; an arc, for example, sets neither end
            // point.
            if (pCurve && pCurve->GetCurveType() == CT_Line) {
                a = pCurve->GetStartPoint();
                b = pCurve->GetEndPoint();
            }
            MirrorAboutAxis(pView, a, b, workNormal);
            return;
        }
        case Done: return;
    }
}

// With a = (0,0,0), b = (10,0,0) and a work normal of (0,0,1) the cross product is (0,-10,0): the
// mirror plane is y = 0, and (3,4,0) lands on (3,-4,0).
void ActionMirror::MirrorAboutAxis(IUiView* pView, const Vector3d& a, const Vector3d& b, const Vector3d& workNormal) {
    // The mirror plane holds the axis and the work plane's normal; an axis along the normal is asked again.
    const Vector3d normal = (b - a).Cross(workNormal);
    // Also catches two coinciding points, whose difference is zero whatever the work plane is.
    if (normal.IsZero(Constants::LENGTH_EPS)) {
        StartAxis();
        return;
    }
    Mirror(pView, a, normal);
}

void ActionMirror::Mirror(IUiView* pView, const Vector3d& point, const Vector3d& normal) {
    // Set before the behaviour is called, so an option change arriving from here on no longer
    // restarts the axis prompt. The tool ends as finished even when CanMirror refuses and nothing
    // is mirrored.
    m_step = Done;
    MarkFinishStatus(AFS_Finished);
    if (!m_opBehavior->CanMirror()) return;
    m_opBehavior->OnMirrorFinished(pView, Matrix4d::MakeMirror(point, normal), m_objects);
    UpdateView();
}

OwnerPtr<IAction> ActionMirrorCreator::Create(OwnerPtr<ActionMirrorInput> opInput) {
    OwnerPtr<IActionMirrorBehavior> opBehavior = opInput ? opInput->TakeMirrorActionBehavior() : nullptr;
    if (!opBehavior) return nullptr;
    return OwnerPtr<IAction>(NewOwnerPtr<ActionMirror>(std::move(opBehavior)));
}

}  // namespace vexa
