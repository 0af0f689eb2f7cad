// The geometric constraint solver: solving a family document's (or one sketch's) constraints at
// the current type's values, the texts of its results and the report of the last solve.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa

namespace tfam {

// Result codes of a solve.
enum SolveResultCode : int {
    SolveResult_Success = 0,
    SolveResult_Inconsistent = 1,     // conflicting or over-constrained
    SolveResult_DidNotConverge = 2,
    SolveResult_TooManyUnknowns = 3,
    SolveResult_LostReference = 4,    // a reference no longer resolves
};

/*! Geometry a tool has just moved: the solve keeps it where it is and moves the rest. */
class SolverReference {
public:
    SolverReference() = default;
    SolverReference(const vexa::ElementId& elementId, int referenceType, const vexa::GraphicsNodeIdPath& ids = {})
        : m_elementId(elementId), m_referenceType(referenceType), m_ids(ids) {}
    const vexa::ElementId& GetElementId() const { return m_elementId; }
    int GetReferenceType() const { return m_referenceType; }
    const vexa::GraphicsNodeIdPath& GetGraphicsNodeIdPath() const { return m_ids; }

private:
    vexa::ElementId m_elementId;
    int m_referenceType = 0;
    vexa::GraphicsNodeIdPath m_ids;
};

/*! How the solver sees geometry of kinds it does not know, registered at load by the areas that
    own those kinds (the faces of forms). */
class SolverGeometryAdapters {
public:
    /*! A reference as the solver takes it: another reference it stands for (a side face: the
        profile curve that made it), or a cap: the plane through base + normal × offset, which the
        solve moves along its normal by writing a new offset. */
    struct View {
        SolverReference substitute;
        bool isCap = false;
        vexa::Vector3d base;
        vexa::Vector3d normal;  // unit
        double offset = 0;
        // Writes a solved offset through the owner's setter.
        std::function<bool(vexa::IDocument*, double)> setOffset;
    };
    // True, with the view, for a reference the adapter stands for.
    using Adapter = bool (*)(const vexa::IDocument* pDocument, const SolverReference& reference, View& view);
    static void AddAdapter(Adapter adapter);
    static void RemoveAdapter(Adapter adapter);
    // The first adapter's view of the reference; false when none knows it.
    static bool ViewOf(const vexa::IDocument* pDocument, const SolverReference& reference, View& view);
};

/*! What the last solve of a document found. */
struct SolveReport {
    int code = SolveResult_Success;
    // Constraints (dimension segments included) that do not hold at the solution, by id.
    std::vector<vexa::ElementId> violated;
    // Constraints the solver called redundant that hold anyway.
    std::vector<vexa::ElementId> implied;
    // Elements the solve moved (none unless it succeeded).
    std::vector<vexa::ElementId> moved;
    // What the solver library answered before the constraints were measured (its codes are ours).
    int libraryResult = 0;
    int constraintCount = 0;
    int unknownCount = 0;
    int degreesOfFreedom = 0;
    // A reference that no longer resolves, in words.
    std::wstring lostReference;
};

class SolverHelper {
public:
    /*! Runs the formulas, then solves the constraints of the sketch (its own only), else of the
        whole document, that are labelled, locked, equal or geometric, with the references held
        where they are. On success the positions are written inside the caller's transaction
        and the document regenerates; otherwise nothing changes. Answers a SolveResultCode. */
    static int SolveSketchOrDocument(vexa::IDocument* pDocument, const vexa::IElement* pSketch,
                                     const std::vector<vexa::ElementId>* pConstraintSet,
                                     const std::vector<SolverReference>* pReferences);
    // The whole document; the set, when given, limits the constraints solved.
    static int SolveDocument(vexa::IDocument* pDocument, const std::vector<vexa::ElementId>* pConstraintSet = nullptr);
    // The text of a result code; empty for success.
    static std::wstring GetSolveResultString(int code);
    // The report of the document's last solve; null before its first.
    static const SolveReport* GetLastSolveReport(const vexa::IDocument* pDocument);
};

}  // namespace tfam
