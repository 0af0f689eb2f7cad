// "print elements": every element of the current document but its views, with its geometry.
#include "Format.h"
#include "tfam/AnnotationRichText.h"
#include "InstanceRecords.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/Journal.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// Describes the document's elements and the current view's work plane as single lines of text.
// PrintElements walks the element index, and Geometry tests an element against the known kinds in
// a fixed order, handing it to the matching formatter; the first kind that yields a text ends the
// search. An empty text means the line carries the name alone. The work-plane printer shares the
// id and plane formatters, and none of this code opens a transaction.
std::wstring FormatCurve(const ICurve3d* pCurve) {
    if (!pCurve) return L"no curve";
    if (pCurve->QueryObject<ILine3d>())
        return L"line " + FormatPoint(pCurve->GetStartPoint()) + L" " + FormatPoint(pCurve->GetEndPoint());
    // A full circle is given by centre and radius alone; an open arc names its start and end
    // points as well.
    if (const auto* pArc = pCurve->QueryObject<IArc3d>()) {
        const std::wstring shape = pArc->IsCircle() ? L"circle" : L"arc " + FormatPoint(pArc->GetStartPoint()) + L" " +
                                                                     FormatPoint(pArc->GetEndPoint());
        return shape + L" centre " + FormatPoint(pArc->GetCenter()) + L" radius " + FormatNumber(pArc->GetRadius());
    }
    if (const auto* pEllipse = pCurve->QueryObject<IEllipse3d>())
        return L"ellipse " + FormatPoint(pEllipse->GetStartPoint()) + L" " + FormatPoint(pEllipse->GetEndPoint()) +
               L" centre " + FormatPoint(pEllipse->GetCenter()) + L" radii " +
               FormatNumber(pEllipse->GetMajorRadius()) + L" " + FormatNumber(pEllipse->GetMinorRadius());
    // Control points are counted, not listed, so two curves that differ only in where their inner
    // points lie can print the same.
    if (const auto* pNurbs = pCurve->QueryObject<INurbs3d>())
        return L"nurbs " + FormatPoint(pNurbs->GetStartPoint()) + L" " + FormatPoint(pNurbs->GetEndPoint()) +
               L" degree " + std::to_wstring(pNurbs->GetDegree()) + L" points " +
               std::to_wstring(pNurbs->GetControlPoints().size());
    // A curve of another type still gets a word, which keeps it apart from the "no curve" of a
    // null pointer.
    return L"curve";
}

std::wstring FormatId(const ElementId& id) { return std::to_wstring(id.AsInt64()); }

// Only the origin and the Z axis are written. A turn of the plane about its own normal therefore
// does not show in the output.
std::wstring FormatPlane(const Coordinate3d& cs) {
    return L"origin " + FormatPoint(cs.GetOrigin()) + L" normal " + FormatPoint(cs.GetZ());
}

std::wstring FormatCurveElement(const IElement& element, const ElementCurve& curve) {
    // The owner pointer keeps the curve alive while FormatCurve reads it through a raw pointer.
    // When no curve comes back, the line reads "no curve" followed by the plane part.
    const OwnerPtr<ICurve3d> opCurve = curve.GetCurve3d(element.GetDocument());
    const std::wstring on = curve.IsOnPlane() ? L" on " + FormatId(curve.GetPlaneId()) : L" free";
    return FormatCurve(opCurve.get()) + on;
}

std::wstring FormatLoops(const tfam::FamSketch& sketch) {
    std::vector<tfam::SketchPolygon> polygons;
    // The call fills the polygons and returns a state, which is printed as a bare number after
    // "loops". It is not the number of polygons; those follow in brackets.
    const int state = sketch.GetPolygons(polygons);
    std::wstring text = L"plane " + FormatId(sketch.GetSketchPlaneId()) + L" loops " + std::to_wstring(state);
    for (const tfam::SketchPolygon& polygon : polygons) {
        // Each polygon becomes one bracket of curve ids with its closure, for example " [11 12 13]
        // closed".
        std::vector<std::wstring> ids;
        for (const ElementId& id : polygon.curveIds) ids.push_back(FormatId(id));
        text += L" [" + StringUtil::Join(ids, L" ") + L"]" + (polygon.closed ? L" closed" : L" open");
    }
    return text;
}

