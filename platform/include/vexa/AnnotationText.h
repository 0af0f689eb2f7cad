// Single-line annotation texts placed on a plane of a model view.
#pragma once

#include <string>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class IDocument;
class IGenericElement;

class AnnotationTextUtility {
public:
    /*! A generic element carrying the IDrawingAnnotationText: a text of the model view on the plane (a reference plane, a work plane or the view itself)
        at the position, along the direction, in the open transaction; null with nothing made for
        an empty text, a height not above 0 or not finite, or a plane id naming no plane. */
    static IGenericElement* CreateAnnotationText(IDocument* pDocument, const ElementId& modelViewId,
                                                 const ElementId& planeId, const std::wstring& text,
                                                 const std::wstring& fontPath, const Vector3d& position,
                                                 const Vector3d& direction, const Vector3d& planeVector, double height,
                                                 int creationOption);
};

}  // namespace vexa
