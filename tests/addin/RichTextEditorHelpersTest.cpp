// The in-place editor's frame, caret and text helpers on a recording device, and the exported
// edit-widget interface reached through base pointers.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "RichText/FamilyCaxaEditCaret.h"
#include "FamilyCaxaEditorAttrib.h"
#include "RichText/FamilyCaxaTextHelpers.h"
#include "RichText/RichTextEditWidget.h"
#include "Screenshots.h"
#include "vexa/Services.h"
#include "vexa/TextWindow.h"

using namespace tfam;

namespace {

/*! A device over a 101 × 41 image showing 101 × 41 drawing units from (0, 0). */
class RecordingDeviceTest : public ::testing::Test {
protected:
    // The view window has as many units as the image has pixels, so recorded coordinates compare
    // directly with pixel positions. QRect built from two points includes both corners: (0, 0) to
    // (100, 40) is 101 wide and 41 high, like the image. If the ASSERT fails, gtest skips the test
    // body, so the tests use m_device unchecked.
    void SetUp() override {
        m_image = QImage(101, 41, QImage::Format_ARGB32_Premultiplied);
        m_device = CCxPtr<CCxGiDevice>(CCxGlobalData::GetCCFL()->Create<CCxGiDevice>(CCX_DEVICE));
        ASSERT_TRUE(m_device);
        m_device->BindDC(&m_image, nullptr);
        m_device->SetViewWindow(0, 0, 101, 41);
        m_frame.SetDevice(m_device.get());
        m_frame.SetRect(QRect(QPoint(0, 0), QPoint(100, 40)));
    }
    // Declared before the device that is bound to its address: members are destroyed in reverse
    // order, so the image goes last.
    QImage m_image;
    CCxPtr<CCxGiDevice> m_device;
    FamilyCaxaEditorAttrib m_frame;
};

TEST(FamilyCaxaEditorAttribTest, ANewFrameHasTheEmptyRectangle) {
    FamilyCaxaEditorAttrib frame;
    EXPECT_EQ(frame.GetRect(), QRect(QPoint(0, 0), QPoint(-1, -1)));
    EXPECT_TRUE(frame.IsAreaMarkOn());
    EXPECT_EQ(frame.GetDevice(), nullptr);
}

TEST_F(RecordingDeviceTest, BorderRunsAlongTheWidgetEdges) {
    m_frame.DrawSpaceBorder(m_device.get());
    const auto& lines = m_device->Record().lines;
    ASSERT_EQ(lines.size(), 4u);
    // The order is top, right, bottom, left. The lines run the full extent, 101 or 41, while the
    // right and bottom sides sit on the last pixel, 100 and 40.
    const QLineF expected[] = {{0, 0, 101, 0}, {100, 0, 100, 41}, {0, 40, 101, 40}, {0, 0, 0, 41}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(QLineF(lines[i].from, lines[i].to), expected[i]) << "side " << i;
        EXPECT_EQ(lines[i].color, 0x373737) << "side " << i;
        EXPECT_EQ(lines[i].style, 0) << "side " << i;
    }
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const wchar_t* warning;
    };
    // The order of the rows matters: dropping the column data is not undone, so that row comes
    // last. The first row spoils nothing and relies on the null device passed below.
    const Case cases[] = {{"no device", [] {}, L"i_pDevice为空"},
                          {"no column data", [this] { m_frame.DropColumnDataForTesting(); }, L"m_columnData为空"}};
    for (const Case& c : cases) {
        c.spoil();
        vexa::DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // The row's name selects the null device, so renaming "no device" also changes what the
        // row tests.
        m_frame.DrawSpaceBorder(std::string(c.name) == "no device" ? nullptr : m_device.get());
        ASSERT_FALSE(vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().empty()) << c.name;
        EXPECT_EQ(vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().back(), c.warning) << c.name;
    }
}

