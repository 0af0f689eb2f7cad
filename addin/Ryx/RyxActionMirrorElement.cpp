/*
 * Mirrors the selected objects across a picked axis or plane, or across a line drawn with two
 * points. InitAction checks the selection and hands over to SwitchState, which starts a child
 * pick; OnChildActionFinished then returns to SwitchState with m_state naming the pick that ended.
 * States 0 and 1 prepare, 2 is the axis pick, 3 and 4 are the start and end of a drawn axis, and 5
 * is the mirror itself. The behaviour decides between picking and drawing, and a change of that
 * choice in the panel restarts the pick through onEvent. The last step builds the matrix in
 * GetMirrorMatrix and gives it to the behaviour.
 */
#include "Ryx/RyxActionMirrorElement.h"

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "vexa/CommonDialog.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Plane.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace tfam {
namespace {

// Used by the two point picks of a drawn axis; the axis pick passes on the tool's current cursor.
constexpr int kCursorCross = 3;

vexa::IUiView* CurrentView() {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiView() : nullptr;
}

// The coordinate system of the model view's work plane; the world's without one.
vexa::Coordinate3d GetWorkPlaneCoord(const vexa::IModelView* pModelView) {
    UI_WARN_AND_RETURN_UNLESS(pModelView, vexa::Coordinate3d(), L"pModelView为空");
    vexa::OwnerPtr<vexa::IPlane> opPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opPlane, vexa::Coordinate3d(), L"pPlane为空");
    return opPlane->GetCoordinate();
}

// The mirror plane's normal: across the axis within the work plane; the work plane's Y axis when
// the axis has no direction in it.
vexa::Vector3d MirrorNormal(const vexa::Vector3d& axis, const vexa::IPlane& workPlane) {
    // For an axis (10, 0, 0) on a plane with normal (0, 0, 1) this gives (0, -10, 0), so the
    // mirror plane contains the axis and stands upright on the work plane. The result is not
    // brought to unit length here.
    const vexa::Vector3d normal = axis.Cross(workPlane.GetNormal());
    // An axis such as (0, 0, 5), parallel to the normal (0, 0, 1), or one of zero length makes the
    // cross product vanish, and a zero normal would define no plane.
    if (normal.SqrLength() < vexa::Constants::DOUBLE_EPS) return workPlane.GetCoordinate().GetY();
    return normal;
}

}  // namespace

RyxActionMirrorElement::RyxActionMirrorElement() = default;

RyxActionMirrorElement::~RyxActionMirrorElement() {
    // The flag is set once InitAction has accepted the selection, so a tool that was refused
    // clears no graphics.
    if (m_hasTempGraphics) CleanupTempGraphicsShape();
}

void RyxActionMirrorElement::SetMirrorActionBehavior(vexa::OwnerPtr<IRyxActionMirrorBehavior> opBehavior) {
    UI_WARN_AND_RETURN_VOID_UNLESS(opBehavior, L"opMirrorBehavior is null");
    m_opMirrorBehavior = std::move(opBehavior);
}

void RyxActionMirrorElement::InitAction(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opMirrorBehavior, L"MirrorActionBehavior为空");
    if (vexa::Selection::Get()->GetCount() == 0) {
        MarkFinishStatus(vexa::AFS_Finished);
        vexa::NotificationUtils::PostNotification(1, CARVEL_TR(L"请先选中对象，再进行镜像操作。"), {});
        return;
    }
    vexa::IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"获取pDoc失败");
    // One viewport refuses the whole selection, before the panel is built or a pick is started.
    for (const vexa::ElementId& id : carvel::SelectedElementIds()) {
        if (!carvel::IsDrawingViewport(pDoc, id)) continue;
        MarkFinishStatus(vexa::AFS_Finished);
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"镜像"), CARVEL_TR(L"视口不支持镜像！"), 1);
        return;
    }
    // The panel comes before SwitchState, which asks the behaviour whether the axis is picked or
    // drawn.
    InitDynamicPanel();
    m_state = 0;
    m_hasTempGraphics = true;
    SwitchState(pView);
}

// The mirror's normal comes from the current view's work plane, so an axis begun in one view is
// not carried over to another: the tool ends.
bool RyxActionMirrorElement::OnViewSwitched(vexa::IUiView*) {
    MarkFinishStatus(vexa::AFS_Finished);
    return true;
}

bool RyxActionMirrorElement::PreviewViewSwitched(vexa::IUiView*) {
    MarkFinishStatus(vexa::AFS_Finished);
    return true;
}

bool RyxActionMirrorElement::InitDynamicPanelItems() {
    if (m_opMirrorBehavior) m_opMirrorBehavior->InitDynamicPanelItems(this);
    return false;
}

void RyxActionMirrorElement::OnPostProcess() {
    if (m_opMirrorBehavior) m_opMirrorBehavior->OnPostProcess();
}

