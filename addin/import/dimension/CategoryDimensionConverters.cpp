/*
 * Fits the shared dimension conversion to beams, columns, doors and windows by overriding single
 * steps of it. While existing constraints are matched, the door converter can pair one more
 * dimension with a constraint, and Convert then skips that dimension. For the dimensions that are
 * converted, the column converter exchanges a level id before anything is built and picks the
 * parameter a label binds to, and the beam converter adds a further constraint afterwards. The
 * converters here hold no fields, so what one step passes to the next travels in the arguments.
 */
#include "import/dimension/CategoryDimensionConverters.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace dimension {

namespace {

// The label of a dimension constraint or of a distance-ratio constraint; null for none.
const FamilyParameterDefinition* LabelOf(const IDocument* pDocument, const IElement* pElement) {
    // The id starts out invalid and stays so for an element of neither type, which leads to null
    // without a document lookup.
    ElementId labelId;
    if (const auto* pDimension = dynamic_cast<const tfam::FamDimConstraint*>(pElement))
        labelId = pDimension->GetLabelId();
    else if (const auto* pRatio = dynamic_cast<const tfam::FamDistanceRatioConstraint*>(pElement))
        labelId = pRatio->GetLabelId();
    return labelId.IsValid() ? dynamic_cast<const FamilyParameterDefinition*>(DocUtil::GetElement(pDocument, labelId))
                             : nullptr;
}

}  // namespace

bool BeamDimensionConverter::IsTwoEqualSegments(const pugi::xml_node& dimension) {
    // Elements alone are counted, so comments or text between the tags do not disturb the test.
    // Two segments lie between three references, hence the three children.
    int children = 0;
    importXml::ForEachElement(dimension, [&](const pugi::xml_node&) { ++children; });
    return importXml::Int64(dimension, "segments") == 2 &&
           StringUtil::ToBool(importXml::Text(dimension, "segsEqual")) && children == 3;
}

void BeamDimensionConverter::PostProcessDimension(IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                                                  const pugi::xml_node& dimension,
                                                  helper::FoundationHelper* pFoundationHelper) {
    // Convert calls this for each dimension it does not skip, whether or not a constraint came of
    // it, so the equality chain does not depend on the dimension itself having been built.
    if (IsTwoEqualSegments(dimension))
        PostProcessConstraint4Beam(pDocument, pDimensionHelper, dimension, pFoundationHelper);
}

void BeamDimensionConverter::PostProcessConstraint4Beam(IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                                                        const pugi::xml_node& dimension,
                                                        helper::FoundationHelper* pFoundationHelper) {
    const Vector3d position = importXml::Point(dimension, "origin");
    const int64_t revitPlaneId = importXml::Int64(dimension, "sketchPlaneId");
    ElementId sketchPlaneId;
    // A null helper or an unmapped plane leaves sketchPlaneId invalid. The chain is placed on the
    // geometry of a FamSketchPlane, so without one the method gives up at the warning, before any
    // reference is collected.
    const RevitIdMap* pPlanes = pFoundationHelper ? pFoundationHelper->GetSketchPlaneMap() : nullptr;
    if (pPlanes && pPlanes->count(revitPlaneId)) sketchPlaneId = pPlanes->at(revitPlaneId);
    const auto* pSketchPlane = dynamic_cast<const tfam::FamSketchPlane*>(DocUtil::GetElement(pDocument, sketchPlaneId));
    UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
    GraphicsNodeReferences references;
    // Only planes count: views and other elements share these names.
    for (const wchar_t* name : {L"左右中心", L"中心(左/右)", L"右"}) {
        // A name contributes a reference when exactly one reference plane bears it. With two
        // planes of the same name nothing tells which is meant, so the name is passed over. The
        // references keep the order of the names.
        std::vector<const IElement*> planes;
        for (const IElement* p : DocUtil::GetElementsByName(pDocument, name))
            if (dynamic_cast<const IReferencePlane*>(p)) planes.push_back(p);
        if (planes.size() == 1)
            references.push_back(IGraphicsNodeReference::Create(planes[0]->GetElementId(), GraphicsNodeId(1), 0));
    }
    if (!pDimensionHelper) return;
    tfam::FamMultiDistanceDimension* pChain = pDimensionHelper->CreateDistanceConstraint(
        position, pSketchPlane->GetPlane(), references, nullptr, ElementId(), ElementId());
    if (pChain) pChain->SetToEQConstraint(true);
}

