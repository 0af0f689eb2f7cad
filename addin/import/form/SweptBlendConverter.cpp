/*
 * Builds swept blends, which run from a bottom profile to a top profile along a path. Either end
 * can be a drawn sketch or a profile family, and the path can be drawn or picked, so Build selects
 * one of four routes. The routes with two drawn ends create the blend complete with its sketches.
 * The routes with a family end create it without profiles first, because the blend itself computes
 * the plane on which each family instance is placed. Throughout, the bottom is the first profile
 * and the top the second.
 */
#include "import/form/SweptBlendConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"

using namespace vexa;

namespace form {

namespace {

// Shared by the sketch routes and the family routes; %ld takes the id of the node.
const wchar_t* const kFailed = L"[族] 旋转体 id:%ld转换失败";

// An exact text comparison: only "-1" marks an end as a profile family, anything else is read as a
// drawn sketch.
bool IsProfileFamilyEnd(const std::wstring& sketchText) { return sketchText == L"-1"; }

}  // namespace

bool SweptBlendConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换融合体");
}

tfam::FamForm* SweptBlendConverter::Build(const pugi::xml_node& node) {
    // One family end is enough to take the family route. With "-1" for the bottom and "17" for the
    // top, that route draws only the top sketch and fills the bottom from its family.
    const bool profileFamily = IsProfileFamilyEnd(importXml::Text(node, "bottomSketchId")) ||
                               IsProfileFamilyEnd(importXml::Text(node, "topSketchId"));
    const bool drawnPath = !importXml::Text(node, "pathSketchId").empty();
    if (profileFamily) return drawnPath ? BuildSweepWithProfileFamily(node) : BuildSweepWithProfileFamilyAndSelectedPath(node);
    return drawnPath ? BuildSweepWithProfile(node) : BuildSweepWithProfileAndSelectedPath(node);
}

// Draws the requested ends, bottom first, and keeps two outcomes apart. The return value is false
// when a sketch could not be drawn; curves turns false when a drawn sketch holds no curves. The id
// of an end that is not requested is left as the caller passed it.
bool SweptBlendConverter::DrawEnds(const pugi::xml_node& node, bool bottom, bool top, ElementId& bottomSketchId,
                                   ElementId& topSketchId, bool& curves) {
    curves = true;
    auto end = [&](const char* attribute, const wchar_t* warning, ElementId& sketchId) {
        tfam::FamSketch* pSketch = nullptr;
        if (!DrawProfileOfSketch(node, attribute, warning, sketchId, pSketch)) return false;
        if (pSketch->GetAll2DCurvesNormal().empty()) curves = false;
        return true;
    };
    if (bottom && !end("bottomSketchId", L"pBottomSketch为空", bottomSketchId)) return false;
    // An end that is not wanted counts as success.
    return !top || end("topSketchId", L"pTopSketch为空", topSketchId);
}

// Uses both helpers without testing them, so a caller has to check them first, as the build
// methods here do.
tfam::FamSketch* SweptBlendConverter::DrawPathSketch(const pugi::xml_node& node, ElementId& pathSketchId) {
    ElementId pathPlaneId;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "pathSketchId"), pathSketchId, pathPlaneId)) return nullptr;
    m_pFormHelper->ConvertPaths(node, pathSketchId, pathPlaneId);
    auto* pPath = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(pathSketchId));
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    return pPath;
}

// Creates a new path element for the node, where SweepConverter looks an existing one up by id. It
// too expects the form helper to have been checked.
tfam::FamPath3d* SweptBlendConverter::NewPickedPath(const pugi::xml_node& node) {
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pDocument);
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pSketch为空");
    m_pFormHelper->ConvertPath3D(node, pPath->GetElementId());
    return pPath;
}

tfam::FamSweptLoft* SweptBlendConverter::BuildWithSketches(const pugi::xml_node& node, const ElementId& pathId,
                                                          const ElementId& bottomSketchId, const ElementId& topSketchId) {
    tfam::FamSweptLoft* pSweptBlend = m_pFormHelper->CreateSweptBlend(pathId, bottomSketchId, topSketchId);
    if (!pSweptBlend) {
        LogFailure(kFailed, node);
        UI_WARN(L"pSweepBlend为空");
        return nullptr;
    }
    RecordForm(node, pSweptBlend);
    return pSweptBlend;
}

// Both ends are drawn before the path, and emptiness is judged only after everything has been
// drawn. The blend is created only if each end and the path hold curves.
tfam::FamSweptLoft* SweptBlendConverter::BuildSweepWithProfile(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId bottomSketchId, topSketchId, pathSketchId;
    bool endCurves = false;
    if (!DrawEnds(node, true, true, bottomSketchId, topSketchId, endCurves)) return nullptr;
    const tfam::FamSketch* pPath = DrawPathSketch(node, pathSketchId);
    if (!pPath || !endCurves || pPath->GetAll2DCurvesNormal().empty()) return nullptr;
    return BuildWithSketches(node, pathSketchId, bottomSketchId, topSketchId);
}

