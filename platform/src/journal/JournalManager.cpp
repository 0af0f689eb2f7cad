/*
 * Records the commands that run and turns them into "command" lines that the journal player can
 * read back. The manager makes itself the recorder of ICommandManager when it is created, and
 * BeginCommand and EndCommand bracket each command with a shared depth counter. Only the outermost
 * command gets a record, and parameters reported later are merged into the latest one.
 */
#include "vexa/JournalManager.h"

#include <algorithm>
#include <cstdio>

namespace vexa {
namespace {

// Seventeen significant digits are enough to read back exactly the same double, at the price of
// texts such as 0.10000000000000001 for 0.1.
std::wstring DoubleText(double value) {
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.17g", value);
    return buffer;
}

// One "key=value" word; quoted when the value would not stand as one word of a record.
std::wstring ParameterWord(const std::wstring& key, const CommandParameterValue& value) {
    std::wstring type;
    std::wstring text = value.AsWString();
    switch (value.GetType()) {
        case CommandParameterValue::Type::Bool: type = L":bool"; break;
        case CommandParameterValue::Type::Int: type = L":int"; break;
        case CommandParameterValue::Type::Int64: type = L":int64"; break;
        case CommandParameterValue::Type::Double:
            type = L":double";
            text = DoubleText(value.AsDouble());
            break;
        // Text gets no type suffix because JournalRecord::ParseParameters reads an untyped key as
        // text.
        case CommandParameterValue::Type::Text:
        case CommandParameterValue::Type::None: break;
    }
    const std::wstring word = key + type + L"=" + text;
    // A backslash alone needs no quotes, since SplitWords treats it as an ordinary character
    // outside them.
    if (word.find_first_of(L" \t\r\n\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    for (wchar_t c : word) {
        // Inside quotes the backslash is an escape sign, so it is doubled. The value a "b" under
        // the key Name becomes "Name=a \"b\"". A line feed is written as \n because a real one
        // would end the record.
        if (c == L'"' || c == L'\\') quoted += L'\\';
        quoted += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    }
    return quoted + L"\"";
}

}  // namespace

IJournalManager* IJournalManager::Get() {
    // The manager is allocated once and not freed, so the recorder pointer given to
    // ICommandManager stays valid until the program ends.
    static IJournalManager* s_manager = [] {
        auto* p = new IJournalManager();
        ICommandManager::SetRecorder(p);
        return p;
    }();
    return s_manager;
}

namespace {
// Creates the manager during static initialisation. Without it, recording would start only at the
// first call of Get().
[[maybe_unused]] const bool s_recording = IJournalManager::Get() != nullptr;
}  // namespace

void IJournalManager::BeginCommand(const std::wstring& commandId, const CommandParameters& parameters) {
    // A command run inside another only raises the depth. If A runs B, A is recorded at depth 0, B
    // is skipped at depth 1, and two EndCommand calls bring the depth back to 0.
    if (m_depth++ > 0) return;
    JournalCommandRecord record{commandId, {}};
    for (const auto& p : parameters) record.parameters.push_back(p);
    // Sorting by key gives the same parameters the same order in the journal line.
    std::sort(record.parameters.begin(), record.parameters.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_records.push_back(std::move(record));
}

void IJournalManager::EndCommand() {
    // The test keeps the depth from going below zero, for example when Clear runs inside a command
    // and its EndCommand follows.
    if (m_depth > 0) --m_depth;
}

// Changes the value in the latest record if the key is there and otherwise appends it after the
// sorted ones. The call is kept in m_extra even when there is no record yet, in which case the
// result is false.
bool IJournalManager::RecordExtraParameter(const std::wstring& key, const CommandParameterValue& value) {
    if (key.empty()) return false;
    m_extra.emplace_back(key, value);
    if (m_records.empty()) return false;
    auto& parameters = m_records.back().parameters;
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == key; });
    if (it != parameters.end())
        it->second = value;
    else
        parameters.emplace_back(key, value);
    return true;
}

// Parameters of type None are left out. A command Move with Length 2.5 gives "command Move
// Length:double=2.5".
std::wstring IJournalManager::ToJournalLine(const JournalCommandRecord& record) {
    std::wstring line = L"command " + record.commandId;
    for (const auto& p : record.parameters)
        if (p.second.GetType() != CommandParameterValue::Type::None) line += L" " + ParameterWord(p.first, p.second);
    return line;
}

std::vector<std::wstring> IJournalManager::GetJournalLines() const {
    std::vector<std::wstring> lines;
    for (const JournalCommandRecord& r : m_records) lines.push_back(ToJournalLine(r));
    return lines;
}

void IJournalManager::Clear() {
    m_records.clear();
    m_extra.clear();
    m_uiRecords.clear();
    m_depth = 0;
}

}  // namespace vexa
