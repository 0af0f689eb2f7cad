/*
 * Rewrites the backslash codes inside rich text content and maps colours and alignments to the
 * layout library's numbers. The code rewriting collects matches from the unchanged content and
 * then edits a copy, so positions in the source never shift during the search. PrepareForLoad and
 * PrepareForHandBack chain these steps for the two directions. The only lasting state is the
 * compiled patterns, built on first use.
 */
#include "RichText/RichTextContentCodes.h"

#include <QRegularExpression>
#include <functional>
#include <vector>

#include "tfam/AnnotationRichText.h"
#include "vexa/Services.h"
#include "vexa/Text.h"

namespace tfam {
namespace {

// The matches are returned as whole-match copies in text order, so callers can edit their own
// string while walking through them.
std::vector<std::wstring> Matches(const std::wstring& content, const QRegularExpression& pattern) {
    std::vector<std::wstring> matches;
    QRegularExpressionMatchIterator it = pattern.globalMatch(QString::fromStdWString(content));
    while (it.hasNext()) matches.push_back(it.next().captured(0).toStdWString());
    return matches;
}

void EraseAll(std::wstring& text, const std::wstring& part) {
    // The search restarts from the front, which also removes a part formed when an erasure joins
    // its neighbours. The part must not be empty, or the loop would not end.
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part)) text.erase(at, part.size());
}

std::wstring CanonicalLineSpaceCode(double value) {
    return L"\\pxsm" + vexa::StringUtil::DoubleToString(value, 3) + L";";
}

// Each match, in order, becomes the code made of its value, found from behind the last one.
std::wstring RewriteCodes(const std::wstring& content, const QRegularExpression& pattern, const std::wstring& prefix,
                          const std::function<std::wstring(double)>& makeCode) {
    std::wstring result = content;
    // Keeps a finished code from being matched again. Scaling \H2;\H4; by 2 can turn the first
    // code into \H4;, and a search from the start would then double that one again instead of the
    // second.
    size_t searchFrom = 0;
    for (const std::wstring& match : Matches(content, pattern)) {
        std::wstring number = match;
        // Stripping prefix and semicolon leaves the bare number: \H3.5; becomes 3.5.
        EraseAll(number, prefix);
        EraseAll(number, L";");
        double value = 0;
        // A code whose number cannot be parsed stays in the text unchanged.
        if (!vexa::StringUtil::TryParseDouble(number, value)) continue;
        const size_t at = result.find(match, searchFrom);
        if (at == std::wstring::npos) continue;
        const std::wstring code = makeCode(value);
        result.replace(at, match.size(), code);
        searchFrom = at + code.size();
    }
    return result;
}

const QRegularExpression& HeightCodePattern() {
    // Matches a backslash, H, digits with an optional fraction and the closing semicolon. \H2.5;
    // fits, whereas \H2.5x; does not and so is neither removed nor scaled.
    static const QRegularExpression s_pattern(QStringLiteral("\\\\H\\d+(\\.\\d+)?;"));
    return s_pattern;
}

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    // Searching on behind the inserted text keeps a replacement that contains the searched text
    // from being replaced endlessly.
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::wstring RichTextContentCodes::NormalizeLineSpaceCodes(const std::wstring& content) {
    static const QRegularExpression s_pattern(QStringLiteral("\\\\pxsm\\d+(\\.\\d+)?;"));
    return RewriteCodes(content, s_pattern, L"\\pxsm", CanonicalLineSpaceCode);
}

std::wstring RichTextContentCodes::RewriteOldLineSpaceCodes(const std::wstring& content) {
    // The older spelling lacks the x, so this pattern cannot match a \pxsm code and the two
    // rewrites do not disturb each other.
    static const QRegularExpression s_pattern(QStringLiteral("\\\\psm\\d+(\\.\\d+)?;"));
    return RewriteCodes(content, s_pattern, L"\\psm", CanonicalLineSpaceCode);
}

std::wstring RichTextContentCodes::RemoveHeightCodes(const std::wstring& content) {
    std::wstring result = content;
    // One pass erases every copy of a match, so a repeated code finds nothing left on its second
    // turn.
    for (const std::wstring& match : Matches(content, HeightCodePattern())) EraseAll(result, match);
    return result;
}

std::wstring RichTextContentCodes::ScaleHeightCodes(const std::wstring& content, double scale) {
    return RewriteCodes(content, HeightCodePattern(), L"\\H",
                        [scale](double value) { return L"\\H" + vexa::StringUtil::DoubleToString(value * scale, 6) + L";"; });
}

