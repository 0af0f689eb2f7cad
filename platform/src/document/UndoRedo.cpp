/*
 * Runs undo and redo on a document after checking that a step exists and the document is not busy.
 * Undo also asks for confirmation when its step could not be redone, and gives up if the undo
 * state changed while the question was open. The name lists are returned reversed, and Undo takes
 * the front name as the step about to be undone.
 */
#include "vexa/UndoRedo.h"

#include <algorithm>

#include "vexa/Document.h"

namespace vexa {
namespace {

bool IsBusy(const IDocument* pDocument) {
    return pDocument->IsBusyA() || pDocument->IsBusyB() || pDocument->IsBusyC();
}

std::vector<std::wstring> NextFirst(std::vector<std::wstring> names) {
    std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace

bool UndoRedoUtils::CanUndo(const IDocument* pDocument) { return pDocument && pDocument->CanUndo(); }

bool UndoRedoUtils::CanRedo(const IDocument* pDocument) { return pDocument && pDocument->CanRedo(); }

bool UndoRedoUtils::Undo(IDocument* pDocument, IUndoConfirm* pConfirm) {
    if (!CanUndo(pDocument) || IsBusy(pDocument)) return false;
    IDocument::UndoRedoScope scope(pDocument);
    if (!pDocument->IsNewestUndoStepRedoable()) {
        // front() needs a non-empty list, which rests on CanUndo having passed. If the document
        // lists undo steps Wall, Door and redo step Roof, the question names Door, then Roof.
        std::vector<std::wstring> lost = {GetUndoNames(pDocument).front()};
        for (const std::wstring& name : GetRedoNames(pDocument)) lost.push_back(name);
        const int64_t serial = pDocument->GetUndoStateSerial();
        // A null pConfirm counts as a refusal, so steps are not lost without consent.
        if (!pConfirm || !pConfirm->Confirm(StringUtil::Join(lost, L"\n"))) return false;
        // The question was answered about these steps; a change meanwhile makes it void.
        if (pDocument->GetUndoStateSerial() != serial) return false;
    }
    return pDocument->Undo();
}

bool UndoRedoUtils::Redo(IDocument* pDocument) {
    if (!CanRedo(pDocument) || IsBusy(pDocument)) return false;
    IDocument::UndoRedoScope scope(pDocument);
    return pDocument->Redo();
}

std::vector<std::wstring> UndoRedoUtils::GetUndoNames(const IDocument* pDocument) {
    return pDocument ? NextFirst(pDocument->GetUndoStepNames()) : std::vector<std::wstring>();
}

std::vector<std::wstring> UndoRedoUtils::GetRedoNames(const IDocument* pDocument) {
    return pDocument ? NextFirst(pDocument->GetRedoStepNames()) : std::vector<std::wstring>();
}

}  // namespace vexa
