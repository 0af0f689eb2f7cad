/*
 * Plays a journal: text is cut into lines, lines into words, and the first word picks the handler
 * that gets the rest. PlayFile decodes a file and passes it to PlayText, which runs the records in
 * order and stops at the first that fails. Handlers live in one registry that is created on first
 * use, so other files can add theirs from static constructors. While a journal plays, a flag and
 * folder shared by the whole process tell other code about it. The result is 0 or the number of
 * the failing line, with -1 for a file that cannot be opened.
 */
#include <QCoreApplication>
#include <QEvent>
#include <fstream>
#include <map>
#include <sstream>

#include "HostRecords.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/Services.h"

namespace vexa {
namespace {

// The handlers by the word that selects them. A later registration under the same word replaces
// the earlier one.
struct Registry {
    std::map<std::wstring, JournalRecordHandler> records;
    // Printers chosen by "print WHAT" alone, except "log", which also takes a channel.
    std::map<std::wstring, JournalPrinter> printers;
    // "print WHAT NAME": printers of one named thing.
    std::map<std::wstring, JournalPrinter> namedPrinters;
    // Handlers by command id, used by CommandRecord when the command manager has no command of
    // that id.
    std::map<std::wstring, JournalCommandReplay> commandReplays;
};

bool& ReplayFlag() {
    static bool s_replay = false;
    return s_replay;
}

std::wstring& ReplayFolder() {
    // Allocated and not freed, so the reference remains usable while other static objects are
    // destroyed at exit.
    static std::wstring* s_folder = new std::wstring();
    return *s_folder;
}

std::map<std::wstring, std::wstring>& PathNames() {
    static auto* s_names = new std::map<std::wstring, std::wstring>();
    return *s_names;
}

// Lines end at LF, CR LF or a lone CR; a byte-order mark at the start is no part of the text.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring current;
    // DecodeJournal already drops the mark from a file, but PlayText can also be called with text
    // that still has one.
    size_t i = !text.empty() && text[0] == L'\xFEFF' ? 1 : 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\n' && c != L'\r') {
            current.push_back(c);
            continue;
        }
        // Takes CR LF as one line end. Counting it twice would add an empty line and shift the
        // line numbers reported to the user.
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        // Empty lines are kept, because PlayText derives the line number from the index in this
        // list.
        lines.push_back(current);
        current.clear();
    }
    // Keeps a last line that has no line end. Text that does end with one gets no extra empty
    // line.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Decodes a journal file line by line; answers 0, or the line of the first invalid UTF-8 sequence.
int DecodeJournal(const std::string& bytes, std::wstring& text, std::wstring& error) {
    const size_t begin = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    size_t lineStart = begin;
    // Runs one step past the last byte, so that a final line without a line end is decoded too.
    for (size_t i = begin; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        // Splitting the raw bytes is sound because CR and LF bytes do not occur inside a
        // multi-byte UTF-8 sequence.
        if (!end && bytes[i] != '\n' && bytes[i] != '\r') continue;
        std::wstring decoded;
        size_t bad = 0;
        if (!StringUtil::TryDecodeUtf8(bytes.substr(lineStart, i - lineStart), decoded, &bad)) {
            // The column counts bytes from 1 within the line, and on the first line it starts
            // after the byte-order mark.
            error = L"invalid UTF-8 at byte column " + std::to_wstring(bad + 1);
            return line;
        }
        text += decoded;
        if (end) break;
        // Each kind of line end becomes a single LF, which keeps the line count the same for
        // SplitLines.
        text.push_back(L'\n');
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        ++line;
        lineStart = i + 1;
    }
    return 0;
}

