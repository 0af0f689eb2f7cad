// Placing instances of a point-family type one after another, on a picked face or on the work
// plane: the classic tool, and the face filter and plane helpers the related-plane tools share.
#pragma once

#include "Actions/PointFamilyInstancePlacement.h"
#include "Actions/SetupRelatedPlanePickFaceFilter.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IElement;
class IGraphicsPlane;
class IModelView;
class IUiView;
}  // namespace vexa

/*! Where the line through the point along the view's camera direction meets the plane; along the
    plane, the point's projection onto it. The zero vector without a view, plane, canvas or camera. */
vexa::Vector3d GetMousePointOnPlane(vexa::IUiView* pView, const vexa::IGraphicsPlane* pPlane, const vexa::Vector3d& point);

// The model view's work level, else the document's lowest level; invalid without levels.
vexa::ElementId GetPlacementLevelId(vexa::IDocument* pDocument, const vexa::IModelView* pModelView);

// The plane of the view's work plane as a graphics plane; null without one.
vexa::OwnerPtr<vexa::IGraphicsPlane> GetWorkPlaneOfModelView(const vexa::IModelView* pModelView);

// The point taken onto the plane; false when it has no valid projection.
bool ProjectPointOntoPlane(const vexa::Vector3d& point, const vexa::IGraphicsPlane* pPlane, vexa::Vector3d& projected);

// The document of that runtime id while it is open; else null.
vexa::IDocument* GetOpenDocumentByRuntimeId(int64_t runtimeId);

// Moves the element by the vector and marks it for regeneration; false, with a warning, without
// its document or regenerator.
bool MoveElementAndRegenerate(vexa::IElement* pElement, const vexa::Vector3d& vector);

/*! The classic tool: its contextual ribbon group "放置" offers both place modes. */
class ActionCreatePointFamilyInstance : public PointFamilyInstancePlacement<vexa::VexaActionBase> {
public:
    using PointFamilyInstancePlacement::PointFamilyInstancePlacement;

protected:
    void CreateDynamicRibbonCommand(vexa::IDocument* pDocument) override;
};
