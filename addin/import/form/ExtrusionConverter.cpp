/*
 * Turns sketch profiles into extrusions and, once the section is built, ties their faces to
 * reference planes in door and window families. Build goes from sketch to polygon check to
 * extrusion and records the result in the shared form map. The alignment step later reads that map
 * back, so it covers whatever forms the map holds, not just those of the current node. It first
 * collects matches and then creates constraints, which keeps duplicates out.
 */
#include "import/form/ExtrusionConverter.h"

#include <set>
#include <tuple>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/form/MatchedFaceFinder.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/Category.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace form {

namespace {

constexpr int kAlignConstraint = tfam::ECT_Alignment;

}  // namespace

bool ExtrusionConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换拉伸体");
}

tfam::FamForm* ExtrusionConverter::Build(const pugi::xml_node& node) {
    ElementId sketchId, sketchPlaneId;
    tfam::FamSketch* pSketch = DrawProfiles(node, sketchId, sketchPlaneId);
    if (!pSketch) return nullptr;

    std::vector<tfam::SketchPolygon> polygons;
    const tfam::EnSketchState state = pSketch->GetPolygons(polygons);
    if (state != tfam::ESS_Closed) {
        // A sketch that is not closed is hidden whatever its state, but the log line is written
        // only for the open state; other states end the node silently.
        if (SwitchOffByStatus(pSketch) && state == tfam::ESS_Open)
            LogFailure(L"[族] 拉伸体 id:%ld的草图不封闭，转换失败", node);
        return nullptr;
    }
    if (pSketch->GetAll2DCurvesNormal().empty()) return nullptr;
    // The form helper needs no null check here, because DrawProfiles has already returned null
    // when it is missing.
    tfam::FamExtrusion* pExtrusion = m_pFormHelper->CreateExtrusion(
        importXml::Double(node, "startOffset"), importXml::Double(node, "endOffset"), sketchId, sketchPlaneId);
    if (!pExtrusion) {
        LogFailure(L"[族] 拉伸体 id:%ld转换失败", node);
        UI_WARN(L"pExtrusion为空");
        return nullptr;
    }
    // Recording makes the extrusion available by its source id to later steps, including the
    // alignment pass and combinations that use it as a member.
    RecordForm(node, pExtrusion);
    return pExtrusion;
}

bool ExtrusionConverter::AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) {
    return AssociateStartAndEnd(node, pForm, GetParamDef_ExtrusionStartOffsetBuiltInParameter(),
                                GetParamDef_ExtrusionEndOffsetBuiltInParameter());
}

bool ExtrusionConverter::PostProcessForm(tfam::FamForm* pForm) { return PlaceByOriginAndSillHeight(pForm); }

// Runs after the child loop, when the extrusions have already been moved by their placement
// offsets; the face finder counts on that when it shifts face points before comparing.
bool ExtrusionConverter::FinishSection() { return AddAlignmentOnWall4Extrusion(); }

bool ExtrusionConverter::AddAlignmentOnWall4Extrusion() {
    namespace C = BuiltInCategoryUniIdentities;
    if (!m_pCategory || !(*m_pCategory == C::BICU_WINDOW || *m_pCategory == C::BICU_DOOR)) return false;
    const pugi::xml_node faces = m_root.child("InterOpToTRAX").child("WallPlanarFaces");
    const RevitIdMap* pPlaneMap = m_pFoundationHelper ? m_pFoundationHelper->GetReferencePlaneMap() : nullptr;
    const RevitIdMap* pFormMap = m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr;
    if (!faces.first_child() || !pPlaneMap || !pFormMap) return false;

    // Plane, form, face node: ordered, each once.
    std::set<std::tuple<ElementId, ElementId, GraphicsNodeId>> alignments;
    const MatchedFaceFinderFromTransformedForm4Window finder(m_pDocument, m_pPlacementHelper);
    for (pugi::xml_node face = faces.first_child(); face; face = face.next_sibling()) {
        const int64_t assistId = importXml::Int64(face, "assistId");
        const Vector3d origin = importXml::Point(face, "origin");
        const Vector3d normal = importXml::Point(face, "normal");
        // Each wall face is tried against every mapped form, so one wall face can yield several
        // alignments, at most one per form because the finder stops at its first match.
        for (const auto& entry : *pFormMap) {
            const IGraphicsBRepFace* pFace = nullptr;
            if (!finder.Execute(origin, normal, entry.second, pFace)) continue;
            const auto plane = pPlaneMap->find(assistId);
            if (plane == pPlaneMap->end()) continue;
            const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pDocument->GetElement(plane->second));
            // Leaving here adds no constraint at all, since creation starts only after the
            // collection is complete.
            UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"pRefPlane为空");
            // Only ids are kept, not the face pointer. If two wall face nodes share an assistId
            // and both match the same face of one form, the set holds a single entry and one
            // constraint results.
            alignments.emplace(pPlane->GetElementId(), entry.second, pFace->GetGraphicsNodeId());
        }
    }

    for (const auto& alignment : alignments) {
        const ElementId& planeId = std::get<0>(alignment);
        const ElementId& formId = std::get<1>(alignment);
        const GraphicsNodeId& faceId = std::get<2>(alignment);
        const OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(planeId, GraphicsNodeId(1), 0);
        const OwnerPtr<IGraphicsNodeReference> opFace = IGraphicsNodeReference::Create(formId, faceId, 0);
        const auto* pExtrusion = dynamic_cast<const tfam::FamExtrusion*>(m_pDocument->GetElement(formId));
        // The form map can also hold combinations, which have no extrusion sketch to query, so
        // they are passed over.
        if (!pExtrusion) continue;
        const OwnerPtr<IGraphicsNodeReference> opOrigin = tfam::FamFormUtility::GetOriginNodeReference(pExtrusion, faceId);
        const ElementId sketchId = pExtrusion->GetSketchIdOfFace(faceId);
        const IGraphicsNodeReference* pSecond = opFace.get();
        ElementId sketchPlaneId;
        // A face that reports a sketch is constrained through its origin reference, together with
        // that sketch and its plane. Otherwise the face reference itself is used and both ids stay
        // as default constructed.
        if (sketchId.IsValid()) {
            const auto* pSketch = dynamic_cast<const tfam::FamSketch*>(m_pDocument->GetElement(sketchId));
            UI_WARN_AND_RETURN_UNLESS(pSketch, false, L"pSketch为空");
            pSecond = opOrigin.get();
            sketchPlaneId = pSketch->GetSketchPlaneId();
        }
        tfam::ConstraintUtility::AddGeometryConstraint(m_pDocument, kAlignConstraint, opPlane.get(), pSecond,
                                                       sketchPlaneId, sketchId, Coordinate3d());
    }
    return true;
}

}  // namespace form