// "$NAME" at the start of a word, or of the value of a KEY=VALUE word, stands for a folder the
// host named (followed by nothing or by "/...").
bool ExpandPathNames(std::vector<std::wstring>& words, std::wstring& error) {
    // Starts at 1 because the first word is the record's keyword, which is not expanded.
    for (size_t w = 1; w < words.size(); ++w) {
        std::wstring& word = words[w];
        const size_t eq = word.find(L'=');
        // Finds where a "$" may stand: at the start of the word or just after its first "=". In
        // "Path=$DATA/a.txt" eq is 4 and at is 5, the name ends at 10, and the word becomes
        // "Path=", the folder and "/a.txt".
        const size_t at = word.compare(0, 1, L"$") == 0 ? 0 : (eq == std::wstring::npos ? eq : eq + 1);
        if (at == std::wstring::npos || at >= word.size() || word[at] != L'$') continue;
        size_t end = at + 1;
        while (end < word.size() && ((word[end] >= L'A' && word[end] <= L'Z') || word[end] == L'_')) ++end;
        // A lone "$", or a name followed by something other than "/", is ordinary text and stays
        // as it is, for example "$5" or "$DATAx". Only a well-formed name that is not known is an
        // error.
        if (end == at + 1 || (end < word.size() && word[end] != L'/')) continue;
        const std::wstring name = word.substr(at + 1, end - at - 1);
        auto it = PathNames().find(name);
        if (it == PathNames().end()) {
            error = L"$" + name + L" names no folder in this replay";
            return false;
        }
        word = word.substr(0, at) + it->second + word.substr(end);
    }
    return true;
}

// One successful answer record, kept so that an answer still unused at the end can be traced back
// to its line.
struct QueuedAnswer {
    int line;
    std::wstring text;  // the record as written
    std::wstring kind;  // messagebox, openfile, savefile or dialog
};

// Fails on the first answer the journal queued and nothing asked for; answers its line, or 0.
int CheckAnswersUsed(const std::vector<QueuedAnswer>& answers, std::wstring& error) {
    std::map<std::wstring, size_t> unused;
    // The first word of a pending answer is its kind, so this counts how many answers of each kind
    // were left over.
    for (const std::wstring& pending : CommonDialogAnswers::GetPendingAnswers()) ++unused[pending.substr(0, pending.find(L' '))];
    // Each kind is taken in order, so its unused answers are its last ones.
    const QueuedAnswer* pFirst = nullptr;
    for (auto it = answers.rbegin(); it != answers.rend(); ++it) {
        size_t& left = unused[it->kind];
        if (left == 0) continue;
        --left;
        pFirst = &*it;
    }
    if (!pFirst) return 0;
    error = L"nothing asked for \"" + pFirst->text + L"\" by the end of the journal";
    return pFirst->line;
}

// Declared ahead because the registry stores these two handlers, while they in turn look things up
// in the registry.
bool PrintRecord(const JournalRecord& record, JournalContext& context);
bool CommandRecord(const JournalRecord& record, JournalContext& context);

// Builds the registry with the built-in records on the first call. Because this happens before any
// registration is stored, a handler registered under a built-in word replaces the built-in one.
Registry& GetRegistry() {
    static Registry* s_registry = [] {
        auto* r = new Registry();
        r->records[L"print"] = PrintRecord;
        r->records[L"command"] = CommandRecord;
        // Joins its words with single spaces, so quotes and wider gaps of the journal line are not
        // reproduced.
        r->records[L"echo"] = [](const JournalRecord& record, JournalContext& context) {
            std::wstring text;
            for (const std::wstring& a : record.args) text += (text.empty() ? L"" : L" ") + a;
            context.Print(text);
            return true;
        };
        r->records[L"expect-warning"] = [](const JournalRecord& record, JournalContext& context) {
            if (record.args.size() != 1) {
                context.error = L"expect-warning takes one text";
                return false;
            }
            DebugMessageMgr* pMgr = DebugMessageMgr::GetDebugMessageMgr();
            // The whole message has to match, and a message that matched stays available to later
            // expect-warning records.
            for (const std::wstring& m : pMgr->GetMessageTexts())
                if (m == record.args[0]) return true;
            context.error = L"no developer warning \"" + record.args[0] + L"\"";
            return false;
        };
        r->printers[L"commands"] = [](const JournalRecord&, JournalContext& context) {
            ICommandManager* pMgr = ICommandManager::Get();
            for (const std::wstring& id : pMgr->GetCommandIds()) context.Print(pMgr->GetCommandModule(id) + L"\t" + id);
            return true;
        };
        r->printers[L"warnings"] = [](const JournalRecord&, JournalContext& context) {
            const std::vector<std::wstring> texts = DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
            if (texts.empty()) context.Print(L"warnings: none");
            for (const std::wstring& m : texts) context.Print(L"warning: " + m);
            return true;
        };
        AddHostJournalRecords(r->records, r->printers);
        return r;
    }();
    return *s_registry;
}

