/*
 * Makes, prints and parses 16-byte identifiers, and builds named identities on them. Bytes are
 * kept in printed order, so text maps to bytes with no endian swapping. New identifiers come from
 * a random engine, or from a hash of a name that gives the same bytes on each run. Parsing
 * reverses printing and takes either letter case, with or without braces.
 */
#include "vexa/Guid.h"

#include <cwctype>
#include <random>

namespace vexa {

const UniIdentity UniIdentity::InvalidUid;

bool Guid::IsNull() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

namespace GuidUtils {

Guid Generate() {
    static std::mt19937_64 s_engine(std::random_device{}());
    Guid g;
    for (size_t i = 0; i < 16; i += 8) {
        const uint64_t r = s_engine();
        for (size_t k = 0; k < 8; ++k) g.bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // The high nibble of byte 6 holds UUID version 4 and the top two bits of byte 8 the variant:
    // 0xAB in byte 6 becomes 0x4B.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

std::wstring ToString(const Guid& guid, bool withBraces, bool upperCase) {
    const wchar_t* digits = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring out;
    if (withBraces) out += L'{';
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += L'-';
        out += digits[guid.bytes[i] >> 4];
        out += digits[guid.bytes[i] & 0x0F];
    }
    if (withBraces) out += L'}';
    return out;
}

bool FromString(const std::wstring& text, Guid& guid) {
    std::wstring t = text;
    // 36 characters plus two braces make 38; a single brace leaves 37 and fails the length check.
    if (t.size() == 38 && t.front() == L'{' && t.back() == L'}') t = t.substr(1, 36);
    if (t.size() != 36) return false;
    Guid g;
    size_t byte = 0;
    for (size_t i = 0; i < t.size();) {
        // The groups between dashes have even lengths, so the pair loop below can't step over a
        // dash or past the end.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (t[i] != L'-') return false;
            ++i;
            continue;
        }
        int v = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            const wchar_t c = static_cast<wchar_t>(std::towlower(t[i]));
            int d = -1;
            if (c >= L'0' && c <= L'9') d = c - L'0';
            if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        g.bytes[byte++] = static_cast<uint8_t>(v);
    }
    // Assigned only once the whole text has parsed, so a failure leaves the caller's value
    // untouched.
    guid = g;
    return true;
}

Guid FromName(const std::wstring& name) {
    // Two FNV-1a passes with different seeds fill the 16 bytes.
    Guid g;
    uint64_t h1 = 1469598103934665603ull;
    uint64_t h2 = 0x84222325cbf29ce4ull;
    // The hash is case-sensitive, and identities from CreateBuiltIn depend on it: altering a
    // constant changes their GUIDs.
    for (wchar_t c : name) {
        h1 = (h1 ^ static_cast<uint32_t>(c)) * 1099511628211ull;
        h2 = (h2 ^ static_cast<uint32_t>(c)) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    for (size_t k = 0; k < 8; ++k) {
        g.bytes[k] = static_cast<uint8_t>(h1 >> (8 * k));
        g.bytes[8 + k] = static_cast<uint8_t>(h2 >> (8 * k));
    }
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x50);
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

}  // namespace GuidUtils

const std::wstring& UniIdentity::EmptyName() {
    static const std::wstring* s_empty = new std::wstring();
    return *s_empty;
}

UniIdentity UniIdentity::CreateBuiltIn(const std::wstring& name) { return UniIdentity(GuidUtils::FromName(name), name); }

std::wstring UniIdentity::GetGuidString() const { return GuidUtils::ToString(m_guid, true, false); }

UniIdentity UniIdentity::FromGuidString(const std::wstring& text) {
    Guid g;
    // Unreadable text yields a default-constructed identity, not an error.
    if (!GuidUtils::FromString(text, g)) return UniIdentity();
    return UniIdentity(g, L"");
}

}  // namespace vexa
