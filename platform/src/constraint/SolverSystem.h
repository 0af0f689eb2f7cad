// The one system of equations a solve builds, on the solver library, behind this wall: no
// header names the library's types.
#pragma once

#include <vector>

#include "tfam/Solver.h"

namespace tfam {

/*! Solves the constraints of the document (or of the sketch) and, on success, writes the
    positions through the elements' setters. Fills the report; answers its code. */
int SolveConstraints(vexa::IDocument* pDocument, const vexa::IElement* pSketch,
                     const std::vector<vexa::ElementId>* pConstraintSet, const std::vector<SolverReference>* pReferences,
                     SolveReport& report);

}  // namespace tfam
