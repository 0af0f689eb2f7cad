// Editing elements: copies (within a document and into another), rotations and deletions, with
// the checks every editing tool shares. Moving lives with vexa::MoveUtils (tfam/Sketch.h).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Curve3d.h"
#include "vexa/Geometry.h"
#include "vexa/Matrix4d.h"

namespace vexa {

class ICurveElement;
class IDocument;
class IElement;
class IGraphicsNodeReference;
class IPlane;

class EditingUtils {
public:
    /*! Why the element may not be edited: a view, a type (or a family), or a pinned element
        (tfam::ConstraintUtility::ElementIsPinned), in words naming it; empty when it may. The verb
        says what the edit does ("移动", "旋转", "复制", "删除"). */
    static std::wstring RefusalOf(const IElement* pElement, const std::wstring& verb);
    // Neither a view nor a type: a copy may be made of it (pinned or not).
    static bool CanBeCopied(const IElement* pElement);
    // The element's name in a message: its name, else its kind and id.
    static std::wstring NameOf(const IElement* pElement);
    /*! In a family document, solves with the edited elements held where they are; false with the
        solver's text when it fails. True at once in a project. */
    static bool SolveAfterEdit(IDocument* pDocument, const std::vector<ElementId>& editedIds, std::wstring* pErrorText);
    /*! Gives the curve element the curve in world coordinates, in the open transaction: onto its
        plane when it lies on one (every point within LENGTH_EPS of it), else as its free curve.
        False, with the reason, for a curve off the plane or a refused change. */
    static bool SetWorldCurve(ICurveElement* pCurveElement, const IDocument* pDocument, const ICurve3d& curve,
                              std::wstring* pErrorText);
};

class ElementCopyUtils {
public:
    /*! What a copy of the ids takes along, the ids first, in order, then by id: a form's sketches
        and paths, a sketch's plane and curves, a sketch plane's sketch, a path's curves, what an
        element takes with it when deleted (a wall's windows), and the constraints and dimensions
        among them. Missing ids are left out. */
    static std::vector<ElementId> CollectElementsToCopy(const IDocument* pSource, const std::vector<ElementId>& ids);
    /*! Copies the ids with what they take along (CollectElementsToCopy) into the target's open
        transaction; the target may be the source. A copy refers to the copies of what its
        original referred to; a reference outside the copy keeps its element in the same
        document, and in another one the element the id map gives, else none. The id map comes
        with the caller's entries (a family and its types loaded into the target) and goes back
        with every original's copy. Copies are never pinned; instances keep their family, type
        and values. The copies of the ids themselves, in order, go into the copies. False, with
        the reason, for no document, no transaction, a missing id, or an element no copy may be
        made of (a view, a type); nothing is copied then. */
    static bool CopyElements(const IDocument* pSource, const std::vector<ElementId>& ids, IDocument* pTarget,
                             std::map<ElementId, ElementId>& idMap, std::vector<ElementId>& copies,
                             std::wstring* pErrorText);
};

class RotateUtils {
public:
    /*! Turns the elements by the angle (radians, counter-clockwise about the axis) about the axis
        through the centre, in the document's open transaction: what MoveUtils::MoveElements moves,
        each kind as it moves (curves within their planes, so the axis must stand across them;
        levels stay), an instance turning its own axes too. Refused and ended as MoveElements. */
    static bool RotateElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& centre,
                               const Vector3d& axis, double angle, std::wstring* pErrorText);
};

/*! The names of the views a deletion of the element removes with it (a level's plans, a view
    itself); false when it removes none. */
class IDeletedViewNames {
public:
    virtual ~IDeletedViewNames() = default;
    virtual bool GetViewNames(std::vector<std::wstring>& names) const = 0;
};

/*! What a deletion takes: the ids asked for, with the elements that go with them. The two further
    sets are kept for the callers and change nothing here. */
class IElementDeletionContext {
public:
    virtual ~IElementDeletionContext() = default;
    static OwnerPtr<IElementDeletionContext> CreateElementDeletionContext(IDocument* pDocument,
                                                                          const std::set<ElementId>& ids,
                                                                          const std::set<ElementId>& kept,
                                                                          const std::set<ElementId>& extra);
    virtual IDocument* GetDocument() const = 0;
    virtual const std::set<ElementId>& GetElementIds() const = 0;
};

class DeleteUtils {
public:
    /*! Deletes the ids in their order in the document's open transaction, each with what goes with
        it: its constraints and dimensions, a level's views, a sketch plane's sketch, a sketch's
        curves, a form's sketches, a wall's hosted instances. False, with one line per refusal in
        the failures, for a missing id, a pinned element or one the document must keep; the caller
        rolls back. Ids the context does not hold are deleted too. */
    static bool DeleteElements(IDocument* pDocument, const IElementDeletionContext* pContext,
                               const std::vector<ElementId>& ids, std::vector<std::wstring>& failures);
    // The component that names the views deleted with the element; null for an element of none.
    static OwnerPtr<IDeletedViewNames> GetDeletedViewNames(const IElement* pElement);
};

