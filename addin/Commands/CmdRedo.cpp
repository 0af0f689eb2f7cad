/*
 * Redoes one step of the document picked by the shared undo/redo helpers. IsEnabled asks whether
 * the document is free and has something to redo; ExecuteCommand stops the tools, redoes and
 * refreshes, in that order.
 */
#include "Commands/CmdRedo.h"

#include "AddinCommon.h"
#include "Commands/UndoRedoCmdUtils.h"
#include "vexa/Ui.h"
#include "vexa/UndoRedo.h"

CmdRedo::CmdRedo() : CommandBase(L"zmRedoCmd", false) {}

bool CmdRedo::IsEnabled() const {
    if (!CommandBase::IsEnabled() || !vexa::CmdAvailibilityUtils::IsInDocumentEnvironment()) return false;
    vexa::IUiDocument* pUIDoc = GetCurrentUiDocumentForUndoRedo();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, false, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    // CanRedo is asked only once the document is known to be free.
    return IsDocumentFreeForUndoRedo(pDoc) && vexa::UndoRedoUtils::CanRedo(pDoc);
}

bool CmdRedo::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdRedo::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocument* pUIDoc = GetCurrentUiDocumentForUndoRedo();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    vexa::IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");

    // Tools and selection go first because they may refer to elements the redo changes or removes.
    StopToolsAndClearSelection(pDoc);
    // Tested after the tools have stopped, so it sees the list as it stands right before Redo.
    UI_WARN_AND_RETURN_UNLESS(!vexa::UndoRedoUtils::GetRedoNames(pDoc).empty(), nullptr, L"Redo名字列表为空？");
    vexa::UndoRedoUtils::Redo(pDoc);
    RefreshAfterUndoRedo(pUIDoc);
    return nullptr;
}
