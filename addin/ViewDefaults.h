// View-type keys the host gives model views, the default 3D view's name and the fixed camera of
// new orthographic 3D views.
#pragma once

#include <string>

#include "AddinCommon.h"
#include "vexa/Geometry.h"

namespace carvel {

// Type keys, compared exactly.
constexpr const wchar_t* kView3DViewType = L"View3DViewType";              // 3D views outside families
constexpr const wchar_t* kFamily3DViewType = L"QDVI_3D";                   // 3D views of family documents
constexpr const wchar_t* kPerspectiveViewType = L"View3DViewTypePerspective";

inline std::wstring Default3DViewName() { return CARVEL_TR(L"三维"); }

// The four vectors passed after the document and the name, in this order.
struct Fixed3DCamera {
    vexa::Vector3d first{0.191258, -0.614716, -0.765209};
    vexa::Vector3d second{0, 0, 0};
    vexa::Vector3d third{0.990155595861602, 0.13997105409318, 0};
    vexa::Vector3d fourth{-0.0498104741195676, 0.352359421749768, 0.93453825741494};
};

}  // namespace carvel
