// Configuration records of the host: the publish configuration (how the product was published)
// and the behaviour configuration (which product runs).
#pragma once

#include <map>
#include <string>

namespace vexa {

namespace PublishConfigRecordNames {
// Whether the product runs in-house; the host treats a missing record as true.
extern const std::wstring InHouseMode;
}  // namespace PublishConfigRecordNames

namespace BehaviorConfigRecordNames {
extern const std::wstring ProductType;
// The name of the application the editor runs in ("AppTrax" when the record is missing).
extern const std::wstring ProjectAppName;
// Whether the classic editing tools keep their last input for the next use: only "true" exactly.
extern const std::wstring KeepPreEditValue;
}  // namespace BehaviorConfigRecordNames

namespace ProductTypeRecordValues {
extern const std::wstring FamilyEditor;
extern const std::wstring Carvel;
}  // namespace ProductTypeRecordValues

/*! One named record; its value is text, read as the type the caller wants. */
class IConfigRecord {
public:
    IConfigRecord(const std::wstring& name, const std::wstring& value) : m_name(name), m_value(value) {}

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetValueAsString() const { return m_value; }
    // "true" and "1" (any case for the word) are true; everything else is false.
    bool GetValueAsBool() const;

private:
    std::wstring m_name;
    std::wstring m_value;
};

class IPublishConfig {
public:
    static IPublishConfig* Get();
    // Null when the host has no record of that name.
    const IConfigRecord* GetConfigRecord(const std::wstring& name) const;
};

class IBehaviorConfig {
public:
    static IBehaviorConfig* Get();
    const IConfigRecord* GetConfigRecord(const std::wstring& name) const;
    // The record's text, empty when there is none.
    std::wstring GetConfigRecordValueAsString(const std::wstring& name) const;
    // The host's own change of a record (its settings, a journal's config record).
    void SetConfigRecord(const std::wstring& name, const std::wstring& value);
    void RemoveConfigRecord(const std::wstring& name);
};

class ZmEditFamilyUtils {
public:
    static std::wstring GetProjectAppName();
};

}  // namespace vexa
