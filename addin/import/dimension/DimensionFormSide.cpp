// Dimensions and alignments on faces of forms: each face moved onto the profile curve it was made
// from where one side of the dimension is a face, so that the constraint lies in a sketch.
#include <algorithm>

#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/ImportXml.h"
#include "import/dimension/DimensionConverterBase.h"
#include "import/form/MatchedFaceFinder.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace dimension {

namespace {

// The form side takes two categories: OST_Constraints ends in an alignment, OST_Dimensions in a
// dimension. The test runs twice in ConvertConstraintOnExtrusion, first to choose the id checks,
// later to turn away every other category.
bool IsFormOrConstraintCategory(const std::wstring& category) {
    return category == L"OST_Constraints" || category == L"OST_Dimensions";
}

// The sketch a reference onto a profile curve (or a face of a form) lies in.
ElementId SketchOfReference(IDocument* pDocument, const IGraphicsNodeReference& origin,
                            const IGraphicsNodeReference& face) {
    // The profile curve decides first, because it names its sketch directly. Only when the origin
    // reference is not on a sketch curve is the extrusion asked which sketch the face came from.
    if (const auto* pCurve =
            dynamic_cast<const tfam::FamSketchCurve*>(DocUtil::GetElement(pDocument, origin.GetElementId())))
        return pCurve->GetSketchId();
    const auto* pExtrusion =
        dynamic_cast<const tfam::FamExtrusion*>(DocUtil::GetElement(pDocument, face.GetElementId()));
    // The last id of the path is the face, since ComputeRefGNode builds paths as body, then face.
    // With an empty path, or a form that is not an extrusion, the result is an invalid id.
    const GraphicsNodeIdPath& path = face.GetGraphicsNodeIdPath();
    return pExtrusion && !path.empty() ? pExtrusion->GetSketchIdOfFace(path.back()) : ElementId();
}

// Rebuilds the reference from its element id, node path and type, and carries nothing else over.
// The source list holds owning pointers and is const in the rearrangement, so entries are copied,
// not moved.
OwnerPtr<IGraphicsNodeReference> Copy(const IGraphicsNodeReference& r) {
    return IGraphicsNodeReference::Create(r.GetElementId(), r.GetGraphicsNodeIdPath(),
                                          r.GetGraphicsNodeReferenceType());
}

}  // namespace

