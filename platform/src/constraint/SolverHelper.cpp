#include "SolverSystem.h"
#include "tfam/Constraint.h"
#include "tfam/Formula.h"
#include "tfam/Solver.h"
#include "vexa/Document.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;

namespace {

const char* const kReportKey = "tfam::SolveReport";

// The last report, kept with its document.
class ReportService : public IDocumentService {
public:
    SolveReport report;
};

}  // namespace

int SolverHelper::SolveSketchOrDocument(IDocument* pDocument, const IElement* pSketch,
                                        const std::vector<ElementId>* pConstraintSet,
                                        const std::vector<SolverReference>* pReferences) {
    if (!pDocument) return SolveResult_LostReference;
    std::wstring error;
    if (!FamilyFormulas::UpdateAll(pDocument, &error)) DBG_WARN(error, L"tfam", L"2026-12-27");
    auto* pService = dynamic_cast<ReportService*>(pDocument->GetService(kReportKey));
    if (!pService)
        pService = static_cast<ReportService*>(pDocument->SetService(kReportKey, OwnerPtr<IDocumentService>(new ReportService())));
    const int code = SolveConstraints(pDocument, pSketch, pConstraintSet, pReferences, pService->report);
    if (code == SolveResult_Success) pDocument->GetRegenerator()->Regenerate();
    return code;
}

int SolverHelper::SolveDocument(IDocument* pDocument, const std::vector<ElementId>* pConstraintSet) {
    return SolveSketchOrDocument(pDocument, nullptr, pConstraintSet, nullptr);
}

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

const SolveReport* SolverHelper::GetLastSolveReport(const IDocument* pDocument) {
    const auto* pService = pDocument ? dynamic_cast<const ReportService*>(pDocument->GetService(kReportKey)) : nullptr;
    return pService ? &pService->report : nullptr;
}

int ConstraintUtility::IsSatisfyConstraintCondition(IDocument* pDocument,
                                                    const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                                    const std::vector<int>& referenceTypes) {
    std::vector<SolverReference> held;
    for (size_t i = 0; i < references.size(); ++i) {
        if (!references[i]) continue;
        const int type = i < referenceTypes.size() ? referenceTypes[i] : references[i]->GetGraphicsNodeReferenceType();
        held.emplace_back(references[i]->GetElementId(), type, references[i]->GetGraphicsNodeIdPath());
    }
    return SolverHelper::SolveSketchOrDocument(pDocument, nullptr, nullptr, &held);
}

}  // namespace tfam
