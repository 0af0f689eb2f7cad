/*
 * Translates ids and names from the import package into objects of the host document. The lookups
 * go through maps that Init receives and other import steps share, so an id is found only after
 * the step that creates its element has entered it. Results come back through reference arguments
 * with a bool, or as a pointer that is null on a miss. An unknown id is an ordinary miss without a
 * warning; a missing document, or a mapped sketch that cannot be fetched, warns in some lookups.
 */
#include "import/helper/FoundationHelper.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace helper {

FoundationHelper* FoundationHelper::Get() {
    static FoundationHelper s_helper;
    return &s_helper;
}

// Six arguments in a row have the same map pointer type, so a swapped pair would compile and send
// lookups to the wrong map. None of the pointers is owned; they have to stay valid for the whole
// import.
void FoundationHelper::Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
                            RevitIdMap* pReferencePlaneMap, RevitIdMap* pSketchMap, RevitIdMap* pSketchPlaneMap,
                            RevitIdMap* pPath3DMap, RevitIdMap* pCurveMap, RevitIdMap* pProfileFamilyTypeMap) {
    m_pCategory = pCategory;
    m_pDocument = pDocument;
    m_xml = xml;
    m_pReferencePlaneMap = pReferencePlaneMap;
    m_pSketchMap = pSketchMap;
    m_pSketchPlaneMap = pSketchPlaneMap;
    m_pPath3DMap = pPath3DMap;
    m_pCurveMap = pCurveMap;
    m_pProfileFamilyTypeMap = pProfileFamilyTypeMap;
    // Has to stay last: the call takes no arguments, so whatever it reads from the helper must
    // already belong to the new import.
    m_genericOffset = GenericOriginOffset();
}

// Exact, case-sensitive match over a short table. Several names may share a category:
// "OST_Columns" and "OST_StructuralColumns" both give the column category. A name not in the
// table, such as "OST_Furniture", falls back to the point family, so the caller cannot tell an
// unknown name from a real point family.
vexa::UniIdentity FoundationHelper::GetBuiltInCategoryByRevitName(const std::wstring& name) {
    namespace C = vexa::BuiltInCategoryUniIdentities;
    struct Row {
        const wchar_t* revitName;
        const vexa::UniIdentity& category;
    };
    static const Row kRows[] = {
        {L"OST_Walls", C::BICU_WALL},
        {L"OST_Windows", C::BICU_WINDOW},
        {L"OST_Doors", C::BICU_DOOR},
        {L"OST_Stairs", C::BICU_STAIR},
        {L"OST_Columns", C::BICU_COLUMN},
        {L"OST_StructuralColumns", C::BICU_COLUMN},
        {L"OST_BeamAnalytical", C::BICU_BEAM},
        {L"OST_Roofs", C::BICU_ROOF},
        {L"OST_Floors", C::BICU_FLOOR},
        {L"OST_Railings", C::BICU_RAILING},
        {L"OST_GenericModel_Line", C::BICU_LINE_FAMILY},
        {L"OST_DuctFitting_Elbow", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Tee", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Cross", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Transition", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_ProfileFamilies", C::BICU_PROFILE},
    };
    for (const Row& row : kRows)
        if (name == row.revitName) return row.category;
    return C::BICU_POINT_FAMILY;
}

// ---- Lookups ----

bool FoundationHelper::GetSketch(int64_t revitSketchId, ElementId& sketchId, ElementId& sketchPlaneId) const {
    if (!m_pSketchMap) return false;
    const auto it = m_pSketchMap->find(revitSketchId);
    if (it == m_pSketchMap->end()) return false;
    // Written before the sketch is fetched, so after the warning below the caller holds a new
    // sketch id but its old plane id. Use the two only when the result is true.
    sketchId = it->second;
    const auto* pSketch = m_pDocument ? dynamic_cast<tfam::FamSketch*>(m_pDocument->GetElement(sketchId)) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pSketch, false, L"pSketch为空");
    sketchPlaneId = pSketch->GetSketchPlaneId();
    return true;
}

