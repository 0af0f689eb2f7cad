/*
 * Builds sweeps by four routes, one for each pairing of a drawn or family profile with a drawn or
 * picked path. Build chooses the route from the node's attributes; each route prepares its path
 * before it creates the sweep. A drawn profile on a drawn path is the most involved: the sweep is
 * made without a profile, computes the plane the profile must stand in, and only then is the
 * profile drawn there. The two family routes also start from a bare sweep and share one method
 * that attaches the profile instance. A null result means that no usable sweep came out of the
 * route.
 */
#include "import/form/SweepConverter.h"

#include <cmath>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/Regenerator.h"

using namespace vexa;

namespace form {

namespace {

// The log line of an answer of the host's profile check, or of its path check; null for others.
const wchar_t* ProfileCheckLine(int answer) {
    // Each text keeps one %ld for the id that LogFailure fills in. An answer without a case gives
    // null, which tells the caller to log nothing.
    switch (answer) {
        case tfam::FamSweep::ESPPE_ProfileOpen: return L"[族] 放样体 id:%ld转换失败, 轮廓线不闭合，请查看视图中高亮的草图线!";
        case tfam::FamSweep::ESPPE_ProfileSeveralLoops: return L"[族] 放样体 id:%ld转换失败, 暂不支持多个闭合轮廓的放样!";
        case tfam::FamSweep::ESPPE_ProfileSelfCrossing: return L"[族] 放样体 id:%ld转换失败, 轮廓线有环相交，请查看视图中高亮的草图线!";
        default: return nullptr;
    }
}
const wchar_t* PathCheckLine(int answer) {
    switch (answer) {
        case tfam::FamSweep::ESPPE_PathNoSketchPlane: return L"[族] 放样体 id:%ld转换失败, 没有创建路径的草图平面!";
        case tfam::FamSweep::ESPPE_PathNotOneChain: return L"[族] 放样体 id:%ld转换失败, 放样路径不正确，无法生成放样体!";
        case tfam::FamSweep::ESPPE_PathNoPipe: return L"[族] 放样体 id:%ld转换失败, 放样路径非法，无法生成放样体!";
        default: return nullptr;
    }
}

// The dot product is the cosine of the angle only for unit vectors. The same direction gives 1 - 1
// = 0 and passes, a right angle gives 1 and the opposite direction 1 - (-1) = 2, so a curve that
// runs against the normal does not match.
bool AlongNormal(const Vector3d& tangent, const Vector3d& z) { return 1 - tangent.Dot(z) <= Constants::DOUBLE_EPS; }

}  // namespace

bool SweepConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换融合体");
}

tfam::FamForm* SweepConverter::Build(const pugi::xml_node& node) {
    // The marker is compared as text, so any value other than exactly "-1" is taken as the id of a
    // drawn profile. With "-1" and a path sketch id of "42" the node goes to
    // BuildSweepWithProfileFamily; with "-1" and an empty path id it goes to the picked path
    // variant.
    const bool profileFamily = importXml::Text(node, "profileSketchId") == L"-1";
    const bool drawnPath = !importXml::Text(node, "pathSketchId").empty();
    if (profileFamily) return drawnPath ? BuildSweepWithProfileFamily(node) : BuildSweepWithProfileFamilyAndSelectedPath(node);
    return drawnPath ? BuildSweepWithProfile(node) : BuildSweepWithProfileAndSelectedPath(node);
}

