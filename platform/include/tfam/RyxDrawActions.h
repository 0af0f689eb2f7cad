// The family UI library's curve drawing tools: arcs by three points, circles, and the tools its
// creators build from an input and a behaviour (elliptical arcs, centre-start-end arcs, rectangles).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ryx/Ryx.h"
#include "ryx/ValueInput.h"
#include "vexa/ActionBase.h"
#include "vexa/ActionDrawStraightElement.h"
#include "vexa/Any.h"
#include "vexa/Curve3d.h"
#include "vexa/Event.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/InputDialog.h"
#include "vexa/Snap.h"

namespace vexa {

class IModelView;

/*! Picks the points of one curve after the other, each a child point pick, and previews the curve
    under the cursor. Escape while the first point is awaited ends the tool (finished); later it
    drops the curve and the next one starts. A point on one picked before is picked again. */
class ActionZmDrawCurveGallery : public ActionBase {
public:
    void InitAction(IUiView* pView) override;
    void OnChildActionFinished(IUiView* pView) override;

    // The point being picked, counted from 1; 0 before the tool starts and once it ended.
    int GetStep() const { return m_step; }
    const std::vector<Vector3d>& GetPickedPoints() const { return m_points; }
    // Ranks the snap candidates of every point picked; null for none.
    void SetSnapCandidatesPreprocessor(OwnerPtr<ISnapCandidatesPreprocessor> opPreprocessor) {
        m_opPreprocessor = std::move(opPreprocessor);
    }
    // The work plane's coordinates of the view, or the world's without one.
    static Coordinate3d GetViewWorkPlane(IUiView* pView);

protected:
    virtual int GetPointCount() const = 0;
    // Called once the tool runs; false ends it at once.
    virtual bool OnToolStarted(IUiView*) { return true; }
    virtual void OnStepEntered(IUiView* pView, int step) = 0;
    // The preview with the picked points and the cursor as the next one; null for none.
    virtual OwnerPtr<IGraphicsElementShape> BuildPreview(IUiView* pView, const std::vector<Vector3d>& points) = 0;
    // Whether the points picked so far, the last one new, make a curve (or its beginning).
    virtual bool ArePointsUsable(IUiView*, const std::vector<Vector3d>&) const { return true; }
    // A point was taken; the points so far, the curve's last one not among them yet.
    virtual void OnPointAccepted(IUiView*, const std::vector<Vector3d>&) {}
    virtual void OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) = 0;
    virtual void OnToolEnded() {}
    // While OnCurveFinished runs: what the point of that index snapped to; null for nothing.
    const ISnap* GetPointSnap(size_t index) const { return index < m_snaps.size() ? m_snaps[index].get() : nullptr; }

private:
    void StartStep(IUiView* pView, int step);
    void EndTool();
    void ShowPreview(IUiView* pView, const Vector3d& cursor);

    int m_step = 0;
    std::vector<Vector3d> m_points;
    std::vector<OwnerPtr<ISnap>> m_snaps;
    OwnerPtr<ISnapCandidatesPreprocessor> m_opPreprocessor;
    Vector3d m_picked;
    OwnerPtr<ISnap> m_opPickedSnap;
    bool m_isCancelled = false;
};

// The order a three-point arc is picked in: 1 start, end, then a point on the arc.
enum DrawArcBy3PointsMode : int { DAM_StartEndOnArc = 1 };

// The element made of a finished arc (points in the order picked), or the invalid id.
using OnArcFinishedCallback = std::function<ElementId(IUiView* pView, const Vector3d& p1, const Vector3d& p2,
                                                      const Vector3d& p3, const ISnap* pSnap1, const ISnap* pSnap2)>;

/*! The classic three-point arc: start, end, then a point on the arc; the preview is the chord,
    then the arc through the cursor. */
class ActionDrawArcBy3PtsElement : public ActionZmDrawCurveGallery {
public:
    void SetDrawArcMode(int mode) { m_mode = mode; }
    int GetDrawArcMode() const { return m_mode; }
    void SetOnArcFinishedCallback(OnArcFinishedCallback callback) { m_onArcFinished = std::move(callback); }
    const std::vector<ElementId>& GetCreatedElementIds() const { return m_createdIds; }

protected:
    int GetPointCount() const override { return 3; }
    void OnStepEntered(IUiView* pView, int step) override;
    OwnerPtr<IGraphicsElementShape> BuildPreview(IUiView* pView, const std::vector<Vector3d>& points) override;
    bool ArePointsUsable(IUiView* pView, const std::vector<Vector3d>& points) const override;
    void OnCurveFinished(IUiView* pView, const std::vector<Vector3d>& points) override;

private:
    int m_mode = DAM_StartEndOnArc;
    OnArcFinishedCallback m_onArcFinished;
    std::vector<ElementId> m_createdIds;
};

}  // namespace vexa

