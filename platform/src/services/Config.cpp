/*
 * Looks up named configuration records in two maps held by ServicesState, one for publishing and
 * one for behavior; only the behavior records are changed here. Lookups go to the shared maps on
 * each call, so a change is seen at once. A missing record is a null pointer, which the string
 * readers turn into an empty string or a default.
 */
#include "vexa/Config.h"

#include "ServicesState.h"
#include "vexa/Core.h"

namespace vexa {

namespace PublishConfigRecordNames {
const std::wstring InHouseMode = L"InHouseMode";
}
namespace BehaviorConfigRecordNames {
const std::wstring ProductType = L"ProductType";
const std::wstring ProjectAppName = L"ProjectAppName";
const std::wstring KeepPreEditValue = L"KeepPreEditValue";
}
namespace ProductTypeRecordValues {
const std::wstring FamilyEditor = L"FamilyEditor";
const std::wstring Carvel = L"Carvel";
}  // namespace ProductTypeRecordValues

namespace {
const IConfigRecord* Find(const std::map<std::wstring, IConfigRecord>& records, const std::wstring& name) {
    // The result points into the map: adding other records leaves it valid, erasing this one does
    // not.
    auto it = records.find(name);
    return it == records.end() ? nullptr : &it->second;
}
}  // namespace

bool IConfigRecord::GetValueAsBool() const {
    const std::wstring v = StringUtil::ToLower(StringUtil::Trim(m_value));
    // "TRUE" and "1" count as true; "yes", "on" and an empty value are false.
    return v == L"true" || v == L"1";
}

IPublishConfig* IPublishConfig::Get() {
    static IPublishConfig* s_config = new IPublishConfig();
    return s_config;
}

const IConfigRecord* IPublishConfig::GetConfigRecord(const std::wstring& name) const {
    return Find(ServicesState::Instance().publishRecords, name);
}

IBehaviorConfig* IBehaviorConfig::Get() {
    static IBehaviorConfig* s_config = new IBehaviorConfig();
    return s_config;
}

const IConfigRecord* IBehaviorConfig::GetConfigRecord(const std::wstring& name) const {
    return Find(ServicesState::Instance().behaviorRecords, name);
}

void IBehaviorConfig::SetConfigRecord(const std::wstring& name, const std::wstring& value) {
    ServicesState::Instance().behaviorRecords.insert_or_assign(name, IConfigRecord(name, value));
}

void IBehaviorConfig::RemoveConfigRecord(const std::wstring& name) { ServicesState::Instance().behaviorRecords.erase(name); }

std::wstring IBehaviorConfig::GetConfigRecordValueAsString(const std::wstring& name) const {
    const IConfigRecord* pRecord = GetConfigRecord(name);
    // A missing record and an empty one look alike here; GetConfigRecord tells them apart.
    return pRecord ? pRecord->GetValueAsString() : std::wstring();
}

std::wstring ZmEditFamilyUtils::GetProjectAppName() {
    const std::wstring name =
        IBehaviorConfig::Get()->GetConfigRecordValueAsString(BehaviorConfigRecordNames::ProjectAppName);
    // A record set to an empty value gets the default as well.
    return name.empty() ? L"AppTrax" : name;
}

}  // namespace vexa
