/*
 * Runs drawing tools that collect picked points one at a time, preview the curve under the cursor
 * and hand the finished points to a callback or behaviour. The gallery base drives the loop:
 * StartStep launches a pick as a child action, and OnChildActionFinished then repeats the step,
 * moves on, or delivers the curve and returns to step 1. Subclasses supply point count, prompts,
 * preview, checks and delivery, and the creators wrap a behaviour taken from their input in such a
 * tool. Further down, a panel base turns value changes into callbacks and notifications, and a
 * process-wide store keeps panel values by group and key.
 */
#include "tfam/RyxDrawActions.h"

#include <cmath>

#include "vexa/ActionManager.h"
#include "vexa/GCurveCreator.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

bool IsSamePoint(const Vector3d& a, const Vector3d& b) {
    return Vector3dUtils::SqrDistance(a, b) < Constants::MIN_MODEL_SIZE;
}

// A null node gives a null shape, not an empty one, so builders can pass a creator's result on
// without testing it.
OwnerPtr<IGraphicsElementShape> ShapeOf(OwnerPtr<IGraphicsNode> opNode) {
    if (!opNode) return nullptr;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject);
    opShape->AddChild(std::move(opNode));
    return opShape;
}

}  // namespace

Coordinate3d ActionZmDrawCurveGallery::GetViewWorkPlane(IUiView* pView) {
    return ZmModelViewUtil::GetWorkPlaneCoordinate(pView ? pView->GetModelView() : nullptr);
}

// When OnToolStarted refuses, EndTool still runs, so OnToolEnded is called even for a tool that
// never reached its first step. Overrides have to cope with that.
void ActionZmDrawCurveGallery::InitAction(IUiView* pView) {
    if (!OnToolStarted(pView)) {
        EndTool();
        return;
    }
    StartStep(pView, 1);
}

// Runs after a pick, with its result in m_picked, m_isCancelled and m_opPickedSnap. With
// GetPointCount() at 3, the first two accepted picks make lists of 1 and 2 points and lead to
// steps 2 and 3; the third makes 3, delivers the curve and leads back to step 1.
void ActionZmDrawCurveGallery::OnChildActionFinished(IUiView* pView) {
    if (m_isCancelled) {
        // Cancelling at step 1 ends the tool. Later it drops only the unfinished curve and returns
        // to step 1, so leaving from the middle of a curve takes two cancels.
        if (m_step == 1) {
            EndTool();
            return;
        }
        m_points.clear();
        m_snaps.clear();
        CleanupTempGraphicsShape();
        UpdateView();
        StartStep(pView, 1);
        return;
    }
    // The new point is tried on a copy, because a rejected one must leave m_points unchanged when
    // the same step starts again.
    std::vector<Vector3d> points = m_points;
    points.push_back(m_picked);
    bool isNew = true;
    for (const Vector3d& earlier : m_points) isNew = isNew && !IsSamePoint(earlier, m_picked);
    if (!isNew || !ArePointsUsable(pView, points)) {
        StartStep(pView, m_step);
        return;
    }
    // Stored only once the point is accepted, which keeps the snaps in the same order and number
    // as the points.
    m_snaps.push_back(std::move(m_opPickedSnap));
    if (static_cast<int>(points.size()) < GetPointCount()) {
        OnPointAccepted(pView, points);
        m_points = std::move(points);
        StartStep(pView, m_step + 1);
        return;
    }
    // With m_points empty, ShowPreview has nothing to draw while the curve is delivered. The snaps
    // must stay until OnCurveFinished returns, because overrides ask for them through
    // GetPointSnap.
    m_points.clear();
    CleanupTempGraphicsShape();
    OnCurveFinished(pView, points);
    m_snaps.clear();
    UpdateView();
    // OnCurveFinished may have ended the action, so a new pick starts only while it is still
    // running.
    if (GetFinishStatus() == AFS_Running) StartStep(pView, 1);
}