namespace DocUtil {
// DeleteUtils::DeleteElements over the one element; false with the reasons joined.
bool DeleteElement(IDocument* pDocument, const ElementId& id, std::wstring* pErrorText = nullptr);
}  // namespace DocUtil

// ---- Alignment, mirror and linear array ----

// Why an alignment was refused.
enum EnAlignmentOperationErrors : int {
    AOE_Unsupported = 0,      // a pair it cannot align
    AOE_Perpendicular = 1,    // the two stand at right angles
    AOE_NotPerpendicularToSketchPlane = 2  // the first plane is not perpendicular to a sketch line's plane
};

class AlignmentUtils {
public:
    /*! Moves the element of the second reference, in the open transaction, so that its line, plane
        or planar face lies on the first's line, plane or face (an end, types 1 and 2, onto it; an
        arc or a cylinder onto the other's axis); a line-like element (model, reference or sketch
        line) stands the distance off it, on the side it came from, within the work plane when one
        is given. In a family document the alignment is kept: an alignment constraint to a plane
        or face, or, when the distance is not 0, locked distances from it to the line's two ends. Nothing is solved: the caller
        checks the constraints. False, with the error and nothing changed, for a pair it cannot
        align, a pinned element or a view. */
    static bool AlignGraphicsNodeReference(IDocument* pDocument, const IPlane* pWorkPlane,
                                           const IGraphicsNodeReference& first, const IGraphicsNodeReference& second,
                                           double distance, EnAlignmentOperationErrors& error, double tolerance);
};

class MirrorUtils {
public:
    /*! Mirrors the elements by the transform (a reflection, Matrix4d::MakeMirror), each once, in
        the open transaction: with copy, mirrored copies (ElementCopyUtils) whose ids go to the
        results, the elements staying; without, the elements themselves, their ids the results.
        Curves, planes and sketch planes (with their sketches' curves) are reflected, forms with
        their sketches and paths, levels by their height; an instance stands at its mirrored
        point with its X and Z axes mirrored (its own geometry keeps its hand). In a family document
        the solve ends it, the results held. False, with the reason, for a missing, pinned or
        uncopyable element or a refused solve; the caller rolls back. */
    static bool MirrorElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Matrix4d& transform,
                               bool copy, std::vector<ElementId>& resultIds, std::wstring* pErrorText);
};

class LinearArrayUtils {
public:
    /*! Makes count − 1 copies of the elements (ElementCopyUtils), copy k moved k · spacing along the
        direction, in the open transaction; in a family document the solve ends it. The copies in
        order go into pCopies, and those of each member (1 to count − 1) into pMembers, when given.
        False, making nothing, for a count below 2, a zero or non-finite direction or spacing, or a
        refused copy, move or solve (the caller rolls back). */
    static bool LinearArray(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& direction,
                            double spacing, int count, std::vector<ElementId>* pCopies,
                            std::vector<std::vector<ElementId>>* pMembers);
};

// ---- Trimming, offsets and radial arrays ----

class IGraphicsNode;

/*! What the two trims need of a kind the host's own trim does not know: whether an element of it
    takes part. The option is 0 for the trims' pick filters. */
class ICommonEditTrimHandler {
public:
    virtual ~ICommonEditTrimHandler() = default;
    virtual bool CanBeTrimmed(const IElement* pElement, int option) const = 0;
};

/*! The handlers of element kinds (by kind name) for the trims; it holds none unless one is
    registered. */
class ICommonEditTrimManager {
public:
    static ICommonEditTrimManager* Get();
    // Null for an element no handler takes.
    const ICommonEditTrimHandler* GetTrimHandler(const IElement* pElement) const;
    // Takes the handler for that kind in place of the one before; null removes it.
    void RegisterHandler(const std::wstring& kindName, OwnerPtr<ICommonEditTrimHandler> opHandler);

private:
    std::map<std::wstring, OwnerPtr<ICommonEditTrimHandler>> m_handlers;
};

/*! Trimming and extending curves in the work plane: lines and arcs of model lines, sketch curves
    and reference lines, and walls' location lines. A boundary is taken whole (a line without ends,
    an arc's circle). Each trim writes into the document's open transaction and ends with the solve
    of a family (EditingUtils::SolveAfterEdit); the caller rolls back a false answer. */
