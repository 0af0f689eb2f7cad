/*
 * Turns a selection and an angle into a call to the behaviour that makes the array. InitAction
 * settles the elements and the default centre, then EnterState starts one child pick at a time and
 * OnChildActionFinished goes by m_state to choose the next step. Two routes lead to ArrayElements:
 * OnEndPointPicked, with the angle between two picked rays, and OnPostProcess, with the angle from
 * the panel. The tool works with its own copy of the panel's values, so TakeConfiguration has to
 * run before an array is made. The picks, the preview and the configuration share m_rotateCenter.
 */
#include "Ryx/RyxActionCreateRadialArray.h"

#include <set>

#include "AddinCommon.h"
#include "Modify/ModifyCommandUtils.h"
#include "vexa/Canvas.h"
#include "vexa/CommonDialog.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/Plane.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

// The preview circle keeps this radius however far from the centre the picks lie.
constexpr double kPreviewCircleRadius = 200.0;
constexpr double kPreviewRayBeyond = 1000.0;

// Start and end picks are tested with this before rays are built from them, because a point on the
// centre has no direction from it.
bool IsSameTurnPoint(const vexa::Vector3d& a, const vexa::Vector3d& b) {
    return vexa::Vector3dUtils::IsEqual(a, b, vexa::Constants::DOUBLE_EPS);
}

// The list may be empty when a pick is given up, and pop_back on an empty vector is undefined
// behaviour.
void RemoveLastPoint(std::vector<vexa::Vector3d>& points) {
    if (!points.empty()) points.pop_back();
}

}  // namespace

RyxActionCreateRadialArray::RyxActionCreateRadialArray()
    : m_opBehavior(vexa::NewOwnerPtr<RyxActionRadialPatternBehavior>()) {
    m_opBehavior->ConnectAction(this);
}

RyxActionCreateRadialArray::~RyxActionCreateRadialArray() {
    if (!m_opBehavior) {
        SetCursorType(vexa::CursorType_Default);
        return;
    }
    // The behaviour is still alive here: m_opBehavior is destroyed after this body, so it can be
    // told of the end and then asked for the cursor that fits the last state.
    m_opBehavior->OnDestroyAction();
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空");
    vexa::CursorType cursor = vexa::CursorType_Default;
    m_opBehavior->DefineCursorType(cursor, m_state);
    SetCursorType(cursor);
}

void RyxActionCreateRadialArray::SetRadialPatternBehavior(vexa::OwnerPtr<IRyxActionRadialPatternBehavior> opBehavior) {
    if (!opBehavior) return;
    // The assignment frees the previous behaviour. The panel is not rebuilt here, so a behaviour
    // belongs in place before InitAction, which builds the items and takes the first
    // configuration.
    m_opBehavior = std::move(opBehavior);
    m_opBehavior->ConnectAction(this);
}

tag_InputEventReturn RyxActionCreateRadialArray::GetConfiguration() const {
    return tag_InputEventReturn(m_angleType, m_angle, m_arrayCount, m_isSpecifyCenter, m_rotateCenter);
}

// The centre is left out because a pick or CalcDefaultRotateCenter writes m_rotateCenter, and the
// panel's value would overwrite it.
void RyxActionCreateRadialArray::TakeConfiguration(const tag_InputEventReturn& configuration) {
    m_angleType = configuration.angleType;
    m_angle = configuration.angle;
    m_arrayCount = configuration.arrayCount;
    m_isSpecifyCenter = configuration.isSpecifyCenter;
}

void RyxActionCreateRadialArray::InitAction(vexa::IUiView* pView) {
    m_pCurrentView = pView;
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opBehavior, L"空指针m_opBehavior");
    // The order of the two calls decides who supplies the centre: when OnInitAction returns true,
    // CalcDefaultRotateCenter is not run, and it is the one that fills m_elementIds and
    // m_rotateCenter from the selection.
    if (m_opBehavior->OnInitAction(pView) || CalcDefaultRotateCenter()) {
        InitDynamicPanel();
        // The panel shows the behaviour's values from the start: the tool works with them too.
        TakeConfiguration(m_opBehavior->GetDefineConfigRPB());
        EnterGettingStartPointState();
        return;
    }
    EndTool();
}

void RyxActionCreateRadialArray::EndTool() {
    CleanupTempGraphicsShape();
    MarkFinishStatus(vexa::AFS_Finished);
    UpdateView();
}

