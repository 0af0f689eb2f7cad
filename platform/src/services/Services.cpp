/*
 * Backs the platform's diagnostics: debug warnings, assert reports, translated texts, named debug
 * modes and performance timers. The managers are reached through accessors that build one heap
 * object on first use and don't delete it, so objects at namespace scope can use them while the
 * program starts and stops. A DebugMode registers itself with DebugModeManager, which keeps the
 * on/off flags by name, apart from the registered objects. A PerformanceTimer asks its optional
 * mode whether a report is also printed and logged. Assert reports collect in ServicesState.
 */
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ServicesState.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"

namespace vexa {

DebugMessageMgr* DebugMessageMgr::GetDebugMessageMgr() {
    static DebugMessageMgr* s_mgr = new DebugMessageMgr();
    return s_mgr;
}

void DebugMessageMgr::ShowDebugWarn(const std::wstring& file, int line, const std::wstring& function,
                                    const std::wstring& message, const std::wstring& author,
                                    const std::wstring& date) {
    // Stored whether or not m_echo is on; the switch only decides about the copy on stderr.
    m_messages.push_back({file, line, function, message, author, date});
    if (m_echo) {
        std::cerr << "[debug-warn] " << StringUtil::ToString(file) << ":" << line << " "
                  << StringUtil::ToString(function) << ": " << StringUtil::ToString(message) << std::endl;
    }
}

std::vector<std::wstring> DebugMessageMgr::GetMessageTexts() const {
    std::vector<std::wstring> texts;
    for (const DebugMessage& m : m_messages) texts.push_back(m.message);
    return texts;
}

std::wstring WidenSourceText(const char* text) { return StringUtil::ToWString(text ? text : ""); }

namespace {
std::string Narrow(const char* text) { return text ? text : ""; }
}  // namespace

bool IsAssertEnabled() { return ServicesState::Instance().assertEnabled; }

AssertHelper* AssertHelper::GetInstance() {
    static AssertHelper* s_helper = new AssertHelper();
    return s_helper;
}

void AssertHelper::Assert(const char* condition, const char* file, int line) {
    // The empty function name and the false flag set this report apart from those of
    // DumpAssertToLog, which go into the same list.
    ServicesState::Instance().assertReports.push_back({Narrow(condition), Narrow(file), line, std::string(), false});
    std::cerr << "[assert] " << Narrow(file) << ":" << line << ": " << Narrow(condition) << std::endl;
}

const std::vector<AssertReport>& AssertHelper::GetReports() const { return ServicesState::Instance().assertReports; }

void DumpAssertToLog(const char* condition, const char* file, int line, const char* function) {
    ServicesState::Instance().assertReports.push_back({Narrow(condition), Narrow(file), line, Narrow(function), true});
    LogManager::Get()->WriteLine(L"assert", StringUtil::ToWString(Narrow(file)) + L":" + std::to_wstring(line) + L" " +
                                                StringUtil::ToWString(Narrow(function)) + L": " +
                                                StringUtil::ToWString(Narrow(condition)));
}

TranslatorManager* TranslatorManager::Get() {
    static TranslatorManager* s_mgr = new TranslatorManager();
    return s_mgr;
}

// Falls back to the text itself, so a missing translation shows the source wording. The module is
// part of the key: one text can be translated differently in two modules.
std::wstring TranslatorManager::Translate(const std::wstring& module, const std::wstring& text) const {
    auto it = m_table.find({module, text});
    return it == m_table.end() ? text : it->second;
}

void TranslatorManager::SetTranslation(const std::wstring& module, const std::wstring& text,
                                       const std::wstring& translated) {
    m_table[{module, text}] = translated;
}

// Reads lines of module, text and translation split by tabs and returns how many were stored, 0 if
// the file can't be opened. A repeated module and text overwrites the earlier entry but still
// counts.
int TranslatorManager::LoadTable(const std::wstring& path) {
    std::ifstream in(StringUtil::ToString(path));
    if (!in) return 0;
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        // Without a first tab, b becomes npos too; searching from npos + 1 would wrap to 0 and
        // scan the line again.
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        // With "ui", "Open" and "Abrir" split by tabs, a is 2 and b is 7, so the text is the 7 - 2
        // - 1 = 4 characters from position 3. Further tabs stay in the translation.
        SetTranslation(StringUtil::ToWString(line.substr(0, a)), StringUtil::ToWString(line.substr(a + 1, b - a - 1)),
                       StringUtil::ToWString(line.substr(b + 1)));
        ++count;
    }
    return count;
}

DebugMode::DebugMode(const std::wstring& name, const std::wstring& shortDescription,
                     DebugModeGroup::EnDebugModeGroupType group, const std::wstring& author,
                     const std::wstring& date, const std::wstring& longDescription)
    : m_name(name), m_shortDescription(shortDescription), m_group(group), m_author(author), m_date(date),
      m_longDescription(longDescription) {
    // The manager keeps this bare pointer, so the destructor has to take it out again.
    DebugModeManager::Singleton()->Register(this);
}

