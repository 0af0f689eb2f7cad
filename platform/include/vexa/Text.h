// The text layout library: rich text laid out, edited and drawn on Qt's text engine. A chapter is
// a QTextDocument, a paragraph one of its blocks, a glyph one character with its QTextCharFormat,
// the selection a QTextCursor; QTextLayout breaks lines, measures, hit-tests and draws.
//
// Rules the callers rely on:
// - A glyph keeps a western font (attribute 2) and a Chinese font (attribute 3) and is drawn in
//   the one its script needs (Han, kana, hangul and CJK punctuation take the Chinese font).
// - A paragraph's line-space type 2 spaces its lines by a multiple (the scale) of the line height.
// - Alignment codes 0-8 are 3 × vertical + horizontal: the horizontal part aligns every
//   paragraph, the vertical one places the text in its box; 9-11 are a fourth (baseline) row.
// - Fit 0 keeps each paragraph on one line and grows the box; fit 2 wraps at the area width;
//   fit 1 is stored and reported as set, and laid out as 2.
// - "%" followed by d, c, x or u (either case) is one composite glyph drawn as our own symbol.
// - An AddModify that is followed by no change leaves no undo step.
//
// The content string: characters with inline codes, each applying to the glyphs that follow it.
//   \H<h>;  height        \C<n>;  colour value   \F<name>; western font   \f<name>; Chinese font
//   \W<n>;  weight        \I<0|1>; italic        \L<0|1>; underline       \R<r>; western ratio
//   \r<r>;  Chinese ratio \V<v>;  attribute 15   \P paragraph break       \S%<letter>; special item
//   \pxsm<s>; (or \psm<s>;) line-space scale of the paragraph            \pq<n>; paragraph alignment
//   \\ a backslash that would otherwise read as a code.
// Anything else, a code the library cannot read among it, stays as characters. A text loaded and
// not changed gives back the very string it was loaded from; a changed one writes each code only
// where a value changes. The editing form is the written form of the text as it stands.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCxText;
class CCxGlyphCompChapter;
class CCxGlyphCompParagraph;
class CCxGlyphSelection;
class CCxGiDevice;

#ifndef S_OK
using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
#endif

/*! A counted reference: created with one reference, gone at the last Release. */
class CCxUnknown {
public:
    virtual ~CCxUnknown() = default;
    long AddRef() { return ++m_refs; }
    long Release();

private:
    long m_refs = 1;
};

