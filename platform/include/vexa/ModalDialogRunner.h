// The modal-dialog half of the user-interaction seam.
#pragma once

#include <functional>
#include <string>

class QDialog;
class QObject;
class QWidget;

namespace vexa {

/*! What a dialog hands back to its caller; a dialog that remembers its values between runs
    restores and keeps them through the two hooks, which do nothing by default. */
class IGeneralDialogExchangeData {
public:
    virtual ~IGeneralDialogExchangeData() = default;
    virtual void RestoreLastValues() {}
    virtual void KeepLastValues() const {}
};

/*! Fills in the entries of a dialog or panel as the user would, each by the object name of its
    widget: a line edit takes the text; a check box true or false; a combo box the text of one of
    its entries; a button "click"; a row of a tree (a QTreeWidget or a model-based QTreeView),
    NAME[PATH] or its cell NAME[PATH,COL], where PATH is the column-0 texts from the top down
    joined by "/", takes true or false (clicks on its check box until it shows that state) or
    "click"; a cell of a table, NAME[ROW,COL] counted from 0, is edited through the editor its
    delegate gives (a text cell takes the text, a drop-down the text of one of its entries). */
class WidgetEntries {
public:
    // Why the entry could not be filled in; empty when it was.
    static std::wstring Fill(QWidget* pRoot, const std::wstring& name, const std::wstring& value);
};

class ModalDialogRunner {
public:
    /*! Runs the dialog modally and answers QDialog::Accepted or Rejected. A host with a screen runs
        the dialog's event loop. Otherwise the answers queued for it (Testing::QueueDialogAnswer,
        the journal's "answer dialog") are played in order, each filling in its entries as the user
        would and pressing its button, until the dialog closes (see WidgetEntries). A dialog still open when no answer
        is left, or an answer naming an entry or a button the dialog lacks or has disabled, is
        recorded as unanswered and the dialog is rejected. */
    static int Exec(QDialog* pDialog);

    // Told of each press played on a dialog's button, just before the button acts.
    static void SetButtonPressObserver(std::function<void(QObject*)> observer);
    static void NoteButtonPress(QObject* pButton);
};

}  // namespace vexa
