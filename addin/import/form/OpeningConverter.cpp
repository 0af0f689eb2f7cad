/*
 * Turns a node's list of straight edges into a void extrusion. Build looks up the sketch and its
 * plane, turns the edges into one running chain, draws a sketch line for each and joins
 * neighbouring ends before the sketch is extruded. The foundation helper supplies sketches and
 * curves, the form helper the extrusion, and their id maps tie imported ids to the elements made
 * here. Placement by sill height is a separate step on the finished form.
 */
#include "import/form/OpeningConverter.h"

#include <utility>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"

using namespace vexa;

namespace form {

namespace {

struct Edge {
    int64_t id;
    Vector3d start;
    Vector3d end;
};

// A gap of up to the tolerance still counts as touching, so small rounding differences between
// neighbouring edges do not make them look separate.
bool IsApart(const Vector3d& a, const Vector3d& b) { return (a - b).Length() > Constants::DOUBLE_EPS; }

// Each edge turned so that it starts where the one before ends; the first turned when its end
// meets neither end of the second.
void OrientIntoChain(std::vector<Edge>& edges) {
    if (edges.size() < 2) return;
    // The loop below relies on the end of the first edge, so its direction is settled first. With
    // (1,0)-(0,0) followed by (1,0)-(1,1), the end (0,0) meets neither end of the second edge, so
    // the first becomes (0,0)-(1,0) and the second stays as it is.
    if (IsApart(edges[0].end, edges[1].start) && IsApart(edges[0].end, edges[1].end))
        std::swap(edges[0].start, edges[0].end);
    // Only directions change here, so the edges must already be listed in the order in which they
    // follow one another.
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        if (IsApart(edges[i + 1].start, edges[i].end)) std::swap(edges[i + 1].start, edges[i + 1].end);
}

}  // namespace

bool OpeningConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换洞口");
}

tfam::FamForm* OpeningConverter::Build(const pugi::xml_node& node) {
    ElementId sketchId, sketchPlaneId;
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    if (!m_pFoundationHelper->GetSketch(importXml::Int64(node, "sketchId"), sketchId, sketchPlaneId)) return nullptr;
    const auto* pSketchPlane = dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(sketchPlaneId));
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane, nullptr, L"无法获得pSketchPlane");
    const Coordinate3d plane = pSketchPlane->GetPlane();

    std::vector<Edge> edges;
    importXml::ForEachElement(node, [&](const pugi::xml_node& child) {
        edges.push_back({importXml::Int64(child, "id"), importXml::Point(child, "start"), importXml::Point(child, "end")});
    });
    // One edge bounds nothing.
    if (edges.size() < 2) {
        LogFailure(L"[族] 洞口 id:%ld转换失败", node);
        return nullptr;
    }
    OrientIntoChain(edges);

    RevitIdMap* pCurveMap = m_pFoundationHelper->GetCurveMap();
    ElementId first, previous;
    for (size_t i = 0; i < edges.size(); ++i) {
        const tfam::Fam2DSketchLine* pLine =
            m_pFoundationHelper->Create2DSketchLine(edges[i].start, edges[i].end, sketchId, sketchPlaneId);
        UI_WARN_AND_RETURN_UNLESS(pLine, nullptr, L"无法获得pFamLine");
        const ElementId current = pLine->GetElementId();
        // The first line has no predecessor to join, so its id is kept for the closing join after
        // the loop.
        if (i == 0) first = current;
        else if (previous.IsValid() && current.IsValid())
            m_pFoundationHelper->JoinCurveEnds(previous, current, sketchId, sketchPlaneId, plane);
        if (pCurveMap) pCurveMap->emplace(edges[i].id, current);
        previous = current;
    }
    // Three edges and more close back to the first.
    if (edges.size() >= 3 && previous.IsValid() && first.IsValid())
        m_pFoundationHelper->JoinCurveEnds(previous, first, sketchId, sketchPlaneId, plane);

    tfam::FamExtrusion* pExtrusion = m_pFormHelper->CreateExtrusion(-500.0, 500.0, sketchId, sketchPlaneId);
    if (!pExtrusion) {
        LogFailure(L"[族] 洞口 id:%ld转换失败", node);
        return nullptr;
    }
    RevitIdMap* pFormMap = m_pFormHelper->GetFormMap();
    if (pFormMap) pFormMap->emplace(importXml::Int64(node, "id"), pExtrusion->GetElementId());
    // Set before the regeneration, so that the element is regenerated with the flag in place.
    pExtrusion->SetIsSubstraction(true);
    RegenerateElement(pExtrusion->GetElementId());
    return pExtrusion;
}

bool OpeningConverter::AssociateParameters(const pugi::xml_node&, tfam::FamForm*) { return true; }

// A missing placement helper counts as a failure, not as a form that needs no move.
bool OpeningConverter::PostProcessForm(tfam::FamForm* pForm) {
    return m_pPlacementHelper && m_pPlacementHelper->MoveByDefaultSillHeight(pForm);
}

bool OpeningConverter::FinishSection() { return true; }

}  // namespace form
