/*
 * Runs the plane nodes of a package section against the planes the document already holds, reusing
 * a match or creating a plane, and records package id to plane id in the helper's map. The
 * constructor reads the wall faces before it gives the finder its context, because that context
 * includes a pointer to them. Do then walks the section node by node and sets the reference type
 * on the resulting plane. For windows and doors it ends by shifting planes along Y onto the wall
 * faces and adding those faces to the same map.
 */
#include "import/foundation/referencePlane/ReferencePlaneConverter.h"

#include <functional>
#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace foundation {
namespace referencePlane {

namespace {

namespace C = BuiltInCategoryUniIdentities;

using ReferencePlaneFinderFactory = std::function<OwnerPtr<IMatchedReferencePlaneFinder>()>;

template <class Finder>
ReferencePlaneFinderFactory FactoryOf() {
    // The new finder is wrapped as the interface type, so factories of different finders fit in
    // one map.
    return [] { return OwnerPtr<IMatchedReferencePlaneFinder>(NewOwnerPtr<Finder>()); };
}

std::vector<IReferencePlane*> DocumentPlanes(IDocument* pDocument) {
    std::vector<IReferencePlane*> planes;
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(pDocument, C::BICU_REFERENCE_PLANE, true))
        if (auto* pPlane = dynamic_cast<IReferencePlane*>(pElement)) planes.push_back(pPlane);
    return planes;
}

bool IsWindowOrDoor(const UniIdentity& category) { return category == C::BICU_WINDOW || category == C::BICU_DOOR; }

}  // namespace

OwnerPtr<IMatchedReferencePlaneFinder> ReferencePlaneConverter::CreateFinder(const UniIdentity& category) {
    static std::unordered_map<UniIdentity, ReferencePlaneFinderFactory> s_registry;
    // The registry is filled on the first call and kept for the process. The finders themselves
    // are new on each call, so one obtained here starts with no state from an earlier pass.
    if (s_registry.empty()) {
        s_registry[C::BICU_BEAM] = FactoryOf<BeamReferencePlaneFinder>();
        s_registry[C::BICU_COLUMN] = FactoryOf<ColumnReferencePlaneFinder>();
        s_registry[C::BICU_DOOR] = FactoryOf<DoorReferencePlaneFinder>();
        s_registry[C::BICU_WINDOW] = FactoryOf<WindowReferencePlaneFinder>();
        s_registry[C::BICU_LINE_FAMILY] = FactoryOf<LineFamilyReferencePlaneFinder>();
        s_registry[C::BICU_AIR_PIPE_FITTINGS] = FactoryOf<DuctFittingReferencePlaneFinder>();
    }
    const auto it = s_registry.find(category);
    if (it != s_registry.end()) return it->second();
    return NewOwnerPtr<PointFamilyReferencePlaneFinder>();
}

// Looks the code up by position: 0 gives 8, 3 gives 6 and 14 gives 1. Codes 9 to 12 and any code
// outside 0 to 14 give 0. The upper bound of the range check must follow the length of the table.
int ReferencePlaneConverter::ConvertReferenceType(int isRef) {
    static const int kTypes[] = {8, 4, 9, 6, 3, 7, 11, 5, 10, 0, 0, 0, 0, 2, 1};
    if (isRef < 0 || isRef > 14) return 0;
    return kTypes[isRef];
}

ReferencePlaneConverter::ReferencePlaneConverter(const UniIdentity& category, IDocument* pDocument, pugi::xml_node xml,
                                                 helper::FoundationHelper* pFoundationHelper,
                                                 IMatchedReferencePlaneFinder* pFinder)
    : m_category(category), m_pDocument(pDocument), m_xml(xml), m_pFinder(pFinder), m_pFoundationHelper(pFoundationHelper) {
    if (IsWindowOrDoor(m_category)) ReadWallPlanarFaces();
    // The finder gets the address of the member map, so this converter has to stay alive while the
    // finder uses it.
    if (m_pFinder) m_pFinder->SetContext(m_pDocument, m_xml, &m_wallPlanarFaces);
}