// Works in a fixed order: resolve each child to a reference, build the coordinate system, move
// faces onto their profile curves, set point types, then create the constraint. Each step reads
// what the earlier ones left in references, sources, sketchId and sketchPlaneId. Returns false
// both when the dimension does not belong to the form side and when nothing could be made.
bool DimensionConverterBase::ConvertConstraintOnExtrusion(IDocument* pDocument, pugi::xml_node root,
                                                          helper::FoundationHelper* pFoundationHelper,
                                                          helper::FormHelper* pFormHelper,
                                                          helper::DimensionHelper* pDimensionHelper,
                                                          FormPlacementHelper* pPlacementHelper,
                                                          const pugi::xml_node& dimension, bool needReverse) {
    UI_WARN_AND_RETURN_UNLESS(dimension, false, L"dimensionNode为空");
    const RevitIdMap* pFormMap = pFormHelper ? pFormHelper->GetFormMap() : nullptr;
    if (!pFormMap) return false;
    std::vector<pugi::xml_node> children;
    importXml::ForEachElement(dimension, [&](const pugi::xml_node& child) { children.push_back(child); });
    // At least one child must name an imported form by its id; otherwise the dimension has no form
    // side and is left before anything is created.
    if (std::none_of(children.begin(), children.end(),
                     [&](const pugi::xml_node& c) { return pFormMap->count(importXml::Int64(c, "id")) > 0; }))
        return false;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pFamilyManager为空");
    auto text = [&](const char* name) { return importXml::Text(dimension, name); };
    const std::wstring category = text("category"), shape = text("dimShape"), label = text("paramLabel"),
                       valueText = text("paramValue");
    if (IsFormOrConstraintCategory(category)) {
        std::vector<int64_t> ids;
        // Children without an id are left out of the count, so an element with two children of
        // which one has no id is refused below.
        for (const pugi::xml_node& c : children)
            if (!importXml::Text(c, "id").empty()) ids.push_back(importXml::Int64(c, "id"));
        if (ids.size() < 2) return false;
        // Two leading references with the same id are refused when that id is a form: ids 70, 70
        // stop here if 70 is in the form map, while 70, 71 go on.
        if (ids[0] == ids[1] && pFormMap->count(ids[0])) return false;
    }
    const int64_t dimensionId = importXml::Int64(text("id"));
    // The -1.0 only marks a missing value. It cannot end up in a parameter, because one is
    // requested only when both the value text and the label are present.
    const double value = valueText.empty() ? -1.0 : importXml::Double(valueText);
    Vector3d position;
    ComputePosition4ConstraintOnExtrusion(position, shape, text("start"), text("end"), text("center"), text("normal"),
                                          text("dirX"), text("dirY"), text("radius"), value);
    tfam::FamParameterDefinition* pDefinition = nullptr;
    if (!valueText.empty() && !label.empty()) pDefinition = GetOrCreateLengthParameter(pManager, label, value);
    if (!IsFormOrConstraintCategory(category)) return false;

    // Reversed before the references are resolved, so that references and sources both come out in
    // the reversed order. The order matters later: PlanRearrangement picks by position which of
    // two forms moves onto its curve.
    if (needReverse) std::reverse(children.begin(), children.end());
    ElementId sketchId, sketchPlaneId;
    GraphicsNodeReferences references;
    std::vector<pugi::xml_node> sources;
    // A child that cannot be resolved adds nothing, so the list may be shorter than children. The
    // later steps go by the number of references, not of children.
    for (const pugi::xml_node& child : children)
        ComputeRefGNode(pDocument, pFormHelper, pFoundationHelper, pPlacementHelper, child, sketchId, sketchPlaneId,
                        references, sources);
    Coordinate3d coordinate;
    HandleCoord4ConstraintOnExtrusion(pDocument, sketchPlaneId, text("rightDirection"), text("upDirection"),
                                      coordinate);
    GraphicsNodeReferences rearranged;
    RearrangeReferences4ConstraintOnExtrusion(pDocument, pDimensionHelper, category, references, sources, rearranged,
                                              sketchId, sketchPlaneId);
    // Has to follow the rearrangement, which replaces the reference objects and reorders sources
    // with them; point types set earlier would sit on discarded objects.
    SetPointTypes(pDocument, root, pFoundationHelper, sources, rearranged, coordinate);
    // An alignment needs exactly two references. The count can fall below that when a child was
    // not resolved or a face had no origin curve.
    if (category == L"OST_Constraints")
        return rearranged.size() == 2 &&
               AddAlignmentConstraint4Extrusion(pDocument, rearranged, sketchPlaneId, sketchId, coordinate);
    return HandleDimension4ConstraintOnExtrusion(pDocument, shape, text("origin"), dimensionId, rearranged, position,
                                                 pDefinition, sketchPlaneId, sketchId, coordinate, pDimensionHelper,
                                                 dimension);
}

// Looks the reference up among the forms first and falls back to the reference-plane and curve
// maps. The sketch outputs are filled only on the fallback path; for a form they are set later, by
// the rearrangement.
void DimensionConverterBase::ComputeRefGNode(IDocument* pDocument, helper::FormHelper* pFormHelper,
                                             helper::FoundationHelper* pFoundationHelper,
                                             FormPlacementHelper* pPlacementHelper, const pugi::xml_node& reference,
                                             ElementId& sketchId, ElementId& sketchPlaneId,
                                             GraphicsNodeReferences& references, std::vector<pugi::xml_node>& sources) {
    const std::wstring assist = importXml::Text(reference, "assistId");
    // assistId takes precedence over id as the lookup key; id serves only when assistId is absent
    // or empty.
    const int64_t key = importXml::Int64(assist.empty() ? importXml::Text(reference, "id") : assist);
    const RevitIdMap* pFormMap = pFormHelper->GetFormMap();
    const auto form = pFormMap->find(key);
    if (form == pFormMap->end()) {
        const ElementId id = FindReferenceElementId(pFoundationHelper, key);
        if (!id.IsValid()) return;
        // The first mapped element that lies in a sketch settles the sketch for the whole
        // dimension; later ones are not asked once sketchId is valid. The lookup uses the mapped
        // id, before ReplaceReferenceIds may change it.
        if (!sketchId.IsValid() && pFoundationHelper) pFoundationHelper->IsIdInSketch(id, sketchId, sketchPlaneId);
        // ReplaceReferenceIds works on a list in place, hence the one-element vector. An override
        // must leave at least one id in it, since front() is read without a check; the base
        // version changes nothing.
        std::vector<ElementId> ids{id};
        ReplaceReferenceIds(pDocument, pFoundationHelper, ids);
        references.push_back(IGraphicsNodeReference::Create(ids.front(), GraphicsNodeId(1), 0));
        sources.push_back(reference);
        return;
    }
    const std::wstring origin = importXml::Text(reference, "origin"), normal = importXml::Text(reference, "normal");
    // A face is found by a point on it and its normal, so without both texts the reference is
    // dropped. PointOrZero would otherwise stand in a zero vector and the search would run on
    // false data.
    if (origin.empty() || normal.empty()) return;
    const IGraphicsBRepFace* pFace = nullptr;
    if (!form::MatchedFaceFinderFromTransformedFormMaybeWithoutBox(pDocument, pPlacementHelper)
             .Execute(importXml::PointOrZero(origin), importXml::PointOrZero(normal), form->second, pFace) ||
        !pFace)
        return;
    const auto* pForm = dynamic_cast<const tfam::FamForm*>(DocUtil::GetElement(pDocument, form->second));
    const IGraphicsBRepBody* pBody = pForm ? pForm->GetGraphicsBRepBody() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pBody, L"pBody 为空？");
    // The path goes from body to face. SketchOfReference and the rearrangement both take the face
    // id from its end, so the order must stay.
    references.push_back(IGraphicsNodeReference::Create(
        form->second, GraphicsNodeIdPath{pBody->GetGraphicsNodeId(), pFace->GetGraphicsNodeId()}, 0));
    sources.push_back(reference);
}

