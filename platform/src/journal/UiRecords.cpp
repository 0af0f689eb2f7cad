// The host journal's UI records: presses on dialog buttons, and the functions callers have run
// just before a press is recorded.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/ModalDialogRunner.h"

namespace vexa {
namespace {

// One registered function with its key: object, event type and mouse button together. The object
// is held weakly, so when it is destroyed the pointer turns null and the entry goes dead instead
// of dangling.
struct PreRecordFunction {
    QPointer<QObject> pObject;
    QEvent::Type type = QEvent::None;
    Qt::MouseButton button = Qt::NoButton;
    std::function<void()> function;
};

// The list is made on first use and never freed, so it can still be reached while other static
// objects are being destroyed.
std::vector<PreRecordFunction>& PreRecordFunctions() {
    static auto* s_functions = new std::vector<PreRecordFunction>();
    return *s_functions;
}

// The pair an object and an event stand for; false when either holds no pointer.
bool Describe(const IJournalUiObject& object, const IJournalUiEvent& event, PreRecordFunction& entry) {
    QObject* pObject = object.GetUiObject().GetValue<QObject*>(nullptr);
    QEvent* pEvent = event.GetUiEvent().GetValue<QEvent*>(nullptr);
    if (!pObject || !pEvent) return false;
    entry.pObject = pObject;
    entry.type = pEvent->type();
    // Only a press or a release carries a button here, and the cast below is valid only for such
    // mouse events. Other event types keep NoButton, so they match on object and type alone.
    if (pEvent->type() == QEvent::MouseButtonPress || pEvent->type() == QEvent::MouseButtonRelease)
        entry.button = static_cast<QMouseEvent*>(pEvent)->button();
    return true;
}

// The returned predicate refers to the wanted entry instead of copying it, so that entry must
// outlive the search. Dead entries match nothing, even when the wanted object is null too.
auto Finder(const PreRecordFunction& wanted) {
    return [&wanted](const PreRecordFunction& e) {
        return e.pObject && e.pObject == wanted.pObject && e.type == wanted.type && e.button == wanted.button;
    };
}

// The top-level window decides, not the direct parent: a button nested in a group box inside a
// dialog counts, one on a main window does not. Null is accepted and gives false.
bool IsDialogButton(QObject* pObject) {
    auto* pButton = qobject_cast<QAbstractButton*>(pObject);
    return pButton && qobject_cast<QDialog*>(pButton->window());
}

// Sees a user's left presses on dialog buttons before the button does.
class UserPressWatcher : public QObject {
public:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        // The event type is tested before the cast to a mouse event, and the button test before
        // the cast to a button. A disabled button is skipped, since pressing it does nothing.
        if (pEvent->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton &&
            IsDialogButton(pWatched) && static_cast<QAbstractButton*>(pWatched)->isEnabled())
            IJournalManager::Get()->RecordButtonPress(pWatched);
        // The event is never swallowed, so the button still reacts to the press after it has been
        // recorded.
        return false;
    }
};

}  // namespace

