/*
 * Lets a journal answer the host's dialogs ahead of time, check which message boxes were shown,
 * and print documents, views, families, dialogs and logs as text lines. Answers are parsed here
 * and queued in CommonDialogAnswers, so an answer record has to stand before the record that opens
 * the dialog. The printers look up the current document through CurrentUiDocument and write
 * through the JournalContext. A handler that cannot do its work puts a message in context.error
 * and returns false, which makes the player stop at that line. AddHostJournalRecords ties the
 * handlers to their journal words.
 */
#include "HostRecords.h"

#include "tfam/FamilyManager.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"
#include "vexa/JournalManager.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Sets the error and returns false in one step, so that a handler can leave with "return
// Fail(...)".
bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

// Looks the word up among the four names first and otherwise reads it as a whole number, so "yes"
// and the number behind MessageBoxResult::Yes queue the same answer. The lookup is case-sensitive:
// "Yes" is not a name and fails as a number too.
bool ParseMessageBoxAnswer(const std::wstring& word, int& answer) {
    static const std::map<std::wstring, int> names = {{L"ok", MessageBoxResult::Ok},
                                                      {L"yes", MessageBoxResult::Yes},
                                                      {L"no", MessageBoxResult::No},
                                                      {L"cancel", MessageBoxResult::Cancel}};
    auto it = names.find(word);
    if (it != names.end()) {
        answer = it->second;
        return true;
    }
    return StringUtil::TryParseInt(word, answer);
}

// "answer dialog NAME [ENTRY=VALUE ...] BUTTON", or the short form "answer dialog BUTTON|reject"
// for whichever dialog comes next.
bool AnswerDialogRecord(const JournalRecord& record, JournalContext& context) {
    // Two words are "dialog" and the button. The empty dialog name and empty entry list make this
    // the short form.
    if (record.args.size() == 2) {
        CommonDialogAnswers::QueueDialogAnswer(ModalDialogAnswer{L"", {}, record.args[1]});
        return true;
    }
    // The long form needs at least "dialog", a name and a button. With exactly three words the
    // entry loop below does not run and the answer has no entries.
    if (record.args.size() < 3)
        return Fail(context, L"answer dialog takes a button, or the dialog's name, entries ENTRY=VALUE and the button to press");
    ModalDialogAnswer answer;
    answer.dialog = record.args[1];
    answer.button = record.args.back();
    // A last word with "=" means the button was forgotten. Without this check "answer dialog Grid
    // Count=3" would queue "Count=3" as the button.
    if (answer.button.find(L'=') != std::wstring::npos) return Fail(context, L"answer dialog needs the button to press last");
    // Walks the words between the name and the button. For "answer dialog Grid Count=3 OK" args
    // has four words, so only i = 2 is visited and gives the entry ("Count", "3").
    for (size_t i = 2; i + 1 < record.args.size(); ++i) {
        const std::wstring& word = record.args[i];
        // The first "=" splits the word, so the value may be empty or hold more "=" signs: "A=b=c"
        // gives "A" and "b=c". A word that starts with "=" has no entry name and is refused.
        const size_t eq = word.find(L'=');
        if (eq == std::wstring::npos || eq == 0) return Fail(context, L"dialog entry \"" + word + L"\" is not ENTRY=VALUE");
        answer.entries.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    CommonDialogAnswers::QueueDialogAnswer(answer);
    return true;
}

// "answer messagebox N|ok|yes|no|cancel", "answer openfile PATH|cancel", "answer savefile PATH|cancel",
// "answer color #RRGGBB[AA]|auto|cancel", "answer material NAME|cancel", "answer inputbox TEXT|cancel"
bool AnswerRecord(const JournalRecord& record, JournalContext& context) {
    // Dialog answers branch off before the word count is checked, because their long form has more
    // than two words.
    if (!record.args.empty() && record.args[0] == L"dialog") return AnswerDialogRecord(record, context);
    if (record.args.size() != 2) return Fail(context, L"answer takes what is asked and the answer");
    const std::wstring& what = record.args[0];
    const std::wstring& value = record.args[1];
    if (what == L"messagebox") {
        // Parsed into a local first, so that a word that is neither a name nor a number queues
        // nothing.
        int answer = 0;
        if (!ParseMessageBoxAnswer(value, answer))
            return Fail(context, L"a message-box answer is a number or ok, yes, no, cancel");
        CommonDialogAnswers::QueueMessageBoxAnswer(answer);
        return true;
    }
    if (what == L"openfile" || what == L"savefile") {
        // An empty path stands for cancel. Other paths go through ResolvePath, so a relative one
        // is taken from the journal's folder. A file that is really named "cancel" has to be
        // written with a folder part, such as "./cancel".
        const std::wstring path = value == L"cancel" ? std::wstring() : context.ResolvePath(value);
        if (what == L"openfile")
            CommonDialogAnswers::QueueOpenFileAnswer(path);
        else
            CommonDialogAnswers::QueueSaveFileAnswer(path);
        return true;
    }
    if (what == L"dialog") {
        CommonDialogAnswers::QueueDialogAnswer(ModalDialogAnswer{L"", {}, value});
        return true;
    }
    // Has to come before the general colour branch, which would hand the word "auto" to
    // Color::FromText.
    if (what == L"color" && value == L"auto") {
        CommonDialogAnswers::QueueSmartColorAnswer();
        return true;
    }
    if (what == L"color") {
        Color color;
        // For "cancel" the text is not parsed: the default colour is queued together with false,
        // and the flag carries the cancel.
        if (value != L"cancel" && !color.FromText(value))
            return Fail(context, L"a colour answer is #RRGGBB, #RRGGBBAA or cancel");
        CommonDialogAnswers::QueueColorAnswer(value != L"cancel", color);
        return true;
    }
    if (what == L"material") {
        CommonDialogAnswers::QueueMaterialAnswer(value == L"cancel" ? std::wstring() : value);
        return true;
    }
    if (what == L"inputbox") {
        // The flag tells cancel from a typed text. The word "cancel" itself therefore cannot be
        // given as the text of an input box.
        CommonDialogAnswers::QueueInputBoxAnswer(value != L"cancel", value);
        return true;
    }
    return Fail(context, L"nothing called \"" + what + L"\" to answer");
}

// Compares the whole text exactly and looks through all recorded boxes, not just the latest. A
// match is not removed, so the same box can satisfy several expect-messagebox records.
bool ExpectMessageBoxRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 1) return Fail(context, L"expect-messagebox takes one text");
    for (const MessageBoxRecord& box : CommonDialogAnswers::GetMessageBoxes())
        if (box.text == record.args[0]) return true;
    return Fail(context, L"no message box \"" + record.args[0] + L"\"");
}

