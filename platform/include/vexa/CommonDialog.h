// The user-interaction seam: message boxes, file dialogs and modal dialogs, with the answers
// queued for them and the record of what was asked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vexa/Core.h"
#include "vexa/GraphicsStyle.h"

class QDialog;
class QWidget;

namespace vexa {

class IDocument;

// Button sets of a message box, and what a box answers.
namespace MessageBoxButtons {
constexpr int Notice = 1;           // OK
constexpr int WarningNotice = 2;    // OK, under a warning sign
constexpr int DuplicateNotice = 4;  // OK
constexpr int OkCancel = 5;         // a confirmation: Ok consents
constexpr int YesNo = 10;           // a question: Yes agrees
constexpr int YesNoCancel = 11;     // a question that may also be called off
}  // namespace MessageBoxButtons
namespace MessageBoxResult {
constexpr int Cancel = 0;
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 3;
}  // namespace MessageBoxResult

struct MessageBoxRecord {
    std::wstring title;
    std::wstring text;
    int buttons = 0;
    int result = 0;
    bool question = false;
    bool answered = false;  // a question found an answer in the queue
};

struct FileDialogRecord {
    bool save = false;
    std::wstring title;
    std::wstring folder;
    std::wstring filter;
    std::wstring result;
    bool answered = false;
};

/*! A scripted answer to a modal dialog: entries filled in by object name, then a button pressed. */
struct ModalDialogAnswer {
    std::wstring dialog;  // the dialog's object name; empty for whichever dialog comes
    std::vector<std::pair<std::wstring, std::wstring>> entries;  // a line edit takes the text; a check box "true" or "false"
    std::wstring button;  // the object name of a button to click, or "accept" or "reject"
};

struct ColorDialogRecord {
    std::wstring title;
    Color initial;
    bool answered = false;
    bool accepted = false;
    Color result;
    // The chooser's smart (automatic) colour was taken.
    bool smart = false;
};

struct MaterialDialogRecord {
    std::wstring answer;  // the material chosen; empty when cancelled or unanswered
    int result = 0;       // 1 for OK, 0 otherwise
    ElementId materialId;
};

struct InputBoxRecord {
    std::wstring title;
    std::wstring prompt;
    std::wstring initialText;
    bool answered = false;
    int result = 0;  // 1 for OK, 0 for the other button
    std::wstring text;  // the text given with OK
};

struct ModalDialogRecord {
    std::wstring dialog;  // object name
    std::wstring title;
    int result = 0;  // QDialog::Accepted (1) or Rejected (0)
    int answersUsed = 0;
    std::wstring answer;  // the last button pressed

};

/*! Everything the host asks the user. Notices (button sets 1, 2 and 4) are recorded and answer Ok;
    questions and file dialogs take their answers, in order, from the queue that tests and journals
    fill (CommonDialogAnswers). An unanswered question is recorded as an error and answers Cancel or an
    empty path, so it fails loudly instead of blocking. */
class UiCommonDialog {
public:
    static int ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons);
    // The chosen path, empty when cancelled.
    static std::wstring ShowOpenFileDialog(const std::wstring& title, const std::wstring& folder,
                                           const std::wstring& filter, bool multiSelect);
    static std::wstring ShowSaveFileDialog(const std::wstring& title, const std::wstring& folder,
                                           const std::wstring& filter, const std::wstring& defaultName);
    /*! Runs a modal dialog. The next queued answer is the object name of a button to click, one
        the user can reach (enabled, shown and inside the dialog), or "reject". A click that does
        not close the dialog, an unreachable button or no answer at all is recorded as an error
        and rejects the dialog. Answers the dialog's result code. */
    static int ExecModalDialog(QDialog* pDialog);
    /*! The colour chooser: Qt's with a screen; else the next queued colour answer. False, leaving
        the colour, when cancelled or unanswered. */
    static bool ShowColorDialog(QWidget* pParent, const Color& initial, const std::wstring& title, Color& chosen);
    /*! The same with the smart colour offered: an "auto" answer accepts with `smart` set and the
        colour left. */
    static bool ShowColorDialog(QWidget* pParent, const Color& initial, const std::wstring& title, Color& chosen,
                                bool& smart);
    /*! The material library: the answer names a material of GetMaterialLibraryNames, which the
        document gets as an instance (a graphics material without category; the one of that name
        when it has one already), inside the caller's transaction. Answers 1 with its id, or 0
        (cancelled, unanswered, an unknown name or a refused change) leaving the id. */
    static int ShowMaterialSelectionDialog(IDocument* pDocument, ElementId& materialId, const std::wstring& token,
                                           const std::wstring& libraryId, const std::wstring& productCode, int theme,
                                           const ElementId& elementId, const std::wstring& text);
    // The names of the host's material library, in its order.
    static std::vector<std::wstring> GetMaterialLibraryNames();
    /*! A one-line text question starting with the initial text: 1 with the text in `answer` for
        OK, 0 (the other button, or no answer queued) leaving `answer`. */
    static int ShowInputBox(const std::wstring& title, const std::wstring& prompt, const std::wstring& initialText,
                            std::wstring& answer);
};

/*! The answers queued for the questions to come and the record of those asked; the testing API
    and the journal's answer records fill and read them. */
namespace CommonDialogAnswers {
// Message-box answers are MessageBoxResult values; a file answer is a path, empty for cancel.
void QueueMessageBoxAnswer(int answer);
void QueueOpenFileAnswer(const std::wstring& path);
void QueueSaveFileAnswer(const std::wstring& path);
void QueueDialogAnswer(const ModalDialogAnswer& answer);
// A colour, or cancel when `accept` is false.
void QueueColorAnswer(bool accept, const Color& color);
// The smart colour of a chooser that offers one.
void QueueSmartColorAnswer();
// A material name; empty cancels.
void QueueMaterialAnswer(const std::wstring& name);
const std::vector<ColorDialogRecord>& GetColorDialogs();
const std::vector<MaterialDialogRecord>& GetMaterialDialogs();
// The text for OK, or the other button when `accept` is false.
void QueueInputBoxAnswer(bool accept, const std::wstring& text);
const std::vector<InputBoxRecord>& GetInputBoxes();
// Answers not yet asked for, as "messagebox N", "openfile PATH", "savefile PATH", "dialog NAME",
// "color #RRGGBBAA|cancel", "material NAME|cancel" or "inputbox TEXT|cancel".
std::vector<std::wstring> GetPendingAnswers();
void ClearPendingAnswers();
// Whether modal dialogs run their own event loop (a host with a screen) instead of the answers.
void SetInteractiveDialogs(bool interactive);
const std::vector<MessageBoxRecord>& GetMessageBoxes();
const std::vector<FileDialogRecord>& GetFileDialogs();
const std::vector<ModalDialogRecord>& GetModalDialogs();
// Questions asked with no answer queued, and answers that could not be given.
const std::vector<std::wstring>& GetDialogErrors();
void ClearDialogErrors();
}  // namespace CommonDialogAnswers

}  // namespace vexa
