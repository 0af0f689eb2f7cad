// The vocabulary the rich-text editor, its format bar and the element share: the inline codes of a
// content string the editor rewrites, the glyph attribute ids, the alignment code, the colour
// value and the special items.
#pragma once

#include <string>

#include "vexa/GraphicsStyle.h"

class CCxGlyphSelection;

namespace tfam {

class IAnnotationRichText;

// Glyph attribute ids of the layout library's selection.
enum RichTextGlyphAttribute {
    RTGA_Height = 0,
    RTGA_Color = 1,
    RTGA_Font = 2,
    RTGA_ChineseFont = 3,
    RTGA_Weight = 5,
    RTGA_Italic = 6,
    RTGA_FontRatio = 7,
    RTGA_ChineseFontRatio = 8,
    RTGA_Underline = 12,
    RTGA_Value15 = 15
};

constexpr short kRichTextBoldWeight = 700;
constexpr short kRichTextNormalWeight = 400;
// No fixed colour.
constexpr int kRichTextAutomaticColor = 0x20ffffff;

/*! The three passes over a content string and the symbol codes. */
class RichTextContentCodes {
public:
    // Every "\pxsm" code rewritten with its value at precision 3.
    static std::wstring NormalizeLineSpaceCodes(const std::wstring& content);
    // Every old "\psm" code rewritten as the canonical "\pxsm" code.
    static std::wstring RewriteOldLineSpaceCodes(const std::wstring& content);
    // Every "\H" code removed.
    static std::wstring RemoveHeightCodes(const std::wstring& content);
    /*! Every "\H" code's height multiplied by the scale. A content string holds heights in paper
        units, as the element lays it out; the editor's text holds them in drawing units (paper
        units divided by the view scale). */
    static std::wstring ScaleHeightCodes(const std::wstring& content, double scale);
    // "\U+00D7", "\U+394", "\U+3a9", "\U+3b8" and "\U+3b4" as their characters, case-sensitively.
    static std::wstring ReplaceUnicodeSymbolCodes(const std::wstring& content);
    // What the editor does to a content string it loads, and to one it hands back.
    static std::wstring PrepareForLoad(const std::wstring& content);
    static std::wstring PrepareForHandBack(const std::wstring& content);

    // The colour value of a style colour: exact black becomes blue 1, exact white blue 254.
    static int ColorValueFromStyle(const vexa::Color& color);
    // 3 × vertical + horizontal of the element; 0 with a developer warning for a missing element
    // or a vertical alignment outside 0-2, 0 for a horizontal one outside 0-2.
    static int CaxaAlignmentTypeByDrawingText(const IAnnotationRichText* pText);
    // Gives the element the code's alignments; false with "对齐方式不存在！" outside 0-8.
    static bool SetAlignmentToDrawingText(IAnnotationRichText* pText, int code);
    // The special item: the letter d, c, x or u (either case) before the caret becomes "%" and the
    // letter; false, inserting nothing, after any other glyph.
    static bool InsertSpecialItem(CCxGlyphSelection* pSelection);
};

// The same, as the editor's helpers call it.
std::wstring ReplaceUnicodeSymbolCodes(const std::wstring& content);
int CaxaAlignmentTypeByDrawingText(const IAnnotationRichText* pText);

}  // namespace tfam
