/*
 * Turns the dimension nodes of a section into constraints and dimensions of the family document,
 * in steps that category converters can override. MatchExistingConstraints first records which
 * nodes the document already covers. Convert then walks the section, leaves those out and, for
 * each other node, resolves its references to element ids, lets the category adjust them, builds
 * the result and calls the post step. Resolving relies on the plane and curve maps of the
 * foundation helper and on the records of the dimension helper, so these must be filled
 * beforehand.
 */
#include "import/dimension/DimensionConverterBase.h"

#include <algorithm>

#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"

using namespace vexa;

namespace dimension {

namespace {

// The mapped element of a Revit id; invalid when the map lacks it or holds an invalid id.
ElementId Mapped(const RevitIdMap* pMap, int64_t revitId) {
    // A null map counts as one without the id, so callers can pass on what a helper returned and
    // test the result alone.
    if (!pMap) return ElementId();
    const auto it = pMap->find(revitId);
    return it == pMap->end() ? ElementId() : it->second;
}

// The element ids a constraint or dimension refers to through its references, sorted.
bool ReferenceIdsOf(const IElement* pElement, std::vector<ElementId>& ids) {
    ids.clear();
    if (const auto* pConstraint = dynamic_cast<const tfam::FamConstraint*>(pElement)) {
        // Null references drop out, so the list can be shorter than the constraint's own.
        for (const IGraphicsNodeReference* p : pConstraint->GetReferenceObjects())
            if (p) ids.push_back(p->GetElementId());
    } else if (const auto* pDimension = dynamic_cast<const tfam::FamDimConstraint*>(pElement)) {
        for (const tfam::DimensionReference& r : pDimension->GetReferences()) ids.push_back(r.elementId);
    } else {
        return false;
    }
    // Sorted lists can be compared with == whatever order the references stand in. Duplicates
    // stay, so {4, 4, 9} is not equal to {4, 9}.
    std::sort(ids.begin(), ids.end());
    return true;
}

}  // namespace

// The matching pass reads reference ids through this method, so a converter can override it where
// another attribute holds the id, as doors do for walls.
std::wstring DimensionConverterBase::GetRefIdText(const pugi::xml_node& reference) {
    return importXml::Text(reference, "id");
}

tfam::FamParameterDefinition* DimensionConverterBase::FindParameterDefinition(tfam::FamFamilyManager* pManager,
                                                                              const std::wstring& name) {
    return pManager ? pManager->GetParameterDefinition(name) : nullptr;
}

// Pairs a dimension with a constraint when both refer to the same elements. Example: references
// 200 and 100, mapped to planes 8 and 5, give {5, 8} once sorted and fit a constraint whose sorted
// ids are {5, 8}. Values and labels play no part in this comparison.
void DimensionConverterBase::MatchExistingConstraints(IDocument* pDocument, pugi::xml_node root,
                                                      helper::FoundationHelper* pFoundationHelper,
                                                      const pugi::xml_node& section, ExistingConstraintMap& existing) {
    // Ordered by element id, so among several constraints with equal references the search below
    // settles on the first in that order.
    std::map<ElementId, std::vector<ElementId>> constraints;
    for (const IElement* p : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             pDocument, BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT, false)) {
        std::vector<ElementId> ids;
        if (ReferenceIdsOf(p, ids)) constraints.emplace(p->GetElementId(), ids);
    }
    std::map<int64_t, std::vector<int64_t>> dimensions;
    importXml::ForEachElement(section, [&](const pugi::xml_node& node) {
        std::vector<int64_t> revitIds;
        for (const pugi::xml_node& reference : node.children("Ref"))
            revitIds.push_back(importXml::Int64(GetRefIdText(reference)));
        std::sort(revitIds.begin(), revitIds.end());
        // Of two nodes with the same id the first one is kept.
        dimensions.emplace(importXml::Int64(node, "id"), revitIds);
    });
    const RevitIdMap* pPlanes = pFoundationHelper ? pFoundationHelper->GetReferencePlaneMap() : nullptr;
    for (const auto& dimension : dimensions) {
        // Only a dimension every reference of which is a mapped plane can be one the document holds.
        std::vector<ElementId> translated;
        for (int64_t revitId : dimension.second) {
            const ElementId id = Mapped(pPlanes, revitId);
            if (id.IsValid()) translated.push_back(id);
        }
        // A reference that is not a mapped plane makes the translated list shorter: three
        // references of which one is a curve give two ids, and the dimension is left to the
        // conversion. The test for empty keeps a node without references from matching a
        // constraint without any.
        if (translated.empty() || translated.size() != dimension.second.size()) continue;
        std::sort(translated.begin(), translated.end());
        for (const auto& constraint : constraints) {
            // A matched constraint stays in the list, so two dimensions with the same references
            // both pair with it.
            if (constraint.second != translated) continue;
            existing.emplace(dimension.first, constraint.first);
            break;
        }
    }
    // Called after the comparison by references, so the category's own rule finds those pairs
    // already in existing.
    MatchTemplateConstraints(pDocument, root, pFoundationHelper, section, existing);
}

