// The dynamic-panel tools published to sibling add-ins: the alignment, mirror and offset tools'
// inputs, behaviour interfaces and creators. The interfaces export their virtual tables, so the order of
// their operations binds the add-ins built against this header; a sibling includes only it.
#pragma once

#include <vector>

#include "ryx/ValueInput.h"
#include "vexa/Action.h"
#include "vexa/Core.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickFilter.h"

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
