// The text layout library: editing, attributes, undo, the clipboard, the content string and the
// layout Qt's engine gives.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextLayout>

#include "vexa/Text.h"

namespace {

/*! A text object from the factory, 100 wide, height 3.5, fit 2. */
class TextFixture : public ::testing::Test {
protected:
    // The library is initialised before the factory is used. If no text object comes back, the
    // fatal assertion here keeps the test body from running on a null pointer.
    void SetUp() override {
        vexa::ZmCaxa2D::InitCaxa2D();
        m_text = CCxPtr<CCxText>(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
        ASSERT_TRUE(m_text);
        m_text->SetTextHeight(3.5);
        m_text->SetAreaWidth(100);
        m_text->SetAreaHeight(20);
    }
    CCxGlyphCompChapter* Chapter() { return m_text->GetChapter(); }
    // Fetched through the text at each use, so no test holds a selection pointer across a reload
    // of the content.
    CCxGlyphSelection* Sel() { return Chapter()->GetSelection(); }
    std::wstring Plain() { return m_text->GetPlainText(); }

    CCxPtr<CCxText> m_text;
};

TEST(TextFactoryTest, CreatesEachClassAndFailsTheOneSwitchedOff) {
    struct Case {
        int classNumber;
        const char* name;
    };
    const Case cases[] = {{CCX_TEXT, "text"},   {CCX_DRAFT, "draft"},   {CCX_COLOR, "colour"},
                          {CCX_POSITION, "position"}, {CCX_DEVICE, "device"}, {CCX_LENGTH_TOLERANCE, "tolerance"}};
    ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
    ASSERT_NE(pFactory, nullptr);
    for (const Case& c : cases) {
        // Three of the classes are asked for through the second creating operation; the check
        // after the loop shows that the first one gives null for a device.
        CCxUnknown* p = c.classNumber == CCX_POSITION || c.classNumber == CCX_DEVICE || c.classNumber == CCX_LENGTH_TOLERANCE
                            ? pFactory->CreateInstanceEx(c.classNumber)
                            : pFactory->CreateInstance(c.classNumber);
        ASSERT_NE(p, nullptr) << c.name;
        // A new object comes with one reference, which belongs to the caller: AddRef makes it 2,
        // Release brings it back to 1, and the last Release gives up the caller's own.
        EXPECT_EQ(p->AddRef(), 2) << c.name;
        EXPECT_EQ(p->Release(), 1) << c.name;
        p->Release();
        CCxGlobalData::SetFailingClassForTesting(c.classNumber);
        EXPECT_EQ(pFactory->Create<CCxUnknown>(c.classNumber), nullptr) << c.name << " switched off";
        // The switch is global, so it has to go back to -1 before the next case; left on, it would
        // fail creations in later tests as well.
        CCxGlobalData::SetFailingClassForTesting(-1);
    }
    EXPECT_EQ(pFactory->CreateInstance(CCX_DEVICE), nullptr) << "a device comes from the second operation";
}

TEST_F(TextFixture, InsertsAndDeletesBothWaysAcrossParagraphs) {
    Sel()->KeyInsert(QStringLiteral("ab"));
    Sel()->KeyEnter();
    Sel()->KeyInsert(QStringLiteral("cd"));
    EXPECT_EQ(Plain(), L"ab\ncd");
    // Enter splits the paragraph, and the break takes up one caret position: in "ab\ncd" position
    // 2 is the end of the first paragraph and 3 the start of the second.
    EXPECT_EQ(Chapter()->GetChildren().size(), 2u);
    // Backward delete at the second paragraph's start joins the two.
    Sel()->KeyHome();
    Sel()->KeyBackspace();
    EXPECT_EQ(Plain(), L"abcd");
    Sel()->KeyEnter();
    EXPECT_EQ(Plain(), L"ab\ncd");
    // Forward delete at the first paragraph's end joins them again.
    Sel()->SetCaretIndex(2);
    Sel()->KeyDelete();
    EXPECT_EQ(Plain(), L"abcd");
    // A range across a paragraph break goes at once.
    Sel()->SetCaretIndex(2);
    Sel()->KeyEnter();
    Sel()->SetCaretIndex(1);
    // A second argument of 2 extends from the position set before. Positions 1 to 4 of "ab\ncd"
    // hold b, the break and c, so a and d remain and end up in one paragraph.
    Sel()->SetCaretIndex(4, 2);
    EXPECT_EQ(Sel()->GetSelType(), 2);
    Sel()->KeyDelete();
    EXPECT_EQ(Plain(), L"ad");
    // Type 2 stands for a range and 1 for a bare caret, which is what deleting a range has to
    // leave.
    EXPECT_EQ(Sel()->GetSelType(), 1);
}

TEST_F(TextFixture, HalfBoldRangeReportsItsWeightAsMixed) {
    Sel()->KeyInsert(QStringLiteral("abcd"));
    Sel()->SetCaretIndex(0);
    Sel()->SetCaretIndex(2, 2);
    // Applies to the selected range, here a and b, so that half of the four glyphs is bold.
    Sel()->UpdateforChange(CXA_WEIGHT, 700);
    Sel()->SelectAll();
    GlyphAttExt all;
    Sel()->GetCurAttExt(all);
    // Over the whole text the weight has two values and cannot be given as one, while the height
    // is still the 3.5 set by the fixture on every glyph.
    EXPECT_FALSE(all.IsUniform(CXA_WEIGHT));
    EXPECT_TRUE(all.IsUniform(CXA_HEIGHT));
    EXPECT_DOUBLE_EQ(all.Get(CXA_HEIGHT).toDouble(), 3.5);
    Sel()->SetCaretIndex(0);
    Sel()->SetCaretIndex(2, 2);
    GlyphAttExt bold;
    Sel()->GetCurAttExt(bold);
    EXPECT_TRUE(bold.IsUniform(CXA_WEIGHT));
    EXPECT_EQ(bold.Get(CXA_WEIGHT).toInt(), 700);
    // The caret after a bold glyph types bold.
    Sel()->SetCaretIndex(1);
    Sel()->KeyInsert(QStringLiteral("x"));
    // After the insertion the text is "axbcd", so the range from 1 to 2 is exactly the new x.
    Sel()->SetCaretIndex(1);
    Sel()->SetCaretIndex(2, 2);
    Sel()->GetCurAttExt(bold);
    EXPECT_EQ(bold.Get(CXA_WEIGHT).toInt(), 700);
}

TEST_F(TextFixture, UndoRedoStepsAndNoStepForNoChange) {
    EXPECT_TRUE(Sel()->IsUndoStackEmpty());
    // A step is recorded before the change it belongs to, because undo returns to the state held
    // at that moment.
    Sel()->AddModify();
    Sel()->KeyInsert(QStringLiteral("one"));
    Sel()->AddModify();
    Sel()->KeyInsert(QStringLiteral(" two"));
    // A step recorded for a key that changes nothing (a bare Control press).
    Sel()->AddModify();
    EXPECT_FALSE(Sel()->IsUndoStackEmpty());
    // Three steps were recorded but the last one holds no difference. Undo passes over it and
    // takes back " two", so the user does not press the key in vain.
    EXPECT_EQ(Sel()->Undo(), 1);
    EXPECT_EQ(Plain(), L"one") << "the last real change is undone";
    EXPECT_FALSE(Sel()->IsRedoStackEmpty());
    EXPECT_EQ(Sel()->Redo(), 1);
    EXPECT_EQ(Plain(), L"one two");
    EXPECT_EQ(Sel()->Undo(), 1);
    EXPECT_EQ(Sel()->Undo(), 1);
    EXPECT_EQ(Plain(), L"");
    // The return value tells whether anything was undone: 1 for each real step, 0 once the stack
    // is used up.
    EXPECT_EQ(Sel()->Undo(), 0);
    EXPECT_TRUE(Sel()->IsUndoStackEmpty());
    // An attribute change is a step too.
    Sel()->Redo();
    Sel()->SelectAll();
    Sel()->AddModify();
    Sel()->UpdateforChange(CXA_ITALIC, 1);
    EXPECT_EQ(Sel()->Undo(), 1);
    // Selected again before reading, so that the check does not depend on what undo does to the
    // selection.
    Sel()->SelectAll();
    EXPECT_EQ(Sel()->GetSelAttrib().Get(CXA_ITALIC).toInt(), 0);
}

TEST_F(TextFixture, CaretMovesExtendsAndHitsALaidOutGlyph) {
    Sel()->KeyInsert(QStringLiteral("abc"));
    Sel()->KeyEnter();
    Sel()->KeyInsert(QStringLiteral("defg"));
    struct Case {
        const char* name;
        bool (CCxGlyphSelection::*move)(int);
        int mode;
        int position;
        int type;
    };
    // The cases form one chain, each starting where the last one ended. In "abc\ndefg" the caret
    // starts at 8, the end; home goes to 4, right to 5, and up keeps the column, giving 1. End
    // extends to 3, left falls back to 1, and down extends to 5, which leaves positions 1 to 5
    // selected.
    const Case cases[] = {
        {"home", &CCxGlyphSelection::KeyHome, 1, 4, 1},  {"right", &CCxGlyphSelection::MoveRight, 1, 5, 1},
        {"up", &CCxGlyphSelection::MoveUp, 1, 1, 1},     {"end extends", &CCxGlyphSelection::KeyEnd, 2, 3, 2},
        // A plain move out of a range starts from the range's near end.
        {"left", &CCxGlyphSelection::MoveLeft, 1, 1, 1}, {"down extends", &CCxGlyphSelection::MoveDown, 2, 5, 2},
    };
    for (const Case& c : cases) {
        (Sel()->*c.move)(c.mode);
        EXPECT_EQ(Sel()->GetCaretIndex(), c.position) << c.name;
        EXPECT_EQ(Sel()->GetSelType(), c.type) << c.name;
    }
    EXPECT_EQ(Sel()->GetPlainText(), QStringLiteral("bc\nd"));
    // Edge states: inside, line start, paragraph end, text end.
    const std::pair<int, int> edges[] = {{1, 1}, {0, 2}, {3, 3}, {8, 4}};
    for (const auto& edge : edges) {
        Sel()->SetCaretIndex(edge.first);
        EXPECT_EQ(Sel()->GetCaretOnEdgeState(), edge.second) << "at " << edge.first;
    }
    // A hit in the middle of the second glyph of the second line.
    const std::vector<QRectF> lines = Chapter()->GetLineRects();
    ASSERT_EQ(lines.size(), 2u);
    // The expected place is read from Qt's own layout of the second paragraph, so the test assumes
    // no glyph widths.
    const QTextBlock block = Chapter()->GetDocument()->findBlockByNumber(1);
    const QTextLine line = block.layout()->lineAt(0);
    // Halfway between the edges of the second glyph, divided by the scale because Qt's layout
    // works in scaled units and the hit test does not.
    const double x = (line.cursorToX(1) + line.cursorToX(2)) / 2 / CCxGlyphCompChapter::Scale();
    EXPECT_EQ(Sel()->HitTest(QPointF(x, lines[1].center().y())), 5);
    // A mouse hit goes to the nearer edge of the glyph. At 0.3 past the middle that is the right
    // edge, so the caret lands on 6 although the glyph itself is number 5.
    ASSERT_TRUE(Sel()->MouseHit(QPointF(x + 0.3, lines[1].center().y()), 0));
    EXPECT_EQ(Sel()->GetCaretIndex(), 6);
    // With 1 as the second argument the hit extends from the caret at 6 back to 0, which selects
    // across the break.
    ASSERT_TRUE(Sel()->MouseHit(QPointF(0, lines[0].center().y()), 1));
    EXPECT_EQ(Sel()->GetSelType(), 2);
    EXPECT_EQ(Sel()->GetPlainText(), QStringLiteral("abc\nde"));
    EXPECT_EQ(Sel()->HitTest(QPointF(90, 19)), -1) << "below the text";
}

TEST_F(TextFixture, CopyCutAndPasteKeepFormats) {
    m_text->LoadContentString(L"ab\\W700;cd\\W400;\\C255;ef");
    Sel()->SetCaretIndex(1);
    // Takes b, c, d and e out of the middle, so the cut piece covers plain, bold and coloured
    // glyphs at once.
    Sel()->SetCaretIndex(5, 2);
    ASSERT_TRUE(Sel()->Cut());
    EXPECT_EQ(Plain(), L"af");
    Sel()->SetCaretIndex(2);
    ASSERT_TRUE(Sel()->Paste());
    EXPECT_EQ(Plain(), L"afbcde");
    // Each pasted glyph keeps its own format instead of taking over that of f, its new neighbour:
    // b gets a colour code of its own, c and d are bold again, and e returns to colour 255 and
    // weight 400.
    EXPECT_EQ(m_text->GetContentString(), L"a\\C255;f\\C553648127;b\\W700;cd\\C255;\\W400;e");
    Sel()->SetCaretIndex(0);
    Sel()->SetCaretIndex(1, 2);
    ASSERT_TRUE(Sel()->Copy());
    // Copying replaces what the cut had put on the clipboard, so the paste at the end adds one a.
    Sel()->SetCaretIndex(6);
    Sel()->Paste();
    EXPECT_EQ(Plain(), L"afbcdea");
}

TEST_F(TextFixture, SpecialItemIsOneCompositeGlyph) {
    struct Case {
        const char* typed;
        const char* special;
        bool made;
    };
    // The item is made from the glyph before the caret: d followed by "%d" leaves one composite
    // child in place of the d. "%a" is not known, so the call returns false and the typed a stays
    // an ordinary glyph.
    const Case cases[] = {{"d", "%d", true}, {"D", "%D", true}, {"u", "%u", true}, {"a", "%a", false}};
    for (const Case& c : cases) {
        // Empties the text, so that the paragraph holds nothing but this case's glyph.
        m_text->LoadContentString(L"");
        Sel()->KeyInsert(QString::fromUtf8(c.typed));
        EXPECT_EQ(Sel()->KeyInsertSpecific(QString::fromUtf8(c.special)), c.made) << c.typed;
        const auto children = Chapter()->GetParagraph(0)->GetChildren();
        ASSERT_EQ(children.size(), 1u) << c.typed;
        EXPECT_EQ(CCxGlyphTools::IsCompChar(children[0]), c.made) << c.typed;
        if (!c.made) continue;
        EXPECT_EQ(m_text->GetContentString(), L"\\S" + QString::fromUtf8(c.special).toStdWString() + L";") << c.typed;
    }
    m_text->LoadContentString(L"");
    EXPECT_FALSE(Sel()->KeyInsertSpecific(QStringLiteral("%d"))) << "nothing before the caret";
}

TEST_F(TextFixture, WidestRowAndLineTexts) {
    m_text->LoadContentString(L"ab\\Pabcdefgh\\Pabc");
    // Rows are counted from 0, so the longest of the three paragraphs is row 1.
    EXPECT_EQ(Chapter()->GetMaxWidthRow(), 1);
    EXPECT_EQ(Chapter()->GetLineTexts(), (std::vector<QString>{"ab", "abcdefgh", "abc"}));
}

TEST_F(TextFixture, EveryAttributeSurvivesLoadOutAndLoad) {
    const std::wstring content =
        L"\\pxsm1.5;\\pq1;Latin \\W700;bold\\W400; \\C255;red\\C16777215; \\I1;it\\I0; \\L1;un\\L0;."
        L"\\P\\FDejaVu Sans;\\f黑体;中文与Latin\\H5;大\\H3.5;\\R0.8;\\r0.9;\\V2;x"
        L"\\P\\pxsm2;deg\\S%d; \\S%C;";
    ASSERT_TRUE(m_text->LoadContentString(content));
    EXPECT_EQ(m_text->GetContentString(), content) << "unchanged since load";
    const std::wstring form = m_text->GetEditingForm();
    // The form is read into a second object that has not seen the original string. Equality then
    // shows that reading and writing agree, and not that an object remembers its input.
    CCxPtr<CCxText> copy(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
    copy->SetEditingForm(form);
    EXPECT_EQ(copy->GetEditingForm(), form);
    EXPECT_EQ(copy->GetPlainText(), m_text->GetPlainText());
    EXPECT_EQ(form, content) << "the canonical form reads and writes itself";
    // Text the library cannot read stays as characters, and goes out as it came in.
    const std::wstring unknown = L"a\\Q1;b\\U+3A9 \\pxsm-1; c\\\\P";
    m_text->LoadContentString(unknown);
    EXPECT_EQ(m_text->GetPlainText(), L"a\\Q1;b\\U+3A9 \\pxsm-1; c\\P");
    // Typing and deleting one character leaves the same text but has gone through an edit, so the
    // form that follows is checked after editing and not just after loading.
    Sel()->KeyInsert(QStringLiteral("!"));
    Sel()->KeyBackspace();
    copy->SetEditingForm(m_text->GetEditingForm());
    EXPECT_EQ(copy->GetPlainText(), m_text->GetPlainText());
}

TEST_F(TextFixture, GlyphsTakeTheFontTheirScriptNeeds) {
    m_text->LoadContentString(L"\\FDejaVu Sans;\\f黑体;ab中文");
    struct Case {
        int position;
        QString family;
    };
    // Position 0 is a Latin letter and position 2 the first Chinese one, so the two cases fall on
    // either side of the change of script.
    const Case cases[] = {{0, "DejaVu Sans"}, {2, vexa::ZmCaxa2D::BundledFamily()}};
    for (const Case& c : cases) {
        QTextCursor cursor(Chapter()->GetDocument());
        // A cursor reports the format of the character before it, hence the step of one past the
        // glyph.
        cursor.setPosition(c.position + 1);
        // QFontInfo gives the family that Qt really uses, whereas the font itself would just
        // repeat the one requested.
        EXPECT_EQ(QFontInfo(cursor.charFormat().font()).family(), c.family) << c.position;
    }
}

// Layout is Qt's: the lines come from QTextLayout over the same text and width.
TEST_F(TextFixture, FitTwoBreaksWhereQtBreaksAndFitZeroKeepsOneLine) {
    const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog again and again");
    m_text->SetAreaWidth(40);
    m_text->LoadContentString(text.toStdWString());
    QTextCursor cursor(Chapter()->GetDocument());
    cursor.setPosition(1);
    // Uses the font of the document's first glyph; with another font the reference would break at
    // other words and prove nothing.
    QTextLayout reference(text, cursor.charFormat().font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    reference.setTextOption(option);
    reference.beginLayout();
    std::vector<QString> expected;
    for (QTextLine line = reference.createLine(); line.isValid(); line = reference.createLine()) {
        // The width has to be set before the next line is created, as it decides where that one
        // starts. It is scaled, like all lengths handed to Qt's layout here.
        line.setLineWidth(40 * CCxGlyphCompChapter::Scale());
        expected.push_back(text.mid(line.textStart(), line.textLength()));
    }
    reference.endLayout();
    // Guards the comparison: with a text that fitted on one line, every fit type would look right.
    ASSERT_GT(expected.size(), 2u);
    EXPECT_EQ(Chapter()->GetLineTexts(), expected);
    m_text->SetFitType(1);
    EXPECT_EQ(m_text->GetFitType(), 1);
    EXPECT_EQ(Chapter()->GetLineTexts(), expected) << "fit 1 is laid out as 2";
    m_text->SetFitType(0);
    EXPECT_EQ(Chapter()->GetLineTexts(), std::vector<QString>{text});
    EXPECT_GT(m_text->GetWidth(), 40) << "the box grows with the line";
}

TEST_F(TextFixture, RowDistanceSpacesLinesByItsMultiple) {
    m_text->LoadContentString(L"one\\Ptwo\\Pthree");
    const std::vector<QRectF> single = Chapter()->GetLineRects();
    m_text->LoadContentString(L"\\pxsm1.5;one\\P\\pxsm1.5;two\\P\\pxsm1.5;three");
    const std::vector<QRectF> spaced = Chapter()->GetLineRects();
    ASSERT_EQ(single.size(), 3u);
    ASSERT_EQ(spaced.size(), 3u);
    // The distance between two lines at normal spacing is measured, not assumed, so the check
    // holds for whatever font the machine supplies.
    const double pitch = single[1].y() - single[0].y();
    EXPECT_NEAR(spaced[1].y() - spaced[0].y(), 1.5 * pitch, 0.06);
    EXPECT_NEAR(spaced[2].y() - spaced[1].y(), 1.5 * pitch, 0.06);
    EXPECT_DOUBLE_EQ(Chapter()->GetParagraph(0)->GetParaLineSpaceScale(), 1.5);
    EXPECT_EQ(Chapter()->GetParagraph(0)->GetParaLineSpaceType(), 2);
}

TEST_F(TextFixture, AlignmentCodePlacesParagraphsAndTheTextInItsBox) {
    m_text->LoadContentString(L"ab");
    struct Case {
        int code;
        double x;  // 0 left, 0.5 centre, 1 right of the free width
        double y;  // the same of the free height
    };
    // The code counts a three by three grid row by row: code modulo 3 gives left, centre or right,
    // and code divided by 3 gives top, middle or bottom. Code 5 leaves remainder 2 and quotient 1,
    // which is right and middle.
    const Case cases[] = {{0, 0, 0}, {1, 0.5, 0}, {5, 1, 0.5}, {7, 0.5, 1}};
    // Without a height larger than the text there would be no free space, and the vertical
    // placement could not be seen.
    Chapter()->SetEditorHeight(20);
    for (const Case& c : cases) {
        m_text->SetAlignCode(c.code);
        const QRectF line = Chapter()->GetLineRects().front();
        EXPECT_NEAR(line.x(), c.x * (100 - line.width()), 0.1) << c.code;
        EXPECT_NEAR(line.y(), c.y * (20 - Chapter()->GetHeight()), 0.1) << c.code;
    }
}

TEST(TextFontLibTest, ShippedShapeFontsRegisterAndDrawInTheBundledFont) {
    ASSERT_TRUE(vexa::ZmCaxa2D::InitCaxa2D());
    CCxFontLib* pLib = CCxGlobalData::GetFontlib();
    pLib->SetFontFolder(vexa::ZmCaxa2D::GetFontsFolder());
    struct Case {
        const char* file;
        int type;
        HRESULT result;
    };
    // A file registers under the type it is given. The first file succeeds with type 2 and fails
    // with 3, and a file that is not in the folder fails too.
    const Case cases[] = {{"vxsimplex.shx", 2, S_OK}, {"vxhanzi.shx", 1, S_OK}, {"vxboth.shx", 2, S_OK},
                          {"vxsimplex.shx", 3, E_FAIL}, {"missing.shx", 2, E_FAIL}};
    for (const Case& c : cases) {
        const std::wstring file = QString::fromUtf8(c.file).toStdWString();
        EXPECT_EQ(pLib->RegisterShapeFont(file, c.type), c.result) << c.file;
    }
    // FindFont answers 0 for a font it can supply and -1 for one it cannot, so 0 is the good
    // result here.
    EXPECT_EQ(pLib->FindFont(L"vxhanzi.shx"), 0);
    EXPECT_EQ(pLib->GetShapeFontType(L"vxhanzi.shx"), 1);
    EXPECT_EQ(pLib->FindFont(L"vxneither.shx"), -1);
    EXPECT_EQ(pLib->GetDisplayName(L"vxsimplex.shx"), L"vxsimplex.shx");
    EXPECT_DOUBLE_EQ(pLib->GetHeightRatio(L"vxsimplex.shx", true), 1);
    EXPECT_GT(pLib->GetHeightRatio(L"DejaVu Sans", true), 0.5);
    // The fixed names and "微软雅黑" resolve to the bundled family.
    for (const char* name : {"宋体", "仿宋", "黑体", "等线", "华文细黑", "微软雅黑"}) {
        EXPECT_EQ(pLib->FindFont(QString::fromUtf8(name).toStdWString()), 0) << name;
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(name))).family(), vexa::ZmCaxa2D::BundledFamily()) << name;
    }
    EXPECT_EQ(pLib->FindFont(L"Times New Roman"), 0);
    // The library comes from global data; fonts left registered would still be found by tests that
    // run later.
    pLib->ClearShapeFonts();
    pLib->Release();
}

}  // namespace
