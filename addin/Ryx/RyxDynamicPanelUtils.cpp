/*
 * Reads and writes panel presets, and checks and converts the text typed into panel fields. The
 * pattern checks look at characters only and the readers at the value, so a caller needs both:
 * 99999999999 passes as a count pattern but fails as a 32-bit integer. A reader that returns false
 * leaves its output untouched.
 */
#include "Ryx/RyxDynamicPanelUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>

#include "tfam/RyxDrawActions.h"
#include "vexa/Core.h"

namespace carvel {

template <class T>
T ReadDynamicPanelPreset(const std::wstring& group, const std::wstring& key, const T& defaultValue) {
    tfam::ArchitectureDynamicPanelParameterManager* pStore = tfam::ArchitectureDynamicPanelParameterManager::GetInstance();
    vexa::Any value;
    if (!pStore->GetValue(group, key, value)) {
        // Storing the default on the first read means that later reads find the key.
        pStore->AddValue(group, key, vexa::Any(defaultValue));
        return defaultValue;
    }
    return value.GetValue<T>(defaultValue);
}

// The template's body is visible only here, so another value type needs its own line in this list.
template double ReadDynamicPanelPreset<double>(const std::wstring&, const std::wstring&, const double&);
template int ReadDynamicPanelPreset<int>(const std::wstring&, const std::wstring&, const int&);
template bool ReadDynamicPanelPreset<bool>(const std::wstring&, const std::wstring&, const bool&);

void WriteDynamicPanelPreset(const std::wstring& group, const std::wstring& key, const vexa::Any& value) {
    tfam::ArchitectureDynamicPanelParameterManager::GetInstance()->UpdateValue(group, key, value);
}

bool ReadPanelNumber(const std::wstring& text, double& value) {
    double read = 0;
    vexa::StringUtil::ParseDouble(text, read);
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadPanelInteger(const std::wstring& text, int& value) {
    const std::wstring trimmed = vexa::StringUtil::Trim(text);
    size_t digitsAt = trimmed.empty() || (trimmed[0] != L'+' && trimmed[0] != L'-') ? 0 : 1;
    // Empty text, a lone sign or a word succeeds with 0, so callers must refuse it by pattern or
    // range.
    if (digitsAt >= trimmed.size() || !std::iswdigit(trimmed[digitsAt])) {
        value = 0;
        return true;
    }
    int64_t read = 0;
    // A leading integer that does not even fit in 64 bits reads as none.
    if (vexa::StringUtil::ParseInt64(trimmed, read) == vexa::StringUtil::NumberParse::None) return false;
    // Checked in 64 bits before the cast, so 2147483648 is refused instead of wrapping.
    if (read < INT32_MIN || read > INT32_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

bool IsAllDigits(const std::wstring& text) {
    // True for empty text, which the callers below rely on or exclude themselves.
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

bool IsPanelCountPattern(const std::wstring& text) {
    // Accepts 12, 3.0 and .5; refuses 3. for its empty fraction and 1.2.3 for the second point.
    const size_t point = text.find(L'.');
    if (point == std::wstring::npos) return !text.empty() && IsAllDigits(text);
    const std::wstring fraction = text.substr(point + 1);
    return IsAllDigits(text.substr(0, point)) && !fraction.empty() && IsAllDigits(fraction);
}

namespace {

std::wstring WithoutSign(const std::wstring& text) {
    // Strips one sign only, so --5 still fails the digit checks.
    return !text.empty() && (text[0] == L'+' || text[0] == L'-') ? text.substr(1) : text;
}

}  // namespace

bool IsPanelSignedNumberPattern(const std::wstring& text) { return IsPanelCountPattern(WithoutSign(text)); }

bool IsPanelTwoDecimalsPattern(const std::wstring& text) {
    const std::wstring digits = WithoutSign(text);
    if (digits.size() < 2 || !IsAllDigits(digits.substr(digits.size() - 2))) return false;
    std::wstring head = digits.substr(0, digits.size() - 2);
    // The point is optional: 12.34 and 1234 both leave 12 and pass, while 1.5 has already failed
    // on its last two characters.
    if (!head.empty() && head.back() == L'.') head.pop_back();
    return IsAllDigits(head);
}

}  // namespace carvel