void DimensionConverterBase::Convert(IDocument* pDocument, pugi::xml_node root,
                                     helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                                     helper::DimensionHelper* pDimensionHelper, FormPlacementHelper* pPlacementHelper,
                                     const pugi::xml_node& section, ExistingConstraintMap& existing) {
    int total = 0;
    int converted = 0;
    importXml::ForEachElement(section, [&](const pugi::xml_node& node) {
        ++total;
        const int64_t id = importXml::Int64(node, "id");
        // This leaves the lambda and not the walk, so the next node follows. The skipped dimension
        // still counts in total but not in converted.
        if (existing.count(id)) return;
        const DimensionRecord* pAlternate = nullptr;
        // pAlternate can come back pointing into the dimension helper's record map, so that record
        // must stay in place until ConvertOneDimension is done with it.
        std::vector<ElementId> ids = GetReferenceElementIds(pFoundationHelper, pDimensionHelper, id, pAlternate);
        PreProcessReferenceIds(pDocument, pFoundationHelper, ids);
        const bool made = ConvertOneDimension(pDocument, root, pFoundationHelper, pFormHelper, pDimensionHelper,
                                              pPlacementHelper, node, ids, pAlternate);
        PostProcessDimension(pDocument, pDimensionHelper, node, pFoundationHelper);
        // Only what made a constraint counts as converted.
        if (made) ++converted;
    });
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d种点式族模板，成功转换了%d个", total, converted));
}

// Gives either one id for each reference of the record, in the record's order, or none at all. An
// empty list does not end the conversion: unless the shape is Diameter or Radial,
// ConvertOneDimension takes the node to the extrusion path.
std::vector<ElementId> DimensionConverterBase::GetReferenceElementIds(helper::FoundationHelper* pFoundationHelper,
                                                                      helper::DimensionHelper* pDimensionHelper,
                                                                      int64_t dimensionId,
                                                                      const DimensionRecord*& pAlternate) {
    // Cleared here and again wherever a resolved list is rejected, so that the values of another
    // dimension are not applied without the ids they belong to.
    pAlternate = nullptr;
    const DimensionRecordMap* pRecords = pDimensionHelper ? pDimensionHelper->GetDimensionRecordMap() : nullptr;
    if (!pRecords || !pFoundationHelper) return {};
    const auto it = pRecords->find(dimensionId);
    if (it == pRecords->end()) return {};
    const DimensionRecord& record = it->second;
    const size_t n = record.references.size();
    // A radius or diameter with a single reference is looked up among the curves alone. With two
    // or more references it goes the same way as the other shapes.
    if ((record.shape == DimensionShape_Radial || record.shape == DimensionShape_Diameter) && n == 1) {
        const ElementId id = Mapped(pFoundationHelper->GetCurveMap(), record.references[0].id);
        return id.IsValid() ? std::vector<ElementId>{id} : std::vector<ElementId>{};
    }
    if (n < 2) return {};
    std::vector<ElementId> ids;
    ResolveReferenceElementIds(n, record, pFoundationHelper, pDimensionHelper, ids, pAlternate);
    // The count differs when a reference stayed unresolved, or when more than one plane was
    // borrowed for it. Ids and references could then no longer be paired by position, so the list
    // is dropped.
    if (ids.size() != n) {
        pAlternate = nullptr;
        return {};
    }
    // The same element at the same point twice spans no distance. The same element at two
    // different points is kept, as with the two ends of one line.
    if (ids[0] == ids[1] && Vector3dUtils::IsEqual(record.references[0].refPoint, record.references[1].refPoint)) {
        pAlternate = nullptr;
        return {};
    }
    return ids;
}