void ActionZmDrawCurveGallery::StartStep(IUiView* pView, int step) {
    m_step = step;
    OnStepEntered(pView, step);
    auto onMove = [this](IUiView* pMoveView, const Vector3d& point, const Vector3d&) { ShowPreview(pMoveView, point); };
    // A snap left over from a rejected pick must not be taken for one of the new pick. The child
    // gets the addresses of these members for its result, so they have to stay valid while it
    // runs.
    m_opPickedSnap.Reset();
    OwnerPtr<IPickPointAction> opPick =
        IPickPointAction::Create({&m_picked, &m_isCancelled, nullptr, &m_opPickedSnap}, onMove);
    opPick->SetSnapCandidatesPreprocessor(m_opPreprocessor.get());
    StartChildAction(std::move(opPick));
}

void ActionZmDrawCurveGallery::EndTool() {
    m_step = 0;
    m_points.clear();
    m_snaps.clear();
    CleanupTempGraphicsShape();
    MarkFinishStatus(AFS_Finished);
    OnToolEnded();
}

// Nothing is drawn before one point is accepted. BuildPreview therefore gets at least two points,
// the cursor last, and at most GetPointCount(), which is why its overrides index points[1] without
// a check.
void ActionZmDrawCurveGallery::ShowPreview(IUiView* pView, const Vector3d& cursor) {
    if (m_points.empty()) return;
    std::vector<Vector3d> points = m_points;
    points.push_back(cursor);
    DrawTempGraphicsElementShape(BuildPreview(pView, points));
}

void ActionDrawArcBy3PtsElement::OnStepEntered(IUiView*, int step) {
    static const wchar_t* const kPrompts[] = {L"请输入圆弧起点", L"请输入圆弧终点", L"请输入圆弧上的一点"};
    SetPromptMessage(kPrompts[step - 1]);
}

OwnerPtr<IGraphicsElementShape> ActionDrawArcBy3PtsElement::BuildPreview(IUiView*,
                                                                         const std::vector<Vector3d>& points) {
    if (points.size() == 2) return ShapeOf(GCurveCreator::CreateGLine(points[0], points[1]));
    // The clicks come as start, end, point on the arc, so the cursor, points[2], is passed between
    // the two ends here.
    return ShapeOf(GCurveCreator::CreateGArcBy3Points(points[0], points[2], points[1]));
}

// One or two points pass as they are. Three must define a valid arc, otherwise the base repeats
// step 3 with start and end kept.
bool ActionDrawArcBy3PtsElement::ArePointsUsable(IUiView*, const std::vector<Vector3d>& points) const {
    return points.size() < 3 || IArc3d::Create(points[0], points[1], points[2]).IsValid();
}

// Adds one entry for each finished arc, InvalidID when no callback is set.
void ActionDrawArcBy3PtsElement::OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) {
    m_createdIds.push_back(
        m_onArcFinished ? m_onArcFinished(pView, points[0], points[1], points[2], GetPointSnap(0), GetPointSnap(1))
                        : ElementId::InvalidID);
}

}  // namespace vexa

namespace tfam {

using vexa::Coordinate3d;
using vexa::ElementId;
using vexa::IGraphicsElementShape;
using vexa::IUiView;
using vexa::OwnerPtr;
using vexa::Vector2d;
using vexa::Vector3d;

namespace {

// Null nodes are skipped, and the result is null when none is left, so callers may push parts that
// could not be built.
OwnerPtr<IGraphicsElementShape> ShapeOfNodes(std::vector<OwnerPtr<vexa::IGraphicsNode>> nodes) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(vexa::GraphicsRenderLayer::TransientObject);
    for (OwnerPtr<vexa::IGraphicsNode>& opNode : nodes)
        if (opNode) opShape->AddChild(std::move(opNode));
    if (opShape->GetChildren().empty()) return nullptr;
    return opShape;
}

// One list for the whole process, created on first use; entries stay in call order until
// ClearRecordedSetups.
std::vector<AddDynamicPannelUtil::Setup>& Setups() {
    static std::vector<AddDynamicPannelUtil::Setup> s_setups;
    return s_setups;
}

// ---- Elliptical arcs

class EllipseArcTool : public RyxActionBase {
public:
    explicit EllipseArcTool(OwnerPtr<RyxIActionDrawEllipseArcBehavior> opBehavior)
        : m_opBehavior(std::move(opBehavior)) {}