// Called with the state of the step just completed, not the one to enter; the Enter methods set
// the new state. Drawing an axis runs 0, 3, 4, 5 and picking one runs 0, 2, 5.
void RyxActionMirrorElement::SwitchState(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opMirrorBehavior, L"MirrorActionBehavior为空");
    switch (m_state) {
        case 0:
            // The references are cloned, so m_objects does not depend on the selection's own
            // references while the axis is being picked.
            m_objects.clear();
            for (const auto& opReference : vexa::Selection::Get()->GetGraphicsNodeReferences())
                m_objects.push_back(opReference->Clone());
            [[fallthrough]];
        case 1:
            if (m_opMirrorBehavior->IsPickAxis()) EnterPickAxisState();
            else EnterDrawStartState();
            return;
        case 2:
        case 4:
            // Both ways of giving the axis end here, and the tool finishes whether or not a mirror
            // was made.
            vexa::IHighlights::Get()->Clear();
            OnMirrorFinished(pView);
            MarkFinishStatus(vexa::AFS_Finished);
            UpdateView();
            return;
        case 3:
            EnterDrawEndState();
            return;
        default:
            return;
    }
}

// The references of an earlier attempt are cleared before the child starts, as
// OnChildActionFinished takes an empty list to mean that nothing was picked.
void RyxActionMirrorElement::EnterPickAxisState() {
    m_state = 2;
    m_isPickNull = false;
    m_axisReferences.clear();
    SetPromptMessage(CARVEL_TR(L"拾取镜像轴或镜像平面"));
    vexa::OwnerPtr<vexa::IPickFilter> opFilter = m_opMirrorBehavior->GetMirrorAxisPickFilter(GetDoc(), m_objects);
    vexa::PickNodeReferenceExchangeData data(true, &m_axisReferences, &m_isPickNull, nullptr, false, nullptr);
    StartChildAction(vexa::IPickNodeReferenceAction::Create(data, std::move(opFilter),
                                                            vexa::PickNodeReferenceOption(GetCursorType(), 1), false));
}

void RyxActionMirrorElement::EnterDrawStartState() {
    // This state is also reached by stepping back from the end point, when the preview line may
    // still be on screen.
    CleanupTempGraphicsShape();
    m_state = 3;
    m_isPickNull = false;
    SetPromptMessage(CARVEL_TR(L"绘制镜像轴-起点"));
    vexa::PickPointExchangeData data(&m_axisStart, &m_isPickNull, &m_points, nullptr, nullptr, 0, false, 1);
    vexa::OwnerPtr<vexa::IPickPointAction> opPick = vexa::IPickPointAction::Create(data, nullptr, 0, false);
    opPick->SetCursorType(kCursorCross);
    StartChildAction(std::move(opPick));
}

void RyxActionMirrorElement::EnterDrawEndState() {
    m_state = 4;
    m_isPickNull = false;
    SetPromptMessage(CARVEL_TR(L"绘制镜像轴-末点"));
    vexa::PickPointExchangeData data(&m_axisEnd, &m_isPickNull, &m_points, nullptr, nullptr, 0, false, 1);
    vexa::OwnerPtr<vexa::IPickPointAction> opPick = vexa::IPickPointAction::Create(
        data, [this](vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d&) { PreviewAxis(pView, point); },
        0, false);
    // The end is picked relative to the start, so m_axisStart must already hold its point.
    opPick->SetBasePoint(m_axisStart);
    opPick->SetCursorType(kCursorCross);
    StartChildAction(std::move(opPick));
}

void RyxActionMirrorElement::PreviewAxis(vexa::IUiView* pView, const vexa::Vector3d& cursor) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    vexa::OwnerPtr<vexa::IGraphicsElementShape> opShape =
        vexa::IGraphicsElementShape::Create(vexa::GraphicsRenderLayer::TransientObject);
    // The line and the dimension are checked separately, so if one cannot be made the other is
    // still shown.
    if (vexa::OwnerPtr<vexa::ILine3d> opLine = vexa::ILine3d::Create(m_axisStart, cursor))
        opShape->AddChild(vexa::IGraphicsCurve3d::Create(opLine.get()));
    vexa::OwnerPtr<vexa::ITemporaryDimensionContext> opContext = vexa::ITemporaryDimensionContext::CreateLinearContext(
        m_axisStart, cursor, true, true, GetWorkPlaneCoord(pView->GetModelView()));
    if (vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opDimension =
            vexa::ITemporaryDimensionManager::Get()->GenerateTemporaryDimension(opContext.get()))
        opShape->AddChild(std::move(opDimension));
    DrawTempGraphicsElementShape(std::move(opShape));
}

void RyxActionMirrorElement::OnChildActionFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    // Giving up the end point steps back to the start point; giving up any other pick ends the
    // tool.
    if (m_isPickNull) {
        if (m_state == 4) EnterDrawStartState();
        else MarkFinishStatus(vexa::AFS_Finished);
        CleanupTempGraphicsShape();
        UpdateView();
        return;
    }
    // A pick that ends with nothing gives no axis: the axis is picked again.
    if (m_state == 2 && m_axisReferences.empty()) {
        EnterPickAxisState();
        return;
    }
    SwitchState(pView);
}

// The child is cancelled before its graphics are cleared, and the caller starts the next pick
// afterwards, so two picks do not run side by side.
void RyxActionMirrorElement::AbandonAxisChild() {
    CancelChildAction();
    CleanupTempGraphicsShape();
    UpdateView();
}