// Content, plain text, fonts, alignment, box and laid-out lines of a rich text.
std::wstring FormatRichText(const tfam::IAnnotationRichText& text) {
    // A copy, because line breaks are replaced in it: "ab", a break and "cd" print as "ab|cd".
    // This keeps the plain text from splitting the element's line. The content is written as it
    // stands.
    std::wstring plain = text.GetPlainText();
    for (wchar_t& c : plain)
        if (c == L'\n') c = L'|';
    std::wstring line = L"content \"" + text.GetContent() + L"\" text \"" + plain + L"\" fonts \"" +
                        text.GetFirstFontName() + L"\" \"" + text.GetSecondFontName() + L"\" align " +
                        std::to_wstring(text.GetHorizontalAlignment()) + L" " +
                        std::to_wstring(text.GetVerticalAlignment()) + L" at " + FormatPoint(text.GetPosition()) +
                        L" box " + FormatNumber(text.GetWidth()) + L" x " + FormatNumber(text.GetHeight()) +
                        L" in view " + FormatId(text.GetModelViewId());
    // The laid-out rows follow on the same line, each with its own position, so a change of
    // wrapping shows even when the text is the same.
    for (const tfam::IAnnotationRichText::Line& row : text.GetLaidOutLines())
        line += L"; line \"" + row.text + L"\" at " + FormatPoint(row.position);
    return line;
}

std::wstring FormatAnnotationText(const IDrawingAnnotationText& text) {
    return L"annotation \"" + text.GetText() + L"\" font \"" + text.GetFontPath() + L"\" at " +
           FormatPoint(text.GetPosition()) + L" direction " + FormatPoint(text.GetDirection()) + L" height " +
           FormatNumber(text.GetHeight()) + L" plane " + FormatId(text.GetPlaneId()) + L" vector " +
           FormatPoint(text.GetPlaneVector()) + L" in view " + FormatId(text.GetOwnerModelViewId());
}

// What follows the element's name: its geometry, its references; empty for a kind without.
std::wstring Geometry(const IElement& element) {
    // A generic element is recognised by its external object. If that is null or of another class,
    // the cast gives null and the element goes on to the tests below.
    if (const auto* pGeneric = element.QueryObject<IGenericElement>())
        if (const auto* pText = dynamic_cast<const IDrawingAnnotationText*>(pGeneric->GetExternalObject()))
            return FormatAnnotationText(*pText);
    if (const auto* pText = element.QueryObject<tfam::IAnnotationRichText>()) return FormatRichText(*pText);
    // Lines, arcs and other curve elements share this branch. Sketch and reference-line details
    // are added to the common curve text, so a curve can carry both.
    if (const auto* pCurve = dynamic_cast<const ICurveElement*>(&element)) {
        std::wstring text = FormatCurveElement(element, pCurve->GetCurve());
        // The 3D test only picks the word: "path" for a 3D sketch curve, "sketch" for the rest.
        // The id after it comes from the same call in both cases.
        if (const auto* pSketchCurve = element.QueryObject<tfam::FamSketchCurve>())
            text += (element.QueryObject<tfam::Fam3DSketchCurve>() ? L" path " : L" sketch ") +
                    FormatId(pSketchCurve->GetSketchId()) + (pSketchCurve->IsAxis() ? L" axis" : L"");
        if (const auto* pReference = element.QueryObject<ReferenceLine>())
            if (pReference->GetLockedPlaneId().IsValid()) text += L" locked to " + FormatId(pReference->GetLockedPlaneId());
        return text;
    }
    // The plane's type is printed as a number even when it is zero, while the reference type
    // appears only when it is not zero.
    if (const auto* pPlane = element.QueryObject<IReferencePlane>())
        return L"origin " + FormatPoint(pPlane->GetOrigin()) + L" normal " + FormatPoint(pPlane->GetNormal()) +
               L" type " + std::to_wstring(pPlane->GetReferencePlaneType()) +
               (pPlane->GetReferenceType() != 0 ? L" reference " + std::to_wstring(pPlane->GetReferenceType())
                                                : std::wstring());
    if (const auto* pLevel = element.QueryObject<Level_Deprecated>())
        return L"elevation " + FormatNumber(pLevel->GetElevation());
    if (const auto* pWorkPlane = element.QueryObject<WorkPlane>()) {
        std::wstring text = FormatPlane(pWorkPlane->GetPlaneCoordinate3d()) + L" of view " +
                            FormatId(pWorkPlane->GetModelViewId());
        // The followed plane is optional; an invalid id leaves this part off instead of printing a
        // meaningless number.
        if (pWorkPlane->GetReferencePlaneId().IsValid())
            text += L" following " + FormatId(pWorkPlane->GetReferencePlaneId());
        return text;
    }
    if (const auto* pSketchPlane = element.QueryObject<tfam::FamSketchPlane>())
        return FormatPlane(pSketchPlane->GetPlane());
    if (const auto* pSketch = element.QueryObject<tfam::FamSketch>()) return FormatLoops(*pSketch);
    // The path is given by the ids of its curves, in the order it returns them. The shapes are
    // found on the curves' own lines.
    if (const auto* pPath = element.QueryObject<tfam::FamPath3d>()) {
        std::vector<std::wstring> ids;
        for (const tfam::Fam3DSketchCurve* pCurve : pPath->GetCurves()) ids.push_back(FormatId(pCurve->GetElementId()));
        return L"curves [" + StringUtil::Join(ids, L" ") + L"]";
    }
    if (const auto* pInstance = element.QueryObject<IInstance>()) return DescribeInstance(*pInstance);
    if (const auto* pConstraint = element.QueryObject<tfam::FamConstraint>()) {
        std::vector<std::wstring> references;
        for (const IGraphicsNodeReference* pReference : pConstraint->GetReferenceObjects())
            references.push_back(FormatReference(*pReference));
        return L"type " + std::to_wstring(pConstraint->GetConstraintType()) + L" " + StringUtil::Join(references, L" ");
    }
    // PrintElements tests for this empty text and then leaves out the colon.
    return std::wstring();
}

