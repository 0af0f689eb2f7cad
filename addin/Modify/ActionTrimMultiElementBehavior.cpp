/*
 * Creates the pick filters for the two stages of a multi-element trim. The second filter is built
 * from the result of the first pick and the document's current sketch state.
 */
#include "Modify/ActionTrimMultiElementBehavior.h"

#include "AddinCommon.h"
#include "Modify/TrimMultiElePickFilter.h"
#include "tfam/Sketch.h"

namespace vexa {

OwnerPtr<IPickFilter> ActionTrimMultiElementBehavior::GetFirstElementPickFilter(IDocument* pDocument) {
    return OwnerPtr<IPickFilter>(NewOwnerPtr<TrimMultiElePickFilter>(pDocument));
}

OwnerPtr<IPickFilter> ActionTrimMultiElementBehavior::GetSecondElementPickFilter(
    IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, OwnerPtr<IPickFilter>(), L"pDocument为空");
    OwnerPtr<TrimMultiElePickFilter> opFilter = NewOwnerPtr<TrimMultiElePickFilter>(pDocument);
    // An empty first pick or a null first entry leaves the filter without a boundary.
    if (!firstPicked.empty() && firstPicked.front()) opFilter->SetBoundaryReference(*firstPicked.front());
    const tfam::FamCurrentSketch* pCurrentSketch = tfam::FamCurrentSketch::Get(pDocument);
    // A sketch object alone is not enough; it must also hold a sketch that is being edited.
    if (pCurrentSketch && pCurrentSketch->GetCurSketchFW()) opFilter->SetSketchEditing(true);
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

}  // namespace vexa