// Starts from the default system, takes the sketch plane's when there is one, then lets the given
// directions replace the axes. If the id is valid but names no sketch plane, it warns and leaves
// the default system, without applying the directions.
void DimensionConverterBase::HandleCoord4ConstraintOnExtrusion(IDocument* pDocument, const ElementId& sketchPlaneId,
                                                               const std::wstring& right, const std::wstring& up,
                                                               Coordinate3d& coordinate) {
    coordinate = Coordinate3d();
    if (sketchPlaneId.IsValid()) {
        const auto* pPlane = dynamic_cast<const tfam::FamSketchPlane*>(DocUtil::GetElement(pDocument, sketchPlaneId));
        UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"pSketchPlane为空");
        coordinate = pPlane->GetPlane();
    }
    ApplyDirections(coordinate, right, up);
}

// Only the Angular shape gets a computed position; for the others it stays at the default vector.
// The text position is placed midway along the arc.
void DimensionConverterBase::ComputePosition4ConstraintOnExtrusion(Vector3d& position, const std::wstring& shape,
                                                                   const std::wstring& start, const std::wstring&,
                                                                   const std::wstring& center,
                                                                   const std::wstring& normal, const std::wstring&,
                                                                   const std::wstring&, const std::wstring&,
                                                                   double value) {
    position = Vector3d();
    if (shape != L"Angular") return;
    // The start point is turned about the normal through the center by half the angle: a value of
    // 1.2 turns it by 0.6, which puts it in the middle between the two sides.
    position = Vector3dUtils::RotatePointAroundAxis(importXml::PointOrZero(start), importXml::PointOrZero(center),
                                                    importXml::PointOrZero(normal), value * 0.5);
}

