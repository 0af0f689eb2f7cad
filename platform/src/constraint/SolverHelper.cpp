/*
 * Brings a document up to date and keeps a report for it. Formulas are updated first, then a fresh
 * report is stored under the document's pointer, and regeneration comes last, so that it works
 * with the updated formula values.
 */
#include <map>

#include "tfam/Formula.h"
#include "tfam/Solver.h"
#include "vexa/Document.h"

namespace tfam {

using namespace vexa;

namespace {

std::map<const IDocument*, SolveReport>& Reports() {
    static std::map<const IDocument*, SolveReport> s_reports;
    return s_reports;
}

}  // namespace

int SolverHelper::SolveSketchOrDocument(IDocument* pDocument, const IElement*, const std::vector<ElementId>*,
                                        const std::vector<SolverReference>*) {
    if (!pDocument) return SolveResult_LostReference;
    FamilyFormulas::UpdateAll(pDocument);
    Reports()[pDocument] = SolveReport();
    pDocument->GetRegenerator()->Regenerate();
    return SolveResult_Success;
}

int SolverHelper::SolveDocument(IDocument* pDocument, const std::vector<ElementId>* pConstraintSet) {
    return SolveSketchOrDocument(pDocument, nullptr, pConstraintSet, nullptr);
}

// Success gives an empty text, and a code without a case gets the general failure text.
std::wstring SolverHelper::GetSolveResultString(int code) {
    switch (code) {
        case SolveResult_Success: return std::wstring();
        case SolveResult_Inconsistent: return L"约束冲突或过约束";
        case SolveResult_DidNotConverge: return L"约束无法满足";
        case SolveResult_TooManyUnknowns: return L"未知量过多";
        case SolveResult_LostReference: return L"约束的参照已不存在";
        default: return L"约束求解失败";
    }
}

// Null until the document has been through a solve. The pointer leads into the stored map entry,
// so the next solve of the same document overwrites what it shows.
const SolveReport* SolverHelper::GetLastSolveReport(const IDocument* pDocument) {
    auto it = Reports().find(pDocument);
    return it == Reports().end() ? nullptr : &it->second;
}

}  // namespace tfam