// Appends the ids found and reports nothing about those it could not find; the caller detects them
// by comparing the size of the list with count.
void DimensionConverterBase::ResolveReferenceElementIds(size_t count, const DimensionRecord& record,
                                                        helper::FoundationHelper* pFoundationHelper,
                                                        helper::DimensionHelper* pDimensionHelper,
                                                        std::vector<ElementId>& ids,
                                                        const DimensionRecord*& pAlternate) {
    const RevitIdMap* pPlanes = pFoundationHelper->GetReferencePlaneMap();
    const RevitIdMap* pCurves = pFoundationHelper->GetCurveMap();
    // Planes may be borrowed from other dimensions when the first two references are both model
    // lines. For any other mix, an unmapped reference stays unresolved.
    const bool modelLines = record.references.size() >= 2 && record.references[0].kind == ReferenceKind_ModelLine &&
                            record.references[1].kind == ReferenceKind_ModelLine;
    for (size_t i = 0; i < count && i < record.references.size(); ++i) {
        const DimensionReference& reference = record.references[i];
        // A wall is looked up under its assisting id, every other kind under its own id.
        const int64_t key = reference.kind == ReferenceKind_Wall ? reference.assistId : reference.id;
        // An entry with an invalid id is no plane found.
        ElementId id = Mapped(pPlanes, key);
        // Planes come before curves, so an id present in both maps resolves to the plane.
        if (!id.IsValid()) id = Mapped(pCurves, key);
        if (id.IsValid()) {
            ids.push_back(id);
            continue;
        }
        if (!modelLines || !pDimensionHelper->GetDimensionRecordMap()) continue;
        for (const auto& entry : *pDimensionHelper->GetDimensionRecordMap()) {
            const DimensionRecord& other = entry.second;
            if (other.shape != DimensionShape_Linear) continue;
            const auto hasKey = [key](const DimensionReference& r) { return r.id == key; };
            if (std::none_of(other.references.begin(), other.references.end(), hasKey)) continue;
            for (const DimensionReference& r : other.references) {
                // The line itself is passed over, as are references that are not planes and planes
                // without a mapped element.
                if (r.id == key || r.kind != ReferenceKind_ReferencePlane) continue;
                const ElementId plane = Mapped(pPlanes, r.id);
                if (!plane.IsValid()) continue;
                ids.push_back(plane);
                // If several records supply a plane, the one visited last remains.
                pAlternate = &other;
                break;
            }
        }
    }
}

