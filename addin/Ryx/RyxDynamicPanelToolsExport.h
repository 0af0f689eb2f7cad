// The dynamic-panel tools published to sibling add-ins: the alignment and mirror tools' inputs,
// behaviour interfaces and creators. The interfaces export their virtual tables, so the order of
// their operations binds the add-ins built against this header; a sibling includes only it.
#pragma once

#include <vector>

#include "ryx/ValueInput.h"
#include "vexa/Action.h"
#include "vexa/Core.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickFilter.h"

#define CARVEL_DYNAMIC_PANEL_EXPORT __attribute__((visibility("default")))

namespace vexa {
class IDocument;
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

}  // namespace tfam