std::wstring RichTextContentCodes::ReplaceUnicodeSymbolCodes(const std::wstring& content) {
    std::wstring result = content;
    // The spellings are matched exactly, letter case included: \U+3a9 becomes the omega sign,
    // \U+3A9 stays as text.
    ReplaceAll(result, L"\\U+00D7", L"\u00D7");
    ReplaceAll(result, L"\\U+394", L"\u0394");
    ReplaceAll(result, L"\\U+3a9", L"\u03A9");
    ReplaceAll(result, L"\\U+3b8", L"\u03B8");
    ReplaceAll(result, L"\\U+3b4", L"\u03B4");
    return result;
}

std::wstring RichTextContentCodes::PrepareForLoad(const std::wstring& content) {
    return RemoveHeightCodes(NormalizeLineSpaceCodes(content));
}

std::wstring RichTextContentCodes::PrepareForHandBack(const std::wstring& content) {
    // Both passes write the \pxsm form, so old and new line spacing leave in one spelling. Height
    // codes are kept here, unlike on loading.
    return RewriteOldLineSpaceCodes(NormalizeLineSpaceCodes(content));
}

int RichTextContentCodes::ColorValueFromStyle(const vexa::Color& color) {
    int red = color.R, green = color.G, blue = color.B;
    // Pure black and pure white are each moved by one step of blue, so neither 0 nor 16777215 is
    // returned: black gives 65536 and white 16711679.
    if (red == 0 && green == 0 && blue == 0) blue = 1;
    if (red == 255 && green == 255 && blue == 255) blue = 254;
    // Red sits in the lowest byte and blue in the third, so pure red is 255.
    return red | (green << 8) | (blue << 16);
}

int RichTextContentCodes::CaxaAlignmentTypeByDrawingText(const IAnnotationRichText* pText) {
    DBG_WARN_AND_RETURN_UNLESS(pText, 0, L"m_pEditingText为空", L"carvel", L"2026-12-27");
    const int horizontal = pText->GetHorizontalAlignment();
    const int vertical = pText->GetVerticalAlignment();
    DBG_WARN_AND_RETURN_UNLESS(vertical >= 0 && vertical <= 2, 0, L"不支持此种对齐方式", L"carvel", L"2026-12-27");
    // An unknown horizontal value falls back to 0 without the warning that an unknown vertical one
    // gives.
    if (horizontal < 0 || horizontal > 2) return 0;
    // Vertical 1 with horizontal 2 gives 5. SetAlignmentToDrawingText splits the code the same
    // way, so both have to keep this layout.
    return 3 * vertical + horizontal;
}

bool RichTextContentCodes::SetAlignmentToDrawingText(IAnnotationRichText* pText, int code) {
    DBG_WARN_AND_RETURN_UNLESS(code >= 0 && code <= 8, false, L"对齐方式不存在！", L"carvel", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(pText, false, L"m_pEditingText指针为空", L"carvel", L"2026-12-27");
    // Code 5 sets horizontal 2, then vertical 1. When the horizontal setter fails, the vertical
    // one is not called.
    return pText->SetHorizontalAlignment(code % 3) && pText->SetVerticalAlignment(code / 3);
}

bool RichTextContentCodes::InsertSpecialItem(CCxGlyphSelection* pSelection) {
    if (!pSelection) return false;
    // The cast gives null both for no glyph at the caret and for one that is not a character.
    const auto* pGlyph = dynamic_cast<const CCxGlyphChar*>(pSelection->GetCaretGlyph());
    // A glyph that already carries a special item is left alone.
    if (!pGlyph || !pGlyph->GetSpecial().isEmpty()) return false;
    const QChar letter = pGlyph->GetChar();
    if (!QStringLiteral("dcxu").contains(letter.toLower())) return false;
    // The test ignores case but the letter is inserted as it stands, so D gives %D and d gives %d.
    return pSelection->KeyInsertSpecific(QString(QChar('%')) + letter);
}

// CaxaTextToContentString passes its result through this free form.
std::wstring ReplaceUnicodeSymbolCodes(const std::wstring& content) {
    return RichTextContentCodes::ReplaceUnicodeSymbolCodes(content);
}

int CaxaAlignmentTypeByDrawingText(const IAnnotationRichText* pText) {
    return RichTextContentCodes::CaxaAlignmentTypeByDrawingText(pText);
}

}  // namespace tfam
