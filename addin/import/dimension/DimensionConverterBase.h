// The second reading of the "Dimensions" section, one converter per family category: matching
// against the constraints the document holds, resolving references through the id maps, and the
// conversion on sketch curves and reference planes or on form faces.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "import/dimension/DimensionRecord.h"
#include "import/helper/DimensionHelper.h"
#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
}
namespace tfam {
class FamFamilyManager;
class FamDimConstraint;
}  // namespace tfam
namespace helper {
class FoundationHelper;
class FormHelper;
}  // namespace helper
class FormPlacementHelper;

namespace dimension {

// Dimension id to the constraint that already expresses it; the first entry stays.
using ExistingConstraintMap = std::map<int64_t, vexa::ElementId>;
using helper::GraphicsNodeReferences;

/*! What the rearrangement of a form-side reference list knows of each reference. */
struct ReferenceShape {
    vexa::ElementId elementId;
    bool isForm = false;
    bool isPlane = false;
    bool isCurve = false;
    // A form the plane-dimensioned form map holds.
    bool isPlaneDimensioned = false;
};

/*! The new list: each entry a reference of the old list, kept or moved onto the curve its face was
    made from ("origin"); sketchOf names the reference whose form's sketch becomes the context
    (-1 leaves it). */
struct Rearrangement {
    struct Entry {
        size_t index;
        bool origin;
        bool operator==(const Entry& o) const { return index == o.index && origin == o.origin; }
    };
    std::vector<Entry> references;
    int sketchOf = -1;
};

class IDimensionConverter {
public:
    virtual ~IDimensionConverter() = default;
    virtual void Convert(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                         helper::FormHelper* pFormHelper, helper::DimensionHelper* pDimensionHelper,
                         FormPlacementHelper* pPlacementHelper, const pugi::xml_node& section,
                         ExistingConstraintMap& existing) = 0;
    virtual void MatchExistingConstraints(vexa::IDocument* pDocument, pugi::xml_node root,
                                          helper::FoundationHelper* pFoundationHelper, const pugi::xml_node& section,
                                          ExistingConstraintMap& existing) = 0;
    virtual bool PreProcessReferenceIds(vexa::IDocument* pDocument, helper::FoundationHelper* pFoundationHelper,
                                        std::vector<vexa::ElementId>& ids) = 0;
    virtual void PostProcessDimension(vexa::IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                                      const pugi::xml_node& dimension, helper::FoundationHelper* pFoundationHelper) = 0;
    virtual bool ReplaceReferenceIds(vexa::IDocument* pDocument, helper::FoundationHelper* pFoundationHelper,
                                     std::vector<vexa::ElementId>& ids) = 0;
    virtual std::wstring GetRefIdText(const pugi::xml_node& reference) = 0;
    virtual void MatchTemplateConstraints(vexa::IDocument* pDocument, pugi::xml_node root,
                                          helper::FoundationHelper* pFoundationHelper, const pugi::xml_node& section,
                                          ExistingConstraintMap& existing) = 0;
    virtual tfam::FamParameterDefinition* FindParameterDefinition(tfam::FamFamilyManager* pManager,
                                                                  const std::wstring& name) = 0;
};

/*! The shared behaviour of the category converters; holds no data. */
class DimensionConverterBase : public IDimensionConverter {
public:
    // Counts the section's elements and those that made a constraint.
    void Convert(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                 helper::FormHelper* pFormHelper, helper::DimensionHelper* pDimensionHelper,
                 FormPlacementHelper* pPlacementHelper, const pugi::xml_node& section,
                 ExistingConstraintMap& existing) override;
    /*! A dimension whose references all translate through the reference-plane map to exactly
        the references of a constraint of the document is passed over. */
    void MatchExistingConstraints(vexa::IDocument* pDocument, pugi::xml_node root,
                                  helper::FoundationHelper* pFoundationHelper, const pugi::xml_node& section,
                                  ExistingConstraintMap& existing) override;
    bool PreProcessReferenceIds(vexa::IDocument*, helper::FoundationHelper*, std::vector<vexa::ElementId>&) override {
        return false;
    }
    void PostProcessDimension(vexa::IDocument*, helper::DimensionHelper*, const pugi::xml_node&,
                              helper::FoundationHelper*) override {}
    bool ReplaceReferenceIds(vexa::IDocument*, helper::FoundationHelper*, std::vector<vexa::ElementId>&) override {
        return false;
    }
    std::wstring GetRefIdText(const pugi::xml_node& reference) override;
    void MatchTemplateConstraints(vexa::IDocument*, pugi::xml_node, helper::FoundationHelper*, const pugi::xml_node&,
                                  ExistingConstraintMap&) override {}
    // By name.
    tfam::FamParameterDefinition* FindParameterDefinition(tfam::FamFamilyManager* pManager,
                                                          const std::wstring& name) override;

