// The host's undo and redo of a document's steps, with the confirmation asked before an undo that
// cannot be redone.
#pragma once

#include <string>
#include <vector>

namespace vexa {

class IDocument;

/*! Asked before an undo that drops steps for good. The text names those steps, one per line, the
    step to undo first; true lets the undo go on. */
class IUndoConfirm {
public:
    virtual ~IUndoConfirm() = default;
    virtual bool Confirm(const std::wstring& text) = 0;
};

class UndoRedoUtils {
public:
    static bool CanUndo(const IDocument* pDocument);
    static bool CanRedo(const IDocument* pDocument);
    /*! Undoes the newest step. When that step cannot be redone (it and the redo steps would be
        lost), pConfirm is asked first; no confirmation, or a refusal, leaves the document as it
        was. Refused while the document is saved, merges a tool's steps or undoes already. */
    static bool Undo(IDocument* pDocument, IUndoConfirm* pConfirm);
    static bool Redo(IDocument* pDocument);
    // Names of the steps, the next one to undo (or redo) first.
    static std::vector<std::wstring> GetUndoNames(const IDocument* pDocument);
    static std::vector<std::wstring> GetRedoNames(const IDocument* pDocument);
};

}  // namespace vexa
