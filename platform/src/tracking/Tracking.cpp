/*
 * Gathers log and tracking calls in memory, in one shared state, and gives the current time. Each
 * logging call appends a record to its own list in that state, in call order, and sends nothing
 * on. The clock reads the same state first, so a fixed time there overrides the system's.
 */
#include <ctime>

#include "TrackingState.h"
#include "vexa/Tracking.h"

namespace vexa {

// Made on first use and not destroyed at exit, so code that runs late in the shutdown can still
// log.
TrackingState& TrackingState::Instance() {
    static TrackingState* s_state = new TrackingState();
    return *s_state;
}

DateTime DateTime::Now() {
    const TrackingState& state = TrackingState::Instance();
    if (state.clockFixed) return state.fixedNow;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and January.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

UserBehaviorTrackManager* UserBehaviorTrackManager::GetInstance() {
    static UserBehaviorTrackManager* s_mgr = new UserBehaviorTrackManager();
    return s_mgr;
}

void UserBehaviorTrackManager::Track(const std::wstring& module, const std::wstring& event,
                                     const std::map<std::wstring, std::wstring>& record, const std::wstring& text) {
    TrackingState::Instance().trackEvents.push_back({module, event, record, text});
}

}  // namespace vexa

namespace wex {

void WexClientUtil::InsertAnotherActionAndLog(const std::wstring& actionId, const std::wstring& actionName, bool flag,
                                              const std::map<std::wstring, std::wstring>& texts,
                                              const std::map<std::wstring, vexa::Any>& values) {
    vexa::TrackingState::Instance().usageLog.push_back({actionId, actionName, flag, texts, values});
}

void WexClientUtil::LogExtensibleData(const std::wstring& key, const vexa::Any& value,
                                      const std::function<void()>& callback) {
    vexa::TrackingState::Instance().extensibleData.push_back({key, value});
    // Runs after the record is stored and before this returns. Calling an empty std::function
    // would throw.
    if (callback) callback();
}

void WexClientUtil::LogCustomData(const std::wstring& key, const std::wstring& text,
                                  const std::function<void()>& callback) {
    vexa::TrackingState::Instance().customData.push_back({key, text});
    if (callback) callback();
}

}  // namespace wex