    // True when the element made a constraint, on the sketch side or the form side.
    bool ConvertOneDimension(vexa::IDocument* pDocument, pugi::xml_node root,
                             helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                             helper::DimensionHelper* pDimensionHelper, FormPlacementHelper* pPlacementHelper,
                             const pugi::xml_node& dimension, const std::vector<vexa::ElementId>& ids,
                             const DimensionRecord* pAlternate);
    /*! The element ids of the record's references, all of them or none; the alternate record a
        model-line reference was resolved through, when one was. */
    static std::vector<vexa::ElementId> GetReferenceElementIds(helper::FoundationHelper* pFoundationHelper,
                                                               helper::DimensionHelper* pDimensionHelper,
                                                               int64_t dimensionId, const DimensionRecord*& pAlternate);
    static void ResolveReferenceElementIds(size_t count, const DimensionRecord& record,
                                           helper::FoundationHelper* pFoundationHelper,
                                           helper::DimensionHelper* pDimensionHelper, std::vector<vexa::ElementId>& ids,
                                           const DimensionRecord*& pAlternate);

    // ---- Sketch side ----
    // An alignment of two parallel elements; true when one was made.
    bool HandleConstraintInSketch(vexa::IDocument* pDocument, const std::vector<vexa::ElementId>& ids,
                                  const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId);
    // False when the element is not to be converted (no label, lock or equality; a reporting one).
    static bool ReadParameterValueAndLabel(const pugi::xml_node& dimension, double& value, std::wstring& label);
    static void ComputePosition4DimensionInSketch(vexa::Vector3d& position, const std::wstring& shape, double value,
                                                  const pugi::xml_node& dimension);
    bool HandleCoord4DimensionInSketch(vexa::IDocument* pDocument, int64_t revitSketchPlaneId,
                                       helper::FoundationHelper* pFoundationHelper,
                                       const vexa::ElementId& sketchPlaneId, const std::wstring& rightDirection,
                                       const std::wstring& upDirection, vexa::Coordinate3d& coordinate);
    bool HandleParameterDefinition4DimensionInSketch(vexa::IDocument* pDocument, const std::wstring& label,
                                                     const std::wstring& shape, double value,
                                                     const pugi::xml_node& dimension,
                                                     tfam::FamParameterDefinition*& pDefinition);
    // The converter's definition of that name, else a new Length parameter holding the value.
    tfam::FamParameterDefinition* GetOrCreateLengthParameter(tfam::FamFamilyManager* pManager, const std::wstring& name,
                                                             double value);
    // True when a constraint was made.
    bool HandleDimension4DimensionInSketch(vexa::IDocument* pDocument, const std::wstring& shape,
                                           const tfam::FamParameterDefinition* pDefinition,
                                           const GraphicsNodeReferences& references, const vexa::Vector3d& position,
                                           const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                           const vexa::Coordinate3d& coordinate,
                                           helper::DimensionHelper* pDimensionHelper, const pugi::xml_node& dimension);
    /*! The point type (0 to 2) of a reference to a sketch line: from the package's reference that
        produced the element id, its "type", "id" and "refPoint". */
    static int GetPointIndexOnCurve(pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                                    const pugi::xml_node& reference, const vexa::IElement* pLine,
                                    const vexa::Coordinate3d& coordinate);
    static int64_t GetModelLineSketchPlaneId(pugi::xml_node root, int64_t revitCurveId);
    static vexa::Coordinate3d GetRevitSketchPlaneCoordinate(pugi::xml_node root, int64_t revitSketchPlaneId);
    /*! Angles on form faces: the first form reference is redirected to a new hidden reference
        plane on the face's plane. False, after a warning and with nothing made, for a form
        without a body or without a planar face of the reference's id. */
    static bool HandleFacePlane(vexa::IDocument* pDocument, GraphicsNodeReferences& references);