    bool OnActionInputEvent(vexa::IActionInputEventArgs* pArgs) override { return pArgs != nullptr; }

protected:
    int GetPointCount() const override { return 3; }
    // The behaviour can refuse the tool here: false sends InitAction to EndTool, which then calls
    // OnActionFinished on the same behaviour.
    bool OnToolStarted(IUiView*) override { return m_opBehavior->OnActionInit(); }
    void OnStepEntered(IUiView*, int step) override {
        static const wchar_t* const kPrompts[] = {L"请输入椭圆弧轴线的起点", L"请输入椭圆弧轴线的终点",
                                                  L"请输入椭圆弧另一半轴上的点"};
        SetPromptMessage(kPrompts[step - 1]);
    }
    OwnerPtr<IGraphicsElementShape> BuildPreview(IUiView*, const std::vector<Vector3d>& points) override {
        std::vector<OwnerPtr<vexa::IGraphicsNode>> nodes;
        if (points.size() == 2) {
            nodes.push_back(vexa::GCurveCreator::CreateGLine(points[0], points[1]));
        } else {
            OwnerPtr<vexa::IEllipse3d> opArc =
                RyxActionDrawEllipseArcCreator::MakeHalfEllipse(points[0], points[1], points[2]);
            if (opArc) nodes.push_back(vexa::IGraphicsCurve3d::Create(opArc.get()));
        }
        return ShapeOfNodes(std::move(nodes));
    }
    // Uses the same construction as OnCurveFinished, so a third point that passes here gives the
    // behaviour a non-null ellipse. A point on the axis line fails and step 3 is repeated.
    bool ArePointsUsable(IUiView*, const std::vector<Vector3d>& points) const override {
        return points.size() < 3 || RyxActionDrawEllipseArcCreator::MakeHalfEllipse(points[0], points[1], points[2]);
    }
    void OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) override {
        m_opBehavior->OnDrawEllipseArcFinished(
            pView, RyxActionDrawEllipseArcCreator::MakeHalfEllipse(points[0], points[1], points[2]));
    }
    void OnToolEnded() override { m_opBehavior->OnActionFinished(); }

private:
    OwnerPtr<RyxIActionDrawEllipseArcBehavior> m_opBehavior;
};

// The frame of the tools that ask a behaviour for their cursor and prompts and hand it their input.
template <class Behavior>
class BehaviorTool : public RyxActionBase {
public:
    explicit BehaviorTool(OwnerPtr<Behavior> opBehavior) : m_opBehavior(std::move(opBehavior)) {}

    bool OnActionInputEvent(vexa::IActionInputEventArgs* pArgs) override {
        return m_opBehavior->OnActionInputEvent(pArgs);
    }

protected:
    // The behaviour is initialised before it is asked for a cursor. It receives the current type
    // and may leave it alone, in which case the same value is set again.
    bool OnToolStarted(IUiView* pView) override {
        m_opBehavior->OnInitAction(pView);
        int cursorType = GetCursorType();
        m_opBehavior->DefineCursorType(cursorType);
        SetCursorType(cursorType);
        return true;
    }
    // The behaviour may leave the prompt of a step as it was.
    void AskPrompt(int step) {
        std::wstring prompt = GetPromptMessage();
        m_opBehavior->DefinePromptMsg(prompt, step);
        SetPromptMessage(prompt);
    }
    void OnToolEnded() override { m_opBehavior->OnActionFinished(); }

    OwnerPtr<Behavior> m_opBehavior;
};

// ---- Centre-start-end arcs

