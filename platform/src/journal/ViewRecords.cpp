// Journal records of the selection, the highlights and what the current view hides.
#include "Format.h"
#include "vexa/Journal.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Gives "none" for an empty list and otherwise the ids in the order given, such as "12, 15".
std::wstring IdList(const std::vector<ElementId>& ids) {
    if (ids.empty()) return L"none";
    std::wstring text;
    for (const ElementId& id : ids) text += (text.empty() ? L"" : L", ") + std::to_wstring(id.AsInt64());
    return text;
}

// "select ID [ID ...]" adds elements of the current document to the selection; "select none" clears it.
bool SelectRecord(const JournalRecord& record, JournalContext& context) {
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) {
        context.error = L"select: no current document";
        return false;
    }
    // The word counts only in first place; later among ids it is treated as an id and refused.
    if (!record.args.empty() && record.args[0] == L"none") {
        if (record.args.size() > 1) {
            context.error = L"select none takes no more words";
            return false;
        }
        // Selection and highlights are cleared together, just as they are filled together below.
        ISelection::Get()->Clear(pDoc);
        IHighlights::Get()->Clear();
        return true;
    }
    // All words are checked before anything is added, so "select 12 abc" fails and leaves the
    // selection as it was.
    std::vector<ElementId> ids;
    for (const std::wstring& word : record.args) {
        int64_t id = -1;
        if (!StringUtil::TryParseInt64(word, id) || !pDoc->GetElement(ElementId(id))) {
            context.error = L"select: no element " + word + L" in the current document";
            return false;
        }
        ids.push_back(ElementId(id));
    }
    // A bare "select" is an error rather than a way to clear, so a record that lost its ids does
    // not pass unnoticed.
    if (ids.empty()) {
        context.error = L"select needs element ids, or none";
        return false;
    }
    // Each id goes to both lists, so what is selected is also highlighted. Earlier entries stay,
    // as nothing is cleared first.
    for (const ElementId& id : ids) {
        ISelection::Get()->Add(id);
        IHighlights::Get()->Add(id);
    }
    return true;
}

// Needs no current document: an empty selection simply prints "none".
bool PrintSelection(const JournalRecord&, JournalContext& context) {
    context.Print(L"selected: " + IdList(ISelection::Get()->GetElementIds()));
    return true;
}

// The highlighted references in order, as "print elements" writes references.
bool PrintHighlights(const JournalRecord&, JournalContext& context) {
    std::wstring text;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : IHighlights::Get()->GetGraphicsNodeReferences())
        text += (text.empty() ? L"" : L", ") + FormatReference(*opReference);
    context.Print(L"highlighted: " + (text.empty() ? std::wstring(L"none") : text));
    return true;
}

// Depends on the current view rather than the document, because hiding is read from the view.
bool PrintHidden(const JournalRecord&, JournalContext& context) {
    const IModelView* pView = UiDocumentViewUtils::GetCurrentModelView();
    if (!pView) {
        context.error = L"no current view";
        return false;
    }
    const std::set<ElementId>& hidden = pView->GetInvisibleElementsSetByElementId();
    // The set is copied into a vector for IdList, so the ids print in the set's order and not in
    // the order they were hidden.
    context.Print(L"hidden in " + pView->GetName() + L": " + IdList(std::vector<ElementId>(hidden.begin(), hidden.end())));
    return true;
}

// Only "select" changes state and is registered as a record; the other three are printers that
// report it.
struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"select", SelectRecord);
        JournalPlayer::RegisterPrinter(L"selection", PrintSelection);
        JournalPlayer::RegisterPrinter(L"highlights", PrintHighlights);
        JournalPlayer::RegisterPrinter(L"hidden", PrintHidden);
    }
};
// Its construction at static initialization does the registering; nothing else uses the object.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
