// The rules the two trims' pick filters share: the edit mode's test, an instance's coordinate
// systems, model lines, the host's trim manager and the current view's model view.
#pragma once

#include "vexa/Core.h"

namespace vexa {
class IDocument;
class IElement;
class IInstance;
class IModelView;
}  // namespace vexa

namespace carvel {

// False when an edit mode is active and its test refuses the element.
bool AllowedByEditMode(const vexa::IDocument* pDocument, const vexa::IElement* pElement);
/*! The number of coordinate systems of the instance's coordinate-system parameter; -1, with the
    developer warning "Casting from IParameter to Parameter failed.", when it has none to read. */
int CoordinateSystemCount(vexa::IInstance* pInstance);
// A model line, also as the external object of a generic element.
bool IsModelLine(const vexa::IElement* pElement);
// The host's trim manager's handler decides (option 0); false without a manager or a handler.
bool AllowedByTrimManager(const vexa::IElement* pElement);
/*! The model view of the host's current UI view; null, with the developer warning each missing
    piece names (the view's warning given), when there is none. */
const vexa::IModelView* CurrentModelView(const wchar_t* viewWarning);

}  // namespace carvel