void ReferencePlaneConverter::ReadWallPlanarFaces() {
    const pugi::xml_node faces = m_xml.child("InterOpToTRAX").child("WallPlanarFaces");
    importXml::ForEachElement(faces, [this](const pugi::xml_node& face) {
        const std::wstring assistId = importXml::Text(face, "assistId");
        if (assistId.empty()) return;
        const WallPlanarFace record{importXml::Point(face, "origin"), importXml::Point(face, "normal")};
        // Faces whose normal does not run along Y are left out, since the later adjustment moves
        // planes along Y alone.
        if (!Vector3dUtils::IsParallel(record.normal, Vector3d::UnitY(), Constants::DOUBLE_EPS)) return;
        // The first face with a given assistId is kept and a repeat is dropped.
        m_wallPlanarFaces.emplace(importXml::Int64(assistId), record);
    });
}

bool ReferencePlaneConverter::Do(const std::wstring& sectionPath) {
    // The list is taken once, before the loop, so planes created during this pass are not in the
    // candidates handed to Find.
    const std::vector<IReferencePlane*> templatePlanes = DocumentPlanes(m_pDocument);
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    // Having nothing to convert counts as success, and it also skips the wall face step at the
    // end.
    if (!section || !importXml::HasElementChild(section) || !m_pFinder || !m_pFoundationHelper) return true;
    RevitIdMap* pMap = m_pFoundationHelper->GetReferencePlaneMap();
    if (!pMap) return true;

    ImportUtility::WriteImportLogLine(L"[族]转换参照平面");
    int total = 0;
    int converted = 0;
    for (pugi::xml_node node = section.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        ++total;
        const int64_t id = importXml::Int64(node, "id");
        const int isRef = importXml::Int(node, "isRef");
        // An ignored plane is counted in the total but gets no map entry: five planes with one
        // ignored are logged as 5 and 4.
        if (m_category == C::BICU_BEAM && m_pFoundationHelper->IsIgnoredBeamRefPlane(node)) continue;
        ElementId planeId = m_pFinder->Find(node, templatePlanes);
        if (!planeId.IsValid()) {
            IReferencePlane* pCreated = m_pFoundationHelper->CreateReferencePlane(node);
            if (!pCreated) {
                ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"[族]参照平面 id:%ld转换失败", id));
                UI_WARN(L"pReferencePlane为空");
                return false;
            }
            planeId = pCreated->GetElementId();
        }
        pMap->emplace(id, planeId);
        auto* pPlane = dynamic_cast<IReferencePlane*>(m_pDocument->GetElement(planeId));
        UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"pReferencePlane为空");
        // A plane matched again takes the later type.
        pPlane->SetReferenceType(ConvertReferenceType(isRef));
        ++converted;
    }
    ImportUtility::WriteImportLogLine(
        StringUtil::FormatWString(L"共%d个参照平面，成功转换了%d个", total, converted));
    // This waits until the loop is done because it changes plane origins, which the finders
    // compare while matching.
    if (IsWindowOrDoor(m_category)) AddWallPlanarFacePlanes();
    return true;
}

void ReferencePlaneConverter::AddWallPlanarFacePlanes() {
    RevitIdMap* pMap = m_pFoundationHelper ? m_pFoundationHelper->GetReferencePlaneMap() : nullptr;
    if (!pMap) return;
    for (const auto& face : m_wallPlanarFaces) {
        const ElementId planeId = AdjustRefPlane2WallPlanarFace(face.second);
        // A face with no plane stays unmapped: later sections take any entry as found.
        if (planeId.IsValid()) pMap->emplace(face.first, planeId);
    }
}

ElementId ReferencePlaneConverter::AdjustRefPlane2WallPlanarFace(const WallPlanarFace& face) {
    for (IReferencePlane* pPlane : DocumentPlanes(m_pDocument)) {
        const Vector3d origin = pPlane->GetOrigin();
        // A positive product means both lie on the same side of Y = 0. A face at Y 100 and a plane
        // at Y 75 give 7500, so the plane moves by 25; a plane at Y -75 or 0 is passed over.
        if (!Vector3dUtils::IsParallel(pPlane->GetNormal(), face.normal, Constants::DOUBLE_EPS) ||
            !(face.origin.Y() * origin.Y() > 0))
            continue;
        MoveUtils::MoveElement(pPlane, Vector3d(0, face.origin.Y() - origin.Y(), 0), nullptr);
        return pPlane->GetElementId();
    }
    return ElementId();
}

}  // namespace referencePlane
}  // namespace foundation
