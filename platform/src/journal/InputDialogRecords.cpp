// Journal records of the running tool's option bar: a change in it, and what it shows.
#include "vexa/InputDialog.h"
#include "vexa/Journal.h"

namespace vexa {
namespace {

// "input ID VALUE"
bool InputRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 2) {
        context.error = L"input takes a control id and a value";
        return false;
    }
    ActionInputDialog* pDialog = ActionInputDialog::GetCurrent();
    if (!pDialog) {
        context.error = L"input: no running tool shows an option bar";
        return false;
    }
    return pDialog->Input(record.args[0], record.args[1], context.error);
}

// "print input-dialog": the title, then one line per control.
bool PrintInputDialog(const JournalRecord&, JournalContext& context) {
    const ActionInputDialog* pDialog = ActionInputDialog::GetCurrent();
    if (!pDialog) {
        context.Print(L"input dialog: none");
        return true;
    }
    context.Print(L"input dialog: " + pDialog->GetTitle());
    for (const std::wstring& line : pDialog->Describe()) context.Print(L"  " + line);
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"input", InputRecord);
        JournalPlayer::RegisterPrinter(L"input-dialog", PrintInputDialog);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
