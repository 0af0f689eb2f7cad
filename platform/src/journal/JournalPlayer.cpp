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

struct Registry {
    std::map<std::wstring, JournalRecordHandler> records;
    std::map<std::wstring, JournalPrinter> printers;
};

bool& ReplayFlag() {
    static bool s_replay = false;
    return s_replay;
}

std::wstring& ReplayFolder() {
    static std::wstring* s_folder = new std::wstring();
    return *s_folder;
}

bool PrintRecord(const JournalRecord& record, JournalContext& context);
bool CommandRecord(const JournalRecord& record, JournalContext& context);

Registry& GetRegistry() {
    static Registry* s_registry = [] {
        auto* r = new Registry();
        r->records[L"print"] = PrintRecord;
        r->records[L"command"] = CommandRecord;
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
            for (const std::wstring& m : DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts())
                context.Print(L"warning: " + m);
            return true;
        };
        AddHostJournalRecords(r->records, r->printers);
        return r;
    }();
    return *s_registry;
}

bool PrintRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"print needs what to print";
        return false;
    }
    auto& printers = GetRegistry().printers;
    auto it = printers.find(record.args[0]);
    if (it == printers.end()) {
        context.error = L"nothing called \"" + record.args[0] + L"\" to print";
        return false;
    }
    return it->second(record, context);
}

bool CommandRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"command needs an id";
        return false;
    }
    CommandParameters parameters;
    if (!record.ParseParameters(1, parameters, context.error)) return false;
    ICommandManager* pMgr = ICommandManager::Get();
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
        CommonDialogAnswers::ClearPendingAnswers();
        return false;
    }
    return true;
}

}  // namespace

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
            int64_t v = 0;
            if (!StringUtil::TryParseInt64(value, v)) {
                error = L"parameter \"" + key + L"\" needs a whole number";
                return false;
            }
            parameters[key] = type == L"int" ? CommandParameterValue(static_cast<int>(v)) : CommandParameterValue(v);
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

std::wstring JournalContext::ResolvePath(const std::wstring& path) const {
    if (path.empty() || path[0] == L'/' || folder.empty()) return path;
    return folder + L"/" + path;
}

void JournalContext::Print(const std::wstring& text) const {
    if (pOut) *pOut << StringUtil::ToString(text) << std::endl;
}

void JournalPlayer::RegisterRecord(const std::wstring& keyword, JournalRecordHandler handler) {
    GetRegistry().records[keyword] = std::move(handler);
}

void JournalPlayer::RegisterPrinter(const std::wstring& what, JournalPrinter printer) {
    GetRegistry().printers[what] = std::move(printer);
}

std::vector<std::wstring> JournalPlayer::SplitWords(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::wstring current;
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
    if (inWord) words.push_back(current);
    return words;
}

int JournalPlayer::PlayText(const std::wstring& text, const std::wstring& folder, std::ostream& out,
                            std::wstring* pError) {
    JournalContext context;
    context.pOut = &out;
    context.folder = folder;
    ReplayFlag() = true;
    ReplayFolder() = folder;
    LogManager::Get()->SetReplayFolder(folder);
    std::wistringstream in(text);
    std::wstring line;
    int lineNumber = 0;
    int failedLine = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::wstring trimmed = StringUtil::Trim(line);
        if (trimmed.empty() || trimmed[0] == L'#') continue;
        std::vector<std::wstring> words = SplitWords(trimmed);
        if (words.empty()) continue;
        JournalRecord record;
        record.line = lineNumber;
        record.keyword = words[0];
        record.args.assign(words.begin() + 1, words.end());
        auto& records = GetRegistry().records;
        auto it = records.find(record.keyword);
        context.error.clear();
        const size_t unansweredBefore = CommonDialogAnswers::GetDialogErrors().size();
        bool ok = it != records.end() && it->second(record, context);
        if (ok && CommonDialogAnswers::GetDialogErrors().size() > unansweredBefore) {
            context.error = L"no answer for the " + CommonDialogAnswers::GetDialogErrors()[unansweredBefore];
            ok = false;
        }
        if (!ok) {
            if (it == records.end()) context.error = L"unknown record \"" + record.keyword + L"\"";
            failedLine = lineNumber;
            break;
        }
    }
    ReplayFlag() = false;
    ReplayFolder().clear();
    LogManager::Get()->SetReplayFolder(L"");
    if (failedLine && pError) *pError = context.error;
    return failedLine;
}

int JournalPlayer::PlayFile(const std::wstring& path, std::ostream& out, std::wstring* pError) {
    std::ifstream in(StringUtil::ToString(path), std::ios::binary);
    if (!in) {
        if (pError) *pError = L"cannot read the journal " + path;
        return -1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const size_t slash = path.find_last_of(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    return PlayText(StringUtil::ToWString(buffer.str()), folder, out, pError);
}

bool JournalPlayer::IsInReplay() { return ReplayFlag(); }

std::wstring JournalPlayer::GetReplayFolder() { return ReplayFlag() ? ReplayFolder() : std::wstring(); }

}  // namespace vexa