void RyxActionCreateRadialArray::ActionCancelled() {
    RyxActionBaseWithDynamicPanel::ActionCancelled();
    CleanupTempGraphicsShape();
}

bool RyxActionCreateRadialArray::InitDynamicPanelItems() {
    UI_WARN_AND_RETURN_UNLESS(m_opBehavior, false, L"空指针m_opBehavior");
    return m_opBehavior->InitDynamicPanelItems();
}

// Works from the selection as it stands at the call, so a later call from OnPostProcess replaces
// the elements as well as the centre. A refused selection marks the tool finished here, because
// OnPostProcess simply returns on false.
bool RyxActionCreateRadialArray::CalcDefaultRotateCenter() {
    UI_WARN_AND_RETURN_UNLESS(m_pCurrentView, false, L"m_pCurrentView为空");
    const vexa::IModelView* pModelView = m_pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"m_pCurrentView为空");
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, false, L"pWorkPlane为空");
    vexa::IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    const std::vector<vexa::ElementId> selected = carvel::SelectedElementIds();
    for (const vexa::ElementId& id : selected) {
        // One viewport refuses the whole selection, even if its other elements could be arrayed.
        // The test runs before anything is stored, so the members keep their earlier values.
        if (!carvel::IsDrawingViewport(pDoc, id)) continue;
        MarkFinishStatus(vexa::AFS_Finished);
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"环阵"), CARVEL_TR(L"视口不支持环阵！"), 1);
        return false;
    }
    // An element selected by several of its pieces is arrayed once.
    std::set<vexa::ElementId> taken;
    std::vector<vexa::ElementId> ids;
    vexa::Box3d box;
    for (const vexa::ElementId& id : selected) {
        const vexa::IElement* pElement = pDoc->GetElement(id);
        if (!pElement || carvel::IsDrawingAnnotationText(pDoc, id)) continue;
        if (!vexa::RadialArrayUtils::IsElementArrayable(pElement, std::wstring())) continue;
        if (!taken.insert(id).second) continue;
        ids.push_back(id);
        box.MergeBox(vexa::GraphicsNodeUtils::GetBox(pElement->GetElementModelShape()));
    }
    // Stored before the checks for emptiness, so a selection refused below also clears the ids
    // left by an earlier call.
    m_elementIds = ids;
    // The raw selection is tested before the filtered one, so that nothing selected and nothing
    // arrayable give different messages.
    if (selected.empty()) {
        vexa::NotificationUtils::PostNotification(1, CARVEL_TR(L"请先选中对象，再进行环阵操作。"), {});
        MarkFinishStatus(vexa::AFS_Finished);
        return false;
    }
    if (ids.empty()) {
        vexa::NotificationUtils::PostNotification(2, CARVEL_TR(L"选择集中没有可阵列的对象，请重新选择！"), {});
        MarkFinishStatus(vexa::AFS_Finished);
        return false;
    }
    m_box = box;
    // Elements that draw nothing give no box: the work plane's origin stands for its centre.
    const vexa::Vector3d middle = box.IsEmpty() ? opWorkPlane->GetOrigin() : box.GetCenter();
    vexa::OwnerPtr<vexa::IGraphicsPlane> opPlane =
        vexa::IGraphicsPlane::CreateByNormal(opWorkPlane->GetOrigin(), opWorkPlane->GetNormal());
    UI_WARN_AND_RETURN_UNLESS(opPlane, false, L"pWorkPlane为空");
    vexa::Vector2d uv(0, 0);
    // The centre is moved onto the work plane: for a box from (0, 0, 0) to (10, 4, 6) the middle
    // is (5, 2, 3), and on the plane z = 0 the centre becomes (5, 2, 0). The call also needs uv,
    // which is not used afterwards.
    vexa::AlgorithmProject::Project(middle, opPlane->GetPlane().get(), uv, m_rotateCenter);
    return true;
}

void RyxActionCreateRadialArray::EnterGettingCenterPointState() { EnterState(RAS_GettingCenterPoint); }
void RyxActionCreateRadialArray::EnterGettingStartPointState() { EnterState(RAS_GettingStartPoint); }
void RyxActionCreateRadialArray::EnterGettingEndPointState() { EnterState(RAS_GettingEndPoint); }

