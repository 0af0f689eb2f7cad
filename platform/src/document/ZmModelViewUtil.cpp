#include "vexa/ZmModelViewUtil.h"

#include <map>

#include "vexa/Document.h"

namespace vexa {

std::wstring ZmModelViewUtil::GetModelViewTypeName(const std::wstring& viewType) {
    static const std::map<std::wstring, std::wstring> s_names = {
        {ModelViewTypes::View3D, L"三维视图"},        {ModelViewTypes::Family3D, L"三维视图"},
        {ModelViewTypes::Perspective, L"透视视图"},   {ModelViewTypes::FamilyBaseLevel, L"楼层平面"},
        {ModelViewTypes::Plan, L"楼层平面"},          {ModelViewTypes::Elevation, L"立面"},
        {ModelViewTypes::Drawing, L"图纸"}};
    auto it = s_names.find(viewType);
    return it == s_names.end() ? viewType : it->second;
}

bool ZmModelViewUtil::GetModelViewBox(const IModelView* pModelView, TiltBox3d& box, bool withFarSide,
                                       bool withNearSide) {
    if (!pModelView || !pModelView->IsViewBoxEnabled()) return false;
    const TiltBox3d& viewBox = pModelView->GetViewBox();
    Vector3d lo = viewBox.GetLocalBox().GetMinPoint();
    Vector3d hi = viewBox.GetLocalBox().GetMaxPoint();
    // The view looks down its local -z: the far side is the low one.
    if (!withFarSide) lo.SetZ(Constants::MATH_NEGINFINITY);
    if (!withNearSide) hi.SetZ(Constants::MATH_INFINITY);
    box = TiltBox3d(Box3d(lo, hi), viewBox.GetOrigin(), viewBox.GetAxis(0), viewBox.GetAxis(1), viewBox.GetAxis(2));
    return true;
}

}  // namespace vexa