// Looks among the named printers first, so a word registered in both maps is treated as "print
// WHAT NAME". The number of words is checked here, which lets the printers read their arguments
// without checking again.
bool PrintRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"print needs what to print";
        return false;
    }
    auto& named = GetRegistry().namedPrinters;
    auto namedIt = named.find(record.args[0]);
    if (namedIt != named.end()) {
        if (record.args.size() != 2) {
            context.error = L"print " + record.args[0] + L" takes one name";
            return false;
        }
        return namedIt->second(record, context);
    }
    auto& printers = GetRegistry().printers;
    auto it = printers.find(record.args[0]);
    if (it == printers.end()) {
        context.error = L"nothing called \"" + record.args[0] + L"\" to print";
        return false;
    }
    // "print log CHANNEL" names what it prints; the others take no more words.
    const size_t words = record.args[0] == L"log" ? 2 : 1;
    // Too few words can only happen for "log", since the record has at least one word here. That
    // is why the message speaks of a channel.
    if (record.args.size() < words) {
        context.error = L"print " + record.args[0] + L" needs a channel";
        return false;
    }
    if (record.args.size() > words) {
        // args[words] is the first word too many.
        context.error = L"print " + record.args[0] + L" takes no more words: \"" + record.args[words] + L"\"";
        return false;
    }
    return it->second(record, context);
}

// Runs a command with its typed parameters and then insists that the answers queued for it were
// used. The player stops if the command is unknown, not enabled, or left an answer over.
bool CommandRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"command needs an id";
        return false;
    }
    CommandParameters parameters;
    // Parsing starts at 1 because args[0] is the command id.
    if (!record.ParseParameters(1, parameters, context.error)) return false;
    ICommandManager* pMgr = ICommandManager::Get();
    auto replay = GetRegistry().commandReplays.find(record.args[0]);
    // A command known to the manager wins over a replay handler of the same id. The replay returns
    // directly, so answers it does not use stay queued for what follows.
    if (!pMgr->GetCommand(record.args[0]) && replay != GetRegistry().commandReplays.end())
        return replay->second(parameters, context);
    if (!pMgr->GetCommand(record.args[0])) {
        context.error = L"no command \"" + record.args[0] + L"\"";
        return false;
    }
    if (!pMgr->ExecuteCommand(record.args[0], parameters)) {
        context.error = L"command \"" + record.args[0] + L"\" is not enabled";
        return false;
    }
    // The answers queued before a command are for that command's questions.
    const std::vector<std::wstring> pending = CommonDialogAnswers::GetPendingAnswers();
    if (!pending.empty()) {
        context.error = L"command \"" + record.args[0] + L"\" did not ask for the answer " + pending.front();
        // The queue belongs to the whole process, so leftovers are dropped here before they can
        // answer a question of a later replay.
        CommonDialogAnswers::ClearPendingAnswers();
        return false;
    }
    return true;
}

}  // namespace

// Reads words of the form KEY=VALUE or KEY:TYPE=VALUE, such as "Count:int=3". If a key comes
// twice, the last value stays. On failure, parameters still holds what was read before the bad
// word.
bool JournalRecord::ParseParameters(size_t from, CommandParameters& parameters, std::wstring& error) const {
    for (size_t i = from; i < args.size(); ++i) {
        const std::wstring& word = args[i];
        const size_t eq = word.find(L'=');
        if (eq == std::wstring::npos || eq == 0) {
            error = L"parameter \"" + word + L"\" is not key=value";
            return false;
        }
        std::wstring key = word.substr(0, eq);
        const std::wstring value = word.substr(eq + 1);
        std::wstring type;
        // The type is looked for only in front of the "=", so a colon in the value does no harm:
        // "Path=C:x" has the key Path and the text C:x.
        const size_t colon = key.find(L':');
        if (colon != std::wstring::npos) {
            type = key.substr(colon + 1);
            key = key.substr(0, colon);
        }
        if (type.empty() || type == L"text") {
            parameters[key] = CommandParameterValue(value);
        } else if (type == L"bool") {
            if (value != L"true" && value != L"false") {
                error = L"parameter \"" + key + L"\" needs true or false";
                return false;
            }
            parameters[key] = CommandParameterValue(value == L"true");
        } else if (type == L"int" || type == L"int64") {
            // A value out of the type's range is refused, never wrapped.
            const bool narrow = type == L"int";
            int n = 0;
            int64_t v = 0;
            // The declared type picks the range: 2147483648 is refused for int but accepted for
            // int64.
            if (narrow ? !StringUtil::TryParseInt(value, n) : !StringUtil::TryParseInt64(value, v)) {
                error = L"parameter \"" + key + L"\" needs a whole number from " +
                        (narrow ? L"-2147483648 to 2147483647" : L"-9223372036854775808 to 9223372036854775807");
                return false;
            }
            parameters[key] = narrow ? CommandParameterValue(n) : CommandParameterValue(v);
        } else if (type == L"double") {
            double v = 0;
            if (!StringUtil::TryParseDouble(value, v)) {
                error = L"parameter \"" + key + L"\" needs a number";
                return false;
            }
            parameters[key] = CommandParameterValue(v);
        } else {
            error = L"unknown parameter type \"" + type + L"\"";
            return false;
        }
    }
    return true;
}

