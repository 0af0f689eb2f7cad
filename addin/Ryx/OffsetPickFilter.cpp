/*
 * Refuses an id only when its element resolves, step by step, to a generic element whose external
 * object is an annotation text; a null at any step, even a missing document, lets it pass.
 */
#include "Ryx/OffsetPickFilter.h"

#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Ui.h"

namespace tfam {

bool OffsetPickFilter::AllowElement(const vexa::ElementId& elementId) {
    const vexa::IDocument* pDocument = vexa::UiDocumentViewUtils::GetCurrentDocument();
    const vexa::IElement* pElement = pDocument ? pDocument->GetElement(elementId) : nullptr;
    const auto* pGeneric = pElement ? pElement->QueryObject<vexa::IGenericElement>() : nullptr;
    const vexa::IObject* pExternal = pGeneric ? pGeneric->GetExternalObject() : nullptr;
    return !(pExternal && dynamic_cast<const vexa::IDrawingAnnotationText*>(pExternal));
}

}  // namespace tfam