// Exchanges at most one id, in place, and returns true when it did. The length and order of the
// list must stay as they are, because the conversion pairs ids with XML references by position.
// Example: {7, 12}, where 7 is the base level and 30 the plane of type 5, becomes {30, 12}.
bool ColumnDimensionConverter::ReplaceReferenceIds(IDocument* pDocument, helper::FoundationHelper* pFoundationHelper,
                                                   std::vector<ElementId>& ids) {
    const RevitIdMap* pPlanes = pFoundationHelper ? pFoundationHelper->GetReferencePlaneMap() : nullptr;
    if (!pPlanes) return false;
    const std::wstring baseLevel = CARVEL_TR(L"基础标高");
    for (ElementId& id : ids) {
        const auto* pLevel = dynamic_cast<const Level_Deprecated*>(DocUtil::GetElement(pDocument, id));
        if (!pLevel || pLevel->GetName() != baseLevel) continue;
        for (const auto& entry : *pPlanes) {
            const auto* pPlane = dynamic_cast<const IReferencePlane*>(DocUtil::GetElement(pDocument, entry.second));
            if (!pPlane || pPlane->GetReferenceType() != 5) continue;
            id = pPlane->GetElementId();
            return true;
        }
    }
    return false;
}

tfam::FamParameterDefinition* ColumnDimensionConverter::FindParameterDefinition(tfam::FamFamilyManager* pManager,
                                                                                const std::wstring& name) {
    // The built-in lookups below call the manager directly, so null has to be caught here and not
    // just in the base method.
    if (!pManager) return nullptr;
    // The comparison is exact and comes before the lookup by name: "b" goes to the built-in width
    // even if the family has a parameter "b" of its own, while "B" is looked up by name.
    if (name == L"b" || name == L"宽度")
        return pManager->GetParameterDefinition(GetParamDef_RectSectionWidthBuiltInParameter());
    if (name == L"h" || name == L"深度")
        return pManager->GetParameterDefinition(GetParamDef_RectSectionHeightBuiltInParameter());
    // Any other name is the family's own parameter of that name, when it has one.
    return DimensionConverterBase::FindParameterDefinition(pManager, name);
}

// The matching pass looks ids up by this text. A wall with id 100 and assistId 205 yields "205",
// the same key that ResolveReferenceElementIds takes for walls, so both passes find the same
// element.
std::wstring DoorDimensionConverter::GetRefIdText(const pugi::xml_node& reference) {
    return importXml::Text(reference, importXml::Text(reference, "type") == L"Wall" ? "assistId" : "id");
}

// Matches by label where the base matches by references, so a height dimension can be recognised
// even when its references are not all mapped planes. It records at most one pair.
void DoorDimensionConverter::MatchTemplateConstraints(IDocument* pDocument, pugi::xml_node root,
                                                      helper::FoundationHelper*, const pugi::xml_node& section,
                                                      ExistingConstraintMap& existing) {
    const std::vector<IElement*> constraints =
        DocUtil::GetElementsByCategoryExceptFamilyAndType(pDocument, BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT, false);
    const UniIdentity height = GetParamDef_DoorOrWindowHeightBuiltInParameter();
    // The path is relative, so root has to be the node directly above InterOpToTRAX.
    const pugi::xpath_node_set parameters = root.select_nodes("InterOpToTRAX/FamilyTypes/FamilyType/familyParameter");
    for (pugi::xml_node dimension = section.first_child(); dimension; dimension = dimension.next_sibling()) {
        if (dimension.type() != pugi::node_element) continue;
        const std::wstring label = importXml::Text(dimension, "paramLabel");
        if (label.empty()) continue;
        for (const pugi::xpath_node& parameter : parameters) {
            const std::wstring bp = importXml::Text(parameter.node(), "bp");
            // Both conditions must hold, regardless of letter case: a dimension labelled "Height"
            // fits a parameter named "HEIGHT" if its bp is one of the two heights, but not if its
            // bp is anything else.
            if (StrICmp(importXml::Text(parameter.node(), "name"), label) != 0 ||
                (StrICmp(bp, L"FURNITURE_HEIGHT") != 0 && StrICmp(bp, L"DOOR_HEIGHT") != 0))
                continue;
            for (const IElement* pConstraint : constraints) {
                const FamilyParameterDefinition* pLabel = LabelOf(pDocument, pConstraint);
                if (!pLabel || pLabel->GetParameterUid() != height) continue;
                existing.emplace(importXml::Int64(dimension, "id"), pConstraint->GetElementId());
                // Leaves all three loops at once, as one height dimension is all that is looked
                // for.
                return;
            }
        }
    }
}

}  // namespace dimension
