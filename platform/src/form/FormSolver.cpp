// The solver's view of a form's faces: a side face is the profile curve that made it, a cap the
// plane at its offset from its sketch plane, moved by writing that offset.
#include <cwchar>

#include "tfam/Form.h"
#include "tfam/Solver.h"
#include "vexa/Document.h"

namespace tfam {

using namespace vexa;

namespace {

// A null document, an invalid id, a missing element and an element of another kind all come back
// as null, so callers need a single check.
template <class T>
T* FormOfId(const IDocument* pDocument, const ElementId& id) {
    IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    return pElement ? pElement->QueryObject<T>() : nullptr;
}

// The face a node-id path names: [body, face] or [face].
GraphicsNodeId FaceIdOf(const GraphicsNodeIdPath& ids) {
    // A path of two ids must start with the body, and a lone body id names no face. Every other
    // path gives a default id, which ViewFormFace turns down through IsValid.
    if (ids.size() == 2 && ids[0] == TopologyNames::BodyNodeId) return ids[1];
    if (ids.size() == 1 && ids[0] != TopologyNames::BodyNodeId) return ids[0];
    return GraphicsNodeId();
}

// A cap at the offset from the sketch's plane; the setter writes the offset of that end.
template <class Form>
bool CapView(const IDocument* pDocument, const Form& form, const ElementId& sketchId, bool start,
             SolverGeometryAdapters::View& view) {
    const FamSketch* pSketch = FormOfId<FamSketch>(pDocument, sketchId);
    const FamSketchPlane* pPlane = pSketch ? pSketch->GetSketchPlane() : nullptr;
    if (!pPlane) return false;
    view.isCap = true;
    view.base = pPlane->GetPlane().GetOrigin();
    // Normalized so that the offset is a plain distance along it.
    view.normal = pPlane->GetPlane().GetZ().Normalized();
    view.offset = start ? form.GetStartOffset() : form.GetEndOffset();
    // The setter keeps the id, not the form's address. It looks the form up again in the document
    // it is handed, so a form deleted by then gives false instead of a dangling pointer.
    const ElementId formId = form.GetElementId();
    view.setOffset = [formId, start](IDocument* pDoc, double offset) {
        Form* pForm = FormOfId<Form>(pDoc, formId);
        return pForm && (start ? pForm->SetStartOffset(offset) : pForm->SetEndOffset(offset));
    };
    return true;
}

// Tries the caps first, then the member behind a combination's face, and last the element the face
// came from. On success the view holds either a cap with its setter or a substitute reference.
bool FaceView(const IDocument* pDocument, const FamForm* pForm, const GraphicsNodeId& faceId,
              SolverGeometryAdapters::View& view) {
    std::shared_ptr<const FormBody> pBody = pForm->GetFormBody();
    const FormBody::Face* pFace = pBody ? pBody->FindFace(faceId) : nullptr;
    if (!pFace) return false;
    if (const auto* pExtrusion = pForm->QueryObject<FamExtrusion>()) {
        if (pFace->name == L"start" || pFace->name == L"end")
            return CapView(pDocument, *pExtrusion, pExtrusion->GetSketchId(), pFace->name == L"start", view);
    } else if (const auto* pBlend = pForm->QueryObject<FamBlend>()) {
        // Each end of a blend is measured from its own sketch: the bottom uses the start offset,
        // the top the end offset.
        if (pFace->name == L"bottom") return CapView(pDocument, *pBlend, pBlend->GetBottomSketchId(), true, view);
        if (pFace->name == L"top") return CapView(pDocument, *pBlend, pBlend->GetTopSketchId(), false, view);
    } else if (pForm->QueryObject<FamCombinationForm>()) {
        // "<member id>/<name>": the member's face of that name.
        const size_t slash = pFace->name.find(L'/');
        // Only the first slash splits the name. "12/34/top" gives member 12 and the name "34/top",
        // which the recursive call splits again if 12 is itself a combination.
        if (slash != std::wstring::npos) {
            const long long memberId = std::wcstoll(pFace->name.c_str(), nullptr, 10);
            const FamForm* pMember = FormOfId<FamForm>(pDocument, ElementId(memberId));
            const GraphicsNodeId memberFace = pMember ? pMember->GetTopologyNames().Find(pFace->name.substr(slash + 1))
                                                      : GraphicsNodeId();
            // A form naming itself as member would recurse without end. When the member or its
            // face is not found, the origin reference below is tried.
            if (pMember && memberFace.IsValid() && pMember != pForm) return FaceView(pDocument, pMember, memberFace, view);
        }
    }
    OwnerPtr<IGraphicsNodeReference> opOrigin = FamFormUtility::GetOriginNodeReference(pForm, faceId);
    // An origin inside this same form offers no other geometry to stand in for the face.
    if (!opOrigin || opOrigin->GetElementId() == pForm->GetElementId()) return false;
    view.substitute = SolverReference(opOrigin->GetElementId(), opOrigin->GetGraphicsNodeReferenceType(),
                                      opOrigin->GetGraphicsNodeIdPath());
    return true;
}

bool ViewFormFace(const IDocument* pDocument, const SolverReference& reference, SolverGeometryAdapters::View& view) {
    const FamForm* pForm = FormOfId<FamForm>(pDocument, reference.GetElementId());
    if (!pForm) return false;
    const GraphicsNodeId faceId = FaceIdOf(reference.GetGraphicsNodeIdPath());
    return faceId.IsValid() && FaceView(pDocument, pForm, faceId, view);
}

// Adding and removing use the same function, so the adapter is listed for exactly as long as the
// static object below lives.
struct FormSolverRegistration {
    FormSolverRegistration() { SolverGeometryAdapters::AddAdapter(ViewFormFace); }
    ~FormSolverRegistration() { SolverGeometryAdapters::RemoveAdapter(ViewFormFace); }
};
const FormSolverRegistration s_formSolver;

}  // namespace

}  // namespace tfam