// Works in a fixed order: path curves, location index, bare sweep, computed profile plane, profile
// curves, checks. The index is measured against the plane the profile sketch has at first, so it
// must be found before that plane is replaced by the computed one.
tfam::FamSweep* SweepConverter::BuildSweepWithProfile(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    const std::wstring id = importXml::Text(node, "id");
    ElementId profileSketchId, profilePlaneId, pathSketchId, pathPlaneId;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "profileSketchId"), profileSketchId, profilePlaneId))
        return nullptr;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "pathSketchId"), pathSketchId, pathPlaneId)) return nullptr;
    m_pFormHelper->ConvertPaths(node, pathSketchId, pathPlaneId);
    auto* pPath = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(pathSketchId));
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    const std::vector<tfam::FamSketchCurve*> pathCurves = pPath->GetAll2DCurvesNormal();

    // Stays negative both when a sketch is missing and when no curve matches, so the one test
    // below covers the two cases and the returned bool can be ignored.
    int32_t index = -1;
    GetProfileLocationIndex(profileSketchId, pathSketchId, index);
    if (index < 0) {
        LogFailure(L"[族] 放样体 id:%ld的轮廓位置计算失败", node);
        return nullptr;
    }
    tfam::FamSweep* pSweep = CreateSweepAtProfileLocation(id, pathSketchId, profileSketchId, index);
    UI_WARN_AND_RETURN_UNLESS(pSweep, nullptr, L"pSweep为空");
    Coordinate3d profilePlane;
    if (!pSweep->ComputeProfilePlane(profilePlane)) return nullptr;
    auto* pProfile = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(profileSketchId));
    UI_WARN_AND_RETURN_UNLESS(pProfile, nullptr, L"pSketch为空");
    tfam::FamSketchPlane* pProfilePlane = pProfile->GetSketchPlaneFW();
    UI_WARN_AND_RETURN_UNLESS(pProfilePlane, nullptr, L"pSketchPlane为空");

    // The sketch and its plane are handed to the sweep as their owner form before the plane is
    // moved.
    pProfile->SetOwnerFormId(pSweep->GetElementId());
    pProfile->SetSwitchedOn(false);
    pProfilePlane->SetOwnerFormId(pSweep->GetElementId());
    {
        // The braces end the scope right after SetPlane, so it covers the move of the plane and
        // not the drawing that follows.
        DontMarkRegenDataIdScope scope(m_pDocument, true);
        pProfilePlane->SetPlane(profilePlane);
    }
    // The checks further down are given only the sweep, so the profile sketch has to be attached
    // before they run.
    pSweep->SetProfileSketchId(profileSketchId);
    // Drawn only now, in the plane the sweep computed.
    m_pFormHelper->ConvertProfiles(node, profileSketchId, profilePlaneId);
    std::vector<tfam::SketchPolygon> polygons;
    if (pProfile->GetPolygons(polygons) != tfam::ESS_Closed) return nullptr;
    // The sweep already exists in the document at this point, so one that fails the host's checks
    // is deleted again before null is returned.
    if (!CheckSweepProfileAndPath(pSweep, importXml::Int64(id))) {
        DocUtil::DeleteElement(m_pDocument, pSweep->GetElementId(), nullptr);
        return nullptr;
    }
    if (pProfile->GetAll2DCurvesNormal().empty() || pathCurves.empty()) return nullptr;
    RecordForm(node, pSweep);
    pProfile->SetSwitchedOn(false);
    pPath->SetSwitchedOn(false);
    return pSweep;
}

// Here the profile is drawn straight into its own sketch plane, as no plane is computed by a sweep
// beforehand. The profile must be closed before the path is even looked up, and both must hold
// curves before the sweep is created with the two together.
tfam::FamSweep* SweepConverter::BuildSweepWithProfileAndSelectedPath(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId profileSketchId, profilePlaneId;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "profileSketchId"), profileSketchId, profilePlaneId))
        return nullptr;
    m_pFormHelper->ConvertProfiles(node, profileSketchId, profilePlaneId);
    auto* pProfile = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(profileSketchId));
    UI_WARN_AND_RETURN_UNLESS(pProfile, nullptr, L"pSketch为空");
    // The profile sketch is switched off before its loops are examined, and a false answer ends
    // the route.
    if (!SwitchOffByStatus(pProfile)) return nullptr;
    std::vector<tfam::SketchPolygon> polygons;
    if (pProfile->GetPolygons(polygons) != tfam::ESS_Closed) return nullptr;
    const std::vector<tfam::FamSketchCurve*> profileCurves = pProfile->GetAll2DCurvesNormal();

    ElementId pathId;
    if (!m_pFoundationHelper->FindPath3D(importXml::Int64(node, "path3DId"), pathId)) return nullptr;
    m_pFormHelper->ConvertPath3D(node, pathId);
    auto* pPath = dynamic_cast<tfam::FamPath3d*>(m_pDocument->GetElement(pathId));
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    if (profileCurves.empty() || pPath->GetCurves().empty()) return nullptr;
    // The picked path is tied to edges of forms that are already in the document, so those forms
    // have to be built before this node is converted.
    if (!BuildAsocciationBetweenPath3d2Edge(tfam::FamFormUtility::GetForms(m_pDocument), pPath)) return nullptr;

    tfam::FamSweep* pSweep = m_pFormHelper->CreateSweep(pathId, profileSketchId);
    if (!pSweep) {
        LogFailure(L"[族] 放样体(拾取路径) id:%ld转换失败", node);
        UI_WARN(L"pSweep为空");
        return nullptr;
    }
    RecordForm(node, pSweep);
    return pSweep;
}