bool RyxActionMirrorElement::onEvent(ryx::NotificationCenterEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    if (!dynamic_cast<ryx::ValueInputChangeEventArgs*>(pArgs) || !m_opMirrorBehavior) return false;
    // The behaviour handles the event first, so IsPickAxis below already gives the new choice.
    m_opMirrorBehavior->onEvent(pArgs);
    const bool pickAxis = m_opMirrorBehavior->IsPickAxis();
    // A pick is restarted just when it no longer fits the choice. Changing the copy check during
    // an axis pick, for instance, matches neither branch and leaves the pick running.
    if (pickAxis && (m_state == 3 || m_state == 4)) {
        AbandonAxisChild();
        EnterPickAxisState();
    } else if (!pickAxis && m_state == 2) {
        AbandonAxisChild();
        EnterDrawStartState();
    }
    return true;
}

void RyxActionMirrorElement::OnMirrorFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opMirrorBehavior, L"MirrorActionBehavior为空");
    // State 5 matches neither branch of onEvent, so a panel change cannot start a new pick from
    // here on.
    m_state = 5;
    SetPromptMessage(CARVEL_TR(L"镜像变换"));
    vexa::Matrix4d matrix;
    if (!GetMirrorMatrix(matrix)) {
        MarkFinishStatus(vexa::AFS_Finished);
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"镜像"), CARVEL_TR(L"不支持的拾取类型，无法计算镜像矩阵！"), 1);
        return;
    }
    // A refusal leaves the objects as they are; SwitchState still finishes the tool afterwards.
    if (!m_opMirrorBehavior->CheckBeforeMirror(pView, matrix, m_objects)) return;
    m_opMirrorBehavior->OnMirrorFinished(pView, matrix, m_objects);
}

// Returns false, with no usable matrix, when nothing was picked or the pick is neither a reference
// plane, a line nor a planar face.
bool RyxActionMirrorElement::GetMirrorMatrix(vexa::Matrix4d& matrix) const {
    UI_WARN_AND_RETURN_UNLESS(m_opMirrorBehavior, false, L"MirrorActionBehavior为空");
    vexa::IUiView* pCurrentView = CurrentView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentView, false, L"pCurrentView为空");
    const vexa::IModelView* pModelView = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pCurrentView->GetModelView() 返回空指针");
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, false, L"pModelView->GetWorkPlane() 返回空指针");
    if (!m_opMirrorBehavior->IsPickAxis()) {
        // The plane passes through the middle of the drawn line. From (0, 0, 0) to (10, 0, 0) on
        // the plane z = 0 it goes through (5, 0, 0) with normal along Y, so (3, 2, 0) lands on (3,
        // -2, 0).
        matrix = vexa::Matrix4d::MakeMirror((m_axisStart + m_axisEnd) / 2.0,
                                            MirrorNormal(m_axisEnd - m_axisStart, *opWorkPlane));
        return true;
    }
    if (m_axisReferences.empty() || !m_axisReferences.front()) return false;
    const vexa::IGraphicsNodeReference& axis = *m_axisReferences.front();
    vexa::IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"pDocument为空");
    const vexa::IElement* pElement = pDocument->GetElement(axis.GetElementId());
    // A reference plane brings its own origin and normal, so it is tried before the picked
    // geometry and needs no work plane direction.
    if (const auto* pPlane = pElement ? pElement->QueryObject<vexa::IReferencePlane>() : nullptr) {
        matrix = vexa::Matrix4d::MakeMirror(pPlane->GetOrigin(), pPlane->GetNormal());
        return true;
    }
    vexa::Coordinate3d placement;
    const vexa::IGraphicsNode* pNode = axis.GetIntersectGraphicsNode(&placement);
    UI_WARN_AND_RETURN_UNLESS(pNode, false, L"pNode为空");
    // The node's geometry is given in its own placement and has to be brought into the model. With
    // a placement shifted by (100, 0, 0), a line start (1, 0, 0) becomes (101, 0, 0), while its
    // direction is not shifted.
    const vexa::Matrix4d transform = vexa::Matrix4d::MakeFromCoordinate(placement);
    if (const auto* pLine = pNode->QueryObject<vexa::IGraphicsLine>()) {
        const vexa::Vector3d point = transform.TransformPoint(pLine->GetStartPoint());
        const vexa::Vector3d direction = transform.TransformVector(pLine->GetDirection());
        matrix = vexa::Matrix4d::MakeMirror(point, MirrorNormal(direction, *opWorkPlane));
        return true;
    }
    const auto* pFace = pNode->QueryObject<vexa::IGraphicsBRepFace>();
    // On a planar face the normal is the same everywhere, so one point at parameters (0, 0) is
    // enough. A curved face has no single mirror plane and is refused.
    if (!pFace || !pFace->IsPlanar()) return false;
    const vexa::Vector2d origin(0, 0);
    matrix = vexa::Matrix4d::MakeMirror(transform.TransformPoint(pFace->GetPoint(origin)),
                                        transform.TransformVector(pFace->GetNormal(origin)));
    return true;
}

}  // namespace tfam