// The state is set before the child starts, since the move callback and OnChildActionFinished both
// go by it. The prompt comes from the behaviour and stays empty without one.
void RyxActionCreateRadialArray::EnterState(EnRadialArrayStatus state) {
    m_state = state;
    std::wstring prompt;
    if (m_opBehavior) {
        UI_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空");
        m_opBehavior->OnEnterGettingPointState(m_pCurrentView, state);
        m_opBehavior->DefinePromptMsg(prompt, state);
    }
    SetPromptMessage(prompt);
    m_isPickNull = false;
    vexa::Vector3d* pTarget = state == RAS_GettingCenterPoint ? &m_rotateCenter
                              : state == RAS_GettingStartPoint ? &m_startPoint
                                                               : &m_endPoint;
    // The exchange data carries addresses of members, so the pick's result lands directly in the
    // centre, start or end point chosen above, and the tool has to outlive its child.
    vexa::PickPointExchangeData data(pTarget, &m_isPickNull, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    vexa::PickMoveCallback onMove;
    // The centre pick gets no preview and no base point: the ray and the angle drawn later both
    // need a settled centre.
    if (state != RAS_GettingCenterPoint) {
        onMove = [this](vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d&) {
            UpdateTempGRep(pView, point);
            UpdateView();
        };
    }
    vexa::OwnerPtr<vexa::IPickPointAction> opPick = vexa::IPickPointAction::Create(data, onMove, 0, false);
    if (state != RAS_GettingCenterPoint) opPick->SetBasePoint(m_rotateCenter);
    StartChildAction(std::move(opPick));
}

// m_state still names the pick that has just ended. A pick given up steps back or ends the tool,
// an unusable point is asked for again, and a good one leads to the next state.
void RyxActionCreateRadialArray::OnChildActionFinished(vexa::IUiView* pView) {
    switch (m_state) {
        case RAS_GettingCenterPoint:
            if (m_isPickNull) {
                // Giving up the centre ends the tool, and GetElementIds returns an empty list from
                // then on.
                m_elementIds.clear();
                EndTool();
                return;
            }
            EnterGettingStartPointState();
            return;
        case RAS_GettingStartPoint:
            if (m_isPickNull) {
                CleanupTempGraphicsShape();
                if (m_isSpecifyCenter) {
                    MarkFinishStatus(vexa::AFS_Finished);
                } else {
                    RemoveLastPoint(m_pickedPoints);
                    EnterGettingCenterPointState();
                }
                UpdateView();
                return;
            }
            // A start on the centre gives no ray. It is dropped and asked for again, and the
            // centre stays as it was.
            if (IsSameTurnPoint(m_startPoint, m_rotateCenter)) {
                vexa::NotificationUtils::PostNotification(1, CARVEL_TR(L"中心点和角度起始点重合。"), {});
                RemoveLastPoint(m_pickedPoints);
                EnterGettingStartPointState();
                return;
            }
            EnterGettingEndPointState();
            return;
        case RAS_GettingEndPoint:
            // Giving up the end goes back one step: the newest entry of m_pickedPoints is dropped
            // and the start is picked again about the same centre.
            if (m_isPickNull) {
                CleanupTempGraphicsShape();
                RemoveLastPoint(m_pickedPoints);
                EnterGettingStartPointState();
                UpdateView();
                return;
            }
            // The end must differ from both earlier points: on the centre it has no ray, and on
            // the start it encloses no angle.
            if (IsSameTurnPoint(m_endPoint, m_rotateCenter) || IsSameTurnPoint(m_endPoint, m_startPoint)) {
                vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"旋转选中物体"),
                                                     CARVEL_TR(L"角度终止点不能和中心点或角度起始点重合"), 1);
                RemoveLastPoint(m_pickedPoints);
                EnterGettingEndPointState();
                return;
            }
            OnEndPointPicked(pView);
            return;
        default:
            return;
    }
}

