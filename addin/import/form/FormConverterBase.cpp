/*
 * Drives the conversion of one XML section and supplies the steps the concrete converters share.
 * Do selects the section, then takes each child through Build, AssociateParameters and
 * PostProcessForm before a single FinishSection; the derived classes fill in those hooks. Around
 * that sit helpers that resolve and draw sketches, hide elements, record forms and match path
 * curves to body edges. The form map in the form helper is the shared state: a form recorded there
 * under its source id can be found by later converters.
 */
#include "import/form/FormConverterBase.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/Parameters.h"

using namespace vexa;

namespace form {

FormConverterBase::FormConverterBase(const UniIdentity* pCategory, IDocument* pDocument, pugi::xml_node root,
                                     helper::FoundationHelper* pFoundationHelper,
                                     FormPlacementHelper* pPlacementHelper, helper::FormHelper* pFormHelper,
                                     helper::AssociatedParameterHelper* pAssociatedParameterHelper)
    : m_pCategory(pCategory),
      m_pDocument(pDocument),
      m_root(root),
      m_pFoundationHelper(pFoundationHelper),
      m_pPlacementHelper(pPlacementHelper),
      m_pFormHelper(pFormHelper),
      m_pAssociatedParameterHelper(pAssociatedParameterHelper) {}

void FormConverterBase::Do(const std::wstring& sectionPath) {
    pugi::xml_node section;
    if (!SelectSection(sectionPath, section)) return;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        // Comments and text between elements are nodes too in pugixml, so they are skipped before
        // Build sees them.
        if (child.type() != pugi::node_element) continue;
        tfam::FamForm* pForm = Build(child);
        // A null form ends only this child; the loop goes on with the next one.
        if (!pForm) continue;
        // The results of binding and placing are not looked at, so a form that could not be bound
        // is still placed.
        AssociateParameters(child, pForm);
        PostProcessForm(pForm);
    }
    // Reached even when no child produced a form, so an override has to cope with an empty or
    // partly filled form map.
    FinishSection();
}

bool FormConverterBase::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    const pugi::xml_node selected = importXml::Section(m_root, sectionPath);
    // On failure the caller's section is left untouched, so the return value has to be tested
    // before using it.
    if (!selected || !selected.first_child()) return false;
    section = selected;
    return true;
}

bool FormConverterBase::SelectSectionWithCaption(const std::wstring& sectionPath, pugi::xml_node& section,
                                                 const wchar_t* caption) {
    // The qualified name bypasses virtual dispatch. Overrides of SelectSection call this method,
    // so an unqualified call would come straight back to them and recurse without end.
    if (!FormConverterBase::SelectSection(sectionPath, section)) return false;
    ImportUtility::WriteImportLogLine(caption);
    return true;
}

bool FormConverterBase::AssociateStartAndEnd(const pugi::xml_node& node, tfam::FamForm* pForm,
                                             const UniIdentity& start, const UniIdentity& end) {
    if (!m_pAssociatedParameterHelper || !pForm) return false;
    const std::wstring startParameter = importXml::Text(node, "startParameter");
    const std::wstring endParameter = importXml::Text(node, "endParameter");
    // The two ends are independent: a node naming only an end parameter gets that one bound, and a
    // node naming neither still returns true.
    if (!startParameter.empty()) m_pAssociatedParameterHelper->SetAssociatedParameter(pForm, startParameter, start);
    if (!endParameter.empty()) m_pAssociatedParameterHelper->SetAssociatedParameter(pForm, endParameter, end);
    return true;
}

// MatchedFaceFinder offsets face points through the same placement helper, so a change to these
// moves has to be mirrored there.
bool FormConverterBase::PlaceByOriginAndSillHeight(tfam::FamForm* pForm) {
    if (!m_pPlacementHelper) return false;
    m_pPlacementHelper->MoveByGenericOriginOffset(pForm);
    m_pPlacementHelper->MoveByDefaultSillHeight(pForm);
    return true;
}

