// Usage logging, the behaviour tracker and the clock they read.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "vexa/Any.h"

namespace vexa {

/*! A calendar time of the host's clock (the testing API can fix it). */
class DateTime {
public:
    // Gives midnight on 1 January 1970 through the member initialisers, not the current time; use
    // Now() for that.
    DateTime() = default;
    // Stores the parts as given, with no range check or carry: month 13 stays 13. Months and days
    // count from 1, as the defaults below show.
    DateTime(int year, int month, int day, int hour, int minute, int second)
        : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second) {}
    // Returns a snapshot by value. Read all parts from one result: two calls around 10:59:59 can
    // pair hour 10 with second 0.
    static DateTime Now();

    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSeconds() const { return m_second; }

private:
    int m_year = 1970;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

// Its fields match the parameters of WexClientUtil::InsertAnotherActionAndLog, in the same order.
struct UsageLogEntry {
    std::wstring actionId;
    std::wstring actionName;
    bool flag = false;
    // Keys are unique and sorted within each map, but the same key may appear in both texts and
    // values.
    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, Any> values;
};

// Pairs the key and value that LogExtensibleData takes; its callback has no field here.
struct ExtensibleDataEntry {
    std::wstring key;
    Any value;
};

struct CustomDataEntry {
    std::wstring key;
    std::wstring text;
};

// Holds the four arguments of UserBehaviorTrackManager::Track, in order.
struct TrackEvent {
    std::wstring module;
    std::wstring event;
    std::map<std::wstring, std::wstring> record;
    std::wstring text;
};

class UserBehaviorTrackManager {
public:
    static UserBehaviorTrackManager* GetInstance();
    void Track(const std::wstring& module, const std::wstring& event, const std::map<std::wstring, std::wstring>& record,
               const std::wstring& text);
};

}  // namespace vexa

namespace wex {

class WexClientUtil {
public:
    static void InsertAnotherActionAndLog(const std::wstring& actionId, const std::wstring& actionName, bool flag,
                                          const std::map<std::wstring, std::wstring>& texts,
                                          const std::map<std::wstring, vexa::Any>& values);
    static void LogExtensibleData(const std::wstring& key, const vexa::Any& value,
                                  const std::function<void()>& callback);
    static void LogCustomData(const std::wstring& key, const std::wstring& text, const std::function<void()>& callback);
};

}  // namespace wex