void RyxActionCreateRadialArray::OnEndPointPicked(vexa::IUiView* pView) {
    // The panel's values as they stand now, the angle the picks' own.
    if (m_opBehavior) TakeConfiguration(m_opBehavior->GetDefineConfigRPB());
    // Both picks are brought onto the work plane before the rays are formed, so a snap to a point
    // above or below the plane does not tilt the angle.
    const vexa::Vector3d s = (AdjustRotationAnglePoint(pView, m_startPoint) - m_rotateCenter).Normalized();
    const vexa::Vector3d e = (AdjustRotationAnglePoint(pView, m_endPoint) - m_rotateCenter).Normalized();
    // The axis carries the sense of the turn. With s = (1, 0, 0), e = (0, 1, 0) gives the axis (0,
    // 0, 1), while e = (0, -1, 0) gives (0, 0, -1).
    vexa::Vector3d axis = s.Cross(e);
    // Opposite rays span no plane: the half turn goes about the work plane's normal.
    if (axis.Length() < vexa::Constants::DOUBLE_EPS) axis = GetWorkPlaneNormal(pView);
    // This replaces the panel's angle taken at the top of the method. Taking the configuration
    // after this line would lose the picked angle.
    m_angle = vexa::Vector3dUtils::GetAngle(s, e);
    // When no array is made, the picks are dropped and the user starts again from the start point,
    // with the centre and the elements kept.
    if (ArrayElements(pView, axis)) return;
    CleanupTempGraphicsShape();
    m_pickedPoints.clear();
    EnterGettingStartPointState();
}

// A result other than 1 counts as no array and leaves the tool running; both callers then return
// to the start point. On success EndTool comes before OnActionFinished, so the behaviour hears of
// it with the preview gone and the tool marked finished.
bool RyxActionCreateRadialArray::ArrayElements(vexa::IUiView* pView, const vexa::Vector3d& axisDirection) {
    if (!m_opBehavior) return false;
    if (m_opBehavior->RadialArrayElements(pView, m_elementIds, axisDirection, GetConfiguration()) != 1) return false;
    EndTool();
    m_opBehavior->OnActionFinished(pView);
    return true;
}

// The configuration is copied before the branches, so they and ArrayElements work with the new
// values. A change that is neither the centre nor the angle starts nothing: its value waits in the
// tool until an array is made.
void RyxActionCreateRadialArray::OnPostProcess() {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opBehavior, L"空指针m_opBehavior");
    const EnRadialPatternInputEvent change = m_opBehavior->getInputChangeType();
    const tag_InputEventReturn configuration = m_opBehavior->GetDefineConfigRPB();
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空");
    TakeConfiguration(configuration);
    if (change == INPUT_EVENT_RADARR_ROTATE_CENTER) {
        if (configuration.isSpecifyCenter) {
            // The running pick is cancelled first, because EnterState starts a new child of its
            // own.
            CancelChildAction();
            EnterGettingCenterPointState();
        } else {
            // A selection that no longer arrays has ended the tool.
            if (!CalcDefaultRotateCenter()) return;
            CancelChildAction();
            EnterGettingStartPointState();
        }
        CleanupTempGraphicsShape();
    } else if (change == INPUT_EVENT_RADARR_ANGLE) {
        // The running pick goes either way: the tool ends with the array, or picks a start point again.
        CancelChildAction();
        // A typed angle comes without rays to cross, so the work plane's normal serves as the
        // axis.
        if (!ArrayElements(m_pCurrentView, GetWorkPlaneNormal(m_pCurrentView))) {
            CleanupTempGraphicsShape();
            EnterGettingStartPointState();
        }
    }
    m_opBehavior->OnPostProcess();
}

vexa::Vector3d RyxActionCreateRadialArray::AdjustRotationAnglePoint(vexa::IUiView* pView, const vexa::Vector3d& point) const {
    UI_WARN_AND_RETURN_UNLESS(pView, vexa::Vector3d::Zero(), L"pCurrentView为空");
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, vexa::Vector3d::Zero(), L"pWorkPlane为空");
    vexa::Vector2d uv(0, 0);
    vexa::Vector3d projected;
    vexa::AlgorithmProject::Project(point, opWorkPlane.get(), uv, projected);
    return projected;
}

vexa::Vector3d RyxActionCreateRadialArray::GetWorkPlaneNormal(vexa::IUiView* pView) const {
    UI_WARN_AND_RETURN_UNLESS(pView, vexa::Vector3d::UnitZ(), L"pCurrentView为空");
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, vexa::Vector3d::UnitZ(), L"pWorkPlane为空");
    return opWorkPlane->GetNormal();
}