// The shorter arc about c from s to the ray towards e, in the work plane; clockwise when the turn
// is half a circle.
OwnerPtr<vexa::IGraphicsArc> CentreEndArcPreview(const Coordinate3d& plane, const Vector3d& c, const Vector3d& s,
                                                 const Vector3d& e) {
    const Vector2d toStart = plane.GetLocalPointXY(s) - plane.GetLocalPointXY(c);
    const Vector2d toEnd = plane.GetLocalPointXY(e) - plane.GetLocalPointXY(c);
    if (toStart.IsZero() || toEnd.IsZero()) return nullptr;
    // Both terms scale with the two lengths, so the distance of e from the centre does not matter,
    // and the absolute cross product keeps the angle between 0 and π. From (1, 0) to (0, 2) this
    // is atan2(2, 0) = π/2.
    const double sweep = std::atan2(std::fabs(toStart.Cross(toEnd)), toStart.Dot(toEnd));
    if (sweep < vexa::Constants::DOUBLE_EPS) return nullptr;
    // The side is carried by the normal, not by the sign of the sweep: with toEnd at (0, -2) the
    // cross product is -2, so the same π/2 runs about -Z.
    const Vector3d normal = toStart.Cross(toEnd) > 0 ? plane.GetZ() : plane.GetZ() * -1.0;
    return vexa::NewOwnerPtr<vexa::IGraphicsArc>(plane.ProjectOntoXYPlane(c), normal, plane.ProjectOntoXYPlane(s),
                                                 sweep);
}

class CentreEndArcTool : public BehaviorTool<RyxIActionDrawArcByCenterEndPtBehavior> {
public:
    using BehaviorTool::BehaviorTool;

    bool OnPropertyPanelEvent(vexa::IActionInputEventArgs* pArgs) override {
        return m_opBehavior->OnPropertyPanelEvent(pArgs);
    }

protected:
    int GetPointCount() const override { return 3; }
    void OnStepEntered(IUiView* pView, int step) override {
        if (step == 1) m_opBehavior->OnEnterGettingCenterPointState(pView);
        if (step == 2) m_opBehavior->OnEnterGettingStartPointState(pView);
        if (step == 3) m_opBehavior->OnEnterGettingEndPointState(pView);
        AskPrompt(step);
    }
    OwnerPtr<IGraphicsElementShape> BuildPreview(IUiView* pView, const std::vector<Vector3d>& points) override {
        // Splits the list into accepted points and cursor. Taking end() - 1 needs a non-empty
        // list, which ShowPreview guarantees.
        m_opBehavior->OnCursorMoved(pView, std::vector<Vector3d>(points.begin(), points.end() - 1), points.back());
        std::vector<OwnerPtr<vexa::IGraphicsNode>> nodes;
        nodes.push_back(vexa::GCurveCreator::CreateGLine(points[0], points.back()));
        if (points.size() == 3)
            nodes.push_back(CentreEndArcPreview(GetViewWorkPlane(pView), points[0], points[1], points[2]));
        return ShapeOfNodes(std::move(nodes));
    }
    void OnPointAccepted(IUiView* pView, const std::vector<Vector3d>& points) override {
        m_opBehavior->OnPointPicked(pView, points);
    }
    void OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) override {
        // The base calls OnPointAccepted only for points before the last, so the last is reported
        // here. The behaviour thus gets OnPointPicked with 1, 2 and 3 points, and then
        // OnArcFinished.
        m_opBehavior->OnPointPicked(pView, points);
        m_opBehavior->OnArcFinished(pView, points[0], points[1], points[2]);
    }
};

// ---- Rectangles