/*! Holds one counted reference. */
template <class T>
class CCxPtr {
public:
    CCxPtr() = default;
    // Takes over a reference the caller owns.
    explicit CCxPtr(T* p) : m_p(p) {}
    CCxPtr(const CCxPtr& o) : m_p(o.m_p) {
        if (m_p) m_p->AddRef();
    }
    CCxPtr& operator=(const CCxPtr& o) {
        if (o.m_p) o.m_p->AddRef();
        Reset();
        m_p = o.m_p;
        return *this;
    }
    ~CCxPtr() { Reset(); }
    void Reset() {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Class numbers of the factory.
enum CCxClassNumber { CCX_POSITION = 0, CCX_LENGTH_TOLERANCE = 7, CCX_DRAFT = 17, CCX_DEVICE = 37, CCX_TEXT = 38,
                      CCX_COLOR = 116 };

// Glyph attribute ids.
enum CCxAttributeId { CXA_HEIGHT = 0, CXA_COLOR = 1, CXA_FONT = 2, CXA_CHN_FONT = 3, CXA_WEIGHT = 5, CXA_ITALIC = 6,
                      CXA_FONT_RATIO = 7, CXA_CHN_FONT_RATIO = 8, CXA_UNDERLINE = 12, CXA_VALUE15 = 15 };

constexpr int kCxAutomaticColor = 0x20ffffff;

/*! One attribute's value over a caret or range, and whether the range holds that one value. */
struct GlyphAttValue {
    QVariant value;
    bool uniform = true;
};

/*! The attributes of a caret or a range by id. */
class GlyphAttExt {
public:
    bool Has(int id) const { return m_values.count(id) != 0; }
    QVariant Get(int id) const;
    bool IsUniform(int id) const;
    void Set(int id, const QVariant& value, bool uniform = true) { m_values[id] = GlyphAttValue{value, uniform}; }
    const std::map<int, GlyphAttValue>& GetAll() const { return m_values; }
    void Clear() { m_values.clear(); }

private:
    std::map<int, GlyphAttValue> m_values;
};

class CCxPosition : public CCxUnknown {
public:
    void Set(double x, double y, double z) { m_x = x, m_y = y, m_z = z; }
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Z() const { return m_z; }

private:
    double m_x = 0, m_y = 0, m_z = 0;
};

class CCxLengthTolerance : public CCxUnknown {
public:
    double GetTolerance() const { return 1e-6; }
};

/*! A colour: a value with red in bits 0-7, green 8-15, blue 16-23; index -1 is automatic. */
class CCxColor : public CCxUnknown {
public:
    void SetColorValue(int value) { m_value = value; }
    int GetColorValue() const { return m_value; }
    int GetIndex() const { return m_value == kCxAutomaticColor ? -1 : 0; }
    QColor ToQColor() const;

private:
    int m_value = kCxAutomaticColor;
};

/*! A text style of a draft: the fonts, bold and italic new text starts with. */
struct CCxTextStyle {
    std::wstring fontName = L"宋体";
    std::wstring chineseFontName = L"宋体";
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

/*! The style record: the current colour and height. */
struct CCxStyleRecord {
    CCxPtr<CCxColor> color;
    double height = 3.5;
};

class CCxDraft : public CCxUnknown {
public:
    bool Init() { return m_initialised = true; }
    bool IsInitialised() const { return m_initialised; }
    CCxTextStyle* GetTextStyle(double x = 0, double y = 0);
    CCxStyleRecord& GetCurStyleRecord() { return m_record; }

private:
    bool m_initialised = false;
    CCxTextStyle m_style;
    CCxStyleRecord m_record;
};

/*! The two creation operations: text objects, drafts and colours by the first, positions,
    devices and length tolerances by the second. Each answers a new counted reference or null. */
class ICCxClassFactory {
public:
    virtual ~ICCxClassFactory() = default;
    virtual CCxUnknown* CreateInstance(int classNumber) = 0;
    virtual CCxUnknown* CreateInstanceEx(int classNumber) = 0;
    template <class T>
    T* Create(int classNumber) {
        CCxUnknown* p = classNumber == CCX_POSITION || classNumber == CCX_DEVICE || classNumber == CCX_LENGTH_TOLERANCE
                            ? CreateInstanceEx(classNumber)
                            : CreateInstance(classNumber);
        if (T* pT = dynamic_cast<T*>(p)) return pT;
        if (p) p->Release();
        return nullptr;
    }
};

/*! The font library: the font folder, the shape fonts registered in it, display names and height
    ratios. TrueType names resolve through Qt's families and their substitutions. */
class CCxFontLib : public CCxUnknown {
public:
    enum ShapeFontType { SHAPE_BIGFONT = 1, SHAPE_UNIFONT = 2 };
    void SetFontFolder(const std::wstring& folder) { m_folder = folder; }
    const std::wstring& GetFontFolder() const { return m_folder; }
    // 0 when the name is known (a registered shape font or a family Qt resolves), -1 otherwise.
    int FindFont(const std::wstring& name) const;
    // Registers a shape font file of the folder under its file name; E_FAIL for another type,
    // a missing file or an empty name.
    HRESULT RegisterShapeFont(const std::wstring& fileName, int type);
    // The registered type, 0 for none.
    int GetShapeFontType(const std::wstring& fileName) const;
    // The name as the format bar shows it: shape fonts keep ".shx".
    std::wstring GetDisplayName(const std::wstring& name) const;
    // The ratio of the font's cap height to its em height; 1 for shape fonts. `exact` asks for the
    // measured value rather than the stored one (both are measured here).
    double GetHeightRatio(const std::wstring& name, bool exact) const;
    void ClearShapeFonts() { m_shapeFonts.clear(); }

private:
    std::wstring m_folder;
    std::map<std::wstring, int> m_shapeFonts;
};

class CCxGlobalData {
public:
    // Non-zero on success; the caller releases the reference.
    static ICCxClassFactory* GetCCFL();
    static CCxFontLib* GetFontlib();
    // Testing: the factory fails to create that class number (-1 for none).
    static void SetFailingClassForTesting(int classNumber);
};

/*! A glyph: the chapter, a paragraph or one character. Views over the document, valid until the
    chapter is laid out again. */
class CCxGlyph {
public:
    virtual ~CCxGlyph() = default;
    CCxGlyph* GetParent() const { return m_pParent; }
    CCxGlyphCompChapter* GetChapter() const { return m_pChapter; }
    virtual double GetHeight() const = 0;
    virtual double GetWidth() const = 0;
    // The width including trailing spaces and the advance of the last character.
    virtual double GetWidthEx() const { return GetWidth(); }

protected:
    CCxGlyph(CCxGlyphCompChapter* pChapter, CCxGlyph* pParent) : m_pChapter(pChapter), m_pParent(pParent) {}
    CCxGlyphCompChapter* m_pChapter;
    CCxGlyph* m_pParent;
};

class CCxGlyphComp : public CCxGlyph {
public:
    virtual std::vector<CCxGlyph*> GetChildren() const = 0;

protected:
    using CCxGlyph::CCxGlyph;
};

/*! One character; a special item is one character of a composite kind. */
class CCxGlyphChar : public CCxGlyph {
public:
    int GetPosition() const { return m_position; }
    QChar GetChar() const;
    // "%d" and the like for a special item, empty otherwise.
    QString GetSpecial() const;
    double GetHeight() const override;
    double GetWidth() const override;

private:
    friend class CCxGlyphCompChapter;
    CCxGlyphChar(CCxGlyphCompChapter* pChapter, CCxGlyph* pParent, int position)
        : CCxGlyph(pChapter, pParent), m_position(position) {}
    int m_position;
};

class CCxGlyphCompParagraph : public CCxGlyphComp {
public:
    int GetIndex() const { return m_block; }
    QTextBlock GetBlock() const;
    std::vector<CCxGlyph*> GetChildren() const override;
    double GetHeight() const override;
    double GetWidth() const override;
    // Whether the paragraph holds no character (only its end).
    bool IsParaEndItem() const;
    void SetParaLineSpaceType(int type);
    int GetParaLineSpaceType() const;
    void SetParaLineSpaceScale(double scale);
    double GetParaLineSpaceScale() const;
    // 0 left, 1 centre, 2 right; -1 when the paragraph follows the text's alignment.
    int GetParaAlign() const;
    void SetParaAlign(int align);
    double GetLeftIndentationInScreen() const;
    double GetParaSpaceBefore() const;

private:
    friend class CCxGlyphCompChapter;
    CCxGlyphCompParagraph(CCxGlyphCompChapter* pChapter, int block) : CCxGlyphComp(pChapter, nullptr), m_block(block) {}
    int m_block;
};

/*! The paragraphs a range touches. */
class CCxGlyphRange {
public:
    static std::vector<CCxGlyphCompParagraph*> GetRangeParas(CCxGlyphSelection* pSelection);
};

class CCxGlyphTools {
public:
    static CCxGlyphCompParagraph* GetParagraph(CCxGlyph* pGlyph);
    static bool IsChapter(const CCxGlyph* pGlyph);
    static bool IsParagraph(const CCxGlyph* pGlyph);
    static bool IsChar(const CCxGlyph* pGlyph);
    static bool IsCompChar(const CCxGlyph* pGlyph);
    static double GetHeightRatio(const std::wstring& fontName, bool exact);
};

/*! The caret's logical position: drawing units from the text box's top-left, y downwards. */
class CCaretPos {
public:
    QPointF GetLogCaretPos() const { return m_pos; }
    double GetHeight() const { return m_height; }

private:
    friend class CCxGlyphSelection;
    QPointF m_pos;
    double m_height = 0;
};

// Virtual-key codes the selection takes.
enum CCxKey { CXK_BACK = 0x08, CXK_RETURN = 0x0D, CXK_END = 0x23, CXK_HOME = 0x24, CXK_LEFT = 0x25, CXK_UP = 0x26,
              CXK_RIGHT = 0x27, CXK_DOWN = 0x28, CXK_DELETE = 0x2E };

/*! The selection of a chapter: caret (type 1) or range (type 2), the attributes, every editing
    key and the undo stack. Moves take mode 1 to move, 2 to extend the range. */
class CCxGlyphSelection {
public:
    int GetSelType() const;
    void SetSelType(int type);
    CCxGlyphCompChapter* GetChapter() const { return m_pChapter; }
    QTextCursor& GetCursor() { return m_cursor; }
    int GetAnchor() const { return m_cursor.anchor(); }
    int GetCaretIndex() const { return m_cursor.position(); }
    void SetCaretIndex(int position, int mode = 1);

    // Attributes: of the caret (what typing takes) or, over a range, with uniform flags.
    void GetCurAttExt(GlyphAttExt& attributes) const;
    void SetCurAttExt(const GlyphAttExt& attributes);
    // One attribute for the caret; recordUndo makes an undo step first.
    void SetCurAttExtAt(int id, const QVariant& value, bool recordUndo = false);
    // One attribute over the selected range.
    void UpdateforChange(int id, const QVariant& value);
    // The caret attributes taken again from the glyph before the caret.
    void IntCurAttExtState();
    GlyphAttExt GetSelAttrib() const;
    void SetCurGlyphColor(int color);
    int GetCurGlyphColor() const;

    // Editing. KeyInsert's mode -1 inserts at the caret replacing a range, 0 inserts as it is.
    bool KeyInsert(const QString& text, int mode = -1);
    // The special item "%" + letter in place of the letter before the caret.
    bool KeyInsertSpecific(const QString& special);
    bool KeyDelete();
    bool KeyBackspace();
    bool KeyEnter();
    bool KeyHome(int mode = 1);
    bool KeyEnd(int mode = 1);
    bool MoveLeft(int mode = 1);
    bool MoveRight(int mode = 1);
    bool MoveUp(int mode = 1);
    bool MoveDown(int mode = 1);
    bool Paste();
    bool Copy() const;
    bool Cut();
    void SelectAll();
    void ChangeAlignMode(int code);
    // The selected text in the library's form (the editing form of the range).
    std::wstring GetSelectionText() const;
    // The plain characters of the range.
    QString GetPlainText() const;

    // Undo: AddModify before a change; Undo and Redo answer 1 on success, 0 otherwise.
    void AddModify();
    int Undo();
    int Redo();
    bool IsUndoStackEmpty() const;
    bool IsRedoStackEmpty() const;
    // 2 while an undo or redo runs, 1 otherwise.
    void SetUndoState(int state) { m_undoState = state; }
    int GetUndoState() const { return m_undoState; }
    void RefreshTextandCtl();

    // The caret.
    CCaretPos GetCaretPos() const;
    double GetCaretHeight() const;
    // 1 inside a line, 2 at a line's start, 3 at the end of a paragraph with more after, 4 at the
    // text's end (also in an empty text).
    int GetCaretOnEdgeState() const;
    void ResetCaretPos();
    // The glyph before the caret, null at a paragraph's start.
    CCxGlyph* GetCaretGlyph() const;
    // A hit in drawing units from the box's top-left: mode 0 places the caret, 1 extends the range.
    bool MouseHit(const QPointF& point, int mode);
    // The character index a point hits, -1 outside the text.
    int HitTest(const QPointF& point) const;

    void SetGiDevice(CCxGiDevice* pDevice) { m_pDevice = pDevice; }
    CCxGiDevice* GetGiDevice() const { return m_pDevice; }
    // The range's highlight and, for a caret, nothing (the system caret shows it).
    void Draw(CCxGiDevice* pDevice = nullptr) const;

private:
    friend class CCxGlyphCompChapter;
    explicit CCxGlyphSelection(CCxGlyphCompChapter* pChapter);
    struct State {
        std::wstring form;
        int anchor = 0;
        int position = 0;
    };
    State Capture() const;
    void Restore(const State& state);
    void SettlePending() const;
    bool Move(QTextCursor::MoveOperation op, int mode);
    void AfterEdit();

    CCxGlyphCompChapter* m_pChapter;
    QTextCursor m_cursor;
    QTextCharFormat m_caretFormat;
    int m_forcedType = 0;
    int m_undoState = 1;
    mutable std::vector<State> m_undo;
    mutable std::vector<State> m_redo;
    mutable std::unique_ptr<State> m_pending;
    CCxGiDevice* m_pDevice = nullptr;
};

/*! The chapter: the whole text, laid out in its box. Lengths are drawing units. */
class CCxGlyphCompChapter : public CCxGlyphComp {
public:
    explicit CCxGlyphCompChapter(CCxText* pText);
    ~CCxGlyphCompChapter() override;

    CCxText* GetText() const { return m_pText; }
    QTextDocument* GetDocument() { return &m_document; }
    const QTextDocument* GetDocument() const { return &m_document; }
    CCxGlyphSelection* GetSelection() { return m_opSelection.get(); }

    void SetLineWidth(double width);
    double GetLineWidth() const { return m_lineWidth; }
    void SetEditorHeight(double height) { m_editorHeight = height; }
    double GetEditorHeight() const { return m_editorHeight; }
    double GetAreaWidth() const;
    double GetOffSetX() const;
    double GetOffSetY() const;
    // The text object's alignment code.
    int GetTxtAlign() const;
    void SetTxtColor(int color) { m_textColor = color; }
    int GetTxtColor() const { return m_textColor; }
    // The attributes an empty text starts with.
    void SetFirstAttribute(const GlyphAttExt& attributes);
    // The number (from 0) of the widest laid-out line.
    int GetMaxWidthRow() const;
    // The descent of one line of the first glyph's font, and that of the text style's font.
    double GetSingleLineTextDes() const;
    double GetSingleTxtStyleDes() const;

    // Lays the text out again: fonts by script, line width by fit type, line spacing.
    void Layout();
    bool IsEmpty() const { return m_document.characterCount() <= 1; }
    // Whether some paragraph holds a character.
    bool HasContent() const { return !m_document.toPlainText().isEmpty(); }
    std::vector<CCxGlyph*> GetChildren() const override;
    CCxGlyphCompParagraph* GetParagraph(int block) const;
    CCxGlyphChar* GetCharGlyph(int position) const;
    double GetHeight() const override;
    double GetWidth() const override;
    double GetWidthEx() const override;
    // The laid-out lines: their rectangles in drawing units from the box's top-left.
    std::vector<QRectF> GetLineRects() const;
    std::vector<QString> GetLineTexts() const;

    // Layout pixels per drawing unit.
    static double Scale();
    // The vertical offset of the text in its box for the alignment code.
    double GetVerticalOffset() const;
    // Draws the text at the device's view.
    void Draw(CCxGiDevice* pDevice) const;

    // The format new text takes in an empty chapter.
    QTextCharFormat DefaultFormat() const;
    // The range [from, to) in the content-string form, and the same form read in at a cursor.
    std::wstring WriteRange(int from, int to) const;
    void InsertForm(QTextCursor& cursor, const std::wstring& form) const;

private:
    void ApplyScriptFonts();

    CCxText* m_pText;
    QTextDocument m_document;
    std::unique_ptr<CCxGlyphSelection> m_opSelection;
    double m_lineWidth = 100;
    double m_editorHeight = 0;
    int m_textColor = 0;
    GlyphAttExt m_firstAttributes;
    mutable std::vector<std::unique_ptr<CCxGlyph>> m_views;
};

/*! A text object: the content string in and out, its editing form, its box and settings. */
class CCxText : public CCxUnknown {
public:
    CCxText();
    ~CCxText() override;

    bool LoadContentString(const std::wstring& content);
    std::wstring GetContentString() const;
    std::wstring GetEditingForm() const;
    bool SetEditingForm(const std::wstring& form);
    // The plain characters, paragraphs split by "\n".
    std::wstring GetPlainText() const;

    void SetTextHeight(double height);
    double GetTextHeight() const { return m_height; }
    void SetAreaWidth(double width);
    double GetAreaWidth() const { return m_areaWidth; }
    void SetAreaHeight(double height) { m_areaHeight = height; }
    double GetAreaHeight() const { return m_areaHeight; }
    void SetInsertPoint(CCxPosition* pPosition);
    QPointF GetInsertPoint() const { return m_insert; }
    void SetEditMode(bool on);
    bool IsEditMode() const { return m_editMode; }
    void SetAlignCode(int code);
    int GetAlignCode() const { return m_alignCode; }
    void SetFitType(int fit);
    int GetFitType() const { return m_fitType; }
    void SetRowDistance(double distance) { m_rowDistance = distance; }
    double GetRowDistance() const { return m_rowDistance; }
    void SetColor(int color) { m_color = color; }
    int GetColor() const { return m_color; }
    void SetTextStyle(const CCxTextStyle& style) { m_style = style; }
    const CCxTextStyle& GetTextStyle() const { return m_style; }
    void SetStyleRecord(const CCxStyleRecord& record) { m_record = record; }
    const CCxStyleRecord& GetStyleRecord() const { return m_record; }
    // The two further reals: the width factor and the value of attribute 15.
    void SetWidthFactor(double factor) { m_widthFactor = factor; }
    double GetWidthFactor() const { return m_widthFactor; }
    void SetValue15(double value) { m_value15 = value; }
    double GetValue15() const { return m_value15; }
    // A fixed width is reported under fit 2; 0 under fit 0.
    double GetFixedWidth() const { return m_fitType == 0 ? 0 : m_areaWidth; }
    // Own width and height: the box the text has grown to.
    double GetWidth() const;
    double GetHeight() const;
    // The size query Part of the editor asks: positive when the text has content.
    double GetSizeState() const;
    // Ends the editing mode: the text takes its own string again and refreshes.
    void LeaveEditMode();
    void SetOffsetValue(double value) { m_offsetValue = value; }
    double GetOffsetValue() const { return m_offsetValue; }

    CCxGlyphCompChapter* GetChapter() { return m_opChapter.get(); }
    const CCxGlyphCompChapter* GetChapter() const { return m_opChapter.get(); }

private:
    friend class CCxGlyphCompChapter;
    double m_height = 3.5;
    double m_areaWidth = 100;
    double m_areaHeight = 100;
    QPointF m_insert;
    bool m_editMode = false;
    int m_alignCode = 0;
    int m_fitType = 2;
    double m_rowDistance = 1;
    int m_color = kCxAutomaticColor;
    CCxTextStyle m_style;
    CCxStyleRecord m_record;
    double m_widthFactor = 1;
    double m_value15 = -1;
    double m_offsetValue = 0;
    // The string last loaded, while the text has not changed since.
    std::wstring m_source;
    std::wstring m_sourceForm;
    std::unique_ptr<CCxGlyphCompChapter> m_opChapter;
};

/*! What a device records for tests: lines in pixels, text runs, caret changes. */
struct CCxDeviceRecord {
    struct Line {
        QPointF from, to;
        int style = 0, width = 1, color = 0;
    };
    struct Text {
        QString text;
        QString family;
        QRectF rect;
        int color = 0;
        bool bold = false;
    };
    std::vector<Line> lines;
    std::vector<Text> texts;
    int presents = 0;
    void Clear() { *this = CCxDeviceRecord(); }
};

/*! The drawing device: draws into a back-buffer image (the window's device context), lengths in
    drawing units through the view window, or in pixels. */
class CCxGiDevice : public CCxUnknown {
public:
    // Binds to a window's back buffer; null unbinds. The image belongs to the window.
    bool BindDC(QImage* pImage, void* windowHandle);
    QImage* GetDC() const { return m_pImage; }
    void SetColors(int foreground, int background) { m_foreground = foreground, m_background = background; }
    int GetForeground() const { return m_foreground; }
    int GetBackground() const { return m_background; }
    void SetColor(int color) { m_color = color; }
    int GetColor() const { return m_color; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    bool BeginDraw();
    void Clear();
    void EndDraw();
    // Style 0 solid, 2 dashed.
    void SetPen(int style, int width, int color);
    void DrawLinePixel(const QPointF& from, const QPointF& to);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawText(const QString& text, const QFont& font, const QPointF& baselinePixel, int color);
    // Drawing units of one pixel.
    double GetPixelLength() const;
    QPointF PixelToDrawing(const QPoint& pixel) const;
    QPoint DrawingToPixel(const QPointF& point) const;
    // The view window: drawing-unit rectangle shown, from (x, y) top-left, y growing downwards.
    void SetViewWindow(double x, double y, double width, double height);
    QRectF GetViewWindow() const { return m_view; }
    void SetOriginShift(int dx, int dy) { m_shiftX = dx, m_shiftY = dy; }
    // The memory picture drawn into until presented.
    const QImage& GetMemoryPicture() const { return m_memory; }
    // Copies the memory picture to the bound image.
    void Present();
    // Copies part of the memory picture to the bound image at (x, y).
    void BitBlt(int x, int y, int width, int height, int sourceX, int sourceY);
    CCxDeviceRecord& Record() { return m_record; }
    QPainter* GetPainter() const { return m_pPainter.get(); }

private:
    QImage* m_pImage = nullptr;
    QImage m_memory;
    std::unique_ptr<QPainter> m_pPainter;
    int m_foreground = 0, m_background = 0xffffff, m_color = 0;
    int m_mode = 0;
    int m_penStyle = 0, m_penWidth = 1, m_penColor = 0;
    QRectF m_view{0, 0, 100, 100};
    int m_shiftX = 0, m_shiftY = 0;
    CCxDeviceRecord m_record;
};

namespace vexa {

/*! The host's start of the text libraries: registers the bundled font and the names that map
    onto it, once. */
class ZmCaxa2D {
public:
    static bool InitCaxa2D();
    // The family Chinese and shape-font text is drawn in.
    static QString BundledFamily();
    // The folder fonts are shipped in: the executable's folder and "Fonts".
    static std::wstring GetFontsFolder();
};

}  // namespace vexa