// Returns the mapped id without fetching the element, unlike GetSketch, so true does not prove
// that the path still exists in the document. On a miss pathId keeps its value.
bool FoundationHelper::FindPath3D(int64_t revitPathId, ElementId& pathId) const {
    if (!m_pPath3DMap) return false;
    const auto it = m_pPath3DMap->find(revitPathId);
    if (it == m_pPath3DMap->end()) return false;
    pathId = it->second;
    return true;
}

// The map leads to a family type, not to an instance, so each successful call places another
// instance of that type. An unknown id, or an element that is no instance type, gives null without
// a warning.
IInstance* FoundationHelper::CreateProfileFamilyInstance(int64_t revitProfileId) const {
    if (!m_pDocument || !m_pProfileFamilyTypeMap) return nullptr;
    const auto it = m_pProfileFamilyTypeMap->find(revitProfileId);
    if (it == m_pProfileFamilyTypeMap->end()) return nullptr;
    auto* pType = dynamic_cast<InstanceType*>(m_pDocument->GetElement(it->second));
    if (!pType) return nullptr;
    return CreateInstanceUtility::CreateFamilyInstance(pType, true, 0, true);
}

// Ids that are not sketch curves are passed over, and the last sketch curve in the list decides.
// For a wall, a curve of sketch 7 and a curve of sketch 9, sketch 9 is returned.
bool FoundationHelper::IsInSketch(const std::vector<ElementId>& ids, ElementId& sketchId,
                                  ElementId& sketchPlaneId) const {
    UI_WARN_AND_RETURN_UNLESS(m_pDocument, false, L"m_pDoc为空");
    for (const ElementId& id : ids) {
        const auto* pCurve = dynamic_cast<const tfam::FamSketchCurve*>(m_pDocument->GetElement(id));
        if (!pCurve) continue;
        sketchId = pCurve->GetSketchId();
        if (!sketchId.IsValid()) continue;
        // A sketch that cannot be fetched leaves the plane as it was.
        if (const auto* pSketch = dynamic_cast<const tfam::FamSketch*>(m_pDocument->GetElement(sketchId)))
            sketchPlaneId = pSketch->GetSketchPlaneId();
    }
    // Tests the arguments themselves, so valid ids passed in count as a result when no curve is
    // found. Callers should start with invalid ids.
    return sketchId.IsValid() && sketchPlaneId.IsValid();
}

bool FoundationHelper::IsIdInSketch(const ElementId& id, ElementId& sketchId, ElementId& sketchPlaneId) const {
    return IsInSketch({id}, sketchId, sketchPlaneId);
}

// Works on the document passed in, not on the one from Init. Only planes the host reports as
// visible for this coordinate are candidates, and the first with exactly this name wins.
IReferencePlane* FoundationHelper::GetReferencePlane(IDocument* pDocument, const Coordinate3d& coordinate,
                                                     const std::wstring& name) const {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDoc为空");
    std::vector<IReferencePlane*> planes;
    ReferencePlaneUtils::GetVisibleReferencePlanes(pDocument, coordinate, planes);
    for (IReferencePlane* pPlane : planes)
        if (pPlane->GetName() == name) return pPlane;
    return nullptr;
}

bool FoundationHelper::FindModelLineNode(int64_t revitId, pugi::xml_node& node) const {
    // The path is relative, so the node given to Init has to be the parent of the "InterOpToTRAX"
    // element, for instance the document node.
    const pugi::xml_node lines = m_xml.select_node("InterOpToTRAX/ModelLines").node();
    if (!lines) return false;
    for (pugi::xml_node child = lines.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the elements are children too and are skipped before the id is
        // read.
        if (child.type() != pugi::node_element || importXml::Int64(child, "id") != revitId) continue;
        node = child;
        break;
    }
    // Tests the caller's node, which is assigned only on a match; it has to be passed in empty for
    // the result to mean that the line was found.
    return !node.empty();
}

}  // namespace helper