// Draws the path, creates the profile family's instance and makes a bare sweep on the path; the
// instance can be placed only afterwards, because its plane is computed by the sweep.
tfam::FamSweep* SweepConverter::BuildSweepWithProfileFamily(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    const std::wstring id = importXml::Text(node, "id");
    ElementId pathSketchId, pathPlaneId;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "pathSketchId"), pathSketchId, pathPlaneId)) return nullptr;
    m_pFormHelper->ConvertPaths(node, pathSketchId, pathPlaneId);
    auto* pPath = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(pathSketchId));
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    const bool hasCurves = !pPath->GetAll2DCurvesNormal().empty();
    IInstance* pInstance = m_pFoundationHelper->CreateProfileFamilyInstance(
        importXml::Int64(node.child("ProfileFamily"), "profileId"));
    UI_WARN_AND_RETURN_UNLESS(pInstance, nullptr, L"pIns不是Instance类型？");
    if (!hasCurves) return nullptr;
    tfam::FamSweep* pSweep = CreateSweepOnPath(id, pathSketchId, pInstance);
    if (!pSweep) return nullptr;
    // Recorded at once: it stays in the map when a later step fails.
    MapForm(node, pSweep);
    return AttachProfileFamily(node, pSweep, pInstance);
}

// Differs from the drawn path variant in where the path comes from: it is found by "path3DId",
// filled from the node and tied to the edges of existing forms before a sweep is made on it.
tfam::FamSweep* SweepConverter::BuildSweepWithProfileFamilyAndSelectedPath(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    const std::wstring id = importXml::Text(node, "id");
    ElementId pathId;
    if (!m_pFoundationHelper->FindPath3D(importXml::Int64(node, "path3DId"), pathId)) return nullptr;
    m_pFormHelper->ConvertPath3D(node, pathId);
    auto* pPath = dynamic_cast<tfam::FamPath3d*>(m_pDocument->GetElement(pathId));
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    IInstance* pInstance = m_pFoundationHelper->CreateProfileFamilyInstance(
        importXml::Int64(node.child("ProfileFamily"), "profileId"));
    if (!pInstance || pPath->GetCurves().empty()) return nullptr;
    if (!BuildAsocciationBetweenPath3d2Edge(tfam::FamFormUtility::GetForms(m_pDocument), pPath)) return nullptr;
    tfam::FamSweep* pSweep = CreateSweepOnPath(id, pathId, pInstance);
    if (!pSweep) return nullptr;
    MapForm(node, pSweep);
    // The profile is attached as on a drawn path; a sweep left without it would have no body.
    return AttachProfileFamily(node, pSweep, pInstance);
}

tfam::FamSweep* SweepConverter::AttachProfileFamily(const pugi::xml_node& node, tfam::FamSweep* pSweep,
                                                    IInstance* pInstance) {
    const pugi::xml_node profile = node.child("ProfileFamily");
    const double angle = importXml::Double(profile, "angle");
    const bool flipped = StringUtil::ToBool(importXml::Text(profile, "isFlipped"));
    // An ImportException from any step in the block becomes a warning and a null result, so it
    // does not leave this method.
    try {
        Coordinate3d plane;
        if (!pSweep->ComputeProfilePlane(plane)) return nullptr;
        tfam::FamSketch* pSketch = CreateProfileSketch(plane);
        if (!pSketch) return nullptr;
        // Flipping reverses only the direction given for the instance's X axis, for example
        // (1,0,0) to (-1,0,0); the plane passed along stays the same.
        if (!PlaceProfileInstance(pInstance, flipped ? plane.GetX() * -1.0 : plane.GetX(), plane)) return nullptr;
        // The turn is made about the plane's normal through its origin, so it comes after the
        // instance has been placed there. An angle within the tolerance of zero is skipped, and
        // the value is passed on as read from the node.
        if (std::fabs(angle) > Constants::DOUBLE_EPS)
            RotateUtils::RotateElements(m_pDocument, {pInstance->GetElementId()}, plane.GetOrigin(), plane.GetZ(), angle,
                                        nullptr);
        // The instance is hidden but not deleted, since the sweep refers to it by id from here on.
        if (IElementStatus* pStatus = pInstance->GetStatus()) pStatus->SetIsVisible(false);
        pSweep->SetInstanceIdOfProfileFamily(pInstance->GetElementId());
        pSweep->SetProfileSketchId(pSketch->GetElementId());
        // Editing is ended before the regeneration, which thus sees the sweep with its instance
        // and sketch both attached.
        pSweep->SetIsEditingSweep(false);
        RegenerateElement(pSweep->GetElementId());
        return pSweep;
    } catch (const ImportException& e) {
        UI_WARN(L"轮廓族实例无法放置：" + e.GetMessage());
        return nullptr;
    }
}