// The old graphics go first, so an early return leaves no preview instead of one that belongs to
// an earlier cursor position.
void RyxActionCreateRadialArray::UpdateTempGRep(vexa::IUiView* pView, const vexa::Vector3d& point) {
    CleanupTempGraphicsShape();
    if (m_state != RAS_GettingStartPoint && m_state != RAS_GettingEndPoint) return;
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    vexa::ICanvas* pCanvas = pView->GetCanvas();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");
    const vexa::ICamera* pCamera = pCanvas->GetCamera();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCamera, L"pCamera为空");
    // The circle lies across the line of sight: its X along the screen's right, Y up.
    const vexa::Vector3d d1 = pCamera->GetDirection().Cross(pCamera->GetUpDirection());
    const vexa::Vector3d d2 = pCamera->GetUpDirection();
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opGroup =
        TransferGRepToGGroup(vexa::IGraphicsElementShape::Create(vexa::GraphicsRenderLayer::TransientObject));
    if (!opGroup) return;
    EnRadialArrayStatus state = m_state;
    // A behaviour that returns true replaces the tool's own preview with what is in the group.
    // Otherwise the circle, ray and dimension below are added to that same group.
    if (m_opBehavior && m_opBehavior->GetPreviewGRepOnPickPointUpdated(state, pView, point, opGroup)) {
        DrawTempGraphicsNodeGroup(std::move(opGroup));
        return;
    }
    vexa::OwnerPtr<vexa::IArc3d> opCircle =
        vexa::IArc3d::Create(m_rotateCenter, d2.Cross(d1), d1, kPreviewCircleRadius, 0, vexa::Constants::MATH_2PI, true);
    if (opCircle) opGroup->AddChild(vexa::IGraphicsCurve3d::Create(opCircle.get()));
    if (m_state == RAS_GettingStartPoint) {
        const vexa::Vector3d p = AdjustRotationAnglePoint(pView, point);
        const vexa::Vector3d ray = (p - m_rotateCenter).Normalized();
        // The ray runs past the cursor: with the centre at the origin and p = (300, 0, 0), it ends
        // at (1300, 0, 0).
        opGroup->AddChild(vexa::IGraphicsLine::Create(m_rotateCenter, p + ray * kPreviewRayBeyond));
        opGroup->AddChild(vexa::IGraphicsPoint::Create(m_rotateCenter));
        DrawTempGraphicsNodeGroup(std::move(opGroup));
        return;
    }
    opGroup->AddChild(vexa::IGraphicsPoint::Create(m_rotateCenter));
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    if (!pModelView) UI_WARN(L"pModelView为空");
    else if (!opWorkPlane) UI_WARN(L"pPlane为空");
    // Without a work plane just the dimension is left out; the circle and the centre point are
    // still drawn.
    if (opWorkPlane) {
        // The second arm points to the cursor but takes the first arm's length. With the centre at
        // the origin, the start at (300, 0, 0) and the cursor at (0, 50, 0), it ends at (0, 300,
        // 0).
        const vexa::Vector3d secondArm = m_rotateCenter + (point - m_rotateCenter).Normalized() *
                                                              (m_startPoint - m_rotateCenter).Length();
        vexa::OwnerPtr<vexa::ITemporaryDimensionContext> opContext = vexa::ITemporaryDimensionContext::CreateRotationContext(
            m_rotateCenter, m_startPoint, secondArm, opWorkPlane->GetCoordinate());
        opContext->SetWorldWidthOfOnePixel(vexa::UiViewUtility::ComputeWorldWidthFromPixel(pView, 1));
        opGroup->AddChild(vexa::ITemporaryDimensionManager::Get()->GenerateTemporaryDimension(opContext.get()));
    }
    DrawTempGraphicsNodeGroup(std::move(opGroup));
}

vexa::OwnerPtr<vexa::IGraphicsNodeGroup> RyxActionCreateRadialArray::TransferGRepToGGroup(
    vexa::OwnerPtr<vexa::IGraphicsElementShape> opShape) {
    UI_WARN_AND_RETURN_UNLESS(opShape, nullptr, L"invalid parameter");
    // The attributes are read before the shape is moved away, since opShape is empty afterwards,
    // and are then set on the group so that it keeps the shape's style and flags.
    const vexa::ElementId styleId = opShape->GetGraphicsStyleId();
    const int property = opShape->GetGraphicsNodeProperty();
    const bool visible = opShape->IsVisible();
    const bool selectable = opShape->IsSelectable();
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opGroup = vexa::GRepUtils::TransferGRepToGGroup(std::move(opShape));
    if (!opGroup) return nullptr;
    opGroup->SetGraphicsStyleId(styleId);
    opGroup->SetGraphicsNodeProperty(property);
    opGroup->SetVisible(visible);
    opGroup->SetIsSelectable(selectable);
    return opGroup;
}

}  // namespace tfam
