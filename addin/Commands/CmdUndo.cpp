/*
 * Undoes one step of the current document, with the shared undo/redo helpers doing the work before
 * and after. IsEnabled offers the command only when the document is free and has something to
 * undo; ExecuteCommand looks the document up again but does not repeat those two tests.
 */
#include "Commands/CmdUndo.h"

#include "AddinCommon.h"
#include "Commands/UndoConfirm.h"
#include "Commands/UndoRedoCmdUtils.h"
#include "vexa/Ui.h"
#include "vexa/UndoRedo.h"

CmdUndo::CmdUndo() : CommandBase(L"zmUndoCmd", false) {}

bool CmdUndo::IsEnabled() const {
    // Tested first so that being outside a document gives a quiet false instead of the warnings
    // below.
    if (!CommandBase::IsEnabled() || !vexa::CmdAvailibilityUtils::IsInDocumentEnvironment()) return false;
    vexa::IUiDocument* pUIDoc = GetCurrentUiDocumentForUndoRedo();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, false, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    return IsDocumentFreeForUndoRedo(pDoc) && vexa::UndoRedoUtils::CanUndo(pDoc);
}

bool CmdUndo::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdUndo::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocument* pUIDoc = GetCurrentUiDocumentForUndoRedo();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");

    // Running tools and the selection may refer to what the undo changes, so they are ended first.
    StopToolsAndClearSelection(pDoc);
    UndoConfirm confirm;
    vexa::UndoRedoUtils::Undo(pDoc, &confirm);
    RefreshAfterUndoRedo(pUIDoc);
    return nullptr;
}
