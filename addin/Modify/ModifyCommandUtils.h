// What the modify commands and tools share: the selected elements, the availability tests and the
// view-along-the-work-plane test.
#pragma once

#include <vector>

#include "vexa/Core.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickFilter.h"

namespace vexa {
class ICurve3d;
class IDocument;
class IElement;
class IGraphicsNodeGroup;
class IPlane;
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
// Whether the element of that id is a generic element wrapping a drawing annotation text.
bool IsDrawingAnnotationText(const vexa::IDocument* pDocument, const vexa::ElementId& id);

// The behaviour record "KeepPreEditValue" is exactly "true": the classic tools keep their last input.
bool KeepsPreEditValue();

// ---- What the classic and the dynamic-panel alignment and mirror tools share.

using NodeReferences = std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>>;

/*! The alignment filter of a pick (1 the reference to align to, 2 the one to move, judged against
    the first kept reference): the work plane's normal, zero in a 3D view; null for another pick or
    without a document. */
vexa::OwnerPtr<vexa::IPickFilter> CreateAlignmentPickFilter(int pick, vexa::IDocument* pDocument,
                                                            const NodeReferences& kept, vexa::IUiView* pView);
// A picked reference plane or sketch plane aligns as a whole plane (reference type 0); whether it was one.
bool AlignPlanesAsWhole(vexa::IDocument* pDocument, NodeReferences& picked);
/*! Aligns the second onto the first, that far off, in one transaction "对齐"; a pair the host
    refuses, or in a family one the constraints cannot keep, shows why and changes nothing. */
void AlignInTransaction(vexa::IUiView* pView, const vexa::IGraphicsNodeReference& first,
                        const vexa::IGraphicsNodeReference& second, double distance);
/*! Mirrors the objects' elements, each once, in one transaction "镜像" (copies with copy) and
    makes the results the selection and the highlights; a failure shows the host's text and
    changes nothing. */
void MirrorInTransaction(vexa::IUiView* pView, const vexa::Matrix4d& transform, const NodeReferences& objects,
                         bool copy);
// The elements' whole graphics become the selection and the highlights, nothing else.
void SelectAndHighlightElements(vexa::IDocument* pDocument, const std::vector<vexa::ElementId>& ids);

// ---- What the classic and the dynamic-panel offset tools share.

/*! The offset of the picked elements: the first one's offset handler must take it, then the curves
    in one transaction "偏移" (copies with copy); a refusal shows "偏移操作不满足约束条件！" and is
    rolled back. False when no transaction ran; the warning is given when none can be opened. */
bool OffsetInTransaction(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane, bool copy,
                         const NodeReferences& references, const vexa::OffsetCurves& curves,
                         const wchar_t* transactionWarning);
// A graphics curve per curve, into the group (made when empty).
void AddOffsetPreviewCurves(const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                            vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup);

}  // namespace carvel
