// The host journal's record of the commands that run, with the extra parameters they add to it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vexa/Any.h"
#include "vexa/Command.h"

class QObject;

namespace vexa {

struct JournalCommandRecord {
    std::wstring commandId;
    // The parameters the command was given, by key, then the extra ones in the order recorded.
    std::vector<std::pair<std::wstring, CommandParameterValue>> parameters;
};

/*! Data a caller hands to the journal; the journal factory makes it by its type key. */
class IJournalData {
public:
    virtual ~IJournalData() = default;
};

/*! A command record that a caller writes itself (JournalUtils::RecordCommand): the id and the
    parameters a replay gets. */
class IJournalCommandData : public IJournalData {
public:
    static OwnerPtr<IJournalCommandData> Create() { return NewOwnerPtr<IJournalCommandData>(); }
    const std::wstring& GetCommandName() const { return m_name; }
    void SetCommandName(const std::wstring& name) { m_name = name; }
    const CommandParameters& GetCommandParameters() const { return m_parameters; }
    void SetCommandParameters(const CommandParameters& parameters) { m_parameters = parameters; }

private:
    std::wstring m_name;
    CommandParameters m_parameters;
};

/*! Makes journal data by its type key: "JournalCommandData" gives an IJournalCommandData. */
class ZmIJournalFactory {
public:
    static ZmIJournalFactory* GetImpl();
    // Null for a key it does not know.
    OwnerPtr<IJournalData> CreateJournalData(const std::wstring& typeKey) const;
};

/*! The widget a UI record is about: an Any holding its QObject*. */
class IJournalUiObject {
public:
    static OwnerPtr<IJournalUiObject> Create() { return NewOwnerPtr<IJournalUiObject>(); }
    const Any& GetUiObject() const { return m_object; }
    void SetUiObject(const Any& object) { m_object = object; }

private:
    Any m_object;
};

/*! What happens to it: an Any holding a QEvent* (its type and, for a mouse event, its button). */
class IJournalUiEvent {
public:
    static OwnerPtr<IJournalUiEvent> Create() { return NewOwnerPtr<IJournalUiEvent>(); }
    const Any& GetUiEvent() const { return m_event; }
    void SetUiEvent(const Any& event) { m_event = event; }

private:
    Any m_event;
};

/*! A press on a button of a dialog, as the host journal records it. */
struct JournalUiRecord {
    std::wstring dialog;  // object name of the button's window
    std::wstring button;  // object name of the button
};

/*! Records each command the command manager runs. Only the outermost command of a run is
    recorded: replaying it sends the commands it sent again. */
class IJournalManager : public ICommandRecorder {
public:
    // The journal manager records the command manager's runs from load on.
    static IJournalManager* Get();

    // The command manager's bracket around every command it runs.
    void BeginCommand(const std::wstring& commandId, const CommandParameters& parameters) override;
    void EndCommand() override;

    /*! Adds a parameter to the record of the command that runs (or, once it has returned, of the
        newest one), so that a replay gets it back; a key recorded already takes the new value.
        False when no command has been recorded. */
    bool RecordExtraParameter(const std::wstring& key, const CommandParameterValue& value);

    // A record of the caller's (IJournalCommandData), after those made so far.
    void RecordCommandData(const IJournalCommandData& data);
    // A journal is being replayed (JournalPlayer::IsInReplay).
    bool IsInReplay() const;

    /*! A left press on a dialog button, played or a user's: the functions registered for that
        button and a left press run first, then the press is recorded. */
    void RecordButtonPress(QObject* pButton);
    // One function per button and event; registering again replaces it. False for an object
    // that holds no QObject* or an event that holds no QEvent*.
    bool RegisterUiDataPreRecordFunction(const IJournalUiObject& object, const IJournalUiEvent& event,
                                         std::function<void()> function);
    bool UnregisterUiDataPreRecordFunction(const IJournalUiObject& object, const IJournalUiEvent& event);
    // Watches the application's left presses on dialog buttons (a user's presses).
    static void WatchUserPresses();
    const std::vector<JournalUiRecord>& GetUiRecords() const { return m_uiRecords; }

    const std::vector<JournalCommandRecord>& GetCommandRecords() const { return m_records; }
    // Every extra parameter asked for, in order, whether or not a record took it.
    const std::vector<std::pair<std::wstring, CommandParameterValue>>& GetExtraParameters() const { return m_extra; }
    // The records as journal lines ("command ID KEY=VALUE ..."), as a replay reads them.
    std::vector<std::wstring> GetJournalLines() const;
    static std::wstring ToJournalLine(const JournalCommandRecord& record);
    void Clear();

private:
    std::vector<JournalCommandRecord> m_records;
    std::vector<std::pair<std::wstring, CommandParameterValue>> m_extra;
    int m_depth = 0;
    std::vector<JournalUiRecord> m_uiRecords;
};

namespace JournalUtils {
inline void RecordCommand(OwnerPtr<IJournalCommandData> opData) {
    if (opData) IJournalManager::Get()->RecordCommandData(*opData);
}
inline bool RegisterUiDataPreRecordFunction(const IJournalUiObject* pObject, const IJournalUiEvent* pEvent,
                                            std::function<void()> function) {
    return pObject && pEvent &&
           IJournalManager::Get()->RegisterUiDataPreRecordFunction(*pObject, *pEvent, std::move(function));
}
inline bool UnregisterUiDataPreRecordFunction(const IJournalUiObject* pObject, const IJournalUiEvent* pEvent) {
    return pObject && pEvent && IJournalManager::Get()->UnregisterUiDataPreRecordFunction(*pObject, *pEvent);
}
inline bool RecordCommandExtraParameter(const std::wstring& key, const CommandParameterValue& value) {
    return IJournalManager::Get()->RecordExtraParameter(key, value);
}
}  // namespace JournalUtils

}  // namespace vexa