tfam::FamSweptLoft* SweptBlendConverter::BuildSweepWithProfileAndSelectedPath(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId bottomSketchId, topSketchId;
    bool endCurves = false;
    if (!DrawEnds(node, true, true, bottomSketchId, topSketchId, endCurves)) return nullptr;
    tfam::FamPath3d* pPath = NewPickedPath(node);
    if (!pPath || !endCurves || pPath->GetCurves().empty()) return nullptr;
    // The path must be tied to the edges of existing forms before the blend is built on it; if
    // that fails, no blend is created.
    if (!BuildAsocciationBetweenPath3d2Edge(tfam::FamFormUtility::GetForms(m_pDocument), pPath)) return nullptr;
    return BuildWithSketches(node, pPath->GetElementId(), bottomSketchId, topSketchId);
}

tfam::FamSweptLoft* SweptBlendConverter::BuildSweepWithProfileFamily(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId bottomSketchId, topSketchId, pathSketchId;
    bool endCurves = false;
    // Only the ends that are not families are drawn, so the sketch id of a family end stays unset
    // and is supplied later from the sketch made for its instance.
    if (!DrawEnds(node, !IsProfileFamilyEnd(importXml::Text(node, "bottomSketchId")),
                  !IsProfileFamilyEnd(importXml::Text(node, "topSketchId")), bottomSketchId, topSketchId, endCurves))
        return nullptr;
    tfam::FamSketch* pPath = DrawPathSketch(node, pathSketchId);
    // The path sketch has to be switched off successfully and hold curves before the profile
    // families are dealt with.
    if (!pPath || !SwitchOffByStatus(pPath) || pPath->GetAll2DCurvesNormal().empty()) return nullptr;
    return BuildWithProfileFamilies(node, pathSketchId, bottomSketchId, topSketchId);
}

tfam::FamSweptLoft* SweptBlendConverter::BuildSweepWithProfileFamilyAndSelectedPath(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId bottomSketchId, topSketchId;
    bool endCurves = false;
    if (!DrawEnds(node, !IsProfileFamilyEnd(importXml::Text(node, "bottomSketchId")),
                  !IsProfileFamilyEnd(importXml::Text(node, "topSketchId")), bottomSketchId, topSketchId, endCurves))
        return nullptr;
    tfam::FamPath3d* pPath = NewPickedPath(node);
    if (!pPath || pPath->GetCurves().empty()) return nullptr;
    if (!BuildAsocciationBetweenPath3d2Edge(tfam::FamFormUtility::GetForms(m_pDocument), pPath)) return nullptr;
    return BuildWithProfileFamilies(node, pPath->GetElementId(), bottomSketchId, topSketchId);
}

// Common last stage of both family routes. Instances are requested for both ends, with -1 where
// the node names no profile, but a null instance matters only for an end that is marked as a
// family.
tfam::FamSweptLoft* SweptBlendConverter::BuildWithProfileFamilies(const pugi::xml_node& node, const ElementId& pathId,
                                                                 const ElementId& bottomSketchId,
                                                                 const ElementId& topSketchId) {
    const std::pair<int64_t, int64_t> profiles = ReadProfileFamilys(node);
    IInstance* pTop = m_pFoundationHelper->CreateProfileFamilyInstance(profiles.second);
    IInstance* pBottom = m_pFoundationHelper->CreateProfileFamilyInstance(profiles.first);
    tfam::FamSweptLoft* pSweptBlend = CreateSweptBlendWithProfileFamilies(
        importXml::Text(node, "id"), pathId, bottomSketchId, topSketchId, importXml::Text(node, "bottomSketchId"),
        importXml::Text(node, "topSketchId"), pBottom, pTop);
    UI_WARN_AND_RETURN_UNLESS(pSweptBlend, nullptr, L"pSweepBlend为空");
    // Mapped only after the blend has been created, so a failed creation leaves no entry under the
    // node's id.
    MapForm(node, pSweptBlend);
    return pSweptBlend;
}

// Returns the bottom id first and the top id second, with -1 for one that is not given. The two
// may come from different children, and a later non-empty value replaces an earlier one: a child
// with top 5 followed by one with bottom 7 gives (7, 5).
std::pair<int64_t, int64_t> SweptBlendConverter::ReadProfileFamilys(const pugi::xml_node& node) {
    std::pair<int64_t, int64_t> ids(-1, -1);
    importXml::ForEachElement(node.child("ProfileFamilys"), [&ids](const pugi::xml_node& child) {
        const std::wstring top = importXml::Text(child, "topProfileId");
        const std::wstring bottom = importXml::Text(child, "bottomProfileId");
        if (!top.empty()) ids.second = importXml::Int64(top);
        if (!bottom.empty()) ids.first = importXml::Int64(bottom);
    });
    return ids;
}