bool SweepConverter::GetProfileLocationIndex(const ElementId& profileSketchId, const ElementId& pathSketchId,
                                             int32_t& index) {
    const auto* pProfile = dynamic_cast<const tfam::FamSketch*>(m_pDocument->GetElement(profileSketchId));
    UI_WARN_AND_RETURN_UNLESS(pProfile, false, L"pProfileSketch为空");
    const tfam::FamSketchPlane* pProfilePlane = pProfile->GetSketchPlane();
    UI_WARN_AND_RETURN_UNLESS(pProfilePlane, false, L"pProfileSketchPlane为空");
    const auto* pPath = dynamic_cast<const tfam::FamSketch*>(m_pDocument->GetElement(pathSketchId));
    UI_WARN_AND_RETURN_UNLESS(pPath, false, L"pPathSketch为空");
    const Coordinate3d& cs = pProfilePlane->GetPlane();
    const Vector3d z = cs.GetZ();
    const std::vector<tfam::FamSketchCurve*> curves = pPath->GetAll2DCurvesNormal();
    // Curves whose middle lies in the profile plane are preferred, and the first match wins. For a
    // line from (0,0,0) to (0,0,10) and a plane through (0,0,5) with normal (0,0,1), the middle is
    // at distance 0 and the tangent equals the normal, so the line's index is returned.
    for (size_t i = 0; i < curves.size(); ++i) {
        const double s = curves[i]->GetStartLimit(), e = curves[i]->GetEndLimit();
        if (AlongNormal(curves[i]->GetTangentAt((s + e) * 0.5), z) &&
            Coordinate3dUtils::DistanceToXOY(cs, curves[i]->GetMiddlePoint()) < Constants::DOUBLE_EPS) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    auto atOrigin = [&cs](const Vector3d& p) { return Vector3dUtils::IsEqual(cs.GetOrigin(), p, Constants::DOUBLE_EPS); };
    // Runs only when no middle matched. If the plane's origin is (0,0,0) in the same example, the
    // middle is 5 away from the plane, but the line starts at the origin and is found here.
    for (size_t i = 0; i < curves.size(); ++i) {
        const double s = curves[i]->GetStartLimit(), e = curves[i]->GetEndLimit();
        const bool along = AlongNormal(curves[i]->GetTangentAt(s * 0.5), z) || AlongNormal(curves[i]->GetTangentAt(e * 0.5), z);
        if (along && (atOrigin(curves[i]->GetStartPoint()) || atOrigin(curves[i]->GetEndPoint()))) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    // True does not mean that a curve was found. A caller has to preset the index to a negative
    // number and test it afterwards, as BuildSweepWithProfile does.
    return true;
}

// The path is checked only once the profile has passed, so at most one failure is logged for a
// sweep.
bool SweepConverter::CheckSweepProfileAndPath(tfam::FamSweep* pSweep, int64_t revitId) {
    if (!pSweep) return false;
    std::vector<ElementId> faultyCurves;
    const int profile = pSweep->CheckProfileIsValid(faultyCurves);
    if (profile != tfam::FamSweep::ESPPE_ProfileValid) {
        if (const wchar_t* line = ProfileCheckLine(profile)) LogFailure(line, revitId);
        return false;
    }
    const int path = pSweep->CheckSweepPath2d();
    if (path == tfam::FamSweep::ESPPE_PathValid) return true;
    if (const wchar_t* line = PathCheckLine(path)) LogFailure(line, revitId);
    return false;
}

tfam::FamSweep* SweepConverter::CreateSweepAtProfileLocation(const std::wstring& id, const ElementId& pathSketchId,
                                                             const ElementId&, int index) {
    // The empty id stands in the place of the profile sketch, which the caller attaches once the
    // sweep has computed its plane. The profile is located at the middle of the indexed curve.
    tfam::FamSweep* pSweep = tfam::FamSweep::Create(m_pDocument, pathSketchId, ElementId(), index,
                                                    tfam::SweepProfilePlaneLocationTypes::AtCurveMiddle);
    if (!pSweep) LogFailure(L"[族] 放样体 id:%ld转换失败", importXml::Int64(id));
    return pSweep;
}

tfam::FamSweep* SweepConverter::CreateSweepOnPath(const std::wstring& id, const ElementId& pathId, IInstance* pInstance) {
    if (!pInstance) return nullptr;
    // Index 0 puts the profile at the middle of the first path curve; unlike the drawn profile
    // route, no matching curve is searched for.
    tfam::FamSweep* pSweep =
        tfam::FamSweep::Create(m_pDocument, pathId, ElementId(), 0, tfam::SweepProfilePlaneLocationTypes::AtCurveMiddle);
    if (!pSweep) LogFailure(L"[族] 放样体 id:%ld转换失败", importXml::Int64(id));
    // The path is switched off whether or not a sweep was created on it.
    if (pathId.IsValid() && m_pFormHelper) m_pFormHelper->SwitchOff(pathId);
    return pSweep;
}

// Nothing is associated for sweeps, and true lets this step count as done.
bool SweepConverter::AssociateParameters(const pugi::xml_node&, tfam::FamForm*) { return true; }

bool SweepConverter::PostProcessForm(tfam::FamForm* pForm) { return PlaceByOriginAndSillHeight(pForm); }

bool SweepConverter::FinishSection() { return true; }

}  // namespace form
