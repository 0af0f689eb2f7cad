/*
 * Admits an element only when its category equals the filter's own; an unset category, missing
 * document or missing element refuses it, and nodes follow their element.
 */
#include "vexa/PickFilter.h"

#include "vexa/Document.h"

namespace vexa {

bool PickCategoryFilter::AllowElement(const ElementId& elementId) {
    IDocument* pDocument = GetDocument();
    IElement* pElement = pDocument ? pDocument->GetElement(elementId) : nullptr;
    return pElement && m_categoryUid.IsValid() && pElement->GetCategoryUid() == m_categoryUid;
}

bool PickCategoryFilter::AllowGraphicsNode(const IGraphicsNodeReference& reference) {
    return AllowElement(reference.GetElementId());
}

}  // namespace vexa