// Decides from the shapes alone, without touching the document. An entry with origin set means the
// face is replaced by its profile curve; the entry order becomes the order of the new list. A plan
// without entries means the combination is not supported.
Rearrangement DimensionConverterBase::PlanRearrangement(const std::wstring& category,
                                                        const std::vector<ReferenceShape>& shapes) {
    using E = Rearrangement::Entry;
    Rearrangement plan;
    const size_t n = shapes.size();
    // Only pairs and triples have rules. Any other count, such as the single reference of a
    // radius, passes through unchanged, in order and without a new sketch.
    if (n != 2 && n != 3) {
        for (size_t i = 0; i < n; ++i) plan.references.push_back({i, false});
        return plan;
    }
    auto set = [&plan](std::vector<E> references, int sketchOf) {
        plan.references = std::move(references);
        plan.sketchOf = sketchOf;
        return plan;
    };
    // A triple is accepted only as one plane and two faces of the same form, in any of the three
    // orders. Both faces move to their curves, the plane stays, and the order is kept because it
    // is the order of the chain. For form 5, plane 9, form 5 the plan is 0 moved, 1 kept, 2 moved,
    // with the sketch taken from reference 0.
    if (n == 3) {
        const ReferenceShape &r0 = shapes[0], &r1 = shapes[1], &r2 = shapes[2];
        if (r0.isForm && r1.isPlane && r2.isForm && r2.elementId == r0.elementId)
            return set({{0, true}, {1, false}, {2, true}}, 0);
        if (r0.isPlane && r1.isForm && r2.isForm && r2.elementId == r1.elementId)
            return set({{0, false}, {1, true}, {2, true}}, 1);
        if (r0.isForm && r1.isForm && r2.isPlane && r1.elementId == r0.elementId)
            return set({{0, true}, {1, true}, {2, false}}, 0);
        return plan;
    }
    const ReferenceShape &r0 = shapes[0], &r1 = shapes[1];
    // Two faces of one form both move to their curves, which puts the dimension inside that form's
    // own sketch. The same element twice that is not a form gives an empty plan.
    if (r0.elementId == r1.elementId) return r0.isForm ? set({{0, true}, {1, true}}, 0) : plan;
    if (!r0.isForm && !r1.isForm) return plan;
    if (r0.isForm != r1.isForm) {
        // f is the index of the form and o that of the other reference. For plane, form this gives
        // f = 1 and o = 0, so the new list starts with the form whatever the original order was.
        const size_t f = r0.isForm ? 0 : 1, o = 1 - f;
        if (shapes[o].isPlane) return set({{f, true}, {o, false}}, static_cast<int>(f));
        // Against a sketch curve the face itself is kept, and -1 leaves the sketch that was found
        // for the curve while the references were resolved.
        if (shapes[o].isCurve) return set({{f, false}, {o, false}}, -1);
        return plan;
    }
    const bool in0 = r0.isPlaneDimensioned, in1 = r1.isPlaneDimensioned;
    if (category == L"OST_Constraints") {
        // With two forms, one moves onto its curve and the other stays a face; the moved one
        // supplies the sketch and comes first. The first form moves unless it alone is
        // plane-dimensioned, in which case the second moves: in0 true and in1 false gives 1 moved,
        // 0 kept.
        if (in0 == in1 || in1) return set({{0, true}, {1, false}}, 0);
        return set({{1, true}, {0, false}}, 1);
    }
    if (category == L"OST_Dimensions") {
        // The tie falls the other way than for alignments: when both or neither are
        // plane-dimensioned, the second form moves. The original order is kept in both cases, and
        // only the moved index changes.
        if (in1 && !in0) return set({{0, true}, {1, false}}, 0);
        return set({{0, false}, {1, true}}, 1);
    }
    return plan;
}

// Classifies each reference by its element, asks PlanRearrangement for the plan and carries it
// out. newReferences and sources are rebuilt together so that index k means the same reference in
// both; sketchId and sketchPlaneId change only when the plan names a reference to take the sketch
// from.
bool DimensionConverterBase::RearrangeReferences4ConstraintOnExtrusion(
    IDocument* pDocument, helper::DimensionHelper* pDimensionHelper, const std::wstring& category,
    const GraphicsNodeReferences& references, std::vector<pugi::xml_node>& sources,
    GraphicsNodeReferences& newReferences, ElementId& sketchId, ElementId& sketchPlaneId) {
    newReferences.clear();
    const PlaneDimensionedFormMap* pPlaneForms =
        pDimensionHelper ? pDimensionHelper->GetPlaneDimensionedFormMap() : nullptr;
    std::vector<ReferenceShape> shapes;
    for (const OwnerPtr<IGraphicsNodeReference>& op : references) {
        const IElement* pElement = DocUtil::GetElement(pDocument, op->GetElementId());
        ReferenceShape shape;
        shape.elementId = op->GetElementId();
        shape.isForm = dynamic_cast<const tfam::FamForm*>(pElement) != nullptr;
        shape.isPlane = dynamic_cast<const IReferencePlane*>(pElement) != nullptr;
        shape.isCurve = dynamic_cast<const tfam::FamSketchCurve*>(pElement) != nullptr;
        // Without a helper or a map no form counts as plane-dimensioned, and the tie rules of the
        // plan apply.
        shape.isPlaneDimensioned = shape.isForm && pPlaneForms && pPlaneForms->count(shape.elementId) > 0;
        shapes.push_back(shape);
    }
    const Rearrangement plan = PlanRearrangement(category, shapes);
    std::vector<pugi::xml_node> newSources;
    for (size_t k = 0; k < plan.references.size(); ++k) {
        const Rearrangement::Entry& entry = plan.references[k];
        const IGraphicsNodeReference& reference = *references[entry.index];
        OwnerPtr<IGraphicsNodeReference> opNew = Copy(reference);
        if (entry.origin) {
            const auto* pForm =
                dynamic_cast<const tfam::FamForm*>(DocUtil::GetElement(pDocument, reference.GetElementId()));
            const GraphicsNodeIdPath& path = reference.GetGraphicsNodeIdPath();
            opNew = pForm && !path.empty() ? tfam::FamFormUtility::GetOriginNodeReference(pForm, path.back()) : nullptr;
            // A face without an origin curve is dropped with its source, so the new list can be
            // shorter than the plan. The skip also precedes the sketch update, which dereferences
            // opNew.
            if (!opNew) continue;
        }
        if (plan.sketchOf >= 0 && entry.index == static_cast<size_t>(plan.sketchOf)) {
            // Must come before the move below, which empties opNew.
            sketchId = SketchOfReference(pDocument, *opNew, reference);
            if (const auto* pSketch = dynamic_cast<const tfam::FamSketch*>(DocUtil::GetElement(pDocument, sketchId)))
                sketchPlaneId = pSketch->GetSketchPlaneId();
        }
        newReferences.push_back(std::move(opNew));
        newSources.push_back(entry.index < sources.size() ? sources[entry.index] : pugi::xml_node());
    }
    // Replaced only after the loop, since the loop still reads the old list by the old indices.
    sources = newSources;
    return !newReferences.empty();
}