class RectTool : public BehaviorTool<RyxIActionDrawRectBehavior> {
public:
    using BehaviorTool::BehaviorTool;

protected:
    int GetPointCount() const override { return 2; }
    void OnStepEntered(IUiView* pView, int step) override {
        if (step == 1) m_opBehavior->OnEnterGettingFirstPointState(pView);
        if (step == 2) m_opBehavior->OnEnterGettingSecondPointState(pView);
        AskPrompt(step);
    }
    OwnerPtr<IGraphicsElementShape> BuildPreview(IUiView* pView, const std::vector<Vector3d>& points) override {
        m_opBehavior->OnCursorMoved(pView, points[0], points[1]);
        OwnerPtr<IGraphicsElementShape> opShape;
        // The behaviour's own shape is used only if it returns true and the shape has children;
        // otherwise the plain outline below is drawn.
        if (m_opBehavior->GetPreviewShape(pView, points[0], points[1], opShape) && opShape &&
            !opShape->GetChildren().empty())
            return opShape;
        std::vector<Vector3d> corners;
        vexa::UiPlatformUtils::GetRectCorners(pView ? pView->GetModelView() : nullptr, points[0], points[1], corners);
        std::vector<OwnerPtr<vexa::IGraphicsNode>> nodes;
        // The modulo closes the outline: with four corners, k = 3 joins corner 3 to corner 0.
        // Without corners no node is made and the preview is null.
        for (size_t k = 0; k < corners.size(); ++k)
            nodes.push_back(vexa::GCurveCreator::CreateGLine(corners[k], corners[(k + 1) % corners.size()]));
        return ShapeOfNodes(std::move(nodes));
    }
    void OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) override {
        m_opBehavior->OnRectFinished(pView, points[0], points[1], GetPointSnap(0), GetPointSnap(1));
    }
};

}  // namespace

void RyxActionDrawCircleElementBase::OnStepEntered(IUiView*, int step) {
    SetPromptMessage(step == 1 ? L"请输入圆心" : L"请输入圆上的一点");
}

vexa::OwnerPtr<IGraphicsElementShape> RyxActionDrawCircleElementBase::BuildPreview(
    IUiView* pView, const std::vector<Vector3d>& points) {
    const Coordinate3d plane = GetViewWorkPlane(pView);
    // Measured in the work plane, so height is ignored: local points (0, 0, 0) and (3, 4, 7) give
    // a radius of 5.
    const double radius = (plane.GetLocalPointXY(points[1]) - plane.GetLocalPointXY(points[0])).Length();
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(vexa::GraphicsRenderLayer::TransientObject);
    OwnerPtr<vexa::IGraphicsArc> opCircle =
        vexa::GCurveCreator::CreateGCircle(plane.ProjectOntoXYPlane(points[0]), plane.GetZ(), radius);
    if (!opCircle) return nullptr;
    opShape->AddChild(std::move(opCircle));
    return opShape;
}

// Catches what the base's comparison of points in space lets through: two points apart only in
// height over the work plane, which would make a circle of radius 0.
bool RyxActionDrawCircleElementBase::ArePointsUsable(IUiView* pView, const std::vector<Vector3d>& points) const {
    if (points.size() < 2) return true;
    const Coordinate3d plane = GetViewWorkPlane(pView);
    return !(plane.GetLocalPointXY(points[1]) - plane.GetLocalPointXY(points[0])).IsZero(vexa::Constants::LENGTH_EPS);
}

void RyxActionDrawCircleElementBase::OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) {
    m_createdIds.push_back(m_onFinished ? m_onFinished(pView, points[0], points[1]) : ElementId::InvalidID);
}

// Takes a and b as the ends of one axis; p sets the other half axis only by its distance from that
// line. For a = (0, 0, 0), b = (10, 0, 0), p = (7, 3, 0) the centre is (5, 0, 0) and the radii are
// 5 and 3, so the arc passes through (5, 3, 0), not p. The radii are not sorted, so minorRadius
// may be the larger.
vexa::OwnerPtr<vexa::IEllipse3d> RyxActionDrawEllipseArcCreator::MakeHalfEllipse(const Vector3d& a, const Vector3d& b,
                                                                                 const Vector3d& p) {
    const Vector3d centre = (a + b) * 0.5;
    Vector3d axis = b - a;
    const double majorRadius = axis.Length() / 2;
    if (!axis.Normalize() || majorRadius < vexa::Constants::LENGTH_EPS) return nullptr;
    const Vector3d toPoint = p - centre;
    // Removing the part along the axis leaves the perpendicular from the axis line to p. It
    // vanishes when p lies on that line, and the result is then null.
    Vector3d minor = toPoint - axis * toPoint.Dot(axis);
    const double minorRadius = minor.Length();
    if (!minor.Normalize() || minorRadius < vexa::Constants::LENGTH_EPS) return nullptr;
    // About minor × axis the arc from angle π (at a) to 2π (at b) passes the side of p.
    return vexa::IEllipse3d::Create(centre, minor.Cross(axis), axis, majorRadius, minorRadius, vexa::Constants::MATH_PI,
                                    2 * vexa::Constants::MATH_PI, true);
}