    // ---- Form side ----
    // True when a constraint was made.
    bool ConvertConstraintOnExtrusion(vexa::IDocument* pDocument, pugi::xml_node root,
                                      helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                                      helper::DimensionHelper* pDimensionHelper, FormPlacementHelper* pPlacementHelper,
                                      const pugi::xml_node& dimension, bool needReverse);
    /*! Appends the reference of one package reference: a mapped element, or the matched face of a
        form. The package reference is appended to the sources in step. */
    void ComputeRefGNode(vexa::IDocument* pDocument, helper::FormHelper* pFormHelper,
                         helper::FoundationHelper* pFoundationHelper, FormPlacementHelper* pPlacementHelper,
                         const pugi::xml_node& reference, vexa::ElementId& sketchId, vexa::ElementId& sketchPlaneId,
                         GraphicsNodeReferences& references, std::vector<pugi::xml_node>& sources);
    static void HandleCoord4ConstraintOnExtrusion(vexa::IDocument* pDocument, const vexa::ElementId& sketchPlaneId,
                                                  const std::wstring& rightDirection, const std::wstring& upDirection,
                                                  vexa::Coordinate3d& coordinate);
    static void ComputePosition4ConstraintOnExtrusion(vexa::Vector3d& position, const std::wstring& shape,
                                                      const std::wstring& start, const std::wstring& end,
                                                      const std::wstring& center, const std::wstring& normal,
                                                      const std::wstring& dirX, const std::wstring& dirY,
                                                      const std::wstring& radius, double value);
    // Which references the form-side constraint takes, and in which sketch.
    static Rearrangement PlanRearrangement(const std::wstring& category, const std::vector<ReferenceShape>& shapes);
    // The plan applied; false when it leaves no references.
    static bool RearrangeReferences4ConstraintOnExtrusion(
        vexa::IDocument* pDocument, helper::DimensionHelper* pDimensionHelper, const std::wstring& category,
        const GraphicsNodeReferences& references, std::vector<pugi::xml_node>& sources,
        GraphicsNodeReferences& newReferences, vexa::ElementId& sketchId, vexa::ElementId& sketchPlaneId);
    static bool AddAlignmentConstraint4Extrusion(vexa::IDocument* pDocument, const GraphicsNodeReferences& references,
                                                 const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                                 const vexa::Coordinate3d& coordinate);
    // True when a constraint was made.
    bool HandleDimension4ConstraintOnExtrusion(vexa::IDocument* pDocument, const std::wstring& shape,
                                               const std::wstring& origin, int64_t dimensionId,
                                               GraphicsNodeReferences& references, const vexa::Vector3d& position,
                                               const tfam::FamParameterDefinition* pDefinition,
                                               const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                               const vexa::Coordinate3d& coordinate,
                                               helper::DimensionHelper* pDimensionHelper,
                                               const pugi::xml_node& dimension);
    // The reference-plane map's valid value, else the curve map's, else invalid.
    static vexa::ElementId FindReferenceElementId(helper::FoundationHelper* pFoundationHelper, int64_t revitId);

private:
    // The failure lines of the four creators, each with the dimension id and the number of references.
    struct FailureLines {
        const wchar_t* angle;
        const wchar_t* diameter;
        const wchar_t* radius;
        const wchar_t* distance;
    };
    // The creator of the shape (a distance for any other); its failure line when it makes nothing.
    static tfam::FamDimConstraint* CreateByShape(vexa::IDocument* pDocument, helper::DimensionHelper* pDimensionHelper,
                                                 const std::wstring& shape, const vexa::Vector3d& position,
                                                 const vexa::Vector3d& distancePosition,
                                                 const vexa::Coordinate3d& coordinate,
                                                 GraphicsNodeReferences& references,
                                                 const tfam::FamParameterDefinition* pDefinition,
                                                 const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId,
                                                 const FailureLines& lines, int64_t id);
    /*! An unlabelled dimension the package locks keeps the value it measures now (a chain in each
        segment); returns the dimension. */
    static tfam::FamDimConstraint* LockWhenLocked(tfam::FamDimConstraint* pMade,
                                                  const tfam::FamParameterDefinition* pDefinition,
                                                  const pugi::xml_node& dimension);
    // The directions replace the system's axes when both are given.
    static void ApplyDirections(vexa::Coordinate3d& coordinate, const std::wstring& right, const std::wstring& up);
    // A creator's failure line with the dimension id and the number of references.
    static void LogFailure(const wchar_t* format, int64_t id, size_t count);
    // Point types of each reference (0; 3 on an arc; on a sketch line from its package reference).
    static void SetPointTypes(vexa::IDocument* pDocument, pugi::xml_node root,
                              helper::FoundationHelper* pFoundationHelper, const std::vector<pugi::xml_node>& sources,
                              GraphicsNodeReferences& references, const vexa::Coordinate3d& coordinate);
};

}  // namespace dimension
