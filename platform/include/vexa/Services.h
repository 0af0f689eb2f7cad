// Developer services of the host: debug messages, translation, debug modes, performance timers,
// the add-in manager.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "vexa/Core.h"

namespace vexa {

struct DebugMessage {
    std::wstring file;
    int line = 0;
    std::wstring function;
    std::wstring message;
    std::wstring author;
    std::wstring date;
};

/*! Records every developer warning; the host also prints each one to stderr. */
class DebugMessageMgr {
public:
    static DebugMessageMgr* GetDebugMessageMgr();

    void ShowDebugWarn(const std::wstring& file, int line, const std::wstring& function,
                       const std::wstring& message, const std::wstring& author, const std::wstring& date);

    const std::vector<DebugMessage>& GetMessages() const { return m_messages; }
    std::vector<std::wstring> GetMessageTexts() const;
    void Clear() { m_messages.clear(); }
    void SetEchoToStderr(bool echo) { m_echo = echo; }

private:
    std::vector<DebugMessage> m_messages;
    bool m_echo = true;
};

std::wstring WidenSourceText(const char* text);

/*! One failed assertion, as the assertion service received it (narrow texts, as the compiler
    gives them); the function is empty for a report through AssertHelper. */
struct AssertReport {
    std::string condition;
    std::string file;
    int line = 0;
    std::string function;
    bool logged = false;  // through DumpAssertToLog
};

// Whether failed assertions go to AssertHelper (a checking build) rather than to the log.
bool IsAssertEnabled();

/*! Receives the failed assertions of a checking build; each is recorded and printed to stderr. */
class AssertHelper {
public:
    static AssertHelper* GetInstance();
    void Assert(const char* condition, const char* file, int line);
    // Every report so far, from here and from DumpAssertToLog, in order.
    const std::vector<AssertReport>& GetReports() const;
};

// A failed assertion of a build that does not check: recorded and written to the log channel "assert".
void DumpAssertToLog(const char* condition, const char* file, int line, const char* function);

}  // namespace vexa

// A developer warning naming this place in the source; execution goes on.
#define DBG_WARN(message, author, date)                                                          \
    ::vexa::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(                                \
        ::vexa::WidenSourceText(__FILE__), __LINE__, ::vexa::WidenSourceText(__PRETTY_FUNCTION__), \
        message, author, date)

#define DBG_WARN_AND_RETURN_UNLESS(condition, value, message, author, date) \
    do {                                                                    \
        if (!(condition)) {                                                 \
            DBG_WARN(message, author, date);                                \
            return value;                                                   \
        }                                                                   \
    } while (0)

#define DBG_WARN_AND_RETURN_VOID_UNLESS(condition, message, author, date) \
    do {                                                                  \
        if (!(condition)) {                                               \
            DBG_WARN(message, author, date);                              \
            return;                                                       \
        }                                                                 \
    } while (0)

namespace vexa {

/*! Translation by module key. Identity unless a table has been loaded. */
class TranslatorManager {
public:
    static TranslatorManager* Get();

    std::wstring Translate(const std::wstring& module, const std::wstring& text) const;
    void SetTranslation(const std::wstring& module, const std::wstring& text, const std::wstring& translated);
    // Lines "module<TAB>text<TAB>translation" in UTF-8; answers how many entries were read.
    int LoadTable(const std::wstring& path);
    void ClearTable() { m_table.clear(); }

private:
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_table;
};

namespace DebugModeGroup {
using EnDebugModeGroupType = int;
}

/*! A named debug switch declared at load; the host keeps its set flag. */
class DebugMode {
public:
    DebugMode(const std::wstring& name, const std::wstring& shortDescription, DebugModeGroup::EnDebugModeGroupType group,
              const std::wstring& author, const std::wstring& date, const std::wstring& longDescription);
    ~DebugMode();
    DebugMode(const DebugMode&) = delete;
    DebugMode& operator=(const DebugMode&) = delete;

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetShortDescription() const { return m_shortDescription; }
    DebugModeGroup::EnDebugModeGroupType GetGroup() const { return m_group; }
    const std::wstring& GetLongDescription() const { return m_longDescription; }
    bool IsSet() const;
    void Set(bool on);

private:
    std::wstring m_name;
    std::wstring m_shortDescription;
    DebugModeGroup::EnDebugModeGroupType m_group;
    std::wstring m_author;
    std::wstring m_date;
    std::wstring m_longDescription;
};

class DebugModeManager {
public:
    static DebugModeManager* Singleton();
    static DebugModeManager* Get() { return Singleton(); }

    bool IsDebugModeSet(const std::wstring& name) const;
    // Sets the flag by name; a mode declared later starts with the flag given here.
    void SetDebugMode(const std::wstring& name, bool on);
    const DebugMode* FindDebugMode(const std::wstring& name) const;
    std::vector<const DebugMode*> GetDebugModes() const;

    void Register(const DebugMode* mode);
    void Unregister(const DebugMode* mode);
    void ClearFlags() { m_flags.clear(); }

private:
    std::vector<const DebugMode*> m_modes;
    std::map<std::wstring, bool> m_flags;
};

/*! Measures a named piece of work while its debug mode is set; sub-timers report under it. */
class PerformanceTimer {
public:
    PerformanceTimer(const std::wstring& name, const DebugMode* pDebugMode = nullptr);
    ~PerformanceTimer();
    PerformanceTimer(const PerformanceTimer&) = delete;
    PerformanceTimer& operator=(const PerformanceTimer&) = delete;

    const std::wstring& GetName() const { return m_name; }
    const DebugMode* GetDebugMode() const { return m_pDebugMode; }

    void BeginCalculating();
    void EndCalculating();
    void Reset();
    // Writes the result (with the sub-timers) to the log when the debug mode is set; answers the text.
    std::wstring ReportResult() const;

    void AddSubtimer(PerformanceTimer* pSubTimer);
    void RemoveSubtimer(PerformanceTimer* pSubTimer);
    void SetParent(PerformanceTimer* pParent) { m_pParent = pParent; }
    PerformanceTimer* GetParent() const { return m_pParent; }
    const std::vector<PerformanceTimer*>& GetSubtimers() const { return m_subTimers; }

    bool IsRunning() const { return m_running; }
    int GetCalculationCount() const { return m_count; }
    double GetElapsedSeconds() const { return m_elapsed; }

private:
    std::wstring m_name;
    const DebugMode* m_pDebugMode;
    PerformanceTimer* m_pParent = nullptr;
    std::vector<PerformanceTimer*> m_subTimers;
    bool m_running = false;
    int m_count = 0;
    double m_elapsed = 0;
    std::chrono::steady_clock::time_point m_start;
};

// The host's own debug modes.
extern DebugMode DEBUG_MODE_OpenModelDataFromPvd;
// The save commands skip their refusal of documents opened without write permission; the host
// still writes no such document.
extern DebugMode DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave;

extern PerformanceTimer TIMER_OPEN_DOCUMENT;
extern PerformanceTimer TIMER_MODEL_VIEW_OPEN_OR_CREATE;

/*! Loads add-ins by name from the host's add-ins folder; a missing add-in is logged, not fatal. */
class IAddinManager {
public:
    virtual ~IAddinManager() = default;
    static IAddinManager* Get();

    virtual bool LoadAddin(const std::wstring& name) = 0;
    virtual bool UnloadAddin(const std::wstring& name) = 0;
    virtual void UnloadAll() = 0;
    virtual bool IsLoaded(const std::wstring& name) const = 0;
    virtual std::vector<std::wstring> GetLoadRequests() const = 0;
};

}  // namespace vexa
