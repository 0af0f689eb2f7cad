// The work-plane tools: the set-up by name or by pick, and the filter of the pick.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"

namespace vexa {
class IDocument;
class IModelView;
class IReferencePlane;
class Level_Deprecated;
}  // namespace vexa

namespace cmds {

/*! Sets the work plane of a model view from a level or reference plane chosen by name in the
    work-plane dialog, or hands over to picking a plane. When the current view cannot show the
    plane, another view is chosen (asking when several qualify) and switched to. */
class ActionSetupWorkPlane : public vexa::ActionBase {
public:
    struct AssignWorkPln {
        std::wstring name;
        vexa::IReferencePlane* pRefPlane = nullptr;
        vexa::Level_Deprecated* pLevel = nullptr;
        vexa::Vector3d getNormal() const;
    };

    ActionSetupWorkPlane() = default;
    ~ActionSetupWorkPlane() override;

    void InitAction(vexa::IUiView* pView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;

    // The current model view when it can show a plane of that normal, else the candidate views.
    void needSwitchView(vexa::IUiView* pView, const vexa::Vector3d& normal, std::vector<vexa::IModelView*>& views);
    // Inside the caller's transaction.
    void setWorkPlaneByReferencePlane(vexa::IUiView* pView, vexa::IReferencePlane* pPlane);
    void setWorkPlaneBySelectIndex(vexa::IUiView* pView, int index);
    void setWorkPlaneByModelViewIdAndCoordnate(const vexa::ElementId& viewId, const vexa::Coordinate3d& cs, int index);
    void setWorkPlaneToModelView(vexa::IModelView* pModelView, const vexa::Coordinate3d& cs, int index);

    const std::vector<AssignWorkPln>& GetCandidates() const { return m_candidates; }

protected:
    /*! The view to write into, from the views the check gave: the only one, else the default 3D
        view, else the one chosen in the go-to-view dialog. False when there is none or the
        dialog was cancelled. */
    bool ChooseTargetView(const std::vector<vexa::IModelView*>& views, vexa::ElementId& targetId);
    void PostSwitch(const vexa::ElementId& viewId);

private:
    void BuildCandidates(vexa::IUiView* pView);

    std::vector<AssignWorkPln> m_candidates;
};

/*! Sets the work plane from a picked planar face, level or reference plane. */
class ActionSetupWorkPlaneByPick : public ActionSetupWorkPlane {
public:
    ActionSetupWorkPlaneByPick() = default;
    ~ActionSetupWorkPlaneByPick() override;

    void InitAction(vexa::IUiView* pView) override;
    bool OnMovePoint(vexa::IUiView* pView, const vexa::Vector3d& point) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;

    void EnterPickFaceState(vexa::IUiView* pView);
    // A level picked in a document that is no family.
    void setElevationToModelView(vexa::IUiView* pView, vexa::Level_Deprecated* pLevel);

private:
    // Makes, hides and regenerates a helper plane of type 1; false (warned) when it cannot.
    bool CreateHiddenPlane(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& reference,
                           vexa::IReferencePlane*& pPlane);

    bool m_isPickNull = false;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_pickedReferences;
};

}  // namespace cmds

namespace tfam {

/*! What the work-plane pick takes: instances, levels, forms, reference lines, and reference planes
    parallel to the current sketch; of their graphics, planar faces and lines across the sketch's
    normal. Outside a sketch the reference direction is zero and every plane and line passes. */
class SetupWorkPlanePickFaceFilter : public vexa::PickFilter {
public:
    explicit SetupWorkPlanePickFaceFilter(vexa::IDocument* pDocument) : vexa::PickFilter(pDocument) {}
    ~SetupWorkPlanePickFaceFilter() override;

    void SetReferenceDirection(const vexa::Vector3d& direction) { m_referenceDirection = direction; }
    bool AllowElement(const vexa::ElementId& elementId) override;
    bool AllowGraphicsNode(const vexa::IGraphicsNodeReference& reference) override;
    bool SetPickTargetOption(vexa::IPickTarget* pTarget) override;

private:
    vexa::Vector3d m_referenceDirection;
};

}  // namespace tfam
