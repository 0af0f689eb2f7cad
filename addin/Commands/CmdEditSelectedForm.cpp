/*
 * Turns a selection of exactly one element into an edit request to the host. One helper resolves
 * the selection for both the enabled state and the execution. The execution wraps the element in
 * event arguments, marks them as an edit and raises the event, so no action is returned.
 */
#include "Commands/CmdEditSelectedForm.h"

#include "AddinCommon.h"
#include "tfam/Form.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace {

// The element of the one selected reference in the document; null for any other selection.
vexa::IElement* SingleSelectedElement(const vexa::IDocument* pDoc) {
    const vexa::GraphicsNodeReferenceOwnerPtrSet& references = vexa::ISelection::Get()->GetGraphicsNodeReferences();
    // Two selected references give null even if they belong to the same element, since references
    // are counted and not elements.
    if (!pDoc || references.size() != 1) return nullptr;
    return pDoc->GetElement((*references.begin())->GetElementId());
}

}  // namespace

CmdEditSelectedForm::CmdEditSelectedForm() : CommandBase(L"zmEditForm", false) {}

// The environment is tested first, so the selection is read only in a family outside its edit
// mode.
bool CmdEditSelectedForm::IsEnabled() const {
    if (!vexa::CmdAvailibilityUtils::IsInFamilyEnvironment()) return false;
    if (vexa::FamilyCmdAvailibilityUtils::IsInFamilyEditMode()) return false;
    const vexa::IElement* pElement = SingleSelectedElement(vexa::UiDocumentViewUtils::GetCurrentDocument());
    return pElement && pElement->QueryObject<tfam::FamGeneralForm>();
}

bool CmdEditSelectedForm::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInFamilyEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdEditSelectedForm::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    vexa::IUiDocument* pUIDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"doc为空");
    // Asks only for a single element; that it is a form is tested in IsEnabled.
    const vexa::IElement* pElement = SingleSelectedElement(pDoc);
    if (!pElement) return nullptr;

    vexa::OwnerPtr<vexa::ICommandInteractionEventArgs> opArgs = vexa::ICommandInteractionEventArgs::Create(pElement);
    UI_WARN_AND_RETURN_UNLESS(opArgs, nullptr, L"opArgs为空");
    // The kind has to be set before the event is raised, as listeners get these same arguments.
    opArgs->SetCommandInteractionType(vexa::CommandInteraction_Edit);
    vexa::IInteractionEventManager* pMgr = vexa::IInteractionEventManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pMgr, nullptr, L"pMgr为空");
    pMgr->Raise(*opArgs);
    return nullptr;
}