// Parameters are sorted by name, so the same command gives the same record whatever order its data
// lists them in: width, angle is stored as angle, width.
void IJournalManager::RecordCommandData(const IJournalCommandData& data) {
    JournalCommandRecord record{data.GetCommandName(), {}};
    for (const auto& p : data.GetCommandParameters()) record.parameters.push_back(p);
    std::sort(record.parameters.begin(), record.parameters.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_records.push_back(std::move(record));
}

bool IJournalManager::IsInReplay() const { return JournalPlayer::IsInReplay(); }

// The one factory belongs to this function, so callers must not delete it.
ZmIJournalFactory* ZmIJournalFactory::GetImpl() {
    static ZmIJournalFactory s_factory;
    return &s_factory;
}

// Only the command data key is known; any other gives null, which the caller has to test for.
OwnerPtr<IJournalData> ZmIJournalFactory::CreateJournalData(const std::wstring& typeKey) const {
    if (typeKey == L"JournalCommandData") return OwnerPtr<IJournalData>(IJournalCommandData::Create());
    return nullptr;
}

// Both the event filter and the dialog runner's observer end here. The registered functions run
// first and the record is appended last, so what they do comes before the press in the journal.
void IJournalManager::RecordButtonPress(QObject* pButton) {
    if (!pButton) return;
    // A function run below may destroy the button. The guard notices that, and the press is then
    // not recorded, because its names can no longer be read.
    const QPointer<QObject> pGuard(pButton);
    // A function may register or unregister others: each runs from a copy of the list.
    const std::vector<PreRecordFunction> functions = PreRecordFunctions();
    // Because of the copy, a function unregistered by an earlier one still runs in this round, and
    // one just registered waits for the next press. If the button dies midway its entries turn
    // null and the rest are skipped.
    for (const PreRecordFunction& entry : functions)
        if (entry.pObject == pButton && entry.type == QEvent::MouseButtonPress && entry.button == Qt::LeftButton &&
            entry.function)
            entry.function();
    if (!pGuard) return;
    // The window's object name identifies the dialog; an object that is no widget is recorded with
    // an empty one.
    QWidget* pWindow = qobject_cast<QWidget*>(pButton) ? static_cast<QWidget*>(pButton)->window() : nullptr;
    m_uiRecords.push_back({pWindow ? pWindow->objectName().toStdWString() : std::wstring(),
                           pButton->objectName().toStdWString()});
}

// Fails when the object, the event or the function is missing. There is one function for each key:
// registering again for the same button and left press replaces the earlier function rather than
// adding a second.
bool IJournalManager::RegisterUiDataPreRecordFunction(const IJournalUiObject& object, const IJournalUiEvent& event,
                                                      std::function<void()> function) {
    PreRecordFunction entry;
    if (!Describe(object, event, entry) || !function) return false;
    std::vector<PreRecordFunction>& functions = PreRecordFunctions();
    // Entries of destroyed objects are dropped at each registration, which keeps the list from
    // growing as dialogs come and go.
    functions.erase(std::remove_if(functions.begin(), functions.end(), [](const auto& e) { return !e.pObject; }),
                    functions.end());
    entry.function = std::move(function);
    auto it = std::find_if(functions.begin(), functions.end(), Finder(entry));
    if (it != functions.end())
        *it = std::move(entry);
    else
        functions.push_back(std::move(entry));
    WatchUserPresses();
    return true;
}

// The event must have the type and button used at registration, otherwise nothing is found and the
// result is false.
bool IJournalManager::UnregisterUiDataPreRecordFunction(const IJournalUiObject& object, const IJournalUiEvent& event) {
    PreRecordFunction entry;
    if (!Describe(object, event, entry)) return false;
    std::vector<PreRecordFunction>& functions = PreRecordFunctions();
    auto it = std::find_if(functions.begin(), functions.end(), Finder(entry));
    if (it == functions.end()) return false;
    functions.erase(it);
    return true;
}

void IJournalManager::WatchUserPresses() {
    static UserPressWatcher* s_pWatcher = nullptr;
    // The filter is installed once, since a second one would record each press twice. Without an
    // application nothing is remembered, so a later call tries again.
    if (s_pWatcher || !qApp) return;
    s_pWatcher = new UserPressWatcher();
    // The application becomes the owner and deletes the watcher with itself.
    s_pWatcher->setParent(qApp);
    qApp->installEventFilter(s_pWatcher);
}

namespace {

// Prints the presses in the order they were recorded, or a single line with "none".
bool PrintRecordedPresses(const JournalRecord&, JournalContext& context) {
    const std::vector<JournalUiRecord>& records = IJournalManager::Get()->GetUiRecords();
    if (records.empty()) context.Print(L"recorded-presses: none");
    for (const JournalUiRecord& r : records) context.Print(L"recorded: press " + r.dialog + L" " + r.button);
    return true;
}

// The initializer runs at static initialization for its side effects. Presses the dialog runner
// makes itself are sent on to the same recording method as a user's; the manager is fetched only
// when a press happens, not at this early point.
[[maybe_unused]] const bool s_registered = [] {
    JournalPlayer::RegisterPrinter(L"recorded-presses", PrintRecordedPresses);
    ModalDialogRunner::SetButtonPressObserver([](QObject* pButton) { IJournalManager::Get()->RecordButtonPress(pButton); });
    return true;
}();

}  // namespace

}  // namespace vexa