tfam::FamSketch* FormConverterBase::DrawProfiles(const pugi::xml_node& node, ElementId& sketchId,
                                                ElementId& sketchPlaneId) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "sketchId"), sketchId, sketchPlaneId)) return nullptr;
    // Drawing needs both ids, which the lookup above fills in. The sketch element is fetched only
    // afterwards, so the pointer handed back is the one valid after drawing.
    m_pFormHelper->ConvertProfiles(node, sketchId, sketchPlaneId);
    auto* pSketch = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(sketchId));
    UI_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch为空");
    return pSketch;
}

// The attribute serves twice: its value is the source id used to look up the sketch, and its name
// is passed on to ConvertProfile to tell which profile is meant. When the loops turn out not to be
// closed, sketchId and pSketch are already set, so callers must go by the return value and not by
// the pointer.
bool FormConverterBase::DrawProfileOfSketch(const pugi::xml_node& node, const char* attribute, const wchar_t* warning,
                                            ElementId& sketchId, tfam::FamSketch*& pSketch) {
    if (!m_pFoundationHelper || !m_pFormHelper) return false;
    const int64_t revitSketchId = importXml::Int64(node, attribute);
    ElementId sketchPlaneId;
    if (!m_pFoundationHelper->GetSketch(revitSketchId, sketchId, sketchPlaneId)) return false;
    m_pFormHelper->ConvertProfile(node, StringUtil::ToWString(attribute), revitSketchId, sketchId, sketchPlaneId);
    pSketch = dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(sketchId));
    UI_WARN_AND_RETURN_UNLESS(pSketch, false, warning);
    std::vector<tfam::SketchPolygon> polygons;
    if (pSketch->GetPolygons(polygons) == tfam::ESS_Closed) return true;
    SwitchOffByStatus(pSketch);
    return false;
}

void FormConverterBase::LogFailure(const wchar_t* text, const pugi::xml_node& node) {
    LogFailure(text, importXml::Int64(node, "id"));
}

void FormConverterBase::LogFailure(const wchar_t* text, int64_t id) {
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(text, id));
}

bool FormConverterBase::SwitchOffByStatus(IElement* pElement) {
    // A null element takes the same path as one without a status: a warning and false.
    IElementStatus* pStatus = pElement ? pElement->GetStatus() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pStatus, false, L"无法获取状态集");
    pStatus->SetIsVisible(false);
    return true;
}

// The form must not be null, as its id is read without a check here and in MapForm.
void FormConverterBase::RecordForm(const pugi::xml_node& node, const tfam::FamForm* pForm) {
    MapForm(node, pForm);
    RegenerateElement(pForm->GetElementId());
}

void FormConverterBase::MapForm(const pugi::xml_node& node, const tfam::FamForm* pForm) {
    RevitIdMap* pFormMap = m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr;
    // emplace does not overwrite, so when two nodes carry the same id the first form stays the
    // mapped one.
    if (pFormMap) pFormMap->emplace(importXml::Int64(node, "id"), pForm->GetElementId());
}

tfam::FamSketch* FormConverterBase::CreateProfileSketch(const Coordinate3d& plane) {
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pDocument, plane);
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane, nullptr, L"pSketchPlane为空");
    tfam::FamSketch* pSketch = tfam::FamSketch::Create(m_pDocument, pSketchPlane->GetElementId());
    UI_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch为空");
    // The link goes both ways: the sketch is created from the plane's id, and only then is there a
    // sketch id to give back to the plane.
    pSketchPlane->SetSketchId(pSketch->GetElementId());
    if (!SwitchOffByStatus(pSketch)) return nullptr;
    return pSketch;
}

