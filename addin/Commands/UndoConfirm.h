// The question asked before an undo that cannot be redone.
#pragma once

#include <string>

#include "vexa/UndoRedo.h"

/*! Shows the steps that an undo would lose for good and lets the user go on or stop. */
class UndoConfirm : public vexa::IUndoConfirm {
public:
    // True only when the user answers yes.
    bool Confirm(const std::wstring& text) override;
};
