// Journal records of editing: the UI generation the host reports, and the notifications posted.
#include "ryx/Ryx.h"
#include "vexa/Config.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// "ui classic|new"
bool UiRecord(const JournalRecord& record, JournalContext& context) {
    // Exactly one word, matched with case: "New" is refused before the setting is touched.
    if (record.args.size() != 1 || (record.args[0] != L"classic" && record.args[0] != L"new")) {
        context.error = L"ui takes classic or new";
        return false;
    }
    ryx::RyxMainWindow::setRyxEnabled(record.args[0] == L"new");
    return true;
}

// "config NAME VALUE" and "config NAME none": a behaviour configuration record set or removed.
bool ConfigRecord(const JournalRecord& record, JournalContext& context) {
    // An empty name is refused, but an empty value is passed on as a value.
    if (record.args.size() != 2 || record.args[0].empty()) {
        context.error = L"config takes a record name and a value, or none";
        return false;
    }
    // The word "none" is reserved for removal, so a record cannot be given "none" as its value
    // here.
    if (record.args[1] == L"none") IBehaviorConfig::Get()->RemoveConfigRecord(record.args[0]);
    else IBehaviorConfig::Get()->SetConfigRecord(record.args[0], record.args[1]);
    return true;
}

// "expect-notification TEXT"
bool ExpectNotificationRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 1) {
        context.error = L"expect-notification takes one text";
        return false;
    }
    // The whole text must match exactly; a part of it is not enough. The notification's type is
    // not compared, and the first match ends the search.
    for (const NotificationRecord& n : NotificationUtils::GetPostedNotifications())
        if (n.text == record.args[0]) return true;
    context.error = L"no notification \"" + record.args[0] + L"\"";
    return false;
}

bool PrintNotifications(const JournalRecord&, JournalContext& context) {
    // Bound by reference, so the list is read in place and printed in the order it is held.
    const std::vector<NotificationRecord>& posted = NotificationUtils::GetPostedNotifications();
    // An empty list still gives one line of output, and the loop after it then does nothing.
    if (posted.empty()) context.Print(L"notifications: none");
    for (const NotificationRecord& n : posted) context.Print(L"notification " + std::to_wstring(n.type) + L": " + n.text);
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"ui", UiRecord);
        JournalPlayer::RegisterRecord(L"expect-notification", ExpectNotificationRecord);
        JournalPlayer::RegisterRecord(L"config", ConfigRecord);
        JournalPlayer::RegisterPrinter(L"notifications", PrintNotifications);
    }
};
// Its constructor runs during static initialisation, which makes the names known without a call
// from elsewhere.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
