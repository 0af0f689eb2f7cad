// The host's model-view utilities: view-type names, and (with the document store) creating and
// finding model views, their work planes and what they show.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class IDocument;
class IGraphicsElementShape;
class IModelView;
class Level_Deprecated;

// Type keys the host gives the model views it creates.
namespace ModelViewTypes {
constexpr const wchar_t* View3D = L"View3DViewType";
constexpr const wchar_t* Family3D = L"QDVI_3D";
constexpr const wchar_t* Perspective = L"View3DViewTypePerspective";
constexpr const wchar_t* FamilyBaseLevel = L"QDVI_BaseLevel";
constexpr const wchar_t* Plan = L"PlanViewType";
constexpr const wchar_t* Elevation = L"ElevationViewType";
constexpr const wchar_t* FamilyElevation = L"QDVI_Elevation";
constexpr const wchar_t* Drawing = L"DrawingViewType";
constexpr const wchar_t* Ceiling = L"CeilingViewType";
}  // namespace ModelViewTypes

class ZmModelViewUtil {
public:
    // The name the host shows for a view-type key; an unknown key is shown as it is.
    static std::wstring GetModelViewTypeName(const std::wstring& viewType);
    /*! The view's crop box, placed in the view's frame (origin; right, up and back towards the
        viewer as its axes). Without its far (or near) side the box runs on to infinity along the
        view's depth. False, leaving the box, for no view or one whose box is not enabled or empty. */
    static bool GetModelViewBox(const IModelView* pModelView, TiltBox3d& box, bool withFarSide, bool withNearSide);

    // The creators add a view to the document inside its open transaction. They give null without
    // one, for an empty name or one a view of the same type has, and for directions that make no
    // frame (a zero vector, or an up along the view direction). Directions are normalised, the up
    // direction made square to the view direction.

    // An orthographic 3D view: "QDVI_3D" in a family document, else "View3DViewType".
    static IModelView* Create3DOrthView(IDocument* pDocument, const std::wstring& name, const Vector3d& viewDirection,
                                        const Vector3d& origin, const Vector3d& rightDirection,
                                        const Vector3d& upDirection);
    // A perspective view ("View3DViewTypePerspective") with its eye, the near and far distances and
    // the frustum's half extents at the far distance (to the left, right, bottom and top).
    static IModelView* Create3DPerspectiveView(IDocument* pDocument, const std::wstring& name, const Vector3d& eye,
                                               const Vector3d& viewDirection, const Vector3d& upDirection,
                                               double nearDistance, double farDistance, double left, double right,
                                               double bottom, double top);
    // An elevation looking along the view direction from the origin: "QDVI_Elevation" in a family
    // document, else "ElevationViewType".
    static IModelView* CreateElevationView(IDocument* pDocument, const std::wstring& name,
                                           const Vector3d& viewDirection, const Vector3d& origin,
                                           const Vector3d& rightDirection, const Vector3d& upDirection);

    // The base name when no view of the type has it, else the base name followed by the first free
    // number from 1.
    static std::wstring GetViewUniqueName(IDocument* pDocument, const std::wstring& viewType,
                                          const std::wstring& baseName);
    // The base name when no view of the document has it, else the base name followed by "(n)" with
    // the first free n from 1. False for an empty base name.
    static bool GetNewViewName(IDocument* pDocument, const std::wstring& baseName, std::wstring& name);
    static IModelView* FindViewByName(IDocument* pDocument, const std::wstring& viewType, const std::wstring& name);
    // The document's views of the type, in id order.
    static std::vector<IModelView*> GetModelViewByType(IDocument* pDocument, const std::wstring& viewType);

    /*! The plane the view's tools draw on: that of its work-plane element (see WorkPlane), else
        its default plane. The world system for no view. */
    static Coordinate3d GetWorkPlaneCoordinate(const IModelView* pModelView);
    /*! Plan and 3D views: the horizontal plane at the elevation of the view's work level (0
        without one). Elevations and sections: the view's own plane through its origin, X to the
        right, Y up, Z towards the viewer. The world system for no view. */
    static Coordinate3d GetDefaultWorkPlaneCoordinate(const IModelView* pModelView);
    // The reference plane the view's work plane follows; invalid when it follows none.
    static ElementId GetReferencePlaneIdOfWorkPlane(const IModelView* pModelView);
    /*! Makes the view's work plane follow a reference plane of its document, taking the plane's
        name and its present place (kept when the plane is deleted), in the open transaction (the work-plane element is made when the view has none);
        an invalid id lets it go. False for another element or a refused change. */
    static bool SetReferencePlaneIdOfWorkPlane(IModelView* pModelView, const ElementId& referencePlaneId);
    // The name the view's work plane is shown by; empty when it has none.
    static std::wstring GetWorkPlaneName(const IModelView* pModelView);
    static bool SetWorkPlaneName(IModelView* pModelView, const std::wstring& name);

    /*! The graphics of the elements the view shows (IModelView::IsElementShown), by element id.
        The view box does not crop. */
    static std::vector<const IGraphicsElementShape*> GetVisibleGrepsInModelViewWithoutCroppedByViewPort(
        const IModelView* pModelView);

    // A plan of a level (in a family or a project) or a ceiling plan; false for no view.
    static bool IsPlanOrCeilingView(const IModelView* pModelView);
    // The view's work level while it is a level of the document, else an invalid id.
    static ElementId GetWorkLevelId(const IModelView* pModelView);
    // Inside an open transaction, to a level of the view's document; false otherwise.
    static bool SetWorkLevelId(IModelView* pModelView, const ElementId& levelId);
};

// The name other host modules use for the same utilities.
using GmModelViewUtil = ZmModelViewUtil;

/*! The levels of a document. */
class LevelUtil {
public:
    // Every level as its elevation and id, low to high (equal elevations by id).
    static std::set<std::pair<double, ElementId>> GetAllLevelsFromLowToHigh(const IDocument* pDocument);
    // The first of those; invalid when the document has no level.
    static ElementId GetLowestLevelId(const IDocument* pDocument);
};

class ZmModelViewLevelUtil {
public:
    /*! A plan view of the level ("QDVI_BaseLevel" in a family document, else "PlanViewType"),
        looking down at the level's height, with the level as its work level and with its view
        range: the top and the cut plane above the level, the bottom and the view depth below it
        (negative values lie below). Same rules as the other creators; null for a level of
        another document. */
    static IModelView* CreatePlanView(IDocument* pDocument, const std::wstring& name, const Level_Deprecated* pLevel,
                                      double topOffset, double cutPlaneOffset, double bottomOffset, double viewDepth);
};

}  // namespace vexa
