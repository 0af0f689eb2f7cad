/*
 * Small steps for undo and redo commands: test whether the document is free, stop tools and clear
 * selections, then refresh the display.
 */
#include "Commands/UndoRedoCmdUtils.h"

#include "tfam/FamilyUi.h"
#include "vexa/ActionManager.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

bool IsDocumentFreeForUndoRedo(const vexa::IDocument* pDoc) {
    // The document is used without a null test, so callers must pass a valid one.
    return !vexa::IUserTransaction::IsInUserTransaction(pDoc, nullptr) && !pDoc->IsBusyA() && !pDoc->IsBusyB() &&
           !pDoc->IsBusyC();
}

void StopToolsAndClearSelection(vexa::IDocument* pDoc) {
    vexa::IActionManager::Reset();
    vexa::Selection::Get()->Clear(pDoc);
    vexa::IHighlights::Get()->Clear();
}

void RefreshAfterUndoRedo(vexa::IUiDocument* pUIDoc) {
    // The UI document must not be null here, though GetCurrentUiDocumentForUndoRedo can return
    // null.
    pUIDoc->UpdateView(false);
    tfam::UIDocUtil::UpdatePropertyPanel({});
}

vexa::IUiDocument* GetCurrentUiDocumentForUndoRedo() {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiDocument() : nullptr;
}
