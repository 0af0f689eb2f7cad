/*
 * Answers the program's common dialogs either from queues of prepared answers or, when interactive
 * mode is set, through Qt's own colour, item and text dialogs; message boxes and file dialogs go
 * by their queues alone. The functions in CommonDialogAnswers fill these queues beforehand, and a
 * dialog then takes the front entry of its own kind, so answers must be queued in the order the
 * questions will come. Queues, records and the mode flag share the one DialogState. Each dialog
 * shown leaves a record there, answered or not, and a question without a usable answer is noted as
 * an error and treated as cancelled.
 */
#include "vexa/CommonDialog.h"

#include <algorithm>
#include <iostream>

#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>

#include "DialogState.h"
#include "vexa/Core.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/ModalDialogRunner.h"

namespace vexa {
namespace {

// Notices ask nothing, so ShowMessageBox answers them with Ok and takes nothing from the queue. A
// button set missing here counts as a question and uses up an answer.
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
        // An empty list means the button set is not known here, not that it has no answers;
        // ShowMessageBox then takes whatever answer is queued.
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

// Shared by the open and save dialogs. An empty path stands for cancel, and an unanswered question
// returns the same empty path; the record's answered flag and the noted error tell the two apart.
std::wstring AskForPath(bool save, const std::wstring& title, const std::wstring& folder, const std::wstring& filter) {
    DialogState& state = DialogState::Instance();
    // Bound by reference, so that the pop below shortens the real queue. Open and save answers are
    // kept apart: a queued open path never serves a save dialog.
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
    // Created on first use and never deleted, so the state is still there for code that runs
    // during static destruction at exit. Access to its members is not locked.
    static DialogState* s_state = new DialogState();
    return *s_state;
}

// The text is kept for GetDialogErrors and also written to stderr at once. ModalDialogRunner
// reports through this too, so both kinds of dialog share one error list.
void NoteUnansweredQuestion(const std::wstring& what) {
    DialogState::Instance().dialogErrors.push_back(what);
    std::cerr << "[dialog] unanswered: " << StringUtil::ToString(what) << std::endl;
}

int UiCommonDialog::ExecModalDialog(QDialog* pDialog) { return ModalDialogRunner::Exec(pDialog); }

namespace {

struct LibraryMaterial {
    const wchar_t* name;
    Color diffuse;
    double transparency;
    const wchar_t* texture;  // a file name; empty for none
};

// The names are the keys that queued material answers must match exactly, and AddLibraryMaterial
// finds an already added material by them. The interactive list shows them in this order.
const LibraryMaterial kLibrary[] = {
    {L"混凝土", Color(170, 170, 165), 0, L""},
    {L"红砖", Color(170, 70, 50), 0, L"红砖.png"},
    {L"橡木", Color(180, 130, 80), 0, L"橡木.png"},
    {L"磨砂玻璃", Color(200, 220, 230), 0.5, L""},
    {L"不锈钢", Color(200, 200, 205), 0, L""},
};

// Gives the id of the document's material for this entry, adding one only when there is none yet,
// so picking the same entry twice yields the same element while it keeps its name.
ElementId AddLibraryMaterial(IDocument* pDocument, const LibraryMaterial& entry) {
    for (IGraphicsMaterial* pMaterial : IGraphicsMaterial::GetAllGraphicsMaterials(pDocument))
        if (!pMaterial->GetTargetCategoryUid().IsValid() && pMaterial->GetName() == entry.name)
            return pMaterial->GetElementId();
    OwnerPtr<IGraphicsMaterial> opMaterial = NewOwnerPtr<IGraphicsMaterial>();
    opMaterial->SetName(entry.name);
    IGraphicsMaterialData data;
    data.SetDiffuse(entry.diffuse);
    data.SetTransparency(entry.transparency);
    // Tests the first character, so an entry without a texture needs an empty string; a null
    // pointer would be dereferenced here.
    if (*entry.texture) {
        data.SetDiffuseTextureEnabled(true);
        data.SetDiffuseTextureFile(FileSystem::GetCommonAppDataDirPath() + L"/materials/" + entry.texture);
    }
    opMaterial->SetOwnData(data);
    IElement* pAdded = pDocument->AddElement(OwnerPtr<IElement>(std::move(opMaterial)));
    // Ownership went to the document with the move, so the id is read from the returned element; a
    // null return becomes InvalidID, which the caller reports.
    return pAdded ? pAdded->GetElementId() : ElementId::InvalidID;
}

}  // namespace

bool UiCommonDialog::ShowColorDialog(QWidget* pParent, const Color& initial, const std::wstring& title,
                                     Color& chosen) {
    bool smart = false;
    // The smart flag is dropped here: for a smart answer this overload returns true and sets
    // chosen to the initial colour.
    return ShowColorDialog(pParent, initial, title, chosen, smart);
}

bool UiCommonDialog::ShowColorDialog(QWidget* pParent, const Color& initial, const std::wstring& title,
                                     Color& chosen, bool& smart) {
    smart = false;
    DialogState& state = DialogState::Instance();
    // The result starts as the initial colour and stays so on cancel, on no answer and on a smart
    // answer.
    ColorDialogRecord record{title, initial, false, false, initial};
    if (state.interactiveDialogs) {
        const QColor color = QColorDialog::getColor(QColor(initial.R, initial.G, initial.B, initial.A), pParent,
                                                    QString::fromStdWString(title), QColorDialog::ShowAlphaChannel);
        record.answered = true;
        // QColorDialog::getColor returns an invalid colour when the user cancels.
        record.accepted = color.isValid();
        if (record.accepted)
            record.result = Color(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                                  static_cast<uint8_t>(color.blue()), static_cast<uint8_t>(color.alpha()));
    } else if (state.colorAnswers.empty()) {
        Unanswered(L"colour dialog \"" + title + L"\"");
    } else {
        const DialogState::ColorAnswer answer = state.colorAnswers.front();
        state.colorAnswers.pop_front();
        record.answered = true;
        record.accepted = answer.accept;
        record.smart = answer.accept && answer.smart;
        if (answer.accept && !answer.smart) record.result = answer.color;
    }
    smart = record.smart;
    state.colorDialogs.push_back(record);
    // On cancel the caller's colour is left untouched, while smart has been set to false in any
    // case.
    if (record.accepted) chosen = record.result;
    return record.accepted;
}

// Returns 1 and sets materialId only when the chosen entry ended up in the document; otherwise
// materialId keeps its value. The unnamed parameters have no effect.
int UiCommonDialog::ShowMaterialSelectionDialog(IDocument* pDocument, ElementId& materialId, const std::wstring&,
                                                const std::wstring&, const std::wstring&, int, const ElementId&,
                                                const std::wstring&) {
    DialogState& state = DialogState::Instance();
    MaterialDialogRecord record;
    std::wstring name;
    // Kept apart from the name because an empty name with answered set is a plain cancel, which is
    // not reported as an error.
    bool answered = false;
    if (state.interactiveDialogs) {
        QStringList items;
        for (const LibraryMaterial& entry : kLibrary) items << QString::fromWCharArray(entry.name);
        bool ok = false;
        const QString item = QInputDialog::getItem(nullptr, QStringLiteral("材质库"), QStringLiteral("材质"), items, 0, false, &ok);
        answered = true;
        if (ok) name = item.toStdWString();
    } else if (state.materialAnswers.empty()) {
        Unanswered(L"material dialog");
    } else {
        name = state.materialAnswers.front();
        state.materialAnswers.pop_front();
        answered = true;
    }
    if (answered && !name.empty()) {
        const LibraryMaterial* pEntry = nullptr;
        for (const LibraryMaterial& entry : kLibrary)
            if (name == entry.name) pEntry = &entry;
        // A null document gives InvalidID as well, so it is reported like a document that refused
        // the material.
        const ElementId id = pEntry && pDocument ? AddLibraryMaterial(pDocument, *pEntry) : ElementId::InvalidID;
        if (!pEntry) Unanswered(L"material dialog: no material \"" + name + L"\" in the library");
        else if (!id.IsValid()) Unanswered(L"material dialog: the document took no material \"" + name + L"\"");
        if (id.IsValid()) {
            record.answer = name;
            record.result = 1;
            record.materialId = id;
            materialId = id;
        }
    }
    state.materialDialogs.push_back(record);
    return record.result;
}

std::vector<std::wstring> UiCommonDialog::GetMaterialLibraryNames() {
    std::vector<std::wstring> names;
    for (const LibraryMaterial& entry : kLibrary) names.push_back(entry.name);
    return names;
}

int UiCommonDialog::ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons) {
    DialogState& state = DialogState::Instance();
    MessageBoxRecord record{title, text, buttons, MessageBoxResult::Ok, !IsNotice(buttons), false};
    if (record.question) {
        if (state.messageBoxAnswers.empty()) {
            record.result = MessageBoxResult::Cancel;
            Unanswered(L"message box \"" + title + L"\": " + text);
        } else {
            // The answer is taken off the queue before it is checked, so one that does not fit is
            // used up and the next box gets the one after it.
            const int answer = state.messageBoxAnswers.front();
            state.messageBoxAnswers.pop_front();
            const std::vector<int> offered = AnswersOf(buttons);
            // With OkCancel and a queued Yes, offered holds Ok and Cancel, Yes is not found, and
            // the box returns Cancel with a note that it offers "ok, cancel", not yes.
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

// Returns 1 for accepted and 0 for cancelled or unanswered. Accepting an empty text still gives 1
// and empties answer; on 0 answer keeps what the caller had.
int UiCommonDialog::ShowInputBox(const std::wstring& title, const std::wstring& prompt,
                                 const std::wstring& initialText, std::wstring& answer) {
    DialogState& state = DialogState::Instance();
    InputBoxRecord record{title, prompt, initialText, false, 0, L""};
    if (state.interactiveDialogs) {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, QString::fromStdWString(title), QString::fromStdWString(prompt),
                                                   QLineEdit::Normal, QString::fromStdWString(initialText), &ok);
        record.answered = true;
        record.result = ok ? 1 : 0;
        record.text = ok ? text.toStdWString() : std::wstring();
    } else if (state.inputAnswers.empty()) {
        Unanswered(L"input box \"" + title + L"\"");
    } else {
        const DialogState::InputAnswer given = state.inputAnswers.front();
        state.inputAnswers.pop_front();
        record.answered = true;
        record.result = given.accept ? 1 : 0;
        if (given.accept) record.text = given.text;
    }
    state.inputBoxes.push_back(record);
    if (record.result == 1) answer = record.text;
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
void QueueColorAnswer(bool accept, const Color& color) { DialogState::Instance().colorAnswers.push_back({accept, color}); }
// The colour is only a filler: ShowColorDialog does not read it when smart is set.
void QueueSmartColorAnswer() { DialogState::Instance().colorAnswers.push_back({true, Color(), true}); }
void QueueMaterialAnswer(const std::wstring& name) { DialogState::Instance().materialAnswers.push_back(name); }
// This and the other record getters return the live list, which grows with later dialogs;
// references to its elements may dangle after the next one is shown.
const std::vector<ColorDialogRecord>& GetColorDialogs() { return DialogState::Instance().colorDialogs; }
const std::vector<MaterialDialogRecord>& GetMaterialDialogs() { return DialogState::Instance().materialDialogs; }
void QueueInputBoxAnswer(bool accept, const std::wstring& text) {
    DialogState::Instance().inputAnswers.push_back({accept, text});
}
const std::vector<InputBoxRecord>& GetInputBoxes() { return DialogState::Instance().inputBoxes; }

// Lists what is still queued, grouped by kind rather than in the order of queueing. An empty path
// or material name reads as cancel, as the dialogs treat it.
std::vector<std::wstring> GetPendingAnswers() {
    const DialogState& state = DialogState::Instance();
    std::vector<std::wstring> pending;
    for (int a : state.messageBoxAnswers) pending.push_back(L"messagebox " + std::to_wstring(a));
    for (const std::wstring& p : state.openFileAnswers) pending.push_back(L"openfile " + (p.empty() ? L"cancel" : p));
    for (const std::wstring& p : state.saveFileAnswers) pending.push_back(L"savefile " + (p.empty() ? L"cancel" : p));
    // Shows the dialog name the answer is meant for, or its button when it names no dialog and so
    // fits whichever comes next.
    for (const ModalDialogAnswer& a : state.dialogAnswers) pending.push_back(L"dialog " + (a.dialog.empty() ? a.button : a.dialog));
    for (const DialogState::ColorAnswer& a : state.colorAnswers)
        pending.push_back(L"color " + (a.smart ? L"auto" : a.accept ? a.color.ToText() : L"cancel"));
    for (const std::wstring& name : state.materialAnswers) pending.push_back(L"material " + (name.empty() ? L"cancel" : name));
    for (const DialogState::InputAnswer& a : state.inputAnswers)
        pending.push_back(L"inputbox " + (a.accept ? a.text : L"cancel"));
    return pending;
}

// Empties the queues only; the records, the errors and the interactive flag stay. A new answer
// queue in DialogState needs a line here and in GetPendingAnswers.
void ClearPendingAnswers() {
    DialogState& state = DialogState::Instance();
    state.messageBoxAnswers.clear();
    state.openFileAnswers.clear();
    state.saveFileAnswers.clear();
    state.dialogAnswers.clear();
    state.colorAnswers.clear();
    state.materialAnswers.clear();
    state.inputAnswers.clear();
}

void SetInteractiveDialogs(bool interactive) { DialogState::Instance().interactiveDialogs = interactive; }
const std::vector<MessageBoxRecord>& GetMessageBoxes() { return DialogState::Instance().messageBoxes; }
const std::vector<FileDialogRecord>& GetFileDialogs() { return DialogState::Instance().fileDialogs; }
const std::vector<ModalDialogRecord>& GetModalDialogs() { return DialogState::Instance().modalDialogs; }
const std::vector<std::wstring>& GetDialogErrors() { return DialogState::Instance().dialogErrors; }
void ClearDialogErrors() { DialogState::Instance().dialogErrors.clear(); }

}  // namespace CommonDialogAnswers

}  // namespace vexa
