#include "HostRecords.h"

#include "vexa/Testing.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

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

// "answer messagebox N|ok|yes|no|cancel", "answer openfile PATH|cancel", "answer savefile PATH|cancel",
// "answer dialog BUTTON|reject"
bool AnswerRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 2) return Fail(context, L"answer takes what is asked and the answer");
    const std::wstring& what = record.args[0];
    const std::wstring& value = record.args[1];
    if (what == L"messagebox") {
        int answer = 0;
        if (!ParseMessageBoxAnswer(value, answer))
            return Fail(context, L"a message-box answer is a number or ok, yes, no, cancel");
        Testing::QueueMessageBoxAnswer(answer);
        return true;
    }
    if (what == L"openfile" || what == L"savefile") {
        const std::wstring path = value == L"cancel" ? std::wstring() : context.ResolvePath(value);
        if (what == L"openfile")
            Testing::QueueOpenFileAnswer(path);
        else
            Testing::QueueSaveFileAnswer(path);
        return true;
    }
    if (what == L"dialog") {
        Testing::QueueDialogAnswer(value);
        return true;
    }
    return Fail(context, L"nothing called \"" + what + L"\" to answer");
}

bool ExpectMessageBoxRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 1) return Fail(context, L"expect-messagebox takes one text");
    for (const MessageBoxRecord& box : Testing::GetMessageBoxes())
        if (box.text == record.args[0]) return true;
    return Fail(context, L"no message box \"" + record.args[0] + L"\"");
}

IUiDocument* CurrentUiDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiDocument() : nullptr;
}

std::wstring ViewText(const IModelView* pView) { return pView->GetName() + L" [" + pView->GetViewType() + L"]"; }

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
    context.Print(L"document file: " + (pDocument->HasFilePath() ? pDocument->GetFilePath() : L"(none)"));
    return true;
}

bool PrintFamily(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument || !pDocument->IsFamilyDocument()) return Fail(context, L"no current family");
    const UniIdentity category = BuiltInCategoryUniIdentities::FindByGuid(pDocument->GetFamilyCategory().GetGuid());
    context.Print(L"family: " + pDocument->GetName() + L" [" + (category.IsValid() ? category.GetName() : L"?") + L"]");
    for (const IElement* p : pDocument->GetAllElements())
        if (auto* pParameter = dynamic_cast<const FamilyParameterDefinition*>(p))
            context.Print(L"parameter: " + pParameter->GetName() + L" = " + pParameter->GetValueText());
    return true;
}

bool PrintViews(const JournalRecord&, JournalContext& context) {
    IUiDocument* pUiDocument = CurrentUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    if (!pDocument) return Fail(context, L"no current document");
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

bool PrintMessageBoxes(const JournalRecord&, JournalContext& context) {
    for (const MessageBoxRecord& box : Testing::GetMessageBoxes())
        context.Print(L"messagebox: " + box.title + L" | " + box.text + L" | " + std::to_wstring(box.buttons) +
                      L" -> " + std::to_wstring(box.result));
    return true;
}

}  // namespace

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
}

}  // namespace vexa