namespace tfam {

// The new UI's tools share the classic point-by-point frame.
using RyxActionDrawCurveGallery = vexa::ActionZmDrawCurveGallery;

class RyxActionDrawArcBy3PtsElement : public vexa::ActionDrawArcBy3PtsElement {};

// The element made of a finished circle, or the invalid id.
using OnCircleFinishedCallback = std::function<vexa::ElementId(vexa::IUiView* pView, const vexa::Vector3d& centre,
                                                               const vexa::Vector3d& pointOnCircle)>;

/*! A full circle: its centre, then a point on it; the radius is measured in the view's work plane. */
class RyxActionDrawCircleElementBase : public RyxActionDrawCurveGallery {
public:
    void SetOnActionFinished(OnCircleFinishedCallback callback) { m_onFinished = std::move(callback); }
    const std::vector<vexa::ElementId>& GetCreatedElementIds() const { return m_createdIds; }

protected:
    int GetPointCount() const override { return 2; }
    void OnStepEntered(vexa::IUiView* pView, int step) override;
    vexa::OwnerPtr<vexa::IGraphicsElementShape> BuildPreview(vexa::IUiView* pView,
                                                             const std::vector<vexa::Vector3d>& points) override;
    bool ArePointsUsable(vexa::IUiView* pView, const std::vector<vexa::Vector3d>& points) const override;
    void OnCurveFinished(vexa::IUiView* pView, const std::vector<vexa::Vector3d>& points) override;

private:
    OnCircleFinishedCallback m_onFinished;
    std::vector<vexa::ElementId> m_createdIds;
};

/*! The tools the creators build: the point frame, plus the input of the tool's panel. */
class RyxActionBase : public RyxActionDrawCurveGallery {
public:
    // A value changed in the tool's panel, or in the property panel while it runs; false when the
    // tool refused it.
    virtual bool OnActionInputEvent(vexa::IActionInputEventArgs* pArgs) = 0;
    virtual bool OnPropertyPanelEvent(vexa::IActionInputEventArgs*) { return false; }
};

/*! The new UI's tools with a dynamic input panel: InitDynamicPanel shows the panel, which lives
    with the tool, and has the tool add its items. A user change runs the item's callback, sends
    the change to onEvent (the notification centre's channel 1), then calls OnPostProcess. */
class RyxActionBaseWithDynamicPanel : public vexa::ActionBase, public ryx::INotificationCenterEventHandler {
public:
    ~RyxActionBaseWithDynamicPanel() override;
    // Adds the panel's items; the base adds none.
    virtual bool InitDynamicPanelItems() { return false; }
    virtual std::wstring GetDynamicPanelCaption() const { return std::wstring(); }
    // After a panel value changed.
    virtual void OnPostProcess() {}
    bool onEvent(ryx::NotificationCenterEventArgs*) override { return false; }
    bool IsDynamicPanelShown() const { return m_opPanel != nullptr; }
    // Null until InitDynamicPanel.
    ryx::DynamicPanel* GetDynamicPanel() const { return m_opPanel.get(); }

    // The items, each shown as it is added; null while no panel is shown.
    ryx::TextValueInput* AddTextValueInput(uint16_t id, const std::wstring& caption, const std::wstring& text,
                                           ryx::ValueInputCallback callback);
    ryx::BoolValueInput* AddBoolValueInput(uint16_t id, const std::wstring& caption, bool checked,
                                           ryx::ValueInputCallback callback);
    ryx::BoolValueInputGroup* AddBoolValueInputGroup(uint16_t id, const std::wstring& caption,
                                                     const std::vector<std::wstring>& options,
                                                     const std::vector<bool>& checks, ryx::ECheckGroupStyle style,
                                                     ryx::ValueInputCallback callback,
                                                     const std::vector<std::wstring>& tooltips);
    ryx::BoolValueInputGroup* AddBoolValueInputGroup(uint16_t id, const std::wstring& caption,
                                                     const std::vector<std::wstring>& options,
                                                     ryx::ECheckGroupStyle style, ryx::ValueInputCallback callback,
                                                     int chosenIndex, const std::vector<std::wstring>& tooltips);

protected:
    // Shows the panel for this tool and answers what InitDynamicPanelItems answered.
    bool InitDynamicPanel();

private:
    void OnPanelValueChanged(ryx::ValueInputBase* pItem);

