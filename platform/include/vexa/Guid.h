// GUIDs and the unique identities built on them (categories, built-in parameters).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace vexa {

struct Guid {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const Guid& o) const { return std::memcmp(bytes.data(), o.bytes.data(), 16) == 0; }
    bool operator!=(const Guid& o) const { return !(*this == o); }
    bool operator<(const Guid& o) const { return bytes < o.bytes; }
    bool IsNull() const;
};

namespace GuidUtils {
Guid Generate();
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in braces when withBraces, upper case when upperCase.
std::wstring ToString(const Guid& guid, bool withBraces, bool upperCase);
// Reads the form above, with or without braces, either case.
bool FromString(const std::wstring& text, Guid& guid);
// A fixed GUID derived from a name, so that built-in identities are the same in every run.
Guid FromName(const std::wstring& name);
}  // namespace GuidUtils

/*! The identity of a category or built-in parameter: a GUID and, for reading, a name. */
class UniIdentity {
public:
    static const UniIdentity InvalidUid;

    UniIdentity() = default;
    UniIdentity(const Guid& guid, const std::wstring& name)
        : m_guid(guid), m_pName(name.empty() ? nullptr : std::make_shared<const std::wstring>(name)) {}
    static UniIdentity Create(const Guid& guid, const std::wstring& name) { return UniIdentity(guid, name); }
    // A built-in identity: its GUID follows from the name.
    static UniIdentity CreateBuiltIn(const std::wstring& name);

    bool IsValid() const { return !m_guid.IsNull(); }
    const Guid& GetGuid() const { return m_guid; }
    std::wstring GetGuidString() const;
    const std::wstring& GetName() const { return m_pName ? *m_pName : EmptyName(); }
    static UniIdentity FromGuidString(const std::wstring& text);

    // Identities compare by GUID only.
    bool operator==(const UniIdentity& o) const { return m_guid == o.m_guid; }
    bool operator!=(const UniIdentity& o) const { return m_guid != o.m_guid; }
    bool operator<(const UniIdentity& o) const { return m_guid < o.m_guid; }

private:
    static const std::wstring& EmptyName();

    Guid m_guid;
    // Copies share the name.
    std::shared_ptr<const std::wstring> m_pName;
};

}  // namespace vexa

namespace std {
template <>
struct hash<vexa::UniIdentity> {
    size_t operator()(const vexa::UniIdentity& id) const {
        size_t h = 1469598103934665603ull;
        for (uint8_t b : id.GetGuid().bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
}  // namespace std
