// The content codes the editor rewrites, the alignment code, the colour value and special items.
#include <gtest/gtest.h>

#include "RichText/RichTextContentCodes.h"
#include "tfam/AnnotationRichText.h"
#include "vexa/Services.h"
#include "vexa/Text.h"

using namespace tfam;

namespace {

// Failure messages print the case's content through this, since the contents are wide strings and
// gtest streams narrow text.
std::string Narrow(const std::wstring& text) { return vexa::StringUtil::ToString(text); }

// Whole strings are compared, so the text around a code must survive too. Values are rounded to
// three decimals with trailing zeros dropped: 1.23456 gives 1.235 and 2.00000 gives 2. The old psm
// form becomes pxsm. A value that is missing, negative or lacks its leading digit is handed back
// as it came.
TEST(RichTextContentCodesTest, LineSpaceCodesAreHandedBackCanonical) {
    struct Case {
        const wchar_t* content;
        const wchar_t* handedBack;
    };
    const Case cases[] = {
        {L"\\pxsm2;a", L"\\pxsm2;a"},
        {L"\\pxsm1.23456;a", L"\\pxsm1.235;a"},
        {L"\\psm1.5;a", L"\\pxsm1.5;a"},
        {L"\\pxsm-1;a", L"\\pxsm-1;a"},
        {L"\\pxsm.5;a", L"\\pxsm.5;a"},
        {L"\\psm;a", L"\\psm;a"},
        // Old codes before and after canonical ones.
        {L"\\psm1.5;a\\P\\pxsm2.00000;b\\P\\psm3;c", L"\\pxsm1.5;a\\P\\pxsm2;b\\P\\pxsm3;c"},
        // The same code twice is rewritten at each place.
        {L"\\pxsm1.0000;x\\pxsm1.0000;y", L"\\pxsm1;x\\pxsm1;y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichTextContentCodes::PrepareForHandBack(c.content), c.handedBack) << Narrow(c.content);
}

// Loading differs from handing back in two ways: height codes vanish while the text after them
// stays, and an old psm code is left alone. A height is removed only when its number starts with a
// digit, so -1 and .5 remain in the content.
TEST(RichTextContentCodesTest, LoadRemovesHeightCodesAndNormalisesLineSpace) {
    struct Case {
        const wchar_t* content;
        const wchar_t* loaded;
    };
    const Case cases[] = {
        {L"\\H3.5;a", L"a"},
        {L"\\H2;a\\H2;b\\H5.25;c", L"abc"},
        {L"\\H-1;a", L"\\H-1;a"},
        {L"\\H.5;a", L"\\H.5;a"},
        {L"\\pxsm1.50;\\H3;a", L"\\pxsm1.5;a"},
        {L"\\psm2;a", L"\\psm2;a"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichTextContentCodes::PrepareForLoad(c.content), c.loaded) << Narrow(c.content);
}

// Each height is multiplied by the scale once, at its own place: both 350 codes become 3.5 with a
// scale of 0.01, and neither is scaled again to 0.035. Heights that do not start with a digit, and
// other codes such as the line space and the colour, pass through.
TEST(RichTextContentCodesTest, HeightCodesTurnFromDrawingIntoPaperUnits) {
    struct Case {
        const wchar_t* content;
        double scale;
        const wchar_t* scaled;
    };
    const Case cases[] = {
        {L"\\H500;a", 0.01, L"\\H5;a"},
        {L"\\H350;a\\H350;b\\H125.5;c", 0.01, L"\\H3.5;a\\H3.5;b\\H1.255;c"},
        {L"\\H5;a", 1, L"\\H5;a"},
        {L"\\H-1;a\\H.5;b", 0.01, L"\\H-1;a\\H.5;b"},
        {L"\\pxsm1.5;\\C192;a", 0.01, L"\\pxsm1.5;\\C192;a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichTextContentCodes::ScaleHeightCodes(c.content, c.scale), c.scaled) << Narrow(c.content);
}

// A code has no end mark, so the characters after it are ordinary text: in 00D74 the 4 stays
// behind the multiplication sign. Matching is case-sensitive, and a code in the wrong case is kept
// as typed.
TEST(RichTextContentCodesTest, SymbolCodesBecomeTheirCharacters) {
    struct Case {
        const wchar_t* content;
        const wchar_t* replaced;
    };
    const Case cases[] = {
        {L"3\\U+00D74", L"3×4"}, {L"\\U+394x", L"Δx"}, {L"\\U+3a9", L"Ω"}, {L"\\U+3A9", L"\\U+3A9"},
        {L"\\U+3b8 \\U+3b4", L"θ δ"}, {L"\\U+00d7", L"\\U+00d7"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceUnicodeSymbolCodes(c.content), c.replaced) << Narrow(c.content);
}

TEST(RichTextContentCodesTest, AlignmentCodeBothWays) {
    IAnnotationRichText text;
    struct Case {
        int horizontal, vertical, code;
        const wchar_t* warning;
    };
    // The code is three times the vertical value plus the horizontal one, so 1 and 2 give 2 * 3 +
    // 1 = 7. An unknown horizontal value gives 0 silently, while an unknown vertical value gives 0
    // with a warning.
    const Case cases[] = {
        {2, 0, 2, L""}, {0, 1, 3, L""}, {1, 2, 7, L""}, {5, 0, 0, L""}, {1, 3, 0, L"不支持此种对齐方式"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an empty list means this case gave no warning and the
        // last message cannot come from an earlier one.
        vexa::DebugMessageMgr::GetDebugMessageMgr()->Clear();
        text.SetHorizontalAlignment(c.horizontal);
        text.SetVerticalAlignment(c.vertical);
        EXPECT_EQ(CaxaAlignmentTypeByDrawingText(&text), c.code) << c.horizontal << " " << c.vertical;
        const auto messages = vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
        EXPECT_EQ(messages.empty() ? std::wstring() : messages.back(), c.warning) << c.horizontal << " " << c.vertical;
    }
    vexa::DebugMessageMgr::GetDebugMessageMgr()->Clear();
    EXPECT_EQ(CaxaAlignmentTypeByDrawingText(nullptr), 0);
    EXPECT_EQ(vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().back(), L"m_pEditingText为空");

    // The reverse split of 7 gives horizontal 1 and vertical 2. The refused code 9 below is then
    // checked against these values.
    ASSERT_TRUE(RichTextContentCodes::SetAlignmentToDrawingText(&text, 7));
    EXPECT_EQ(text.GetHorizontalAlignment(), 1);
    EXPECT_EQ(text.GetVerticalAlignment(), 2);
    EXPECT_FALSE(RichTextContentCodes::SetAlignmentToDrawingText(&text, 9));
    EXPECT_EQ(vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().back(), L"对齐方式不存在！");
    EXPECT_EQ(text.GetVerticalAlignment(), 2) << "an unknown code changes nothing";
}

TEST(RichTextContentCodesTest, StyleColoursAvoidExactBlackAndWhite) {
    struct Case {
        vexa::Color color;
        int value;
    };
    // Red is in the lowest byte and blue in the highest, so (1, 2, 3) gives 0x030201. Exact black
    // and white are moved by one step of blue: 0 becomes 1 and 255 becomes 254.
    const Case cases[] = {{vexa::Color(0, 0, 0), 0x010000},
                          {vexa::Color(255, 255, 255), 0xfeffff},
                          {vexa::Color(255, 0, 0), 0x0000ff},
                          {vexa::Color(1, 2, 3), 0x030201}};
    for (const Case& c : cases)
        EXPECT_EQ(RichTextContentCodes::ColorValueFromStyle(c.color), c.value) << Narrow(c.color.ToText());
    // The automatic colour has a bit set above the 24 colour bits, so no value built from three
    // colour bytes can equal it.
    EXPECT_EQ(kRichTextAutomaticColor, 0x20ffffff);
}

TEST(RichTextContentCodesTest, PercentAfterALetterMakesTheSpecialItem) {
    struct Case {
        const char* typed;
        const wchar_t* content;  // empty: nothing made
    };
    // Only the letter just before the caret is taken into the item, so the x of "xc" stays as
    // text. The letter's case is kept. With another letter, or with nothing typed, the call
    // returns false.
    const Case cases[] = {{"d", L"\\S%d;"}, {"D", L"\\S%D;"}, {"xc", L"x\\S%c;"}, {"a", L""}, {"", L""}};
    for (const Case& c : cases) {
        CCxPtr<CCxText> text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
        CCxGlyphSelection* pSelection = text->GetChapter()->GetSelection();
        if (*c.typed) pSelection->KeyInsert(QString::fromUtf8(c.typed));
        // Taken after the typing, because a refused call has to leave exactly this content behind.
        const std::wstring before = text->GetContentString();
        const bool made = RichTextContentCodes::InsertSpecialItem(pSelection);
        EXPECT_EQ(made, *c.content != 0) << c.typed;
        EXPECT_EQ(text->GetContentString(), made ? std::wstring(c.content) : before) << c.typed;
    }
}

}  // namespace