// Puts the journal's folder in front of a relative path: with the folder /tmp/j, "a.txt" becomes
// "/tmp/j/a.txt". Paths that start with "/" and empty paths come back unchanged, as does every
// path when no folder is set.
std::wstring JournalContext::ResolvePath(const std::wstring& path) const {
    if (path.empty() || path[0] == L'/' || folder.empty()) return path;
    return folder + L"/" + path;
}

void JournalContext::Print(const std::wstring& text) const {
    // Without an output stream the text is dropped. std::endl flushes each line, so the output
    // written before a crash is not lost in the stream's buffer.
    if (pOut) *pOut << StringUtil::ToString(text) << std::endl;
}

void JournalPlayer::RegisterRecord(const std::wstring& keyword, JournalRecordHandler handler) {
    GetRegistry().records[keyword] = std::move(handler);
}

// A word registered here hides a plain printer of the same word, since PrintRecord searches the
// named ones first.
void JournalPlayer::RegisterNamedPrinter(const std::wstring& what, JournalPrinter printer) {
    GetRegistry().namedPrinters[what] = std::move(printer);
}

// The handler is used only as long as the command manager has no command with this id.
void JournalPlayer::RegisterCommandReplay(const std::wstring& commandId, JournalCommandReplay replay) {
    GetRegistry().commandReplays[commandId] = std::move(replay);
}

void JournalPlayer::RegisterPrinter(const std::wstring& what, JournalPrinter printer) {
    GetRegistry().printers[what] = std::move(printer);
}

// Drops the error. If a quote is not closed, the caller gets the words completed before the
// unfinished one.
std::vector<std::wstring> JournalPlayer::SplitWords(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::wstring error;
    SplitWords(line, words, error);
    return words;
}

bool JournalPlayer::SplitWords(const std::wstring& line, std::vector<std::wstring>& words, std::wstring& error) {
    words.clear();
    std::wstring current;
    // Kept apart from current so that "" counts as a word: it leaves current empty but still sets
    // inWord.
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (quoted) {
            if (c == L'\\' && i + 1 < line.size() && (line[i + 1] == L'"' || line[i + 1] == L'\\')) {
                current.push_back(line[++i]);
            } else if (c == L'\\' && i + 1 < line.size() && line[i + 1] == L'n') {
                current.push_back(L'\n');
                ++i;
            } else if (c == L'"') {
                quoted = false;
            } else {
                current.push_back(c);
            }
        } else if (c == L'"') {
            // A quote may open in the middle of a word and does not end it: Name="a b" is the
            // single word Name=a b.
            quoted = true;
            inWord = true;
        } else if (c == L' ' || c == L'\t' || c == L'\r') {
            if (inWord) words.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current.push_back(c);
            inWord = true;
        }
    }
    if (quoted) {
        error = L"a quote is not closed";
        return false;
    }
    if (inWord) words.push_back(current);
    return true;
}

// An empty folder removes the name. ExpandPathNames recognises only capital letters A to Z and
// underscores, so a name with other characters would not be found in a journal.
void JournalPlayer::SetPathName(const std::wstring& name, const std::wstring& folder) {
    if (folder.empty()) {
        PathNames().erase(name);
        return;
    }
    PathNames()[name] = folder;
}