bool PrintElements(const JournalRecord&, JournalContext& context) {
    const IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    // The index supplies the id and the element together, and the lines come out in the index's
    // own order; nothing is sorted here.
    for (const auto& entry : pDocument->GetElementIndex().GetAll()) {
        const IElement& element = *entry.second;
        // Views and the tools' transient elements are left out.
        if (element.QueryObject<IModelView>() || element.IsTransient()) continue;
        const std::wstring geometry = Geometry(element);
        // Hidden elements are marked and still listed, so hiding one changes its line but does not
        // remove it.
        const std::wstring hidden = element.GetStatus()->IsVisible() ? L"" : L" (hidden)";
        // The parts join as: element 12 KIND "NAME" (hidden): GEOMETRY, with the mark and the
        // geometry both optional.
        context.Print(L"element " + FormatId(entry.first) + L" " + element.GetKindName() + L" \"" + element.GetName() +
                      L"\"" + hidden + (geometry.empty() ? L"" : L": " + geometry));
    }
    return true;
}

// "print work-plane": the current view's work plane.
bool PrintWorkPlane(const JournalRecord&, JournalContext& context) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Each step passes null on, so a missing manager, view or model view all end in the one "no
    // current view" error.
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    if (!pModelView) {
        context.error = L"no current view";
        return false;
    }
    const std::wstring name = ZmModelViewUtil::GetWorkPlaneName(pModelView);
    // This id and the level's may be invalid for a view without such a plane or level; both are
    // tested before formatting and print as "none".
    const ElementId planeId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pModelView);
    const ElementId levelId = ZmModelViewUtil::GetWorkLevelId(pModelView);
    context.Print(L"work plane of " + pModelView->GetName() + L": \"" + name + L"\" reference plane " +
                  (planeId.IsValid() ? FormatId(planeId) : L"none") + L" " +
                  FormatPlane(ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView)) + L" work level " +
                  (levelId.IsValid() ? FormatId(levelId) : L"none"));
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterPrinter(L"elements", PrintElements);
        JournalPlayer::RegisterPrinter(L"work-plane", PrintWorkPlane);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