bool DimensionConverterBase::AddAlignmentConstraint4Extrusion(IDocument* pDocument,
                                                              const GraphicsNodeReferences& references,
                                                              const ElementId& sketchPlaneId, const ElementId& sketchId,
                                                              const Coordinate3d& coordinate) {
    if (references.size() != 2) return false;
    const IGraphicsNodeReference* pFirst = references[0].get();
    const IGraphicsNodeReference* pSecond = references[1].get();
    // When a sketch line is paired with a reference plane, the plane is passed first and the line
    // second. Only the local pointers are swapped; the list itself keeps its order.
    if (dynamic_cast<const tfam::Fam2DSketchLine*>(DocUtil::GetElement(pDocument, pFirst->GetElementId())) &&
        dynamic_cast<const IReferencePlane*>(DocUtil::GetElement(pDocument, pSecond->GetElementId())))
        std::swap(pFirst, pSecond);
    return tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, pFirst, pSecond,
                                                          sketchPlaneId, sketchId, coordinate) != nullptr;
}

bool DimensionConverterBase::HandleDimension4ConstraintOnExtrusion(
    IDocument* pDocument, const std::wstring& shape, const std::wstring& origin, int64_t dimensionId,
    GraphicsNodeReferences& references, const Vector3d& position, const tfam::FamParameterDefinition* pDefinition,
    const ElementId& sketchPlaneId, const ElementId& sketchId, const Coordinate3d& coordinate,
    helper::DimensionHelper* pDimensionHelper, const pugi::xml_node& dimension) {
    if (!pDimensionHelper) return false;
    // From three references on, the result is a distance chain whatever the shape says; the shape
    // chooses the creator only for shorter lists.
    if (references.size() >= 3) {
        tfam::FamMultiDistanceDimension* pChain = pDimensionHelper->CreateDistanceConstraint(
            position, coordinate, references, pDefinition, sketchId, sketchPlaneId);
        // The equality flag is set before the lock is handled, and only on a chain that was really
        // made.
        if (pChain && importXml::Text(dimension, "segsEqual") == L"True") pChain->SetToEQConstraint(true);
        return LockWhenLocked(pChain, pDefinition, dimension) != nullptr;
    }
    // The order must match the fields of FailureLines: angle, diameter, radius, distance. Each
    // format takes the dimension id first and the number of references second.
    static const FailureLines s_lines = {L"[族]角度约束 id:%ld转换失败，其约束应用对象个数为:%d",
                                         L"[族]直径约束 id:%ld转换失败, 其约束应用对象个数为:%d",
                                         L"[族]半径约束 id:%ld转换失败, 其约束应用对象个数为:%d",
                                         L"[族]距离约束 id:%ld转换失败, 其约束应用对象个数为:%d"};
    // A distance is placed at the package's origin when it gives one; position, computed only for
    // angles, is the fallback.
    return LockWhenLocked(CreateByShape(pDocument, pDimensionHelper, shape, position,
                                        origin.empty() ? position : importXml::PointOrZero(origin), coordinate,
                                        references, pDefinition, sketchId, sketchPlaneId, s_lines, dimensionId),
                          pDefinition, dimension) != nullptr;
}

}  // namespace dimension
