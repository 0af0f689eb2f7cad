// The content string: reading it into a chapter's document and writing a document range back.
#include "TextFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cwctype>

#include "vexa/Core.h"

namespace cxtext {
namespace {

// An unsigned number: digits, optionally a point and digits.
bool ReadUnsigned(const std::wstring& s, size_t& i, double& value) {
    // The caller's i moves only on the last step, so a failed read leaves it where it was and
    // another reading can be tried from there.
    const size_t start = i;
    size_t j = i;
    while (j < s.size() && iswdigit(s[j])) ++j;
    // A number has to begin with a digit, so ".5" is refused.
    if (j == start) return false;
    if (j < s.size() && s[j] == L'.') {
        size_t k = j + 1;
        while (k < s.size() && iswdigit(s[k])) ++k;
        // A point with no digit after it fails the whole read: "12." is not taken as 12 with the
        // point left over.
        if (k == j + 1) return false;
        j = k;
    }
    if (!vexa::StringUtil::TryParseDouble(s.substr(start, j - start), value)) return false;
    i = j;
    return true;
}

// Takes at most one leading minus and leaves the digits to ReadUnsigned, so "--3" fails. As there,
// i is left alone on failure.
bool ReadSigned(const std::wstring& s, size_t& i, double& value) {
    size_t j = i;
    const bool negative = j < s.size() && s[j] == L'-';
    if (negative) ++j;
    if (!ReadUnsigned(s, j, value)) return false;
    if (negative) value = -value;
    i = j;
    return true;
}

// Takes everything up to the next semicolon and leaves i on that semicolon, which ReadCode then
// consumes with Expect. An empty name is refused.
bool ReadName(const std::wstring& s, size_t& i, std::wstring& name) {
    const size_t end = s.find(L';', i);
    if (end == std::wstring::npos || end == i) return false;
    const std::wstring text = s.substr(i, end - i);
    // A backslash before the semicolon means the semicolon belongs to a later code. In "\Fabc\H5;"
    // the text found is "abc\H5", so \F is refused and stays plain text while \H5; is still read
    // as a height.
    if (text.find(L'\\') != std::wstring::npos) return false;
    name = text;
    i = end;
    return true;
}

bool Expect(const std::wstring& s, size_t& i, wchar_t c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

enum class CodeKind { None, Backslash, Paragraph, LineSpace, ParaAlign, Special, Attribute };

// The result of one ReadCode call. Test kind first: id and value may already be filled in when the
// closing semicolon turns out to be missing and kind is still None. The end field is the index
// just past the code, and id is meaningful only for Attribute.
struct Code {
    CodeKind kind = CodeKind::None;
    size_t end = 0;
    int id = -1;
    QVariant value;
};

// The code starting at s[i] == '\\', or kind None when what follows reads as no code.
Code ReadCode(const std::wstring& s, size_t i) {
    Code code;
    size_t j = i + 1;
    if (j >= s.size()) return code;
    const wchar_t c = s[j];
    if (c == L'\\') {
        code.kind = CodeKind::Backslash;
        code.end = j + 1;
        return code;
    }
    if (c == L'P') {
        code.kind = CodeKind::Paragraph;
        code.end = j + 1;
        return code;
    }
    // Both spellings give the same LineSpace code, but Write produces only the pxsm form.
    for (const wchar_t* prefix : {L"pxsm", L"psm"}) {
        const std::wstring p = prefix;
        if (s.compare(j, p.size(), p) != 0) continue;
        size_t k = j + p.size();
        double value = 0;
        if (!ReadUnsigned(s, k, value) || !Expect(s, k, L';')) return code;
        code.kind = CodeKind::LineSpace;
        code.value = value;
        code.end = k;
        return code;
    }
    if (s.compare(j, 2, L"pq") == 0) {
        size_t k = j + 2;
        double value = 0;
        // Values from 0 to 2 are accepted and a fraction is cut off afterwards, so "\pq1.5;" gives
        // 1.
        if (!ReadUnsigned(s, k, value) || !Expect(s, k, L';') || value > 2) return code;
        code.kind = CodeKind::ParaAlign;
        code.value = static_cast<int>(value);
        code.end = k;
        return code;
    }
    if (c == L'S') {
        size_t k = j + 1;
        // The length test must come before s[k] is read, since the string may end right after the
        // percent sign.
        if (!Expect(s, k, L'%') || k >= s.size()) return code;
        const wchar_t letter = s[k];
        if (std::wstring(L"dcxuDCXU").find(letter) == std::wstring::npos) return code;
        ++k;
        if (!Expect(s, k, L';')) return code;
        code.kind = CodeKind::Special;
        // The letter keeps its case, so Write gives back "%D" as it was typed. SpecialSymbol is
        // the one that ignores case.
        code.value = QString(QChar('%')) + QChar(static_cast<ushort>(letter));
        code.end = k;
        return code;
    }
    size_t k = j + 1;
    double number = 0;
    std::wstring name;
    // Case matters here: F and f, like R and r, set different attributes.
    switch (c) {
    case L'H':
    case L'R':
    case L'r':
        if (!ReadUnsigned(s, k, number)) return code;
        code.id = c == L'H' ? CXA_HEIGHT : c == L'R' ? CXA_FONT_RATIO : CXA_CHN_FONT_RATIO;
        code.value = number;
        break;
    case L'V':
        // This is the one code that accepts a minus sign, which it needs because the attribute's
        // default is -1.
        if (!ReadSigned(s, k, number)) return code;
        code.id = CXA_VALUE15;
        code.value = number;
        break;
    case L'C':
    case L'W':
    case L'I':
    case L'L': {
        // Only whole numbers pass: "2.0" is read as 2, while "2.5" makes the sequence plain text.
        if (!ReadUnsigned(s, k, number) || number != static_cast<double>(static_cast<long long>(number))) return code;
        code.id = c == L'C' ? CXA_COLOR : c == L'W' ? CXA_WEIGHT : c == L'I' ? CXA_ITALIC : CXA_UNDERLINE;
        code.value = static_cast<int>(number);
        break;
    }
    case L'F':
    case L'f':
        if (!ReadName(s, k, name)) return code;
        code.id = c == L'F' ? CXA_FONT : CXA_CHN_FONT;
        code.value = QString::fromStdWString(name);
        break;
    default:
        return code;
    }
    // Without the semicolon kind stays None, so "\H5" at the end of a string is kept as three
    // ordinary characters.
    if (!Expect(s, k, L';')) return code;
    code.kind = CodeKind::Attribute;
    code.end = k;
    return code;
}

std::wstring FormatNumber(double value) { return vexa::StringUtil::DoubleToString(value, 6); }

// The inverse of the attribute switch in ReadCode, so a letter changed in one must be changed in
// the other. An id without a code gives an empty string.
std::wstring AttributeCode(int id, const QVariant& value) {
    switch (id) {
    case CXA_HEIGHT: return L"\\H" + FormatNumber(value.toDouble()) + L";";
    case CXA_COLOR: return L"\\C" + std::to_wstring(value.toInt()) + L";";
    case CXA_FONT: return L"\\F" + value.toString().toStdWString() + L";";
    case CXA_CHN_FONT: return L"\\f" + value.toString().toStdWString() + L";";
    case CXA_WEIGHT: return L"\\W" + std::to_wstring(value.toInt()) + L";";
    case CXA_ITALIC: return L"\\I" + std::to_wstring(value.toInt()) + L";";
    case CXA_FONT_RATIO: return L"\\R" + FormatNumber(value.toDouble()) + L";";
    case CXA_CHN_FONT_RATIO: return L"\\r" + FormatNumber(value.toDouble()) + L";";
    case CXA_UNDERLINE: return L"\\L" + std::to_wstring(value.toInt()) + L";";
    case CXA_VALUE15: return L"\\V" + FormatNumber(value.toDouble()) + L";";
    default: return std::wstring();
    }
}

}  // namespace

// Walks the string once, gathering plain characters in run and inserting them at the cursor when
// something ends the run. The attributes in state carry on across paragraphs until another code
// changes them.
void ParseInto(QTextCursor& cursor, const std::wstring& content, const Attributes& defaults) {
    Attributes state = defaults;
    QString run;
    auto flush = [&]() {
        if (run.isEmpty()) return;
        cursor.insertText(run, ToCharFormat(state));
        run.clear();
    };
    for (size_t i = 0; i < content.size();) {
        const wchar_t c = content[i];
        if (c == L'\r' || c == L'\n') {
            flush();
            // The new block gets an empty block format, so line spacing and alignment do not pass
            // from one paragraph to the next. A "\r\n" pair counts as one break.
            cursor.insertBlock(QTextBlockFormat(), ToCharFormat(state));
            i += (c == L'\r' && i + 1 < content.size() && content[i + 1] == L'\n') ? 2 : 1;
            continue;
        }
        if (c != L'\\') {
            // Where wchar_t is four bytes wide, a character above 0xFFFF becomes two QChars here,
            // so one step of i can add two units to run.
            run += QString::fromWCharArray(&c, 1);
            ++i;
            continue;
        }
        const Code code = ReadCode(content, i);
        switch (code.kind) {
        // Here code.end is still 0, so this case must continue past the assignment below the
        // switch. Otherwise i would return to the start and the loop would never finish.
        case CodeKind::None:
            run += QChar('\\');
            ++i;
            continue;
        case CodeKind::Backslash: run += QChar('\\'); break;
        case CodeKind::Paragraph:
            flush();
            cursor.insertBlock(QTextBlockFormat(), ToCharFormat(state));
            break;
        case CodeKind::LineSpace: {
            flush();
            // Starting from the current block format keeps an alignment already set, just as the
            // alignment case keeps the spacing. The change applies to the whole paragraph, even
            // when the code stands in its middle.
            QTextBlockFormat format = cursor.blockFormat();
            format.setProperty(B_SPACE_TYPE, 2);
            format.setProperty(B_SPACE_SCALE, code.value.toDouble());
            cursor.setBlockFormat(format);
            break;
        }
        case CodeKind::ParaAlign: {
            flush();
            QTextBlockFormat format = cursor.blockFormat();
            format.setProperty(B_ALIGN, code.value.toInt());
            cursor.setBlockFormat(format);
            break;
        }
        case CodeKind::Special: {
            flush();
            // The mark goes on a copy, so text after the symbol is not special. Write later
            // recognises the symbol by this mark, not by its character.
            Attributes special = state;
            special.special = code.value.toString();
            cursor.insertText(SpecialSymbol(special.special), ToCharFormat(special));
            break;
        }
        case CodeKind::Attribute:
            // The gathered text must go in before state changes, or it would take the new
            // attribute as well.
            flush();
            state.Set(code.id, code.value);
            break;
        }
        i = code.end;
    }
    flush();
}

// Emits only differences: state follows what a reader of the output would hold at that point,
// across paragraphs too. With a default height of 3.5 and fragments of height 5, 5 and 3.5, a
// height code appears before the first and the third.
std::wstring Write(const QTextDocument& document, int from, int to, const Attributes& defaults) {
    std::wstring out;
    Attributes state = defaults;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        // A block's length includes its separator, so this is the position of the separator
        // itself.
        const int blockEnd = blockStart + block.length() - 1;
        // A block that starts exactly at to is kept. With blocks "ab" at 0 and "cd" at 3, the
        // range 0 to 3 includes the separator, so the output has "\P" after "ab" but no text of
        // the second block.
        if (blockEnd < from || blockStart > to) continue;
        if (!first) out += L"\\P";
        // Paragraph codes are written only when the range includes the paragraph's start. A range
        // that begins in mid-paragraph leaves them out.
        const bool whole = blockStart >= from;
        first = false;
        if (whole) {
            const QTextBlockFormat format = block.blockFormat();
            if (format.intProperty(B_SPACE_TYPE) == 2)
                out += L"\\pxsm" + FormatNumber(format.doubleProperty(B_SPACE_SCALE)) + L";";
            // Testing for presence keeps an explicit alignment of 0 apart from one that was never
            // set.
            if (format.hasProperty(B_ALIGN)) out += L"\\pq" + std::to_wstring(format.intProperty(B_ALIGN)) + L";";
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end) continue;
            const Attributes attributes = FromCharFormat(fragment.charFormat(), defaults);
            for (int id : AttributeIds()) {
                if (attributes.Get(id) == state.Get(id)) continue;
                out += AttributeCode(id, attributes.Get(id));
                state.Set(id, attributes.Get(id));
            }
            const QString text = fragment.text().mid(start - fragment.position(), end - start);
            if (!attributes.special.isEmpty()) {
                // Neighbouring symbols with the same format share one fragment, so each character
                // gets its own code: two degree signs give "\S%d;\S%d;".
                for (int k = 0; k < text.size(); ++k) out += L"\\S" + attributes.special.toStdWString() + L";";
                continue;
            }
            const std::wstring chars = text.toStdWString();
            for (size_t k = 0; k < chars.size(); ++k) {
                if (chars[k] == L'\\') {
                    // A backslash is doubled only where it would read as a code.
                    const std::wstring rest = chars.substr(k) + L"";
                    const Code code = ReadCode(rest, 0);
                    // For example "a\b" keeps its single backslash, while "a\P" is written with
                    // two so that it does not become a paragraph break.
                    out += code.kind == CodeKind::None ? L"\\" : L"\\\\";
                    continue;
                }
                out += chars[k];
            }
        }
    }
    return out;
}

}  // namespace cxtext
