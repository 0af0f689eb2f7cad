// The dimension converters of the family categories: the generic one, and those of beams,
// columns, doors and windows with what sets them apart.
#pragma once

#include "import/dimension/DimensionConverterBase.h"

namespace dimension {

class GenericDimensionConverter : public DimensionConverterBase {
public:
    bool PreProcessReferenceIds(vexa::IDocument* pDocument, helper::FoundationHelper* pFoundationHelper,
                                std::vector<vexa::ElementId>& ids) override {
        return ReplaceReferenceIds(pDocument, pFoundationHelper, ids);
    }
};

/*! Adds an equality dimension across the template's centre planes to a two-segment equality dimension. */
class BeamDimensionConverter : public GenericDimensionConverter {
public:
    void PostProcessDimension(vexa::IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                              const pugi::xml_node& dimension, helper::FoundationHelper* pFoundationHelper) override;
    // "segments" 2, "segsEqual" true and exactly three child elements.
    static bool IsTwoEqualSegments(const pugi::xml_node& dimension);
    static void PostProcessConstraint4Beam(vexa::IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                                           const pugi::xml_node& dimension,
                                           helper::FoundationHelper* pFoundationHelper);
};

/*! Ties dimensions on the base level to the template's plane of reference type 5 and binds the
    section labels to the built-in section parameters. */
class ColumnDimensionConverter : public GenericDimensionConverter {
public:
    bool ReplaceReferenceIds(vexa::IDocument* pDocument, helper::FoundationHelper* pFoundationHelper,
                             std::vector<vexa::ElementId>& ids) override;
    // "b" and "宽度" the section width, "h" and "深度" the section height, else by name.
    tfam::FamParameterDefinition* FindParameterDefinition(tfam::FamFamilyManager* pManager,
                                                          const std::wstring& name) override;
};

/*! Reads wall references through their assisting id and recognises the template's height dimension. */
class DoorDimensionConverter : public GenericDimensionConverter {
public:
    std::wstring GetRefIdText(const pugi::xml_node& reference) override;
    void MatchTemplateConstraints(vexa::IDocument* pDocument, pugi::xml_node root,
                                  helper::FoundationHelper* pFoundationHelper, const pugi::xml_node& section,
                                  ExistingConstraintMap& existing) override;
};

class WindowDimensionConverter : public DoorDimensionConverter {};

}  // namespace dimension
