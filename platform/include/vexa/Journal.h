// Journals: UTF-8 text, one record per line, replayed by the host.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vexa/Command.h"

namespace vexa {

struct JournalRecord {
    int line = 0;
    std::wstring keyword;
    std::vector<std::wstring> args;  // the words after the keyword, quotes removed

    // "key=value" words from index `from` on; "key:bool=", "key:int=", "key:int64=", "key:double="
    // give typed values. Answers false with a message on a malformed word.
    bool ParseParameters(size_t from, CommandParameters& parameters, std::wstring& error) const;
};

struct JournalContext {
    std::ostream* pOut = nullptr;
    std::wstring folder;  // the journal's folder; relative paths resolve against it
    std::wstring error;   // set by a failing record

    std::wstring ResolvePath(const std::wstring& path) const;
    void Print(const std::wstring& text) const;
};

using JournalRecordHandler = std::function<bool(const JournalRecord&, JournalContext&)>;
using JournalPrinter = std::function<bool(const JournalRecord&, JournalContext&)>;
// A recorded command the host replays itself: no command of its id is registered.
using JournalCommandReplay = std::function<bool(const CommandParameters&, JournalContext&)>;

class JournalPlayer {
public:
    // A record kind, by its first word.
    static void RegisterRecord(const std::wstring& keyword, JournalRecordHandler handler);
    // A "print WHAT" record.
    static void RegisterPrinter(const std::wstring& what, JournalPrinter printer);
    // A "print WHAT NAME" record; the name is the record's second word.
    static void RegisterNamedPrinter(const std::wstring& what, JournalPrinter printer);
    // A "command ID ..." record of an id no command is registered under.
    static void RegisterCommandReplay(const std::wstring& commandId, JournalCommandReplay replay);

    // Replays until the first failing record; answers 0, or that record's line (error in pError).
    // An answer nothing asked for by the end fails on its own line. A file must be UTF-8.
    static int PlayFile(const std::wstring& path, std::ostream& out, std::wstring* pError);
    static int PlayText(const std::wstring& text, const std::wstring& folder, std::ostream& out, std::wstring* pError);

    static bool IsInReplay();
    // The folder of the journal being replayed; empty outside a replay.
    static std::wstring GetReplayFolder();

    // Splits a line into words; double quotes group words, inside them a backslash escapes a quote
    // or a backslash, and "\n" stands for a line break. The checked form fails on an open quote.
    static std::vector<std::wstring> SplitWords(const std::wstring& line);
    static bool SplitWords(const std::wstring& line, std::vector<std::wstring>& words, std::wstring& error);

    // "$NAME" in a record's words stands for this folder (as in "$OUT/a.fmx"); an empty folder
    // removes the name.
    static void SetPathName(const std::wstring& name, const std::wstring& folder);
};

namespace JournalUtils {
inline bool IsInReplay() { return JournalPlayer::IsInReplay(); }
}  // namespace JournalUtils

}  // namespace vexa
