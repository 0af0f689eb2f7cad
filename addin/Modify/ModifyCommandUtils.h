// What the modify commands and tools share: the selected elements, the availability tests and the
// view-along-the-work-plane test.
#pragma once

#include <vector>

#include "vexa/Core.h"

namespace vexa {
class IDocument;
class IElement;
class IUiView;
class VexaCommandBase;
}  // namespace vexa

namespace carvel {

// The element of each selected reference, in the selection's order, repeats kept.
std::vector<vexa::ElementId> SelectedElementIds();

// A document is current and no section box is selected.
bool ModifyBasicTest();
/*! The test of the commands that act on the selection: the edit mode allows the selection, a
    document is current, in a family no fixed centre plane or reference line of kind 0 is selected
    (nor, with the annotation rule, an annotation text in any document), no section box. */
bool ModifySelectionTest(const vexa::VexaCommandBase& command, bool refuseAnnotationText);
// The offset command's test: the edit mode allows the selection, a UI view and document are current.
bool ModifyViewTest(const vexa::VexaCommandBase& command);

// The plane kind the selection test reads: 0 on the template's fixed centre planes, 2 on height
// planes, 1 elsewhere.
int ReferencePlaneKind(const vexa::IElement* pElement);

// Whether the view looks along its work plane; false, with a developer warning, without a view,
// model view or work plane.
bool IsViewLookingAlongWorkPlane(vexa::IUiView* pView);

// Whether the element of that id is a generic element wrapping a drawing viewport.
bool IsDrawingViewport(const vexa::IDocument* pDocument, const vexa::ElementId& id);

// The behaviour record "KeepPreEditValue" is exactly "true": the classic tools keep their last input.
bool KeepsPreEditValue();

}  // namespace carvel