TEST_F(RecordingDeviceTest, AreaMarkOnlyBeyondThreePixels) {
    struct Case {
        double areaHeight;
        bool marked;
    };
    // One unit is one pixel here, so the heights read as pixels. Exactly 3 gets no mark and 3.6
    // does, so the limit excludes 3 itself.
    const Case cases[] = {{3, false}, {2, false}, {3.6, true}, {20, true}};
    for (const Case& c : cases) {
        // The device appends to its record, so without clearing, the second row would also find
        // the first row's four border lines and count 8.
        m_device->Record().Clear();
        m_frame.SetArea(100, c.areaHeight);
        m_frame.Draw(m_device.get());
        const auto& lines = m_device->Record().lines;
        ASSERT_EQ(lines.size(), c.marked ? 5u : 4u) << c.areaHeight;
        if (!c.marked) continue;
        EXPECT_EQ(lines[4].style, 2);
        EXPECT_EQ(lines[4].color, 0xDADADA);
        EXPECT_NEAR(lines[4].from.y(), c.areaHeight, 0.5) << "the area's lower edge";
        EXPECT_GT(lines[4].from.x(), lines[4].to.x()) << "drawn from right to left";
    }
    double x = 0, y = 0;
    // Drawing y points up while screen y points down, and the area's top counts before the sign
    // changes: -(20 + 5) = -25. The x coordinate passes through as 10.
    m_frame.SetAreaTop(5);
    m_frame.ScreenToDrawingPoint(QPoint(10, 20), x, y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, -25);
}

