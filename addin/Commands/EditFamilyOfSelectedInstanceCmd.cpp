/*
 * Turns a selection of exactly one instance into an open family document. CanEditFamily drives
 * both button states, and ExecuteCommand then takes the family's name from the instance. That name
 * is the key for everything after it: it finds a UI document that is already open, or else goes
 * into the parameters of the open command.
 */
#include "Commands/EditFamilyOfSelectedInstanceCmd.h"

#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/JournalManager.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

const wchar_t* const kOpenCommandId = L"zmCarvelOpenProject";

bool CanEditFamily() {
    const GraphicsNodeReferenceOwnerPtrSet& references = ISelection::Get()->GetGraphicsNodeReferences();
    // The size test comes first because begin() is dereferenced below, which an empty set does not
    // allow. With two or more selected there is no single family to edit.
    if (references.size() != 1) return false;
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"doc为空");
    const IElement* pElement = pDoc->GetElement((*references.begin())->GetElementId());
    return pElement && pElement->QueryObject<Instance>();
}

}  // namespace

EditFamilyOfSelectedInstanceCmd::EditFamilyOfSelectedInstanceCmd()
    : CommandBase(L"zmEditFamilyOfSelectedInstance", false) {}

bool EditFamilyOfSelectedInstanceCmd::IsEnabled() const { return CanEditFamily(); }

bool EditFamilyOfSelectedInstanceCmd::IsVisible() const { return CanEditFamily(); }

OwnerPtr<IAction> EditFamilyOfSelectedInstanceCmd::ExecuteCommand(const CommandParameters&) {
    const GraphicsNodeReferenceOwnerPtrSet& references = ISelection::Get()->GetGraphicsNodeReferences();
    // Tested again although CanEditFamily did so for the button: the dereference of begin() below
    // depends on it.
    UI_WARN_AND_RETURN_UNLESS(references.size() == 1, nullptr, L"选中1个物体才会进入这里");
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument不该为空");
    IElement* pElement = pDocument->GetElement((*references.begin())->GetElementId());
    const IInstance* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pInstance && pInstance->GetFamily(), nullptr, L"选中的物体是构件才会进入这里");
    const std::wstring familyName = pInstance->GetFamily()->GetBasicInformation()->GetName();

    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    // An open family is only brought forward. This comes before the replay test, so it happens in
    // a replay too.
    if (IUiDocument* pOpen = pUiDocumentViewManager->GetUiDocumentByFamilyName(familyName)) {
        pUiDocumentViewManager->ActivateUiDocument(pOpen->GetId(), -1);
        return nullptr;
    }
    // A replay opens the family by the open command it recorded.
    if (IJournalManager::Get()->IsInReplay()) return nullptr;

    CommandParameters parameters;
    parameters[L"FamilyInProjectContainer"] = CommandParameterValue(true);
    parameters[L"FamilyName"] = CommandParameterValue(familyName);
    ZmIJournalFactory* pFactory = ZmIJournalFactory::GetImpl();
    OwnerPtr<IJournalData> opData = pFactory ? pFactory->CreateJournalData(L"JournalCommandData") : nullptr;
    // A missing factory, missing data and data of another type all end as null here, so the one
    // check below covers the three.
    auto* pCommandData = opData ? dynamic_cast<IJournalCommandData*>(opData.get()) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pCommandData, nullptr, L"CREATE_JOURNAL_DATA(IJournalCommandData, JOURNAL_COMMAND_DATA)返回空指针");
    pCommandData->SetCommandName(kOpenCommandId);
    pCommandData->SetCommandParameters(parameters);
    // The journal gets the same command id and parameters as SendCommand below, so a replay opens
    // the same family.
    IJournalManager::Get()->RecordCommandData(*pCommandData);

    ActionManager::SendCommand(kOpenCommandId, parameters);
    return nullptr;
}

}  // namespace vexa