// An input that is null or has no behaviour yields null, because the tool calls its behaviour
// without testing it. The preprocessor set here serves the pick of each step.
vexa::OwnerPtr<vexa::ActionBase> RyxActionDrawEllipseArcCreator::Create(
    OwnerPtr<RyxActionDrawEllipseArcInput> opInput) {
    if (!opInput) return nullptr;
    OwnerPtr<RyxIActionDrawEllipseArcBehavior> opBehavior = opInput->TakeBehavior();
    if (!opBehavior) return nullptr;
    OwnerPtr<EllipseArcTool> opTool = vexa::NewOwnerPtr<EllipseArcTool>(std::move(opBehavior));
    opTool->SetSnapCandidatesPreprocessor(opInput->TakeSnapCandidatesPreprocessor());
    return OwnerPtr<vexa::ActionBase>(std::move(opTool));
}

vexa::OwnerPtr<vexa::ActionBase> RyxActionDrawArcModelLineByCenterEndPtCreator::Create(
    OwnerPtr<RyxActionDrawArcByCenterEndPtInput> opInput) {
    if (!opInput) return nullptr;
    OwnerPtr<RyxIActionDrawArcByCenterEndPtBehavior> opBehavior = opInput->TakeBehavior();
    if (!opBehavior) return nullptr;
    return vexa::NewOwnerPtr<CentreEndArcTool>(std::move(opBehavior));
}

vexa::OwnerPtr<vexa::ActionBase> RyxActionDrawRectCreator::Create(OwnerPtr<RyxActionDrawRectInput> opInput) {
    if (!opInput) return nullptr;
    OwnerPtr<RyxIActionDrawRectBehavior> opBehavior = opInput->TakeBehavior();
    if (!opBehavior) return nullptr;
    return vexa::NewOwnerPtr<RectTool>(std::move(opBehavior));
}

// Only records the call: the leading flag is false here and true in the WithoutRef variant.
// Repeated calls for one action add repeated entries.
void AddDynamicPannelUtil::RyxSetupModelLineCreationContext(vexa::IAction* pAction, const std::wstring& pageId) {
    Setups().push_back({false, pAction, pageId});
}

void AddDynamicPannelUtil::SetupModelLineCreationContextWithoutRef(vexa::IAction* pAction, const std::wstring& pageId) {
    Setups().push_back({true, pAction, pageId});
}

void AddDynamicPannelUtil::RyxSetupInstanceCreationContextContext(vexa::IAction* pAction, const std::wstring& pageId) {
    Setups().push_back({false, pAction, pageId, L"InstanceCreation"});
}

// InitDynamicPanel registers this object as a handler, so it is removed here; otherwise the centre
// would keep a pointer to a destroyed object.
RyxActionBaseWithDynamicPanel::~RyxActionBaseWithDynamicPanel() {
    ryx::NotificationCenter::get()->removeHandler(ryx::NotificationCenter::ValueInputChannel, this);
}

// The panel has to exist before InitDynamicPanelItems runs, since the functions that add inputs
// return null without one.
bool RyxActionBaseWithDynamicPanel::InitDynamicPanel() {
    m_opPanel = std::make_unique<ryx::DynamicPanel>(GetDynamicPanelCaption());
    m_opPanel->setChangeHandler([this](ryx::ValueInputBase* pItem) { OnPanelValueChanged(pItem); });
    ryx::NotificationCenter::get()->addHandler(ryx::NotificationCenter::ValueInputChannel, this);
    return InitDynamicPanelItems();
}

ryx::TextValueInput* RyxActionBaseWithDynamicPanel::AddTextValueInput(uint16_t id, const std::wstring& caption,
                                                                      const std::wstring& text,
                                                                      ryx::ValueInputCallback callback) {
    return m_opPanel ? m_opPanel->addText(id, caption, text, std::move(callback)) : nullptr;
}