// Returns null both when there is no view manager and when no document is current, so callers test
// one pointer for both cases.
IUiDocument* CurrentUiDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiDocument() : nullptr;
}

std::wstring ViewText(const IModelView* pView) { return pView->GetName() + L" [" + pView->GetViewType() + L"]"; }

// Prints the current document's name, with " (family)" after it for a family document. Having no
// current document is an error here, while PrintDocuments prints "documents: none" for an empty
// list.
bool PrintDocument(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument) return Fail(context, L"no current document");
    context.Print(L"document: " + pDocument->GetName() + (pDocument->IsFamilyDocument() ? L" (family)" : L""));
    return true;
}

bool PrintDocumentFile(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument) return Fail(context, L"no current document");
    // A document without a file path still prints a line, with "(none)" in place of the path.
    context.Print(L"document file: " + (pDocument->HasFilePath() ? pDocument->GetFilePath() : L"(none)"));
    return true;
}

// Fails for an ordinary document as well as for no document. The name and category come first,
// then the scale if the document has a family manager, then one line per parameter.
bool PrintFamily(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument || !pDocument->IsFamilyDocument()) return Fail(context, L"no current family");
    const UniIdentity category = BuiltInCategoryUniIdentities::FindByGuid(pDocument->GetFamilyCategory().GetGuid());
    // A category that FindByGuid does not resolve is printed as "?", so the line keeps its shape.
    context.Print(L"family: " + pDocument->GetName() + L" [" + (category.IsValid() ? category.GetName() : L"?") + L"]");
    if (const tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::Get(pDocument))
        context.Print(L"scale: " + StringUtil::DoubleToString(pManager->GetScale(), 6));
    for (const FamilyParameterDefinition* pParameter : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (!pParameter->GetFamilyId().IsValid())
            context.Print(L"parameter: " + pParameter->GetName() + L" = " + pParameter->GetValueText());
    return true;
}

bool PrintViews(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument) return Fail(context, L"no current document");
    // The manager is used without a null check because the document above could only be reached
    // through a non-null one. The current view may still be null, and then no line gets the
    // "(current)" mark.
    IUiView* pCurrent = IUiDocumentViewManager::Get()->GetCurrentUiView();
    for (const IModelView* pView : pDocument->GetModelViews()) {
        const bool current = pCurrent && pCurrent->GetModelView() == pView;
        context.Print(L"view: " + ViewText(pView) + (current ? L" (current)" : L""));
    }
    return true;
}

bool PrintCurrentView(const JournalRecord&, JournalContext& context) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    if (!pView || !pView->GetModelView()) return Fail(context, L"no current view");
    context.Print(L"current view: " + ViewText(pView->GetModelView()));
    return true;
}

// Lists the open documents and succeeds even when there are none. The current one is found by
// comparing pointers, and without a current UI document no line is marked.
bool PrintDocuments(const JournalRecord&, JournalContext& context) {
    const std::vector<IDocument*> documents = IDocumentManager::Get()->GetAllDocuments();
    if (documents.empty()) context.Print(L"documents: none");
    IUiDocument* pCurrent = CurrentUiDocument();
    for (const IDocument* pDocument : documents) {
        const bool current = pCurrent && pCurrent->GetDbDocument() == pDocument;
        context.Print(L"document: " + pDocument->GetName() + (pDocument->IsFamilyDocument() ? L" (family)" : L"") +
                      (current ? L" (current)" : L""));
    }
    return true;
}