bool DimensionConverterBase::ConvertOneDimension(IDocument* pDocument, pugi::xml_node root,
                                                 helper::FoundationHelper* pFoundationHelper,
                                                 helper::FormHelper* pFormHelper,
                                                 helper::DimensionHelper* pDimensionHelper,
                                                 FormPlacementHelper* pPlacementHelper, const pugi::xml_node& dimension,
                                                 const std::vector<ElementId>& ids, const DimensionRecord* pAlternate) {
    UI_WARN_AND_RETURN_UNLESS(dimension, false, L"dimensionNode为空");
    DimensionCategoryKind category =
        helper::DimensionHelper::GetDimensionCategoryKind(importXml::Text(dimension, "category"));
    const std::wstring shape = importXml::Text(dimension, "dimShape");
    const bool needReverse = StringUtil::ToBool(importXml::Text(dimension, "needReverse"));
    // A distance needs two elements, so with fewer the node is tried as a constraint on an
    // extrusion. Diameter and Radial get by with one curve and go on below.
    if (ids.size() < 2 && shape != L"Diameter" && shape != L"Radial")
        return ConvertConstraintOnExtrusion(pDocument, root, pFoundationHelper, pFormHelper, pDimensionHelper,
                                            pPlacementHelper, dimension, needReverse);
    ElementId sketchId, sketchPlaneId;
    if (pFoundationHelper) pFoundationHelper->IsInSketch(ids, sketchId, sketchPlaneId);
    // Happens before the category is examined, so the sketch is also switched off for a node that
    // ends in false below. This method does not switch it back on.
    if (sketchId.IsValid())
        if (auto* pSketch = dynamic_cast<tfam::FamSketch*>(DocUtil::GetElement(pDocument, sketchId)))
            pSketch->SetSwitchedOn(false);
    // Has to precede the branches: once a plane was borrowed, the lending record decides whether a
    // constraint or a dimension is built, whatever the node's own category says.
    if (pAlternate) category = pAlternate->category;
    if (category == DimensionCategoryKind_Constraint)
        return HandleConstraintInSketch(pDocument, ids, sketchId, sketchPlaneId);
    if (category != DimensionCategoryKind_Dimension) return false;

    double value = -1.0;
    std::wstring label;
    if (!ReadParameterValueAndLabel(dimension, value, label)) return false;
    Vector3d position;
    ComputePosition4DimensionInSketch(position, shape, value, dimension);
    const std::wstring revitPlaneText = importXml::Text(dimension, "sketchPlaneId");
    // A missing attribute gives -1, since reading the empty text as a number would give 0.
    int64_t revitSketchPlaneId = revitPlaneText.empty() ? -1 : importXml::Int64(revitPlaneText);
    // Overrides what was just read from the node, because the ids now describe the lending
    // dimension. It must stand before the coordinate and the parameter are worked out, which use
    // the plane id, the label and the value. Shape and directions still come from the node.
    if (pAlternate) {
        value = pAlternate->value;
        label = pAlternate->label;
        position = pAlternate->position;
        revitSketchPlaneId = pAlternate->sketchPlaneId;
    }
    Coordinate3d coordinate;
    HandleCoord4DimensionInSketch(pDocument, revitSketchPlaneId, pFoundationHelper, sketchPlaneId,
                                  importXml::Text(dimension, "rightDirection"),
                                  importXml::Text(dimension, "upDirection"), coordinate);
    // The package references in reading order stand behind the ids, one each.
    std::vector<pugi::xml_node> sources;
    importXml::ForEachElement(dimension, [&](const pugi::xml_node& child) { sources.push_back(child); });
    // Reversing comes before the cut to the number of ids, as it decides which nodes remain:
    // children A, B, C with two ids leave C, B when reversed and A, B otherwise. With too few
    // children, resize fills up with empty nodes.
    if (needReverse) std::reverse(sources.begin(), sources.end());
    sources.resize(ids.size());
    GraphicsNodeReferences references;
    // One reference for each id in the same order, so that index j means the same item in ids,
    // sources and references.
    for (const ElementId& id : ids) references.push_back(IGraphicsNodeReference::Create(id, GraphicsNodeId(1), 0));
    SetPointTypes(pDocument, root, pFoundationHelper, sources, references, coordinate);
    tfam::FamParameterDefinition* pDefinition = nullptr;
    HandleParameterDefinition4DimensionInSketch(pDocument, label, shape, value, dimension, pDefinition);
    return HandleDimension4DimensionInSketch(pDocument, shape, pDefinition, references, position, sketchPlaneId,
                                             sketchId, coordinate, pDimensionHelper, dimension);
}

// Changes the references in place and joins them to their XML nodes by index. The coordinate must
// be filled before the call, since the point on a line is worked out with it.
void DimensionConverterBase::SetPointTypes(IDocument* pDocument, pugi::xml_node root,
                                           helper::FoundationHelper* pFoundationHelper,
                                           const std::vector<pugi::xml_node>& sources,
                                           GraphicsNodeReferences& references, const Coordinate3d& coordinate) {
    for (size_t j = 0; j < references.size(); ++j) {
        if (!references[j]) continue;
        const IElement* pElement = DocUtil::GetElement(pDocument, references[j]->GetElementId());
        // Stays 0 for an element that is neither a sketch line nor a sketch arc, such as a
        // reference plane.
        int type = 0;
        if (dynamic_cast<const tfam::Fam2DSketchArc*>(pElement))
            type = 3;
        else if (dynamic_cast<const tfam::Fam2DSketchLine*>(pElement))
            type = GetPointIndexOnCurve(root, pFoundationHelper, j < sources.size() ? sources[j] : pugi::xml_node(),
                                        pElement, coordinate);
        references[j]->SetGraphicsNodeReferenceType(type);
    }
}

// Looks up planes before curves, in the same order as ResolveReferenceElementIds, but takes the id
// as given: walls are not redirected to their assisting id, and no plane is borrowed. The result
// is invalid when neither map has the id.
ElementId DimensionConverterBase::FindReferenceElementId(helper::FoundationHelper* pFoundationHelper, int64_t revitId) {
    if (!pFoundationHelper) return ElementId();
    const ElementId plane = Mapped(pFoundationHelper->GetReferencePlaneMap(), revitId);
    return plane.IsValid() ? plane : Mapped(pFoundationHelper->GetCurveMap(), revitId);
}

}  // namespace dimension
