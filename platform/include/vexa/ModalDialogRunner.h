// The modal-dialog half of the user-interaction seam.
#pragma once

class QDialog;

namespace vexa {

class ModalDialogRunner {
public:
    /*! Runs the dialog modally and answers QDialog::Accepted or Rejected. A host with a screen runs
        the dialog's event loop. Otherwise the answers queued for it (Testing::QueueDialogAnswer,
        the journal's "answer dialog") are played in order, each filling in its entries as the user
        would and pressing its button, until the dialog closes. An entry is a widget's object name
        (a line edit takes the text, a check box true or false, a combo box picks the item of that
        text) or a table cell, "TABLE[ROW,COL]" counted from 0, edited through the editor its
        delegate gives (a drop-down picks the entry of that text). A dialog still open when no answer
        is left, or an answer naming an entry or a button the dialog lacks or has disabled, is
        recorded as unanswered and the dialog is rejected. */
    static int Exec(QDialog* pDialog);
};

}  // namespace vexa
