// The host's model-view utilities: view-type names, and (with the document store) creating and
// finding model views.
#pragma once

#include <string>

#include "vexa/Geometry.h"

namespace vexa {

class IModelView;

// Type keys the host gives the model views it creates.
namespace ModelViewTypes {
constexpr const wchar_t* View3D = L"View3DViewType";
constexpr const wchar_t* Family3D = L"QDVI_3D";
constexpr const wchar_t* Perspective = L"View3DViewTypePerspective";
constexpr const wchar_t* FamilyBaseLevel = L"QDVI_BaseLevel";
constexpr const wchar_t* Plan = L"PlanViewType";
constexpr const wchar_t* Elevation = L"ElevationViewType";
constexpr const wchar_t* Drawing = L"DrawingViewType";
}  // namespace ModelViewTypes

class ZmModelViewUtil {
public:
    // The name the host shows for a view-type key; an unknown key is shown as it is.
    static std::wstring GetModelViewTypeName(const std::wstring& viewType);
    /*! The view's crop box. Without its far (or near) side the box runs on to infinity along the
        view's depth (local z). False, leaving the box, for no view or one whose box is not enabled. */
    static bool GetModelViewBox(const IModelView* pModelView, TiltBox3d& box, bool withFarSide, bool withNearSide);
};

}  // namespace vexa