int JournalPlayer::PlayText(const std::wstring& text, const std::wstring& folder, std::ostream& out,
                            std::wstring* pError) {
    JournalContext context;
    context.pOut = &out;
    context.folder = folder;
    // These settings are visible to the whole process until they are reset below. For that reason
    // the loop leaves with break and not with return when a record fails.
    ReplayFlag() = true;
    ReplayFolder() = folder;
    LogManager::Get()->SetReplayFolder(folder);
    std::vector<QueuedAnswer> answers;
    const std::vector<std::wstring> lines = SplitLines(text);
    int failedLine = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index) + 1;
        const std::wstring trimmed = StringUtil::Trim(lines[index]);
        // Blank lines and lines that start with "#" are skipped but still counted in the line
        // numbers.
        if (trimmed.empty() || trimmed[0] == L'#') continue;
        context.error.clear();
        std::vector<std::wstring> words;
        // Words are split before names are expanded, so a folder with spaces in its path remains
        // part of one word.
        if (!SplitWords(trimmed, words, context.error) || !ExpandPathNames(words, context.error)) {
            failedLine = lineNumber;
            break;
        }
        if (words.empty()) continue;
        JournalRecord record;
        record.line = lineNumber;
        record.keyword = words[0];
        record.args.assign(words.begin() + 1, words.end());
        auto& records = GetRegistry().records;
        auto it = records.find(record.keyword);
        // Remembers how many dialog errors there were before the record, so that the check below
        // sees only new ones.
        const size_t unansweredBefore = CommonDialogAnswers::GetDialogErrors().size();
        bool ok = it != records.end() && it->second(record, context);
        // What the record posted runs now: queued signals, re-renders, deferred deletions.
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents();
            // Sent explicitly because processEvents() does not carry out deleteLater() calls made
            // outside a running event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Checked after the events have run, because a dialog may open from a queued signal. With
        // 2 errors before and 3 now, index 2 is the first new one, and it fails a record that
        // otherwise succeeded.
        if (ok && CommonDialogAnswers::GetDialogErrors().size() > unansweredBefore) {
            context.error = L"no answer for the " + CommonDialogAnswers::GetDialogErrors()[unansweredBefore];
            ok = false;
        }
        if (!ok) {
            if (it == records.end()) context.error = L"unknown record \"" + record.keyword + L"\"";
            failedLine = lineNumber;
            break;
        }
        // Only a record that succeeded gets here, and AnswerRecord does not succeed without
        // arguments, so args[0] exists.
        if (record.keyword == L"answer") answers.push_back({lineNumber, trimmed, record.args[0]});
    }
    // Done only when every line passed, so that the error of a failed line is not replaced.
    if (!failedLine) {
        failedLine = CheckAnswersUsed(answers, context.error);
        if (failedLine) CommonDialogAnswers::ClearPendingAnswers();
    }
    ReplayFlag() = false;
    ReplayFolder().clear();
    LogManager::Get()->SetReplayFolder(L"");
    if (failedLine && pError) *pError = context.error;
    return failedLine;
}

// Returns -1 if the file cannot be opened and otherwise the line number of a failure, or 0.
int JournalPlayer::PlayFile(const std::wstring& path, std::ostream& out, std::wstring* pError) {
    // Opened in binary mode, which leaves the handling of line ends to DecodeJournal.
    std::ifstream in(StringUtil::ToString(path), std::ios::binary);
    if (!in) {
        if (pError) *pError = L"cannot read the journal " + path;
        return -1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::wstring text;
    std::wstring error;
    const int badLine = DecodeJournal(buffer.str(), text, error);
    // The whole file is decoded before the first record runs, so an invalid byte near the end
    // stops the journal before it has changed anything.
    if (badLine) {
        if (pError) *pError = error;
        return badLine;
    }
    const size_t slash = path.find_last_of(L'/');
    // Relative paths in the journal start from its own folder: "a/b/test.txt" gives "a/b", and a
    // bare file name gives ".".
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    return PlayText(text, folder, out, pError);
}

bool JournalPlayer::IsInReplay() { return ReplayFlag(); }

// Gives an empty string when no journal is playing.
std::wstring JournalPlayer::GetReplayFolder() { return ReplayFlag() ? ReplayFolder() : std::wstring(); }

}  // namespace vexa
