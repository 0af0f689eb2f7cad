// What the undo and redo commands share.
#pragma once

namespace vexa {
class IDocument;
class IUiDocument;
}  // namespace vexa

// No user transaction is open on the document and none of its busy states holds.
bool IsDocumentFreeForUndoRedo(const vexa::IDocument* pDoc);
// Ends the running tools and clears the selection of the document and the highlights.
void StopToolsAndClearSelection(vexa::IDocument* pDoc);
// Redraws the views and the property panel after an undo or redo.
void RefreshAfterUndoRedo(vexa::IUiDocument* pUIDoc);
// The current UI document, or null.
vexa::IUiDocument* GetCurrentUiDocumentForUndoRedo();