DebugMode::~DebugMode() { DebugModeManager::Singleton()->Unregister(this); }

bool DebugMode::IsSet() const { return DebugModeManager::Singleton()->IsDebugModeSet(m_name); }

void DebugMode::Set(bool on) { DebugModeManager::Singleton()->SetDebugMode(m_name, on); }

DebugModeManager* DebugModeManager::Singleton() {
    static DebugModeManager* s_mgr = new DebugModeManager();
    return s_mgr;
}

// A name that was not set reads as off. Using find keeps a query from adding an entry to the map,
// as operator[] would.
bool DebugModeManager::IsDebugModeSet(const std::wstring& name) const {
    auto it = m_flags.find(name);
    return it != m_flags.end() && it->second;
}

// Needs no registered mode of that name, so a flag can be set before its DebugMode exists and can
// outlive it.
void DebugModeManager::SetDebugMode(const std::wstring& name, bool on) { m_flags[name] = on; }

const DebugMode* DebugModeManager::FindDebugMode(const std::wstring& name) const {
    for (const DebugMode* m : m_modes)
        if (m->GetName() == name) return m;
    return nullptr;
}

std::vector<const DebugMode*> DebugModeManager::GetDebugModes() const { return m_modes; }

void DebugModeManager::Register(const DebugMode* mode) { m_modes.push_back(mode); }

void DebugModeManager::Unregister(const DebugMode* mode) {
    m_modes.erase(std::remove(m_modes.begin(), m_modes.end(), mode), m_modes.end());
}

PerformanceTimer::PerformanceTimer(const std::wstring& name, const DebugMode* pDebugMode)
    : m_name(name), m_pDebugMode(pDebugMode) {}

PerformanceTimer::~PerformanceTimer() {
    // Subtimers that outlive this timer must not call back into it from their own destructors; the
    // parent, in turn, drops its pointer to this one.
    for (PerformanceTimer* sub : m_subTimers)
        if (sub->m_pParent == this) sub->m_pParent = nullptr;
    if (m_pParent) m_pParent->RemoveSubtimer(this);
}

// Starting again while running moves the start point, and the time since the earlier start is not
// added.
void PerformanceTimer::BeginCalculating() {
    m_running = true;
    m_start = std::chrono::steady_clock::now();
}

void PerformanceTimer::EndCalculating() {
    // An end without a begin adds neither time nor a count.
    if (!m_running) return;
    m_running = false;
    m_elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    ++m_count;
}

void PerformanceTimer::Reset() {
    m_running = false;
    m_elapsed = 0;
    m_count = 0;
    // Goes down through nested subtimers, while ReportResult lists the direct ones only.
    for (PerformanceTimer* sub : m_subTimers) sub->Reset();
}

// Totals cover finished intervals; a timer still running shows what EndCalculating has added so
// far.
std::wstring PerformanceTimer::ReportResult() const {
    std::wostringstream out;
    out << m_name << L": " << m_elapsed << L" s (" << m_count << L")";
    for (const PerformanceTimer* sub : m_subTimers)
        out << L"; " << sub->m_name << L": " << sub->m_elapsed << L" s (" << sub->m_count << L")";
    if (m_pDebugMode && m_pDebugMode->IsSet()) {
        std::cerr << StringUtil::ToString(out.str()) << std::endl;
        LogManager::Get()->WriteLine(L"performance", out.str());
    }
    return out.str();
}

void PerformanceTimer::AddSubtimer(PerformanceTimer* pSubTimer) {
    if (!pSubTimer || std::find(m_subTimers.begin(), m_subTimers.end(), pSubTimer) != m_subTimers.end()) return;
    m_subTimers.push_back(pSubTimer);
}

void PerformanceTimer::RemoveSubtimer(PerformanceTimer* pSubTimer) {
    m_subTimers.erase(std::remove(m_subTimers.begin(), m_subTimers.end(), pSubTimer), m_subTimers.end());
}

DebugMode DEBUG_MODE_OpenModelDataFromPvd(L"OpenModelDataFromPvd", L"从模型数据文件打开", 5, L"vexa", L"2026-12-21",
                                         L"打开文件时的文件过滤使用模型数据文件的扩展名。");

DebugMode DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave(
    L"RemoveReadonlyWithNoTransactionAndNoSave", L"去掉只读限制（不提交事务、不保存）", 5, L"vexa", L"2026-12-21",
    L"以只读方式打开的文档不再提示只读，但仍不能提交事务，也不能保存。");

PerformanceTimer TIMER_OPEN_DOCUMENT(L"TIMER_OPEN_DOCUMENT");
PerformanceTimer TIMER_MODEL_VIEW_OPEN_OR_CREATE(L"TIMER_MODEL_VIEW_OPEN_OR_CREATE");

}  // namespace vexa
