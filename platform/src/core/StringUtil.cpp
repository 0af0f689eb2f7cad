/*
 * Converts between UTF-8 and wide text, and trims, compares, parses, formats, splits and joins
 * wide strings. One wchar_t stands for one whole code point in both directions; surrogate pairs
 * are neither made nor joined. The decoding entry points share one loop and differ in whether a
 * bad sequence is replaced or ends the call. Integer parsing builds up in layers, from a tolerant
 * form that reports leading numbers to strict ones that accept only whole text in range.
 */
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <cwchar>

#include "vexa/Core.h"

namespace vexa {

const ElementId ElementId::InvalidID;

namespace StringUtil {

namespace {

// The length of the well-formed sequence at `i` with its code point; 0 when it is not one, with
// the bytes it took before it went wrong in `bad` (at least 1).
size_t DecodeOne(const char* data, size_t size, size_t i, uint32_t& cp, size_t& bad) {
    bad = 1;
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t extra = 0;
    uint32_t least = 0;
    // C0 and C1 could only begin overlong forms, so they are refused here. `least` is the smallest
    // code point that needs this length. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
    if (c >= 0xC2 && c <= 0xDF) { cp = c & 0x1F; extra = 1; least = 0x80; }
    else if ((c >> 4) == 0xE) { cp = c & 0x0F; extra = 2; least = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { cp = c & 0x07; extra = 3; least = 0x10000; }
    else return 0;
    for (size_t k = 1; k <= extra; ++k) {
        if (i + k >= size) return 0;
        const unsigned char next = static_cast<unsigned char>(data[i + k]);
        if ((next >> 6) != 0x2) return 0;
        cp = (cp << 6) | (next & 0x3F);
        // Counts the good bytes so far, so the byte that broke the sequence is decoded afresh: E2
        // 82 41 gives one U+FFFD and then 'A'.
        bad = k + 1;
    }
    // Catches overlong forms, surrogates and values past the Unicode limit. E0 80 80 decodes to 0,
    // below 0x800, and with bad at 3 is replaced as one unit.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

// Decodes into `out`, reusing its storage. A bad sequence becomes U+FFFD, or, when strict, stops
// the decoding with `out` unspecified.
bool Decode(const char* data, size_t size, bool strict, std::wstring& out, size_t* pBadOffset) {
    // Each output character uses up at least one input byte, so this size is enough and the loop
    // can write by index; the surplus is cut at the end.
    out.resize(size);
    size_t n = 0;
    for (size_t i = 0; i < size;) {
        uint32_t cp = 0;
        size_t bad = 1;
        const size_t length = DecodeOne(data, size, i, cp, bad);
        if (!length && strict) {
            if (pBadOffset) *pBadOffset = i;
            return false;
        }
        out[n++] = length ? static_cast<wchar_t>(cp) : L'\xFFFD';
        i += length ? length : bad;
    }
    out.resize(n);
    return true;
}

}  // namespace

std::wstring ToWString(const std::string& utf8) {
    std::wstring out;
    Decode(utf8.data(), utf8.size(), false, out, nullptr);
    return out;
}

bool TryDecodeUtf8(const std::string& utf8, std::wstring& text, size_t* pBadOffset) {
    // Decoding into a local keeps the caller's text intact on failure. The pointer overload below
    // writes straight into its argument, reusing the storage, so there the text is unspecified
    // after a failure.
    std::wstring out;
    if (!Decode(utf8.data(), utf8.size(), true, out, pBadOffset)) return false;
    text.swap(out);
    return true;
}

bool TryDecodeUtf8(const char* data, size_t size, std::wstring& text) {
    return Decode(data, size, true, text, nullptr);
}

void AppendUtf8(std::string& out, const std::wstring& text) {
    out.reserve(out.size() + text.size());
    for (wchar_t wc : text) {
        const uint32_t cp = static_cast<uint32_t>(wc);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

std::string ToString(const std::wstring& text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

std::wstring Trim(const std::wstring& text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && std::iswspace(text[b])) ++b;
    while (e > b && std::iswspace(text[e - 1])) --e;
    // For all-blank text b has reached the end, where substr is still valid and returns an empty
    // string.
    return text.substr(b, e - b);
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    // The size test must come first, or the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::wstring ToWString(double value, int decimals) {
    const int places = decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);
    // The largest double prints 309 integer digits; with sign, point, 20 decimals and terminator
    // that is 332, so the buffer holds any value.
    wchar_t buffer[400];
    const int length = std::swprintf(buffer, sizeof(buffer) / sizeof(buffer[0]), L"%.*f", places, value);
    return length < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(length));
}

std::wstring ToLower(const std::wstring& text) {
    std::wstring out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t c) { return std::towlower(c); });
    return out;
}

NumberParse ParseInt64(const std::wstring& text, int64_t& value) {
    const std::wstring t = Trim(text);
    if (t.empty() || std::iswspace(t[0])) return NumberParse::None;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but doesn't clear it on success, so a stale error would look
    // like a failed parse.
    errno = 0;
    const long long v = std::wcstoll(t.c_str(), &end, 10);
    if (end == t.c_str() || errno != 0) return NumberParse::None;
    value = v;
    // "12abc" stores 12 and answers Leading; on None the value is left as it was.
    return end == t.c_str() + t.size() ? NumberParse::Whole : NumberParse::Leading;
}

bool TryParseInt64(const std::wstring& text, int64_t& value) {
    int64_t v = 0;
    if (ParseInt64(text, v) != NumberParse::Whole) return false;
    value = v;
    return true;
}

bool TryParseInt(const std::wstring& text, int& value) {
    int64_t v = 0;
    // The range is checked before narrowing: 3000000000 fits int64_t but is refused here.
    if (!TryParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool TryParseDouble(const std::wstring& text, double& value) {
    const std::wstring t = Trim(text);
    if (t.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const double v = std::wcstod(t.c_str(), &end);
    // Trailing characters fail the parse, so "1.5mm" is refused here while ParseDouble reads 1.5
    // from it.
    if (errno == ERANGE || end != t.c_str() + t.size()) return false;
    value = v;
    return true;
}

NumberParse ParseDouble(const std::wstring& text, double& value) {
    // Zeroed up front, so None leaves 0 here, unlike ParseInt64.
    value = 0;
    const std::wstring t = Trim(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." alone doesn't.
    size_t digits = 0;
    while (i < t.size() && std::iswdigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == L'.') {
        ++i;
        while (i < t.size() && std::iswdigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return NumberParse::None;
    if (i < t.size() && (t[i] == L'e' || t[i] == L'E')) {
        // The exponent is taken only if a digit follows it: "2em" reads as 2 with "em" left over.
        size_t j = i + 1;
        if (j < t.size() && (t[j] == L'+' || t[j] == L'-')) ++j;
        if (j < t.size() && std::iswdigit(t[j])) {
            while (j < t.size() && std::iswdigit(t[j])) ++j;
            i = j;
        }
    }
    // Passing only the scanned part keeps wcstod from reading forms the scan doesn't know, such as
    // hex: "0x10" gives 0 and Leading.
    value = std::wcstod(t.substr(0, i).c_str(), nullptr);
    return i == t.size() ? NumberParse::Whole : NumberParse::Leading;
}

bool ToBool(const std::wstring& text) {
    const std::wstring t = ToLower(Trim(text));
    return t == L"true" || t == L"yes" || t == L"1";
}

std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separator, bool keepEmptyParts) {
    std::vector<std::wstring> parts;
    // An empty separator would be found at `start` each time without advancing, so the loop below
    // would never end.
    if (separator.empty()) {
        if (keepEmptyParts || !text.empty()) parts.push_back(text);
        return parts;
    }
    size_t start = 0;
    for (;;) {
        // With empty parts kept, "a,,b" gives three parts and "a," gives two, the last one empty.
        const size_t at = text.find(separator, start);
        const std::wstring part = text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start);
        if (keepEmptyParts || !part.empty()) parts.push_back(part);
        if (at == std::wstring::npos) break;
        start = at + separator.size();
    }
    return parts;
}

std::wstring DoubleToString(double value, int precision) {
    std::wstring text = ToWString(value, precision);
    // Zeros are stripped only after a point, or "100" would shrink to "1". "2.500" becomes "2.5"
    // and "2.000" becomes "2".
    if (text.find(L'.') != std::wstring::npos) {
        while (!text.empty() && text.back() == L'0') text.pop_back();
        if (!text.empty() && text.back() == L'.') text.pop_back();
    }
    // A small negative can round to zero: -0.001 with two decimals prints "-0.00", stripped to
    // "-0".
    if (text == L"-0") text = L"0";
    return text;
}

std::wstring Join(const std::vector<std::wstring>& parts, const std::wstring& separator) {
    std::wstring out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : L"") + parts[i];
    return out;
}

std::wstring FormatWStringArgs(const std::wstring& format, const std::vector<std::wstring>& args) {
    std::wstring out;
    // Arguments are used up in order, whatever the specifier letter, and inserted text isn't
    // scanned again, so a % inside an argument stays literal.
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 == format.size()) {
            out.push_back(format[i]);
            continue;
        }
        const wchar_t c = format[i + 1];
        if (c == L'%') {
            out.push_back(L'%');
            ++i;
        } else if ((c == L's' || c == L'd') && next < args.size()) {
            out += args[next++];
            // Skips the letter; the loop's own increment steps past the %.
            ++i;
        } else if (c == L'l' && next < args.size() && format.compare(i + 1, 2, L"ld") == 0) {
            out += args[next++];
            i += 2;
        } else if (c == L'l' && next < args.size() && format.compare(i + 1, 3, L"lld") == 0) {
            out += args[next++];
            i += 3;
        } else {
            // Copies just the %, and later passes copy what follows, so an unknown specifier such
            // as "%5s", or one with no argument left, comes out verbatim.
            out.push_back(format[i]);
        }
    }
    return out;
}

}  // namespace StringUtil

int StrICmp(const std::wstring& a, const std::wstring& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wint_t x = std::towlower(a[i]);
        const wint_t y = std::towlower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With the shared length equal, the shorter text sorts first: "ab" comes before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace vexa