class TrimUtils {
public:
    /*! The boundary the reference stands for, in the world, as a graphics line or arc in the work
        plane: a line or arc (a curve element's, a wall's location line) as it is, a reference
        plane, level or planar face across the work plane by its trace in it. Null for anything
        else. */
    static OwnerPtr<IGraphicsNode> calcNodeRefBoundary(const IDocument* pDocument, const IPlane* pWorkPlane,
                                                       const IGraphicsNodeReference& boundary);
    /*! Whether the target (a line or arc in a plane parallel to the work plane) meets the boundary,
        on itself or extended, at a point other than one of its ends, so that a trim changes it. */
    static bool CanBeTrimOrExtend(const IDocument* pDocument, const IPlane* pWorkPlane,
                                  OwnerPtr<IGraphicsNode> opBoundary, OwnerPtr<IGraphicsNodeReference> opTarget,
                                  const Vector3d& boundaryPoint);
    // Whether the two curves, extended, meet in the work plane (two lines that are not parallel...).
    static bool CanBeTrimOrExtendToCorner(const IDocument* pDocument, const IPlane* pWorkPlane,
                                          OwnerPtr<IGraphicsNodeReference> opFirst,
                                          OwnerPtr<IGraphicsNodeReference> opSecond);
    /*! Trims or extends the target to the boundary: its end on the far side of the meeting point
        from the kept point (the point it was picked at) moves there. False, with the reason, when
        they do not meet or the element refuses the change. */
    static bool TrimOrExtend(IDocument* pDocument, const IPlane* pWorkPlane, const IGraphicsNode& boundary,
                             const IGraphicsNodeReference& target, const Vector3d& keptPoint, std::wstring* pErrorText);
    // Both curves to the corner where they meet, each keeping the side of its picked point.
    static bool TrimOrExtendToCorner(IDocument* pDocument, const IPlane* pWorkPlane,
                                     const IGraphicsNodeReference& first, const Vector3d& firstPoint,
                                     const IGraphicsNodeReference& second, const Vector3d& secondPoint,
                                     std::wstring* pErrorText);
};

/*! Whether an element can be offset; the manager's handlers answer for the kinds OffsetUtils
    offsets. */
class ICommonEditOffsetHandler {
public:
    virtual ~ICommonEditOffsetHandler() = default;
    // The option is empty for the offset tools.
    virtual bool CanBeOffset(const IElement* pElement, const std::wstring& option) const = 0;
};

class ICommonEditOffsetManager {
public:
    static ICommonEditOffsetManager* Get();
    /*! The handler of the element's kind: lines and arcs of curve elements (a NURBS or ellipse
        refused by its test), reference planes, levels and walls; null for another kind. */
    const ICommonEditOffsetHandler* GetOffsetHandler(const IElement* pElement) const;
};

// The offset curves of each element, in world coordinates.
using OffsetCurves = std::vector<std::pair<ElementId, std::vector<OwnerPtr<ICurve3d>>>>;

/*! Offsets in the work plane: a line parallel to itself, an arc by its radius ± the distance (no
    curve for a radius that would not be above zero), a reference plane and a level by their trace,
    a wall by its location line. */
class OffsetUtils {
public:
    /*! The curves of the referenced elements moved by the distance towards the side of the point.
        False, with nothing added, for no work plane, a distance that is not above zero or no
        curve made. */
    static bool CreateOffsetCurvesByFixedValue(const IDocument* pDocument, const IPlane* pWorkPlane,
                                               const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                               double distance, const Vector3d& sidePoint, OffsetCurves& curves);
    // The same by the distance across each curve from the first point to the second.
    static bool CreateOffsetCurvesByTwoPoint(const IDocument* pDocument, const IPlane* pWorkPlane,
                                             const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                             const Vector3d& first, const Vector3d& second, OffsetCurves& curves);
    /*! Puts each element onto its offset curve, in the open transaction: a copy of it when copy is
        set (the copies in the results), else the element itself; then the family's solve. False,
        with the reason, for a pinned element, a kind it cannot offset or a failed solve; the
        caller rolls back. */
    static bool OffsetElements(IDocument* pDocument, const IPlane* pWorkPlane, bool copy, const OffsetCurves& curves,
                               std::vector<ElementId>& results, std::wstring* pErrorText = nullptr);
};

class RadialArrayUtils {
public:
    /*! count − 1 copies of the elements (the count includes them), copy k turned by k · step
        radians right-handed about the axis through the centre, in the open transaction; their ids
        in order. False, no ids and nothing changed, for a zero axis, a step that is no number, a
        count below 2 or an element it cannot copy. */
    static bool CreateRadialArrayElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& centre,
                                          const Vector3d& axis, int count, double step, std::vector<ElementId>& created,
                                          std::wstring* pErrorText = nullptr);
    // Whether the element can be arrayed (the option is empty): not a level, view, type,
    // constraint, dimension or the family manager.
    static bool IsElementArrayable(const IElement* pElement, const std::wstring& option);
};

}  // namespace vexa
