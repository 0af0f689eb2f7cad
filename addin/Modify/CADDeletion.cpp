/*
 * Removes one imported CAD element found by name and keeps the selection in step with the
 * document. The command only carries the name from its parameters into a new action. The action
 * looks the element up when it starts, deletes it in a single user transaction and then marks
 * itself finished. References to the element are dropped from the selection inside that
 * transaction, before the deletion itself.
 */
#include "Modify/CADDeletion.h"

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {

CmdDeleteCADElement::CmdDeleteCADElement() : CommandBase(L"zmDeleteCADElementCmd", true) {}
bool CmdDeleteCADElement::IsEnabled() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }
bool CmdDeleteCADElement::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdDeleteCADElement::ExecuteCommand(const CommandParameters& parameters) {
    UI_WARN_AND_RETURN_UNLESS(UiDocumentViewUtils::GetCurrentDocument(), nullptr, L"current document is null.");
    // The name travels under the key ImportCADElement defines; without it no action is created and
    // nothing starts.
    auto it = parameters.find(ImportCADElement::s_elementNameKey);
    UI_WARN_AND_RETURN_UNLESS(it != parameters.end(), nullptr, L"can't find element name in command params");
    return OwnerPtr<IAction>(NewOwnerPtr<DeleteCADElementAction>(it->second.AsWString()));
}

void DeleteCADElementAction::InitAction(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"invalid input arguments.");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"ui doc is null.");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc is null.");
    const std::vector<IElement*> elements = DocUtil::GetElementsByName(pDoc, m_elementName);
    // A name that matches no element is refused, and so is one that matches several, since nothing
    // here could tell which of them was meant.
    UI_WARN_AND_RETURN_VOID_UNLESS(elements.size() == 1, L"invalid import element by name.");
    IElement* pElement = elements.front();
    UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"cad element is null.");
    DeleteElement(pDoc, pElement);
    // DeleteElement returns no result, so the action finishes after a rollback as well as after a
    // commit.
    MarkFinishStatus(AFS_Finished);
    if (!ryx::RyxMainWindow::ryxEnabled())
        if (IMainWindow* pMainWindow = IMainWindow::GetMainWindow()) pMainWindow->RefreshControlStates();
    UpdateView();
}

void DeleteCADElementAction::DeleteElement(IDocument* pDocument, IElement* pElement) {
    if (!pDocument || !pElement) return;
    const std::vector<ElementId> ids = {pElement->GetElementId()};
    OwnerPtr<IElementDeletionContext> opContext =
        IElementDeletionContext::CreateElementDeletionContext(pDocument, {ids.front()}, {}, {});
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"删除"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    // This has to come before the deletion, because it reads the id from pElement, and that
    // pointer cannot be relied on once its element is gone.
    ReplaceCurrentSelectionGReps(pDocument, pElement);
    std::vector<std::wstring> failures;
    if (DeleteUtils::DeleteElements(pDocument, opContext.get(), ids, failures)) opTransaction->Commit();
    else opTransaction->Rollback();
}

void DeleteCADElementAction::ReplaceCurrentSelectionGReps(IDocument* pDocument, IElement* pElement) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument && pElement, L"invalid input arguments");
    const GraphicsNodeReferenceOwnerPtrSet& selected = ISelection::Get()->GetGraphicsNodeReferences();
    if (selected.empty()) return;
    GraphicsNodeReferenceOwnerPtrSet kept;
    // The set owns its references, so the ones to keep are cloned and the current selection stays
    // untouched until it is replaced. With five references, two of them on the element, three are
    // kept.
    for (const auto& opReference : selected)
        if (opReference->GetElementId() != pElement->GetElementId()) kept.insert(opReference->Clone());
    // Equal sizes mean that no selected reference belonged to the element, and the selection is
    // then left alone.
    if (kept.size() < selected.size()) ISelection::Get()->ReplaceGraphicsNodeReferences(pDocument, kept);
}

}  // namespace vexa
