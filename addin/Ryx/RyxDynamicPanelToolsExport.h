// The dynamic-panel tools published to sibling add-ins: the alignment, mirror and offset tools'
// inputs, behaviour interfaces and creators, and the radial pattern's input, behaviour interface and
// default behaviour. The interfaces export their virtual tables, so the order of their operations
// binds the add-ins built against this header; a sibling includes only it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ryx/ValueInput.h"
#include "vexa/Action.h"
#include "vexa/Any.h"
#include "vexa/Core.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickFilter.h"
#include "vexa/PickPointAction.h"

#define CARVEL_DYNAMIC_PANEL_EXPORT __attribute__((visibility("default")))

namespace vexa {
class ICurve3d;
class IDocument;
class IGraphicsNodeGroup;
class IPlane;
class IUiView;
}  // namespace vexa

namespace tfam {

class RyxActionBaseWithDynamicPanel;

using GraphicsNodeReferences = std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>;

/*! The pluggable part of the alignment tool. */
class CARVEL_DYNAMIC_PANEL_EXPORT IRyxActionAlignmentBehavior {
public:
    IRyxActionAlignmentBehavior();
    IRyxActionAlignmentBehavior(const IRyxActionAlignmentBehavior&);
    IRyxActionAlignmentBehavior& operator=(const IRyxActionAlignmentBehavior&);
    virtual ~IRyxActionAlignmentBehavior();
    // The distance left between the aligned geometries.
    virtual double GetOffsetDistance() = 0;
    // Moves the second onto the first.
    virtual void OnAlignmentFinished(vexa::IUiView* pView, const vexa::IGraphicsNodeReference& first,
                                     const vexa::IGraphicsNodeReference& second) = 0;
    // The filter of the pick of that state (1 the reference to align to, 2 the one to move).
    virtual vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(int state, vexa::IDocument* pDocument,
                                                                   const GraphicsNodeReferences& keptReferences,
                                                                   vexa::IUiView* pView) = 0;
    // A hook on a fresh pick, before its first reference is kept.
    virtual void AdjustPickedReferences(vexa::IDocument* pDocument, GraphicsNodeReferences& pickedReferences) = 0;
    virtual bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) = 0;
    virtual void OnPostProcess() = 0;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionAlignmentInput {
public:
    RyxActionAlignmentInput();
    ~RyxActionAlignmentInput();
    // Moves the behaviour out; the input is empty afterwards.
    vexa::OwnerPtr<IRyxActionAlignmentBehavior> GetAlignmentActionBehavior();
    void SetAlignmentActionBehavior(vexa::OwnerPtr<IRyxActionAlignmentBehavior> opBehavior);

private:
    vexa::OwnerPtr<IRyxActionAlignmentBehavior> m_opBehavior;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionAlignmentCreator {
public:
    // The alignment tool with the input's behaviour; empty without an input, a behaviour or the
    // new UI. The input is consumed in every case.
    static vexa::OwnerPtr<vexa::IAction> Create(vexa::OwnerPtr<RyxActionAlignmentInput> opInput);
};

/*! The pluggable part of the mirror tool. */
class CARVEL_DYNAMIC_PANEL_EXPORT IRyxActionMirrorBehavior {
public:
    IRyxActionMirrorBehavior();
    IRyxActionMirrorBehavior(const IRyxActionMirrorBehavior&);
    IRyxActionMirrorBehavior& operator=(const IRyxActionMirrorBehavior&);
    // False vetoes the mirror.
    virtual bool CheckBeforeMirror(vexa::IUiView* pView, const vexa::Matrix4d& mirror,
                                   const GraphicsNodeReferences& objects) = 0;
    virtual void OnMirrorFinished(vexa::IUiView* pView, const vexa::Matrix4d& mirror,
                                  const GraphicsNodeReferences& objects) = 0;
    // True to pick the axis, false to draw it.
    virtual bool IsPickAxis() = 0;
    // True to mirror copies and leave the objects in place.
    virtual bool IsCopy() = 0;
    virtual vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(vexa::IDocument* pDocument) = 0;
    virtual vexa::OwnerPtr<vexa::IPickFilter> GetMirrorAxisPickFilter(vexa::IDocument* pDocument,
                                                                      const GraphicsNodeReferences& objects) = 0;
    virtual ~IRyxActionMirrorBehavior();
    virtual bool onEvent(ryx::NotificationCenterEventArgs* pArgs) = 0;
    virtual bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) = 0;
    virtual void OnPostProcess() = 0;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionMirrorInput {
public:
    RyxActionMirrorInput();
    ~RyxActionMirrorInput();
    // Moves the behaviour out; the input is empty afterwards.
    vexa::OwnerPtr<IRyxActionMirrorBehavior> GetMirrorActionBehavior();
    void SetMirrorActionBehavior(vexa::OwnerPtr<IRyxActionMirrorBehavior> opBehavior);

private:
    vexa::OwnerPtr<IRyxActionMirrorBehavior> m_opBehavior;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionMirrorCreator {
public:
    // The mirror tool with the input's behaviour; empty without an input, a behaviour or the new
    // UI. The input is consumed in every case.
    static vexa::OwnerPtr<vexa::IAction> Create(vexa::OwnerPtr<RyxActionMirrorInput> opInput);
};

// ---- Radial pattern

// The radial pattern tool's states.
enum EnRadialArrayStatus : int {
    RAS_None = 0,
    RAS_GettingCenterPoint = 1,
    RAS_GettingStartPoint = 2,
    RAS_GettingEndPoint = 3
};

// The panel item changed last, by its id (0 before any change).
enum EnRadialPatternInputEvent : uint8_t {
    INPUT_EVENT_RADARR_NONE = 0,
    INPUT_EVENT_RADARR_ROTATE_CENTER = 1,
    INPUT_EVENT_RADARR_ARRAY_COUNT = 2,
    INPUT_EVENT_RADARR_ARRAY_TYPE = 3,
    INPUT_EVENT_RADARR_ANGLE = 4
};

// 0: the angle between neighbouring copies ("间隔角度"); 1: the whole span over count - 1 steps ("整体角度").
enum EnRadialArrayAngleType : int { RAAT_IntervalAngle = 0, RAAT_TotalAngle = 1 };

/*! The array's configuration, handed between the behaviour and the tool. */
struct tag_InputEventReturn {
    tag_InputEventReturn() = default;
    tag_InputEventReturn(EnRadialArrayAngleType type, double angleInRadians, int32_t count, bool specifyCenter,
                         const vexa::Vector3d& centre)
        : angleType(type), angle(angleInRadians), arrayCount(count), isSpecifyCenter(specifyCenter),
          rotateCenter(centre) {}

    EnRadialArrayAngleType angleType = RAAT_IntervalAngle;
    double angle = 0.0;  // radians
    int32_t arrayCount = 3;
    bool isSpecifyCenter = true;
    vexa::Vector3d rotateCenter;
};

/*! The pluggable part of the radial pattern tool: its panel, prompts, cursor, preview hook and the
    array itself. */
class CARVEL_DYNAMIC_PANEL_EXPORT IRyxActionRadialPatternBehavior {
public:
    IRyxActionRadialPatternBehavior();
    IRyxActionRadialPatternBehavior(const IRyxActionRadialPatternBehavior&);
    IRyxActionRadialPatternBehavior& operator=(const IRyxActionRadialPatternBehavior&);
    virtual ~IRyxActionRadialPatternBehavior();
    // The tool that owns the behaviour; the panel's items go to it.
    virtual void ConnectAction(RyxActionBaseWithDynamicPanel* pAction) = 0;
    virtual bool InitDynamicPanelItems() = 0;
    virtual void OnPostProcess() = 0;
    // The panel's values; the tool puts its own centre into what it passes back.
    virtual tag_InputEventReturn GetDefineConfigRPB() = 0;
    virtual bool DefinePromptMsg(std::wstring& prompt, EnRadialArrayStatus status) = 0;
    virtual bool DefineCursorType(vexa::CursorType& cursor, EnRadialArrayStatus status) = 0;
    virtual EnRadialArrayStatus GetRadialArrayStatus() const = 0;
    virtual EnRadialPatternInputEvent getInputChangeType() const = 0;
    // True when the behaviour set the tool up itself; false has the tool compute its default centre.
    virtual bool OnInitAction(vexa::IUiView* pView) = 0;
    virtual bool OnEnterGettingPointState(vexa::IUiView* pView, EnRadialArrayStatus status) = 0;
    virtual bool OnActionFinished(vexa::IUiView* pView) = 0;
    virtual bool OnDestroyAction() = 0;
    // True when the behaviour filled the preview group itself.
    virtual bool GetPreviewGRepOnPickPointUpdated(EnRadialArrayStatus& status, vexa::IUiView* pView,
                                                  const vexa::Vector3d& point,
                                                  vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) = 0;
    // 1 once the copies are made, 0 otherwise.
    virtual int RadialArrayElements(vexa::IUiView* pView, std::vector<vexa::ElementId>& elements,
                                    const vexa::Vector3d& axisDirection, tag_InputEventReturn configuration) = 0;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionRadialPatternInput {
public:
    RyxActionRadialPatternInput();
    ~RyxActionRadialPatternInput();
    // Moves the behaviour out; the input is empty afterwards.
    vexa::OwnerPtr<IRyxActionRadialPatternBehavior> GetRadialPatternBehavior();
    void SetRadialPatternBehavior(vexa::OwnerPtr<IRyxActionRadialPatternBehavior> opBehavior);

private:
    vexa::OwnerPtr<IRyxActionRadialPatternBehavior> m_opBehavior;
};

/*! The default: the panel items "旋转中心", "阵列个数", "阵列方式" (kept in the preset
    "INPUT_EVENT_RADARR_ARRAY_TYPE") and "角度"; the copies made in one transaction
    "旋径向阵列选中物体" and then selected. With "KeepPreEditValue" on, the count survives the
    behaviour in S_arrayCount. */
class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionRadialPatternBehavior : public IRyxActionRadialPatternBehavior {
public:
    RyxActionRadialPatternBehavior();
    RyxActionRadialPatternBehavior(const RyxActionRadialPatternBehavior&);
    RyxActionRadialPatternBehavior& operator=(const RyxActionRadialPatternBehavior&);
    ~RyxActionRadialPatternBehavior() override;

    void ConnectAction(RyxActionBaseWithDynamicPanel* pAction) override;
    bool InitDynamicPanelItems() override;
    void OnPostProcess() override;
    tag_InputEventReturn GetDefineConfigRPB() override;
    bool DefinePromptMsg(std::wstring& prompt, EnRadialArrayStatus status) override;
    bool DefineCursorType(vexa::CursorType& cursor, EnRadialArrayStatus status) override;
    EnRadialArrayStatus GetRadialArrayStatus() const override;
    EnRadialPatternInputEvent getInputChangeType() const override;
    bool OnInitAction(vexa::IUiView* pView) override;
    bool OnEnterGettingPointState(vexa::IUiView* pView, EnRadialArrayStatus status) override;
    bool OnActionFinished(vexa::IUiView* pView) override;
    bool OnDestroyAction() override;
    bool GetPreviewGRepOnPickPointUpdated(EnRadialArrayStatus& status, vexa::IUiView* pView,
                                          const vexa::Vector3d& point,
                                          vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) override;
    int RadialArrayElements(vexa::IUiView* pView, std::vector<vexa::ElementId>& elements,
                            const vexa::Vector3d& axisDirection, tag_InputEventReturn configuration) override;

    // The last count used, kept while the library is loaded.
    static int& LastUsedArrayCount() { return S_arrayCount; }
    // The most copies a count may ask for.
    static constexpr int MaxArrayCount = 10000;

protected:
    // The preset of the item, added with its default when the store lacks it; empty for no item.
    vexa::Any GetDynamicPanelItemValue(EnRadialPatternInputEvent event);
    bool SetDynamicPanelItemValue(EnRadialPatternInputEvent event, vexa::Any value);
    // Replaces the group the presets are kept under.
    void SetDynamicPanelPresetKey(const std::wstring& group);

private:
    void OnRotateCenterChanged(ryx::ValueInputBase* pItem);
    void OnArrayCountChanged(ryx::ValueInputBase* pItem);
    void OnAngleTypeChanged(ryx::ValueInputBase* pItem);
    void OnAngleChanged(ryx::ValueInputBase* pItem);

    RyxActionBaseWithDynamicPanel* m_pAction = nullptr;
    EnRadialArrayStatus m_status = RAS_None;
    EnRadialArrayAngleType m_angleType = RAAT_IntervalAngle;
    double m_angle = 0.0;
    int32_t m_arrayCount = 3;
    bool m_isSpecifyCenter = false;
    vexa::Vector3d m_rotateCenter;
    double m_angleInDegrees = 0.0;
    EnRadialPatternInputEvent m_inputChangeType = INPUT_EVENT_RADARR_NONE;
    std::wstring m_presetGroup;

    static int S_arrayCount;
};

// ---- Offset

/*! The pluggable part of the offset tool: what it offsets with (fixed value or two points, the
    value, copy), its panel, the pick filter, the preview and the offset itself. */
class CARVEL_DYNAMIC_PANEL_EXPORT IRyxActionOffsetBehavior {
public:
    IRyxActionOffsetBehavior();
    IRyxActionOffsetBehavior(const IRyxActionOffsetBehavior&);
    IRyxActionOffsetBehavior& operator=(const IRyxActionOffsetBehavior&);
    virtual ~IRyxActionOffsetBehavior();
    // Applies the offset curves of the picked elements; true once a transaction ran.
    virtual bool OnOffsetFinished(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane,
                                  const GraphicsNodeReferences& references, const vexa::OffsetCurves& curves) = 0;
    // The preview of the curves, into the group.
    virtual bool GetOffsetPreviewGraphics(vexa::IUiView* pView, const vexa::Vector3d& cursorPoint,
                                          const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                                          vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) = 0;
    virtual bool IsFixedOffset(bool& fixed) = 0;
    virtual bool GetOffsetValue(double& value) = 0;
    virtual bool IsCopy(bool& copy) = 0;
    // Whether the last change event switched between fixed value and two points.
    virtual bool IsFixedOffsetChanged() = 0;
    // The filter of the element pick; may be empty.
    virtual vexa::OwnerPtr<vexa::IPickFilter> GetOffsetPickFilter(vexa::IDocument* pDocument) = 0;
    virtual void onEvent(ryx::NotificationCenterEventArgs* pArgs) = 0;
    virtual bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) = 0;
    virtual void OnPostProcess() = 0;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionOffsetInput {
public:
    explicit RyxActionOffsetInput(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior);
    ~RyxActionOffsetInput();
    // Moves the behaviour out; the input is empty afterwards.
    vexa::OwnerPtr<IRyxActionOffsetBehavior> GetOffsetBehavior();
    void SetOffsetBehavior(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior);

private:
    vexa::OwnerPtr<IRyxActionOffsetBehavior> m_opBehavior;
};

class CARVEL_DYNAMIC_PANEL_EXPORT RyxActionOffsetCreator {
public:
    // The offset tool with the input's behaviour in place of its default one; empty without an
    // input, a behaviour or the new UI. The input is consumed in every case.
    static vexa::OwnerPtr<vexa::IAction> Create(vexa::OwnerPtr<RyxActionOffsetInput> opInput);
};

}  // namespace tfam
