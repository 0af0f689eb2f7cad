// The printers of solid forms ("print forms"), of a form's body ("print body ID") and of the edit
// mode ("print edit-mode"), and the host's finish of an edit mode ("edit-mode finish").
#include <algorithm>

#include "Format.h"
#include "tfam/Sketch.h"
#include "vexa/EditMode.h"
#include "tfam/Form.h"
#include "vexa/Document.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// One line per form: id, kind, solid or void, shown or off, then its volume and face count or
// why it has no body.
bool PrintForms(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    const std::vector<tfam::FamForm*> forms = tfam::FamFormUtility::GetForms(pDocument);
    if (forms.empty()) context.Print(L"forms: none");
    for (const tfam::FamForm* pForm : forms) {
        std::wstring line = L"form " + std::to_wstring(pForm->GetElementId().AsInt64()) + L" " + pForm->GetKindName() +
                            (pForm->IsSubstraction() ? L" void" : L" solid") + (pForm->GetStatus()->IsVisible() ? L" shown" : L" off");
        if (std::shared_ptr<const tfam::FormBody> pBody = pForm->GetFormBody())
            line += L" volume " + FormatNumber(pBody->GetVolume()) + L" faces " + std::to_wstring(pBody->GetFaces().size());
        else
            line += L" no body: " + pForm->GetErrorText();
        context.Print(line);
    }
    return true;
}

// One line per face of the form's body, in node-id order: node id, name, planar or curved, its
// centroid and outward normal.
bool PrintBody(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 2) {
        context.error = L"print body takes the form's id";
        return false;
    }
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    wchar_t* pEnd = nullptr;
    const long long id = std::wcstoll(record.args[1].c_str(), &pEnd, 10);
    IElement* pElement = pEnd && !*pEnd ? pDocument->GetElement(ElementId(id)) : nullptr;
    const tfam::FamForm* pForm = pElement ? pElement->QueryObject<tfam::FamForm>() : nullptr;
    if (!pForm) {
        context.error = L"print body: element " + record.args[1] + L" is no form";
        return false;
    }
    std::shared_ptr<const tfam::FormBody> pBody = pForm->GetFormBody();
    if (!pBody) {
        context.Print(L"body " + record.args[1] + L": none: " + pForm->GetErrorText());
        return true;
    }
    context.Print(L"body " + record.args[1] + L": node " + std::to_wstring(tfam::TopologyNames::BodyNodeId.AsInt64()) +
                  L" volume " + FormatNumber(pBody->GetVolume()));
    for (const tfam::FormBody::Face& face : pBody->GetFaces())
        context.Print(L"face " + std::to_wstring(face.id.AsInt64()) + L" \"" + face.name + L"\" " +
                      (face.IsPlanar() ? L"planar" : L"curved") + L" centre " + FormatPoint(face.centroid) + L" normal " +
                      FormatPoint(face.normal));
    return true;
}

// "edit mode: TYPE element ID[ of form ID]" for the current document's top edit mode, or "none".
bool PrintEditMode(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(pDocument);
    if (!pMode) {
        context.Print(L"edit mode: none");
        return true;
    }
    std::wstring line = L"edit mode: " + pMode->GetEditModeType() + L" element " +
                        std::to_wstring(pMode->GetEditedElementId().AsInt64());
    for (const tfam::FamForm* pForm : tfam::FamFormUtility::GetForms(pDocument)) {
        const auto* pGeneral = pForm->QueryObject<tfam::FamGeneralForm>();
        if (!pGeneral) continue;
        const std::vector<ElementId> sketches = pGeneral->GetSketchIds();
        if (std::find(sketches.begin(), sketches.end(), pMode->GetEditedElementId()) != sketches.end())
            line += L" of form " + std::to_wstring(pForm->GetElementId().AsInt64());
    }
    context.Print(line);
    return true;
}

// "edit-mode finish": the host's finish of the current document's top edit mode.
bool EditModeRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 1 || record.args[0] != L"finish") {
        context.error = L"edit-mode takes finish";
        return false;
    }
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument || !IEditMode::GetTopActiveEditMode(pDocument)) {
        context.error = L"edit-mode finish: the current document is in no edit mode";
        return false;
    }
    if (tfam::FamCurrentSketch::LeaveSketchEditMode(pDocument)) return true;
    return IEditMode::EndEditMode(pDocument);
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterPrinter(L"edit-mode", PrintEditMode);
        JournalPlayer::RegisterRecord(L"edit-mode", EditModeRecord);
        JournalPlayer::RegisterPrinter(L"forms", PrintForms);
        JournalPlayer::RegisterNamedPrinter(L"body", PrintBody);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