    std::unique_ptr<ryx::DynamicPanel> m_opPanel;
};

/*! The host's preset store of the dynamic panels: values by group and key, kept while the host
    runs (the testing API clears it). */
class ArchitectureDynamicPanelParameterManager {
public:
    static ArchitectureDynamicPanelParameterManager* GetInstance();
    // False, the value untouched, when the store lacks it.
    bool GetValue(const std::wstring& group, const std::wstring& key, vexa::Any& value) const;
    // Enters a value the store lacks; false when it holds one already.
    bool AddValue(const std::wstring& group, const std::wstring& key, const vexa::Any& value);
    // Replaces the value (enters it when missing).
    void UpdateValue(const std::wstring& group, const std::wstring& key, const vexa::Any& value);
    void Clear() { m_values.clear(); }

private:
    std::map<std::pair<std::wstring, std::wstring>, vexa::Any> m_values;
};

/*! One control of a tool's input dialog. */
struct RyxInputDialogItem {
    std::wstring id;
    std::wstring caption;
    vexa::Any value;
};

// ---- Elliptical arcs: the two ends of an axis, then a point that gives the other radius; the
// half ellipse on that point's side is drawn.

class RyxIActionDrawEllipseArcBehavior {
public:
    virtual ~RyxIActionDrawEllipseArcBehavior() = default;
    // Asked when the tool starts; false ends it.
    virtual bool OnActionInit() = 0;
    virtual vexa::ElementId OnDrawEllipseArcFinished(vexa::IUiView* pView, vexa::OwnerPtr<vexa::IEllipse3d> opArc) = 0;
    virtual void OnActionFinished() = 0;
};

class RyxActionDrawEllipseArcInput {
public:
    explicit RyxActionDrawEllipseArcInput(vexa::OwnerPtr<RyxIActionDrawEllipseArcBehavior> opBehavior)
        : m_opBehavior(std::move(opBehavior)) {}
    vexa::OwnerPtr<RyxIActionDrawEllipseArcBehavior> TakeBehavior() { return std::move(m_opBehavior); }
    // Handed on to the tool built from the input.
    void SetSnapCandidatesPreprocessor(vexa::OwnerPtr<vexa::ISnapCandidatesPreprocessor> opPreprocessor) {
        m_opPreprocessor = std::move(opPreprocessor);
    }
    vexa::OwnerPtr<vexa::ISnapCandidatesPreprocessor> TakeSnapCandidatesPreprocessor() {
        return std::move(m_opPreprocessor);
    }

private:
    vexa::OwnerPtr<RyxIActionDrawEllipseArcBehavior> m_opBehavior;
    vexa::OwnerPtr<vexa::ISnapCandidatesPreprocessor> m_opPreprocessor;
};

class RyxActionDrawEllipseArcCreator {
public:
    // Null without an input or a behaviour in it.
    static vexa::OwnerPtr<vexa::ActionBase> Create(vexa::OwnerPtr<RyxActionDrawEllipseArcInput> opInput);
    // The half ellipse with the axis from a to b, on the side of p, in the plane of the three;
    // null when they do not make one.
    static vexa::OwnerPtr<vexa::IEllipse3d> MakeHalfEllipse(const vexa::Vector3d& a, const vexa::Vector3d& b,
                                                            const vexa::Vector3d& p);
};

// ---- Centre-start-end arcs: the centre, the start (the radius), then the end's direction.

class RyxIActionDrawArcByCenterEndPtBehavior {
public:
    virtual ~RyxIActionDrawArcByCenterEndPtBehavior() = default;
    virtual bool DefineInputDialog(std::wstring& title, std::vector<RyxInputDialogItem>& items,
                                   std::wstring& pageId) = 0;
    virtual bool OnActionInputEvent(vexa::IActionInputEventArgs* pArgs) = 0;
    virtual bool OnPropertyPanelEvent(vexa::IActionInputEventArgs* pArgs) = 0;
    virtual bool DefinePromptMsg(std::wstring& prompt, int step) = 0;
    virtual bool DefineCursorType(int& cursorType) = 0;
    virtual bool OnInitAction(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingCenterPointState(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingStartPointState(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingEndPointState(vexa::IUiView* pView) = 0;
    virtual bool OnArcFinished(vexa::IUiView* pView, const vexa::Vector3d& centre, const vexa::Vector3d& start,
                               const vexa::Vector3d& end) = 0;
    virtual bool OnActionFinished() = 0;
    virtual bool GetOffset(double& offset) = 0;
    virtual bool OnCursorMoved(vexa::IUiView* pView, const std::vector<vexa::Vector3d>& points,
                               const vexa::Vector3d& cursor) = 0;
    virtual bool OnPointPicked(vexa::IUiView* pView, const std::vector<vexa::Vector3d>& points) = 0;
};

class RyxActionDrawArcByCenterEndPtInput {
public:
    explicit RyxActionDrawArcByCenterEndPtInput(vexa::OwnerPtr<RyxIActionDrawArcByCenterEndPtBehavior> opBehavior)
        : m_opBehavior(std::move(opBehavior)) {}
    vexa::OwnerPtr<RyxIActionDrawArcByCenterEndPtBehavior> TakeBehavior() { return std::move(m_opBehavior); }

private:
    vexa::OwnerPtr<RyxIActionDrawArcByCenterEndPtBehavior> m_opBehavior;
};

class RyxActionDrawArcModelLineByCenterEndPtCreator {
public:
    // Null without an input or a behaviour in it.
    static vexa::OwnerPtr<vexa::ActionBase> Create(vexa::OwnerPtr<RyxActionDrawArcByCenterEndPtInput> opInput);
};

// ---- Rectangles by two opposite corners on the work plane.

class RyxIActionDrawRectBehavior {
public:
    virtual ~RyxIActionDrawRectBehavior() = default;
    virtual bool DefineInputDialog(std::wstring& title, std::vector<RyxInputDialogItem>& items,
                                   std::wstring& pageId) = 0;
    virtual bool OnActionInputEvent(vexa::IActionInputEventArgs* pArgs) = 0;
    virtual bool OnCursorMoved(vexa::IUiView* pView, const vexa::Vector3d& firstCorner,
                               const vexa::Vector3d& cursor) = 0;
    virtual bool DefinePromptMsg(std::wstring& prompt, int step) = 0;
    virtual bool DefineCursorType(int& cursorType) = 0;
    virtual bool OnInitAction(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingFirstPointState(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingSecondPointState(vexa::IUiView* pView) = 0;
    virtual bool OnRectFinished(vexa::IUiView* pView, const vexa::Vector3d& firstCorner,
                                const vexa::Vector3d& secondCorner, const vexa::ISnap* pFirstSnap,
                                const vexa::ISnap* pSecondSnap) = 0;
    virtual bool OnActionFinished() = 0;
    // Fills the preview of the rectangle; false or an empty shape: the tool draws its outline.
    virtual bool GetPreviewShape(vexa::IUiView* pView, const vexa::Vector3d& firstCorner,
                                 const vexa::Vector3d& secondCorner,
                                 vexa::OwnerPtr<vexa::IGraphicsElementShape>& opShape) = 0;
};

class RyxActionDrawRectInput {
public:
    explicit RyxActionDrawRectInput(vexa::OwnerPtr<RyxIActionDrawRectBehavior> opBehavior)
        : m_opBehavior(std::move(opBehavior)) {}
    vexa::OwnerPtr<RyxIActionDrawRectBehavior> TakeBehavior() { return std::move(m_opBehavior); }

private:
    vexa::OwnerPtr<RyxIActionDrawRectBehavior> m_opBehavior;
};

class RyxActionDrawRectCreator {
public:
    // Null without an input or a behaviour in it.
    static vexa::OwnerPtr<vexa::ActionBase> Create(vexa::OwnerPtr<RyxActionDrawRectInput> opInput);
};

/*! The dynamic panel and contextual ribbon page of the model-line tools. Neither is drawn here:
    each set-up is recorded, for a new-UI tool, a classic one, or none (the tool built later). */
class AddDynamicPannelUtil {
public:
    struct Setup {
        bool withoutReference;
        const vexa::IAction* pAction;
        std::wstring pageId;
        // What the context is for: "ModelLineCreation" or "InstanceCreation".
        std::wstring context = L"ModelLineCreation";
    };
    static void RyxSetupModelLineCreationContext(vexa::IAction* pAction, const std::wstring& pageId);
    static void SetupModelLineCreationContextWithoutRef(vexa::IAction* pAction, const std::wstring& pageId);
    // The context of the instance-placement tools.
    static void RyxSetupInstanceCreationContextContext(vexa::IAction* pAction, const std::wstring& pageId);
    static const std::vector<Setup>& GetRecordedSetups();
    static void ClearRecordedSetups();
};

}  // namespace tfam
