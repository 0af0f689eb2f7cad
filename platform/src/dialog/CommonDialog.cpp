#include "vexa/CommonDialog.h"

#include <algorithm>
#include <iostream>

#include "DialogState.h"
#include "vexa/Core.h"
#include "vexa/ModalDialogRunner.h"

namespace vexa {
namespace {

bool IsNotice(int buttons) {
    return buttons == MessageBoxButtons::Notice || buttons == MessageBoxButtons::WarningNotice ||
           buttons == MessageBoxButtons::DuplicateNotice;
}

void Unanswered(const std::wstring& what) { NoteUnansweredQuestion(what); }

// The answers a question box can give; every one can also be closed, which answers cancel.
std::vector<int> AnswersOf(int buttons) {
    switch (buttons) {
        case MessageBoxButtons::OkCancel: return {MessageBoxResult::Ok, MessageBoxResult::Cancel};
        case MessageBoxButtons::YesNo:
        case MessageBoxButtons::YesNoCancel:
            return {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
        default: return {};
    }
}

std::wstring AnswerName(int answer) {
    switch (answer) {
        case MessageBoxResult::Cancel: return L"cancel";
        case MessageBoxResult::Ok: return L"ok";
        case MessageBoxResult::Yes: return L"yes";
        case MessageBoxResult::No: return L"no";
        default: return std::to_wstring(answer);
    }
}

std::wstring AskForPath(bool save, const std::wstring& title, const std::wstring& folder, const std::wstring& filter) {
    DialogState& state = DialogState::Instance();
    std::deque<std::wstring>& answers = save ? state.saveFileAnswers : state.openFileAnswers;
    FileDialogRecord record{save, title, folder, filter, L"", false};
    if (answers.empty()) {
        Unanswered((save ? L"save-file dialog \"" : L"open-file dialog \"") + title + L"\"");
    } else {
        record.result = answers.front();
        record.answered = true;
        answers.pop_front();
    }
    state.fileDialogs.push_back(record);
    return record.result;
}

}  // namespace

DialogState& DialogState::Instance() {
    static DialogState* s_state = new DialogState();
    return *s_state;
}

void NoteUnansweredQuestion(const std::wstring& what) {
    DialogState::Instance().dialogErrors.push_back(what);
    std::cerr << "[dialog] unanswered: " << StringUtil::ToString(what) << std::endl;
}

int UiCommonDialog::ExecModalDialog(QDialog* pDialog) { return ModalDialogRunner::Exec(pDialog); }

int UiCommonDialog::ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons) {
    DialogState& state = DialogState::Instance();
    MessageBoxRecord record{title, text, buttons, MessageBoxResult::Ok, !IsNotice(buttons), false};
    if (record.question) {
        if (state.messageBoxAnswers.empty()) {
            record.result = MessageBoxResult::Cancel;
            Unanswered(L"message box \"" + title + L"\": " + text);
        } else {
            const int answer = state.messageBoxAnswers.front();
            state.messageBoxAnswers.pop_front();
            const std::vector<int> offered = AnswersOf(buttons);
            if (offered.empty() || std::find(offered.begin(), offered.end(), answer) != offered.end()) {
                record.result = answer;
                record.answered = true;
            } else {
                // An answer the box cannot give is none: the box is closed.
                record.result = MessageBoxResult::Cancel;
                std::vector<std::wstring> names;
                for (int a : offered) names.push_back(AnswerName(a));
                Unanswered(L"message box \"" + title + L"\": " + text + L" (it offers " + StringUtil::Join(names, L", ") +
                           L", not " + AnswerName(answer) + L")");
            }
        }
    }
    state.messageBoxes.push_back(record);
    return record.result;
}

std::wstring UiCommonDialog::ShowOpenFileDialog(const std::wstring& title, const std::wstring& folder,
                                                const std::wstring& filter, bool) {
    return AskForPath(false, title, folder, filter);
}

std::wstring UiCommonDialog::ShowSaveFileDialog(const std::wstring& title, const std::wstring& folder,
                                                const std::wstring& filter, const std::wstring&) {
    return AskForPath(true, title, folder, filter);
}

namespace CommonDialogAnswers {

void QueueMessageBoxAnswer(int answer) { DialogState::Instance().messageBoxAnswers.push_back(answer); }
void QueueOpenFileAnswer(const std::wstring& path) { DialogState::Instance().openFileAnswers.push_back(path); }
void QueueSaveFileAnswer(const std::wstring& path) { DialogState::Instance().saveFileAnswers.push_back(path); }
void QueueDialogAnswer(const ModalDialogAnswer& answer) { DialogState::Instance().dialogAnswers.push_back(answer); }

std::vector<std::wstring> GetPendingAnswers() {
    const DialogState& state = DialogState::Instance();
    std::vector<std::wstring> pending;
    for (int a : state.messageBoxAnswers) pending.push_back(L"messagebox " + std::to_wstring(a));
    for (const std::wstring& p : state.openFileAnswers) pending.push_back(L"openfile " + (p.empty() ? L"cancel" : p));
    for (const std::wstring& p : state.saveFileAnswers) pending.push_back(L"savefile " + (p.empty() ? L"cancel" : p));
    for (const ModalDialogAnswer& a : state.dialogAnswers) pending.push_back(L"dialog " + (a.dialog.empty() ? a.button : a.dialog));
    return pending;
}

void ClearPendingAnswers() {
    DialogState& state = DialogState::Instance();
    state.messageBoxAnswers.clear();
    state.openFileAnswers.clear();
    state.saveFileAnswers.clear();
    state.dialogAnswers.clear();
}

void SetInteractiveDialogs(bool interactive) { DialogState::Instance().interactiveDialogs = interactive; }
const std::vector<MessageBoxRecord>& GetMessageBoxes() { return DialogState::Instance().messageBoxes; }
const std::vector<FileDialogRecord>& GetFileDialogs() { return DialogState::Instance().fileDialogs; }
const std::vector<ModalDialogRecord>& GetModalDialogs() { return DialogState::Instance().modalDialogs; }
const std::vector<std::wstring>& GetDialogErrors() { return DialogState::Instance().dialogErrors; }
void ClearDialogErrors() { DialogState::Instance().dialogErrors.clear(); }

}  // namespace CommonDialogAnswers

}  // namespace vexa
