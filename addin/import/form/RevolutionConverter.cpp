/*
 * Builds a revolution from a profile sketch and a separate model line that serves as its axis.
 * Build draws the profile, insists on closed loops, adds the axis to the same sketch and only then
 * asks the form helper for the solid between the two angles. The new element is mapped under the
 * node's id and regenerated, after which its angles can be associated with parameters and the form
 * placed.
 */
#include "import/form/RevolutionConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"

using namespace vexa;

namespace form {

bool RevolutionConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换旋转体");
}

tfam::FamForm* RevolutionConverter::Build(const pugi::xml_node& node) {
    ElementId sketchId, sketchPlaneId;
    tfam::FamSketch* pSketch = DrawProfiles(node, sketchId, sketchPlaneId);
    if (!pSketch) return nullptr;
    std::vector<tfam::SketchPolygon> polygons;
    // The loops are checked while the sketch holds only the drawn profile; the axis line joins it
    // further down. A sketch that is not closed is switched off and gives no form.
    if (pSketch->GetPolygons(polygons) != tfam::ESS_Closed) {
        SwitchOffByStatus(pSketch);
        return nullptr;
    }
    pugi::xml_node axis;
    if (!m_pFoundationHelper->FindModelLineNode(importXml::Int64(node, "axisId"), axis)) return nullptr;
    m_pFormHelper->CreateRevolutionAxis(axis, sketchId, sketchPlaneId);
    if (pSketch->GetAll2DCurvesNormal().empty()) return nullptr;

    tfam::FamRevolution* pRevolution = m_pFormHelper->CreateRevolution(
        importXml::Double(node, "startAngle"), importXml::Double(node, "endAngle"), sketchId);
    if (!pRevolution) {
        LogFailure(L"[族] 旋转体 id:%ld转换失败", node);
        UI_WARN(L"pRevoltion为空");
        return nullptr;
    }
    RevitIdMap* pFormMap = m_pFormHelper->GetFormMap();
    if (pFormMap) pFormMap->emplace(importXml::Int64(node, "id"), pRevolution->GetElementId());
    // The centre sketch is renewed before the element as a whole is regenerated.
    pRevolution->RegenerateCenterSketch(m_pDocument);
    RegenerateElement(pRevolution->GetElementId());
    return pRevolution;
}

// The start and end handled by the shared base method are angles here, hence the two revolution
// angle definitions.
bool RevolutionConverter::AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) {
    return AssociateStartAndEnd(node, pForm, GetParamDef_RevolutionStartAngleBuiltInParameter(),
                                GetParamDef_RevolutionEndAngleBuiltInParameter());
}

bool RevolutionConverter::PostProcessForm(tfam::FamForm* pForm) { return PlaceByOriginAndSillHeight(pForm); }

bool RevolutionConverter::FinishSection() { return true; }

}  // namespace form