TEST(FamilyCaxaTextHelpersTest, AlignmentOffsetForEveryCode) {
    CCxPtr<CCxText> text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
    text->SetAreaWidth(40);
    text->SetAreaHeight(10);
    text->LoadContentString(L"ab");
    const double w = std::max(text->GetChapter()->GetWidth(), text->GetWidth());
    const double h = std::max(text->GetChapter()->GetHeight(), text->GetHeight());
    const double d1 = text->GetChapter()->GetSingleLineTextDes();
    const double d2 = text->GetChapter()->GetSingleTxtStyleDes();
    // An alignment code packs a column and a row: code % 3 picks the horizontal shift and code / 3
    // the vertical one. Code 7 gives column 1 and row 2, so x = -w / 2 and y = h + d2 - d1.
    const double xs[] = {0, -w / 2, -w};
    const double ys[] = {0, h / 2, h + d2 - d1, h - d1};
    for (int code = 0; code < 12; ++code) {
        text->SetAlignCode(code);
        // Starting at 1 means that an offset of 0 was written by the function and not left over.
        double x = 1, y = 1;
        GetAlignmentOffset(text.get(), x, y);
        EXPECT_DOUBLE_EQ(x, xs[code % 3]) << code;
        EXPECT_DOUBLE_EQ(y, ys[code / 3]) << code;
    }
    text->SetAlignCode(12);
    double x = 1, y = 1;
    GetAlignmentOffset(text.get(), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GetAlignmentOffset(nullptr, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(RecordingDeviceTest, CaretInAnEmptyText) {
    CCxPtr<CCxText> text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
    text->SetFitType(0);  // no fixed width: the widget's width is the box
    text->LoadContentString(L"");
    CCxGlyphCompParagraph* pParagraph = text->GetChapter()->GetParagraph(0);
    EmptyTextCaretInput input;
    input.pText = text.get();
    input.pDevice = m_device.get();
    input.widgetRect = QRect(QPoint(0, 0), QPoint(100, 40));
    input.caretHeight = 12;
    input.current = QPoint(7, 9);
    struct Case {
        int paragraphAlign;  // -1: none set
        int code;
        QPoint caret;
    };
    // A paragraph alignment, if set, decides x and overrides the code's column: align 2 with code
    // 6 gives x = 100 although 6 % 3 = 0. The row, code / 3, decides y from the 41 - 12 = 29
    // pixels the caret leaves free: 0 at the top, 14 in the middle, 29 at the bottom. Code 9 has
    // no such row, so y keeps the current 9, and x keeps 7 unless the paragraph sets it.
    const Case cases[] = {
        {1, 7, QPoint(50, 29)}, {-1, 0, QPoint(0, 0)},   {-1, 4, QPoint(50, 14)}, {-1, 2, QPoint(100, 0)},
        {2, 6, QPoint(100, 29)}, {-1, 9, QPoint(7, 9)}, {1, 9, QPoint(50, 9)},
    };
    for (const Case& c : cases) {
        if (c.paragraphAlign >= 0) {
            pParagraph->SetParaAlign(c.paragraphAlign);
        } else {
            // A set alignment stays with its paragraph, so a row without one loads the empty text
            // again. The paragraph pointer is fetched anew and not carried over the reload.
            text->LoadContentString(L"");
            pParagraph = text->GetChapter()->GetParagraph(0);
        }
        EXPECT_EQ(GetCaretPositionInEmptyText(input, pParagraph, c.code), c.caret)
            << "align " << c.paragraphAlign << " code " << c.code;
    }
    EXPECT_EQ(GetCaretPositionInEmptyText(input, nullptr, 5), QPoint(100, 14)) << "without a paragraph";
    // A fixed width sets the box in pixels.
    text->SetFitType(2);
    // The box is now the area's 60 pixels and not the widget's 101, so code 2 puts the caret in
    // the last column, 60 - 1 = 59.
    text->SetAreaWidth(60);
    EXPECT_EQ(GetCaretPositionInEmptyText(input, nullptr, 2), QPoint(59, 0));
}

TEST(FamilyCaxaTextHelpersTest, ContentStringOfAnEditingForm) {
    struct Case {
        const wchar_t* form;
        const wchar_t* content;
    };
    // A three-paragraph, two-script text with every attribute the content string carries.
    const wchar_t* const everything =
        L"\\pxsm1.5;\\pq1;Latin \\W700;bold\\W400; \\C255;red\\C16777215; \\I1;it\\I0; \\L1;un\\L0;."
        L"\\P\\FDejaVu Sans;\\f黑体;中文与Latin\\H5;大\\H3.5;\\R0.8;\\r0.9;\\V2;x"
        L"\\P\\pxsm2;deg\\S%d; \\S%C;";
    // Attribute codes have to come back character for character. \U+3a9 is different: it is a
    // hexadecimal code point and is replaced by its character, 0x3A9 being Ω.
    const Case cases[] = {{L"", L""}, {L"a\\W700;b", L"a\\W700;b"}, {L"x\\U+3a9", L"xΩ"}, {everything, everything}};
    for (const Case& c : cases)
        EXPECT_EQ(CaxaTextToContentString(c.form), c.content) << vexa::StringUtil::ToString(c.form);
    CCxPtr<CCxText> text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
    // Edit mode and a non-zero offset are set first, so the checks below show that
    // LeaveTextEditMode resets both. The loaded \psm2; comes back in the content string's own
    // form, \pxsm2;.
    text->SetEditMode(true);
    text->SetOffsetValue(3);
    text->LoadContentString(L"\\psm2;a");
    LeaveTextEditMode(text.get());
    EXPECT_FALSE(text->IsEditMode());
    EXPECT_EQ(text->GetOffsetValue(), 0);
    EXPECT_EQ(text->GetContentString(), L"\\pxsm2;a") << "the text takes its own string again";
}

TEST(FamilyCaxaEditCaretTest, CaretOnAWidgetAndItsDeleter) {
    QWidget widget;
    widget.resize(50, 20);
    FamilyCaxaEditCaretPtr opCaret(new FamilyCaxaEditCaret());
    EXPECT_FALSE(opCaret->Attach(0));
    EXPECT_FALSE(opCaret->Create(2, 12)) << "no window yet";
    ASSERT_TRUE(opCaret->Attach(widget.winId()));
    EXPECT_EQ(opCaret->GetHeight(), 10);
    ASSERT_TRUE(opCaret->Create(2, 14));
    EXPECT_EQ(opCaret->GetHeight(), 14);
    opCaret->SetPosition(QPoint(5, 6));
    opCaret->Show();
    // The state is read from the system caret and not from opCaret, which shows that the wrapper's
    // calls reach it.
    EXPECT_TRUE(vexa::SystemCaret::GetState().visible);
    EXPECT_EQ(opCaret->GetPosition(), QPoint(5, 6));
    EXPECT_EQ(vexa::SystemCaret::GetState().height, 14);
    opCaret.reset();
    EXPECT_FALSE(vexa::SystemCaret::GetState().exists) << "the deleter destroys the system caret";
}

// Records the slots called, in order.
class RecordingEditor : public RichTextEditWidget {
public:
    // The numbers are the slots' positions, so a call landing in a wrong slot shows up as a wrong
    // number. The overrides that return a value use the comma operator: the number is pushed
    // first, then true is returned.
    std::vector<int> calls;
    // Owned by the editor: SetEditorHandler moves it in, and FinishEdit and Close report to it
    // only when it is set.
    std::unique_ptr<RichTextEditorHandler> opHandler;
    bool SetGeometry(int, int, int, int) override { return calls.push_back(1), true; }
    bool UpdateGeometry(int, int, int, int) override { return calls.push_back(2), true; }
    void Render() override { calls.push_back(3); }
    bool GetOffset(double& dx, double& dy) override { return dx = 1, dy = 2, calls.push_back(4), true; }
    bool Move(int, int) override { return calls.push_back(5), true; }
    void SetFocus() override { calls.push_back(6); }
    bool SetEditorHandler(std::unique_ptr<RichTextEditorHandler> op) override {
        opHandler = std::move(op);
        return calls.push_back(7), true;
    }
    void FinishEdit() override {
        calls.push_back(8);
        if (opHandler) opHandler->OnTextEditFinish(L"done");
    }
    void Close(int code) override {
        calls.push_back(9);
        if (opHandler) opHandler->OnTextEditCancel(code);
    }
    void SetParentMouseTracking(bool) override { calls.push_back(10); }
};

class RecordingHandler : public RichTextEditorHandler {
public:
    explicit RecordingHandler(std::vector<std::wstring>* pLog) : m_pLog(pLog) {}
    void OnTextEditFinish(const std::wstring& content) override { m_pLog->push_back(L"finish " + content); }
    void OnTextEditCancel(int code) override { m_pLog->push_back(L"cancel " + std::to_wstring(code)); }

private:
    std::vector<std::wstring>* m_pLog;
};

TEST(RichTextEditWidgetTest, CallsThroughBasePointersLandInSlotOrder) {
    RecordingEditor editor;
    RichTextEditWidget* p = &editor;
    std::vector<std::wstring> log;
    double dx = 0, dy = 0;
    EXPECT_TRUE(p->SetGeometry(0, 0, 10, 10));
    EXPECT_TRUE(p->UpdateGeometry(0, 0, 10, 10));
    p->Render();
    EXPECT_TRUE(p->GetOffset(dx, dy));
    EXPECT_TRUE(p->Move(1, 1));
    p->SetFocus();
    EXPECT_TRUE(p->SetEditorHandler(std::make_unique<RecordingHandler>(&log)));
    p->FinishEdit();
    p->Close(-7);
    p->SetParentMouseTracking(true);
    EXPECT_EQ(editor.calls, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(log, (std::vector<std::wstring>{L"finish done", L"cancel -7"}));
    // Copies copy nothing and keep their own slots.
    RecordingHandler other(&log);
    RichTextEditorHandler& base = other;
    // Assigning through the base reference runs the base class's operator, which leaves the
    // derived m_pLog alone. Had it been copied, the next call would go through a null pointer.
    base = RecordingHandler(nullptr);
    base.OnTextEditCancel(3);
    EXPECT_EQ(log.back(), L"cancel 3");
}

}  // namespace

namespace {

// The picture of the README: the library draws a text of two scripts and fonts, a bold and a
// coloured run, a special item, row distance 1.5 and centring, with the editor's frame.
TEST(RichTextPictureTest, LayoutDrawnOffscreenWithItsFrame) {
    ASSERT_TRUE(vexa::ZmCaxa2D::InitCaxa2D());
    CCxPtr<CCxText> text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT));
    text->SetTextHeight(5);
    text->SetAreaWidth(120);
    text->SetAreaHeight(30);
    text->LoadContentString(L"\\pxsm1.5;\\FDejaVu Serif;\\f黑体;富文本 Rich text, \\W700;bold\\W400; and "
                            L"\\C255;red\\C553648127;\\P\\pxsm1.5;\\FDejaVu Sans;宋体与 Sans 60\\S%d; "
                            L"\\S%c;20\\P\\pxsm1.5;第三段 centred");
    text->SetAlignCode(1);
    CCxGlyphCompChapter* pChapter = text->GetChapter();
    pChapter->SetTxtColor(0x202020);
    pChapter->SetEditorHeight(pChapter->GetHeight() + 4);
    QImage image(520, 150, QImage::Format_ARGB32_Premultiplied);
    CCxPtr<CCxGiDevice> device(CCxGlobalData::GetCCFL()->Create<CCxGiDevice>(CCX_DEVICE));
    device->BindDC(&image, nullptr);
    device->SetColors(0, 0xffffff);
    // 130 units over 520 pixels make u = 0.25 units per pixel. The same scale down the image gives
    // a window height of 150 * 0.25 = 37.5 units.
    const double u = 130.0 / 520;
    device->SetViewWindow(-5, 0, 130, 150 * u);
    FamilyCaxaEditorAttrib frame;
    frame.SetDevice(device.get());
    frame.SetArea(120, 30);
    frame.SetRect(QRect(0, 0, 520, 150));
    ASSERT_TRUE(device->BeginDraw());
    device->Clear();
    // Shifts the text alone, by 5 / 0.25 = 20. The opposite shift has to come before the frame is
    // drawn, or the border would move along with the text.
    device->GetPainter()->translate(5 / u, 0);
    pChapter->Draw(device.get());
    device->GetPainter()->translate(-5 / u, 0);
    frame.Draw(device.get());
    device->Present();
    device->EndDraw();

    // Chinese runs in the bundled font, Latin ones in their own; the bold and the red run kept.
    bool chinese = false, serif = false, bold = false, red = false;
    // The flags start false and are set only by matching runs, so a run that is missing or split
    // differently fails its check just as a wrong font does. With several matches the last one
    // decides.
    for (const CCxDeviceRecord::Text& run : device->Record().texts) {
        if (run.text.contains(QStringLiteral("富文本"))) chinese = run.family == vexa::ZmCaxa2D::BundledFamily();
        if (run.text.startsWith(QStringLiteral(" Rich"))) serif = run.family == QStringLiteral("DejaVu Serif");
        if (run.text == QStringLiteral("bold")) bold = run.bold;
        if (run.text == QStringLiteral("red")) red = run.color == 255;
    }
    EXPECT_TRUE(chinese);
    EXPECT_TRUE(serif);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(red);
    // Automatic-colour glyphs take the chapter's text colour, not the device's white.
    for (const CCxDeviceRecord::Text& run : device->Record().texts) {
        if (run.text.contains(QStringLiteral("富文本"))) {
            EXPECT_EQ(run.color, 0x202020);
        }
    }
    EXPECT_EQ(device->Record().lines.size(), 5u) << "the border and the area mark";
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inked, 1000) << "the text was drawn";

    fixtures::SaveOrCheckScreenshot(image, "rich-text-layout.png");
}

}  // namespace
