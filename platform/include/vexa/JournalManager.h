// The host journal's record of the commands that run, with the extra parameters they add to it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vexa/Command.h"

namespace vexa {

struct JournalCommandRecord {
    std::wstring commandId;
    // The parameters the command was given, by key, then the extra ones in the order recorded.
    std::vector<std::pair<std::wstring, CommandParameterValue>> parameters;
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
};

namespace JournalUtils {
inline bool RecordCommandExtraParameter(const std::wstring& key, const CommandParameterValue& value) {
    return IJournalManager::Get()->RecordExtraParameter(key, value);
}
}  // namespace JournalUtils

}  // namespace vexa