bool PrintFamilies(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument) return Fail(context, L"no current document");
    const std::vector<IFamily*> families = IFamily::GetAllFamilies(pDocument);
    if (families.empty()) context.Print(L"families: none");
    for (const IFamily* pFamily : families) {
        // The type names are gathered first so that they fit in one pair of brackets: a family
        // Door with types A and B prints "family: Door [A, B]".
        std::vector<std::wstring> types;
        for (const FamilyType* pType : pFamily->GetInstanceTypes()) types.push_back(pType->GetName());
        context.Print(L"family: " + pFamily->GetName() + L" [" + StringUtil::Join(types, L", ") + L"]");
    }
    return true;
}

// The lines come from IJournalManager in the form of "command" records, with "recorded: " put in
// front of each.
bool PrintRecordedCommands(const JournalRecord&, JournalContext& context) {
    const std::vector<std::wstring> lines = IJournalManager::Get()->GetJournalLines();
    if (lines.empty()) context.Print(L"recorded-commands: none");
    for (const std::wstring& line : lines) context.Print(L"recorded: " + line);
    return true;
}

bool PrintMessageBoxes(const JournalRecord&, JournalContext& context) {
    if (CommonDialogAnswers::GetMessageBoxes().empty()) context.Print(L"messageboxes: none");
    // The buttons and the result are printed as plain numbers, whereas an answer record may also
    // use the names ok, yes, no and cancel.
    for (const MessageBoxRecord& box : CommonDialogAnswers::GetMessageBoxes())
        context.Print(L"messagebox: " + box.title + L" | " + box.text + L" | " + std::to_wstring(box.buttons) +
                      L" -> " + std::to_wstring(box.result));
    return true;
}

bool PrintInputBoxes(const JournalRecord&, JournalContext& context) {
    if (CommonDialogAnswers::GetInputBoxes().empty()) context.Print(L"inputboxes: none");
    // Result 1 prints the entered text in quotes, so an empty entry shows as "" and cannot be
    // confused with the bare word cancel that stands for other results.
    for (const InputBoxRecord& box : CommonDialogAnswers::GetInputBoxes())
        context.Print(L"inputbox: " + box.title + L" | " + box.prompt + L" | \"" + box.initialText + L"\" -> " +
                      (box.result == 1 ? L"\"" + box.text + L"\"" : std::wstring(L"cancel")));
    return true;
}

// Reads args[1] without checking it. PrintRecord lets "print log" through only with exactly one
// channel word after it, and this printer depends on that.
bool PrintLog(const JournalRecord& record, JournalContext& context) {
    const std::vector<std::wstring> lines = LogManager::Get()->GetLines(record.args[1]);
    if (lines.empty()) context.Print(L"log: none");
    for (const std::wstring& line : lines) context.Print(L"log: " + line);
    return true;
}

bool PrintDialogs(const JournalRecord&, JournalContext& context) {
    if (CommonDialogAnswers::GetModalDialogs().empty()) context.Print(L"dialogs: none");
    // Result 1 counts as accepted, and other values print as rejected.
    for (const ModalDialogRecord& dialog : CommonDialogAnswers::GetModalDialogs())
        context.Print(L"dialog: " + dialog.title + L" (" + dialog.dialog + L") -> " +
                      (dialog.result == 1 ? L"accepted" : L"rejected"));
    return true;
}

}  // namespace

// Fills the maps it is given instead of calling JournalPlayer::RegisterRecord. It runs while
// GetRegistry is still building its static registry, and a call back into GetRegistry at that
// point would re-enter an unfinished initialisation.
void AddHostJournalRecords(std::map<std::wstring, JournalRecordHandler>& records,
                           std::map<std::wstring, JournalPrinter>& printers) {
    records[L"answer"] = AnswerRecord;
    records[L"expect-messagebox"] = ExpectMessageBoxRecord;
    printers[L"document"] = PrintDocument;
    printers[L"views"] = PrintViews;
    printers[L"document-file"] = PrintDocumentFile;
    printers[L"family"] = PrintFamily;
    printers[L"current-view"] = PrintCurrentView;
    printers[L"messageboxes"] = PrintMessageBoxes;
    printers[L"dialogs"] = PrintDialogs;
    printers[L"documents"] = PrintDocuments;
    printers[L"families"] = PrintFamilies;
    printers[L"recorded-commands"] = PrintRecordedCommands;
    // The key "log" is also tested by name in PrintRecord, which asks for a channel word after it.
    // Renaming it here alone would break that check.
    printers[L"log"] = PrintLog;
    printers[L"inputboxes"] = PrintInputBoxes;
}

}  // namespace vexa
