// Constraint records of a family: what holds geometry together (coincident ends, parallel and
// perpendicular lines, an end aligned to a plane), kept as elements that name their references.
#pragma once

#include <memory>
#include <vector>

#include "vexa/Element.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/ModelElements.h"
#include "vexa/Snap.h"

namespace vexa {
class IDocument;
}

namespace tfam {

// Constraint types of the family solver.
enum EnConstraintType : int {
    ECT_Parallel = 5,
    ECT_Perpendicular = 8,
    ECT_Coincident = 12,
    ECT_Alignment = 20
};

// Which point of a referenced curve a constraint or dimension means: the curve itself, its start,
// its end or its centre (the values of vexa::GraphicsNodeReferenceType).
enum EnDimRefType : int { EDRT_Node = 0, EDRT_StartPoint = 1, EDRT_EndPoint = 2, EDRT_CenterPoint = 3 };

/*! A constraint: its type, the references it ties (an element, or a node of its graphics with a
    point type), the sketch and sketch plane it belongs to (invalid outside a sketch) and the
    coordinates of the plane it was made in. Deleted with any element it refers to. */
class FamConstraint : public vexa::ElementOf<FamConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamConstraint";
    FamConstraint() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) {}

    // An EnConstraintType.
    int GetConstraintType() const { return m_constraintType; }
    // The references, in the order they were given.
    std::vector<const vexa::IGraphicsNodeReference*> GetReferenceObjects() const;
    vexa::ElementId GetSketchPlaneId() const { return m_sketchPlaneId; }
    vexa::ElementId GetSketchId() const { return m_sketchId; }
    const vexa::Coordinate3d& GetCoordinate() const { return m_coordinate; }
    // The family parameter definition that labels it; invalid for none.
    vexa::ElementId GetLabelId() const { return m_labelId; }
    // False for an id that names no family parameter definition of the document.
    virtual bool SetLabel(const vexa::ElementId& definitionId);

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override { return id != m_labelId; }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    friend class ConstraintUtility;
    vexa::ElementId m_labelId;
    int m_constraintType = 0;
    std::vector<std::shared_ptr<const vexa::IGraphicsNodeReference>> m_references;
    vexa::ElementId m_sketchPlaneId;
    vexa::ElementId m_sketchId;
    vexa::Coordinate3d m_coordinate;
};

/*! A ratio of distances that a label drives; it keeps its label only and ties no geometry. */
class FamDistanceRatioConstraint : public vexa::ElementOf<FamDistanceRatioConstraint, FamConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamDistanceRatioConstraint";
    FamDistanceRatioConstraint() = default;
    static FamDistanceRatioConstraint* Create(vexa::IDocument* pDocument, const vexa::ElementId& labelId);
};

/*! Makes constraint records in the document's open transaction. Each refuses (null, with a
    developer warning, nothing added) a type it does not know, a missing reference, a reference
    to an element the document lacks or to a node its graphics lack, and a sketch or sketch plane
    id that names no element. */
class ConstraintUtility {
public:
    // A constraint of the type between two references.
    static FamConstraint* AddGeometryConstraint(vexa::IDocument* pDocument, int constraintType,
                                                const vexa::IGraphicsNodeReference* pFirstReference,
                                                const vexa::IGraphicsNodeReference* pSecondReference,
                                                const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                                const vexa::Coordinate3d& coordinate);
    // The same over any number of references.
    static FamConstraint* AddConstraint(vexa::IDocument* pDocument, int constraintType,
                                        const std::vector<const vexa::IGraphicsNodeReference*>& references,
                                        const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                        const vexa::Coordinate3d& coordinate);
    /*! A coincident constraint (ECT_Coincident) outside any sketch between a point (EnDimRefType)
        of the node of one element and a point of the node of another. */
    static FamConstraint* AddCoincidentConstraintOutOfSketch(vexa::IDocument* pDocument,
                                                             const vexa::Coordinate3d& coordinate,
                                                             const vexa::ElementId& firstId, int firstEnd,
                                                             const vexa::GraphicsNodeId& firstNode,
                                                             const vexa::ElementId& secondId, int secondEnd,
                                                             const vexa::GraphicsNodeId& secondNode);
    /*! Solves the document with the references held where they are (each with its point type,
        EnDimRefType); a SolveResultCode (see tfam/Solver.h). */
    static int IsSatisfyConstraintCondition(vexa::IDocument* pDocument,
                                            const std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>& references,
                                            const std::vector<int>& referenceTypes);
    /*! Whether editing tools must leave the element where it is: pinned by the user, or in a family
        document one of the planes the solver keeps fixed (the template's centre planes, levels). */
    static bool ElementIsPinned(const vexa::IElement* pElement);
    /*! Shows the symbols of the constraints and dimensions among the elements and of those that
        refer to them, in every view of the document (display state: no transaction). */
    static void ShowConstraintSymbolOfElements(const vexa::IDocument* pDocument, const std::vector<vexa::ElementId>& ids);
    // Those whose symbols are shown, in id order; one deleted since is left out.
    static std::vector<vexa::ElementId> GetConstraintsWithSymbolShown(const vexa::IDocument* pDocument);
    // The constraints that refer to the element, by id.
    static std::vector<FamConstraint*> GetConstraintsOfElement(const vexa::IDocument* pDocument,
                                                               const vexa::ElementId& elementId);
};

class AddSnapConstraintUtility {
public:
    /*! Ties one end (EDRT_StartPoint or EDRT_EndPoint) of a curve element (its curve node) to what
        the snap hit: coincident with an end point, aligned to a plane, aligned to each of two
        crossing planes. False, adding nothing, for no snap, another end, or a refused constraint. */
    static bool AddSnapConstraintOutOfSketch(vexa::IDocument* pDocument, const vexa::ElementId& elementId, int end,
                                             const vexa::ISnap* pSnap, const vexa::Coordinate3d& coordinate);
};

}  // namespace tfam
