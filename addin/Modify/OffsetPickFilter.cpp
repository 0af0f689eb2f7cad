/*
 * Decides which elements the offset tools may pick. CreateForDocument makes a filter, sets its
 * copy mode and fills it with judgers for a family or a project. AllowElement then needs one
 * judger to accept the element before it applies the edit mode's rules, which differ between
 * moving and copying.
 */
#include "Modify/OffsetPickFilter.h"

#include "Modify/AllowedElementJudgerForOffsetPickFilter.h"
#include "Modify/ModifyCommandUtils.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

namespace OffsetJudging {

// The out flag is set on every path, so a caller can tell a refused drawing line (false, flag
// true) from an element that is no drawing line (false, flag false).
bool IsAllowedDrawingLine(const IElement* pElement, bool& isDrawingLine) {
    const auto* pLine = pElement ? pElement->QueryObject<IDrawingLine>() : nullptr;
    isDrawingLine = pLine != nullptr;
    return pLine && (pLine->IsDetailLine() || pLine->IsModelCurve());
}

}  // namespace OffsetJudging

namespace {

template <class T>
OwnerPtr<IAllowedElementJudgerForPickFilter> Judger() {
    return OwnerPtr<IAllowedElementJudgerForPickFilter>(NewOwnerPtr<AllowedElementJudgerForOffsetPickFilter<T>>());
}

// A sketch curve while a blend's sketch is edited.
bool IsCurveOfEditedBlendSketch(const IDocument* pDocument, const IEditMode* pMode, const IElement* pElement) {
    // Walks from the edited element to its sketch, then to the form owning it; a missing link
    // gives false. The caller must pass a non-null document, mode and element.
    const IElement* pEdited = pDocument->GetElement(pMode->GetEditedElementId());
    const auto* pSketch = pEdited ? pEdited->QueryObject<tfam::FamSketch>() : nullptr;
    const IElement* pOwner = pSketch ? pDocument->GetElement(pSketch->GetOwnerFormId()) : nullptr;
    return pOwner && pOwner->QueryObject<tfam::FamBlend>() && pElement->QueryObject<tfam::FamSketchCurve>();
}

}  // namespace

OwnerPtr<IPickFilter> OffsetPickFilter::CreateForDocument(IDocument* pDocument, bool copy) {
    OwnerPtr<OffsetPickFilter> opFilter = NewOwnerPtr<OffsetPickFilter>(pDocument);
    opFilter->SetCopyMode(copy);
    opFilter->AddJudgersForDocument(pDocument);
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

void OffsetPickFilter::AddJudgersForDocument(const IDocument* pDocument) {
    // A null document falls through to the project judgers.
    if (pDocument && pDocument->IsFamilyDocument()) {
        AddJudger(Judger<tfam::Fam2DSketchLine>());
        AddJudger(Judger<tfam::Fam2DSketchArc>());
        AddJudger(Judger<tfam::Fam2DSketchNurbs>());
        AddJudger(Judger<IReferencePlane>());
        AddJudger(Judger<IDrawingLine>());
        AddJudger(Judger<ReferenceLine>());
        return;
    }
    AddJudger(Judger<IInstance>());
    AddJudger(Judger<Level_Deprecated>());
    AddJudger(Judger<IModelLine>());
    AddJudger(Judger<IReferencePlane>());
}

bool OffsetPickFilter::AllowElement(const ElementId& id) {
    const IDocument* pDocument = GetDocument();
    const IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(pDocument);
    // An unresolved element or a filter without judgers restricts nothing.
    if (!pElement || m_judgers.empty()) return true;
    bool judged = false;
    // One acceptance is enough; the remaining judgers are not asked.
    for (const OwnerPtr<IAllowedElementJudgerForPickFilter>& opJudger : m_judgers)
        if (opJudger->IsElementAllowed(pElement)) {
            judged = true;
            break;
        }
    if (!judged) return false;
    if (!m_isCopy) {
        if (pMode && !pMode->IsElementAllowed(pElement)) return false;
        // Moving refuses planes of kind 0, the template's fixed centre planes. Copying never
        // reaches this test, so such a plane can still be the source of a copy.
        return !(pElement->QueryObject<IReferencePlane>() && carvel::ReferencePlaneKind(pElement) == 0);
    }
    if (!pMode) return true;
    // Must precede the mode's own answer, which it overrides: a blend's sketch curve can be copied
    // even where the mode would refuse it.
    if (IsCurveOfEditedBlendSketch(pDocument, pMode, pElement)) return true;
    return pMode->IsElementAllowed(pElement);
}

}  // namespace vexa