ryx::BoolValueInput* RyxActionBaseWithDynamicPanel::AddBoolValueInput(uint16_t id, const std::wstring& caption,
                                                                      bool checked, ryx::ValueInputCallback callback) {
    return m_opPanel ? m_opPanel->addBool(id, caption, checked, std::move(callback)) : nullptr;
}

ryx::BoolValueInputGroup* RyxActionBaseWithDynamicPanel::AddBoolValueInputGroup(
    uint16_t id, const std::wstring& caption, const std::vector<std::wstring>& options,
    const std::vector<bool>& checks, ryx::ECheckGroupStyle style, ryx::ValueInputCallback callback,
    const std::vector<std::wstring>& tooltips) {
    return m_opPanel ? m_opPanel->addGroup(id, caption, options, checks, style, tooltips, std::move(callback)) : nullptr;
}

ryx::BoolValueInputGroup* RyxActionBaseWithDynamicPanel::AddBoolValueInputGroup(
    uint16_t id, const std::wstring& caption, const std::vector<std::wstring>& options, ryx::ECheckGroupStyle style,
    ryx::ValueInputCallback callback, int chosenIndex, const std::vector<std::wstring>& tooltips) {
    std::vector<bool> checks(options.size(), false);
    // An index outside the options checks nothing: with three options, 1 gives false, true, false,
    // while -1 or 3 leaves them all false.
    if (chosenIndex >= 0 && static_cast<size_t>(chosenIndex) < checks.size()) checks[static_cast<size_t>(chosenIndex)] = true;
    return AddBoolValueInputGroup(id, caption, options, checks, style, std::move(callback), tooltips);
}

void RyxActionBaseWithDynamicPanel::OnPanelValueChanged(ryx::ValueInputBase* pItem) {
    // One event for the tools: what the change ends or posts runs once it is handled.
    vexa::IActionManager::Get()->RunEvent([this, pItem] {
        const auto runCallback = [pItem] {
            if (pItem->callback()) pItem->callback()(pItem);
        };
        const auto sendEvent = [pItem] {
            ryx::ValueInputChangeEventArgs args(pItem);
            ryx::NotificationCenter::get()->send(ryx::NotificationCenter::ValueInputChannel, &args);
        };
        // Decides whether the channel's handlers or the item's own callback learn of the change
        // first. OnPostProcess follows both in either order.
        if (ryx::DynamicPanel::isChangeEventFirst()) {
            sendEvent();
            runCallback();
        } else {
            runCallback();
            sendEvent();
        }
        OnPostProcess();
    });
}

// The instance is never deleted, so it stays usable while other statics are destroyed at exit.
ArchitectureDynamicPanelParameterManager* ArchitectureDynamicPanelParameterManager::GetInstance() {
    static auto* s_manager = new ArchitectureDynamicPanelParameterManager();
    return s_manager;
}

bool ArchitectureDynamicPanelParameterManager::GetValue(const std::wstring& group, const std::wstring& key,
                                                        vexa::Any& value) const {
    auto it = m_values.find({group, key});
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

// An existing entry is kept: adding 1 and then 2 under the same pair returns false the second
// time, and GetValue still gives 1. UpdateValue overwrites instead, or inserts a new pair.
bool ArchitectureDynamicPanelParameterManager::AddValue(const std::wstring& group, const std::wstring& key,
                                                        const vexa::Any& value) {
    return m_values.emplace(std::make_pair(group, key), value).second;
}

void ArchitectureDynamicPanelParameterManager::UpdateValue(const std::wstring& group, const std::wstring& key,
                                                           const vexa::Any& value) {
    m_values[{group, key}] = value;
}

// Returns the live list, not a copy, so later setup calls and ClearRecordedSetups show through the
// reference.
const std::vector<AddDynamicPannelUtil::Setup>& AddDynamicPannelUtil::GetRecordedSetups() { return Setups(); }

void AddDynamicPannelUtil::ClearRecordedSetups() { Setups().clear(); }

}  // namespace tfam
