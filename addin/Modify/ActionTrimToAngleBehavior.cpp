/*
 * Creates a fresh pick filter for each of the two picks of a corner trim, the second one informed
 * by the first pick.
 */
#include "Modify/ActionTrimToAngleBehavior.h"

#include "Modify/TrimToAnglePickFilter.h"

namespace vexa {

OwnerPtr<IPickFilter> ActionTrimToAngleBehavior::GetFirstPickFilter(IDocument* pDocument) {
    return OwnerPtr<IPickFilter>(NewOwnerPtr<TrimToAnglePickFilter>(pDocument));
}

OwnerPtr<IPickFilter> ActionTrimToAngleBehavior::GetSecondPickFilter(
    IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) {
    OwnerPtr<TrimToAnglePickFilter> opFilter = NewOwnerPtr<TrimToAnglePickFilter>(pDocument);
    // The second filter needs these references before the host starts asking it about candidates.
    opFilter->SetFirstPickedReferences(firstPicked);
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

}  // namespace vexa
