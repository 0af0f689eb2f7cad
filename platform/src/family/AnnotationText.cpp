/*
 * Builds a text annotation as a generic element of the document. The input and the two referenced
 * elements are checked before anything is added, so a call refused by those checks leaves the
 * document as it was. The new element then gets a text graphic, an external object holding the
 * full placement data, and the text as its name.
 */
#include "vexa/AnnotationText.h"

#include <cmath>
#include <memory>

#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

IGenericElement* AnnotationTextUtility::CreateAnnotationText(IDocument* pDocument, const ElementId& modelViewId,
                                                             const ElementId& planeId, const std::wstring& text,
                                                             const std::wstring& fontPath, const Vector3d& position,
                                                             const Vector3d& direction, const Vector3d& planeVector,
                                                             double height, int) {
    // NaN would pass the height <= 0 test, because comparisons with NaN are false, so finiteness
    // is tested first.
    if (!pDocument || text.empty() || !std::isfinite(height) || height <= 0) return nullptr;
    // The cast gives null for a null element as well as for one of another kind, so one test
    // refuses both.
    if (!dynamic_cast<const IPlanarElement*>(pDocument->GetElement(planeId))) return nullptr;
    if (!dynamic_cast<const IModelView*>(pDocument->GetElement(modelViewId))) return nullptr;
    IGenericElement* pText = pDocument->AddElementOf(NewOwnerPtr<IGenericElement>());
    if (!pText) return nullptr;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->AddChild(IGraphicsText::Create(position, text, height));
    pText->SetGraphics(std::move(opShape));
    pText->SetExternalObject(std::make_shared<const IDrawingAnnotationText>(
        text, fontPath, position, direction, planeVector, height, planeId, modelViewId));
    pText->GetBasicInformation()->SetName(text);
    return pText;
}

}  // namespace vexa