tfam::FamSweptLoft* SweptBlendConverter::CreateSweptBlendWithProfileFamilies(
    const std::wstring& id, const ElementId& pathId, const ElementId& bottomSketchId, const ElementId& topSketchId,
    const std::wstring& bottomSketchText, const std::wstring& topSketchText, IInstance* pBottomInstance,
    IInstance* pTopInstance) {
    const bool bottomFamily = IsProfileFamilyEnd(bottomSketchText);
    const bool topFamily = IsProfileFamilyEnd(topSketchText);
    // Tested before anything is created, so a missing instance for a family end leaves no blend
    // behind.
    if ((bottomFamily && !pBottomInstance) || (topFamily && !pTopInstance)) return nullptr;
    // Both profile ids are empty at first, since the planes for the family ends can be computed
    // only once the blend exists on its path.
    tfam::FamSweptLoft* pSweptBlend = tfam::FamSweptLoft::Create(m_pDocument, ElementId(), ElementId(), pathId);
    if (!pSweptBlend) {
        LogFailure(kFailed, importXml::Int64(id));
        return nullptr;
    }
    if (m_pFormHelper) m_pFormHelper->SwitchOff(pathId);
    // Serves as an output for SetProfile2SweptBlend, which has it computed anew for each end; no
    // value is carried from one end to the other.
    Coordinate3d plane;
    // Build sends a node here only when at least one end is a family, so there is no branch for
    // two drawn ends. A drawn end just hands over its sketch id, while a family end goes through
    // placement.
    if (bottomFamily && topFamily) {
        SetProfile2SweptBlend(pSweptBlend, plane, pBottomInstance, true);
        SetProfile2SweptBlend(pSweptBlend, plane, pTopInstance, false);
    } else if (topFamily) {
        pSweptBlend->SetProfileSketch1Id(bottomSketchId);
        SetProfile2SweptBlend(pSweptBlend, plane, pTopInstance, false);
    } else if (bottomFamily) {
        pSweptBlend->SetProfileSketch2Id(topSketchId);
        SetProfile2SweptBlend(pSweptBlend, plane, pBottomInstance, true);
    }
    // Editing is ended and the element regenerated once, after both ends have been dealt with.
    pSweptBlend->SetIsEditingSweptLoft(false);
    RegenerateElement(pSweptBlend->GetElementId());
    return pSweptBlend;
}

// Gives one end its profile: computes the plane, makes a sketch on it, places the instance and
// stores both ids. It returns nothing, so a failed step leaves that end unset and the caller
// carries on with the blend.
void SweptBlendConverter::SetProfile2SweptBlend(tfam::FamSweptLoft* pSweptBlend, Coordinate3d& plane,
                                                IInstance* pInstance, bool first) {
    if (!pSweptBlend || !pInstance || !pSweptBlend->ComputeProfilePlane(plane, first)) return;
    const tfam::FamSketch* pSketch = CreateProfileSketch(plane);
    if (!pSketch) return;
    try {
        // The instance follows the plane's own X axis; no flip or angle is applied, unlike for a
        // sweep.
        if (!PlaceProfileInstance(pInstance, plane.GetX(), plane)) return;
    } catch (const ImportException& e) {
        // An instance the host cannot place leaves that end without a profile, as a failed step does.
        UI_WARN(L"轮廓族实例无法放置：" + e.GetMessage());
        return;
    }
    if (IElementStatus* pStatus = pInstance->GetStatus()) pStatus->SetIsVisible(false);
    // The sketch and the instance are stored as a pair for the same end, and only after the
    // placement has succeeded.
    if (first) {
        pSweptBlend->SetProfileSketch1Id(pSketch->GetElementId());
        pSweptBlend->SetInstanceIdOfProfileFamily1(pInstance->GetElementId());
    } else {
        pSweptBlend->SetProfileSketch2Id(pSketch->GetElementId());
        pSweptBlend->SetInstanceIdOfProfileFamily2(pInstance->GetElementId());
    }
}

// Nothing is associated for swept blends, and the step reports success.
bool SweptBlendConverter::AssociateParameters(const pugi::xml_node&, tfam::FamForm*) { return true; }

bool SweptBlendConverter::PostProcessForm(tfam::FamForm* pForm) { return PlaceByOriginAndSillHeight(pForm); }

bool SweptBlendConverter::FinishSection() { return true; }

}  // namespace form