bool FormConverterBase::PlaceProfileInstance(IInstance* pInstance, const Vector3d& xDirection,
                                             const Coordinate3d& plane) {
    CreateInstanceUtility::CreatePointBasedPositionHelper(pInstance, ElementId(), xDirection, plane.GetY(),
                                                          plane.GetOrigin(), ElementId());
    IElementParameters* pParameters = pInstance->GetElementParameters();
    UI_WARN_AND_RETURN_UNLESS(pParameters, false, L"pElementParameters为空");
    OwnerPtr<IParameter> opParameter = pParameters->GetParameterByUid(GetParamDef_CoordinateSystemBuiltInParameter());
    UI_WARN_AND_RETURN_UNLESS(IParameter::IsValidParameter(opParameter), false, L"没有预期的坐标参数参数");
    // The value is changed in three stages: the storage is edited, put back into the parameter,
    // and the parameter is then set on the instance. Stopping earlier would leave the last stage
    // undone.
    OwnerPtr<IParameterValueStorage> opValue = opParameter->GetParameterValueStorage();
    auto* pCoordinates = dynamic_cast<ParameterValueCurveByPoints*>(opValue.get());
    UI_WARN_AND_RETURN_UNLESS(pCoordinates, false, L"没有预期的坐标参数参数");
    pCoordinates->SetValue(Coordinate3d());
    opParameter->SetParameterValueStorage(*pCoordinates);
    pParameters->SetParameter(opParameter.get(), true);
    return true;
}

void FormConverterBase::RegenerateElement(const ElementId& id) {
    if (m_pDocument) m_pDocument->GetRegenerator()->RegenerateElement(id);
}

namespace {

bool SamePoint(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, Constants::DOUBLE_EPS); }

// The path curve lies on the edge: the same ends (either way round), and the same middle for an arc.
bool IsOnEdge(const tfam::FamSketchCurve& curve, const ICurve3d& edge) {
    const Vector3d start = curve.GetStartPoint();
    const Vector3d end = curve.GetEndPoint();
    // Direction is ignored: a curve from (0,0,0) to (1,0,0) matches an edge from (1,0,0) to
    // (0,0,0) through the swapped comparison.
    const bool sameEnds = SamePoint(start, edge.GetStartPoint()) && SamePoint(end, edge.GetEndPoint());
    const bool swappedEnds = SamePoint(start, edge.GetEndPoint()) && SamePoint(end, edge.GetStartPoint());
    switch (edge.GetCurveType()) {
        case CT_Line:
            return sameEnds || swappedEnds;
        case CT_Arc:
            // Ends alone cannot tell arcs apart: the upper and lower halves of a circle share both
            // ends, and only their middle points differ.
            return (sameEnds || swappedEnds) && SamePoint(curve.GetMiddlePoint(), edge.GetMiddlePoint());
        // Edges of other curve types are never matched, so a path curve along a spline edge gets
        // no reference from it.
        default:
            return false;
    }
}

}  // namespace

// Returns true even when no curve found an edge; false means only that the path was null.
bool FormConverterBase::BuildAsocciationBetweenPath3d2Edge(const std::vector<tfam::FamForm*>& forms,
                                                           tfam::FamPath3d* pPath3d) {
    UI_WARN_AND_RETURN_UNLESS(pPath3d, false, L"pPath3d为空");
    for (const tfam::FamForm* pForm : forms) {
        const IGraphicsBRepBody* pBody = pForm ? pForm->GetGraphicsBRepBody() : nullptr;
        if (!pBody) continue;
        const int faceCount = pBody->GetFaceCount();
        for (tfam::Fam3DSketchCurve* pCurve : pPath3d->GetCurves()) {
            if (!pCurve) continue;
            for (int i = 0; i < faceCount; ++i) {
                const IGraphicsBRepFace* pFace = pBody->GetFace(i);
                if (!pFace) continue;
                for (const IGraphicsBRepEdge* pEdge : pFace->GetEdges()) {
                    if (!pEdge || !pEdge->GetCurve()) continue;
                    const OwnerPtr<ICurve3d> opEdgeCurve = pEdge->GetCurve()->Clone();
                    if (!opEdgeCurve || !IsOnEdge(*pCurve, *opEdgeCurve)) continue;
                    // The path names the face first and the edge within it. An edge listed by two
                    // faces is met twice, and as the loops do not stop at a match, the reference
                    // through the later face, or from a later form, replaces the earlier one.
                    OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create(
                        pForm->GetElementId(), GraphicsNodeIdPath{pFace->GetGraphicsNodeId(), pEdge->GetGraphicsNodeId()},
                        0);
                    pCurve->SetGNodeRefObj(std::move(opReference));
                }
            }
        }
    }
    return true;
}

}  // namespace form
