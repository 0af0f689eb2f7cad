// The text object, its chapter and the glyph views over Qt's document.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "TextFormats.h"
#include "vexa/Text.h"

namespace {

constexpr double kScale = 20;

// Builds the base attributes that parsing, writing and default formatting all start from, so a
// form is read and written against the same base. A chapter without a text gets
// default-constructed attributes.
cxtext::Attributes DefaultsOf(const CCxText* pText) {
    cxtext::Attributes attributes;
    if (!pText) return attributes;
    attributes.height = pText->GetTextHeight();
    attributes.color = pText->GetColor();
    attributes.font = QString::fromStdWString(pText->GetTextStyle().fontName);
    attributes.chineseFont = QString::fromStdWString(pText->GetTextStyle().chineseFontName);
    // The style's bold flag is turned into a numeric font weight, 700 or 400. Draw later counts a
    // weight of 600 or more as bold.
    attributes.weight = pText->GetTextStyle().bold ? 700 : 400;
    attributes.italic = pText->GetTextStyle().italic ? 1 : 0;
    attributes.underline = pText->GetTextStyle().underline ? 1 : 0;
    attributes.value15 = pText->GetValue15();
    return attributes;
}

}  // namespace

// Glyphs.

QChar CCxGlyphChar::GetChar() const { return m_pChapter->GetDocument()->characterAt(m_position); }

// QTextCursor reports the format of the character before it, so the cursor is placed one past the
// glyph: for position 0 it stands at 1. The result is empty when the character carries no such
// property.
QString CCxGlyphChar::GetSpecial() const {
    QTextCursor cursor(m_pChapter->GetDocument());
    cursor.setPosition(m_position + 1);
    return cursor.charFormat().stringProperty(cxtext::P_SPECIAL);
}

// Reads the stored height property, not a measured size, with the same one-past cursor position as
// GetSpecial. A character without the property gives 0.
double CCxGlyphChar::GetHeight() const {
    QTextCursor cursor(m_pChapter->GetDocument());
    cursor.setPosition(m_position + 1);
    return cursor.charFormat().doubleProperty(cxtext::P_HEIGHT);
}

// Takes the distance between the cursor positions before and after the character, so the chapter
// must have been laid out. Gives 0 when the block has no layout or no line covers the character.
double CCxGlyphChar::GetWidth() const {
    const QTextBlock block = m_pChapter->GetDocument()->findBlock(m_position);
    const QTextLayout* pLayout = block.layout();
    if (!pLayout) return 0;
    // QTextLine counts from the start of its block. Position 12 in a block starting at 10 is index
    // 2, and the width is x(3) minus x(2).
    const int index = m_position - block.position();
    const QTextLine line = pLayout->lineForTextPosition(index);
    if (!line.isValid()) return 0;
    return (line.cursorToX(index + 1) - line.cursorToX(index)) / kScale;
}

// The view stores only a block number and looks the block up on each call. Once paragraphs are
// inserted or removed before it, the number can refer to a different block.
QTextBlock CCxGlyphCompParagraph::GetBlock() const { return m_pChapter->GetDocument()->findBlockByNumber(m_block); }

std::vector<CCxGlyph*> CCxGlyphCompParagraph::GetChildren() const {
    std::vector<CCxGlyph*> children;
    const QTextBlock block = GetBlock();
    // A block's length includes its paragraph separator, which gets no glyph. The paragraph "ab"
    // has length 3 and gives glyphs for offsets 0 and 1.
    for (int i = 0; i + 1 < block.length(); ++i) children.push_back(m_pChapter->GetCharGlyph(block.position() + i));
    return children;
}

double CCxGlyphCompParagraph::GetHeight() const {
    return m_pChapter->GetDocument()->documentLayout()->blockBoundingRect(GetBlock()).height() / kScale;
}

// The widest wrapped line decides, not the width available to the paragraph. A block without a
// layout gives 0.
double CCxGlyphCompParagraph::GetWidth() const {
    const QTextLayout* pLayout = GetBlock().layout();
    double width = 0;
    for (int i = 0; pLayout && i < pLayout->lineCount(); ++i) width = std::max(width, pLayout->lineAt(i).naturalTextWidth());
    return width / kScale;
}

// A length of 1 means that the block holds nothing but its separator, so this is true for an empty
// paragraph.
bool CCxGlyphCompParagraph::IsParaEndItem() const { return GetBlock().length() <= 1; }

namespace {
// setBlockFormat replaces the whole format, so the change is made on a copy of the current one to
// keep the paragraph's other properties. Nothing is laid out here; Layout has to run before a new
// alignment or spacing affects the lines.
void SetBlockProperty(CCxGlyphCompChapter* pChapter, int block, int property, const QVariant& value) {
    QTextCursor cursor(pChapter->GetDocument()->findBlockByNumber(block));
    QTextBlockFormat format = cursor.blockFormat();
    format.setProperty(property, value);
    cursor.setBlockFormat(format);
}
}  // namespace

// Only stores the type. Layout applies the paragraph's spacing scale when the type is 2 and uses
// 100 percent line height for other values.
void CCxGlyphCompParagraph::SetParaLineSpaceType(int type) {
    SetBlockProperty(m_pChapter, m_block, cxtext::B_SPACE_TYPE, type);
}

int CCxGlyphCompParagraph::GetParaLineSpaceType() const {
    return GetBlock().blockFormat().intProperty(cxtext::B_SPACE_TYPE);
}

void CCxGlyphCompParagraph::SetParaLineSpaceScale(double scale) {
    SetBlockProperty(m_pChapter, m_block, cxtext::B_SPACE_SCALE, scale);
}

double CCxGlyphCompParagraph::GetParaLineSpaceScale() const {
    const QTextBlockFormat format = GetBlock().blockFormat();
    // The property is tested first because doubleProperty would give 0 for a missing one, while an
    // unset scale has to read as 1.0.
    return format.hasProperty(cxtext::B_SPACE_SCALE) ? format.doubleProperty(cxtext::B_SPACE_SCALE) : 1.0;
}

// Returns -1 when the paragraph has no alignment of its own, which keeps that apart from an
// explicit 0 for left. Layout then falls back to the column of the text's alignment code.
int CCxGlyphCompParagraph::GetParaAlign() const {
    const QTextBlockFormat format = GetBlock().blockFormat();
    return format.hasProperty(cxtext::B_ALIGN) ? format.intProperty(cxtext::B_ALIGN) : -1;
}

void CCxGlyphCompParagraph::SetParaAlign(int align) { SetBlockProperty(m_pChapter, m_block, cxtext::B_ALIGN, align); }

double CCxGlyphCompParagraph::GetLeftIndentationInScreen() const { return GetBlock().blockFormat().leftMargin() / kScale; }

double CCxGlyphCompParagraph::GetParaSpaceBefore() const { return GetBlock().blockFormat().topMargin() / kScale; }

// Both ends count, so a bare caret yields the paragraph it stands in. With paragraphs "ab" and
// "cd", a selection from 0 to 3 yields both, since position 3 is the start of the second. A null
// selection gives an empty list.
std::vector<CCxGlyphCompParagraph*> CCxGlyphRange::GetRangeParas(CCxGlyphSelection* pSelection) {
    std::vector<CCxGlyphCompParagraph*> paragraphs;
    if (!pSelection) return paragraphs;
    CCxGlyphCompChapter* pChapter = pSelection->GetChapter();
    const QTextCursor& cursor = pSelection->GetCursor();
    const QTextBlock first = pChapter->GetDocument()->findBlock(cursor.selectionStart());
    const QTextBlock last = pChapter->GetDocument()->findBlock(cursor.selectionEnd());
    for (int block = first.blockNumber(); block <= last.blockNumber(); ++block)
        paragraphs.push_back(pChapter->GetParagraph(block));
    return paragraphs;
}

// A paragraph is returned as it is, and a character is mapped through its position to the block
// that holds it now. The chapter itself or null gives null.
CCxGlyphCompParagraph* CCxGlyphTools::GetParagraph(CCxGlyph* pGlyph) {
    if (auto* pParagraph = dynamic_cast<CCxGlyphCompParagraph*>(pGlyph)) return pParagraph;
    if (auto* pChar = dynamic_cast<CCxGlyphChar*>(pGlyph))
        return pChar->GetChapter()->GetParagraph(pChar->GetChapter()->GetDocument()->findBlock(pChar->GetPosition()).blockNumber());
    return nullptr;
}

bool CCxGlyphTools::IsChapter(const CCxGlyph* pGlyph) { return dynamic_cast<const CCxGlyphCompChapter*>(pGlyph); }
bool CCxGlyphTools::IsParagraph(const CCxGlyph* pGlyph) { return dynamic_cast<const CCxGlyphCompParagraph*>(pGlyph); }
bool CCxGlyphTools::IsChar(const CCxGlyph* pGlyph) { return dynamic_cast<const CCxGlyphChar*>(pGlyph); }
// A composite character occupies one position in the document like a plain one; a non-empty
// special string in its format is what tells them apart.
bool CCxGlyphTools::IsCompChar(const CCxGlyph* pGlyph) {
    const auto* pChar = dynamic_cast<const CCxGlyphChar*>(pGlyph);
    return pChar && !pChar->GetSpecial().isEmpty();
}

// The font library obtained here is given back with Release, so the ratio is read into a local
// before that call.
double CCxGlyphTools::GetHeightRatio(const std::wstring& fontName, bool exact) {
    CCxFontLib* pLib = CCxGlobalData::GetFontlib();
    const double ratio = pLib->GetHeightRatio(fontName, exact);
    pLib->Release();
    return ratio;
}

// The chapter.

CCxGlyphCompChapter::CCxGlyphCompChapter(CCxText* pText) : CCxGlyphComp(this, nullptr), m_pText(pText) {
    vexa::ZmCaxa2D::InitCaxa2D();
    // Script fonts and layout settings are written into the document as edits, so with undo on
    // they would pile up as undo steps.
    m_document.setUndoRedoEnabled(false);
    // Qt's default margin around a document would otherwise be added to sizes and shift the line
    // positions.
    m_document.setDocumentMargin(0);
    // Created in the body, once m_document exists and is set up, since the selection works on this
    // chapter's document.
    m_opSelection.reset(new CCxGlyphSelection(this));
}

CCxGlyphCompChapter::~CCxGlyphCompChapter() = default;

double CCxGlyphCompChapter::Scale() { return kScale; }

// The stored width only counts for a chapter without a text; otherwise GetAreaWidth takes the
// width from the text.
void CCxGlyphCompChapter::SetLineWidth(double width) {
    m_lineWidth = width;
    Layout();
}

double CCxGlyphCompChapter::GetAreaWidth() const { return m_pText ? m_pText->GetAreaWidth() : m_lineWidth; }

// The alignment code is row times 3 plus column, so code 5 is row 1, column 2. The box is the
// larger of area and text: with an area of 40 and text 50 wide, a centered column gives -25 and a
// right one -50.
double CCxGlyphCompChapter::GetOffSetX() const {
    const int column = GetTxtAlign() % 3;
    const double box = std::max(GetAreaWidth(), GetWidth());
    return column == 1 ? -box / 2 : column == 2 ? -box : 0;
}

// Uses the row part of the code, and unlike GetOffSetX the offset is positive: half the box for
// row 1, the full box from row 2 on.
double CCxGlyphCompChapter::GetOffSetY() const {
    const int row = GetTxtAlign() / 3;
    const double box = std::max(m_pText ? m_pText->GetAreaHeight() : 0, GetHeight());
    return row == 1 ? box / 2 : row >= 2 ? box : 0;
}

int CCxGlyphCompChapter::GetTxtAlign() const { return m_pText ? m_pText->GetAlignCode() : 0; }

void CCxGlyphCompChapter::SetFirstAttribute(const GlyphAttExt& attributes) { m_firstAttributes = attributes; }

// Attributes given to SetFirstAttribute are laid over the text's defaults, so they win where both
// define a value.
QTextCharFormat CCxGlyphCompChapter::DefaultFormat() const {
    cxtext::Attributes attributes = DefaultsOf(m_pText);
    for (const auto& entry : m_firstAttributes.GetAll()) attributes.Set(entry.first, entry.second.value);
    return cxtext::ToCharFormat(attributes);
}

std::wstring CCxGlyphCompChapter::WriteRange(int from, int to) const {
    return cxtext::Write(m_document, from, to, DefaultsOf(m_pText));
}

void CCxGlyphCompChapter::InsertForm(QTextCursor& cursor, const std::wstring& form) const {
    cxtext::ParseInto(cursor, form, DefaultsOf(m_pText));
}

// Gives each stretch of one script the font that belongs to it. A fragment can mix scripts, so it
// is split at each change: "ab中文c" becomes runs of 2, 2 and 1 characters starting at 0, 2 and 4.
void CCxGlyphCompChapter::ApplyScriptFonts() {
    struct Run {
        int start, length;
        QTextCharFormat format;
    };
    // Runs are collected first and applied afterwards, because changing a format can split or
    // merge fragments and would disturb the iteration. The positions stay valid, since formatting
    // does not change the text.
    std::vector<Run> runs;
    const cxtext::Attributes defaults = DefaultsOf(m_pText);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const cxtext::Attributes attributes = cxtext::FromCharFormat(fragment.charFormat(), defaults);
            const QString text = fragment.text();
            for (int i = 0; i < text.size();) {
                const bool chinese = cxtext::IsChineseScript(text[i]);
                int j = i + 1;
                while (j < text.size() && cxtext::IsChineseScript(text[j]) == chinese) ++j;
                QTextCharFormat format;
                format.setFont(cxtext::FontFor(attributes, chinese));
                cxtext::SetForeground(format, attributes.color);
                // Runs that already have the right font and foreground are left out, so repeated
                // layouts do not keep editing the document.
                if (fragment.charFormat().font() != format.font() ||
                    fragment.charFormat().foreground() != format.foreground())
                    runs.push_back(Run{fragment.position() + i, j - i, format});
                i = j;
            }
        }
    }
    for (const Run& run : runs) {
        QTextCursor cursor(&m_document);
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        // Starts from the run's current format, so that its custom properties, such as height and
        // special string, survive the font change. A run lies within one fragment, so one format
        // describes it all.
        QTextCharFormat format = cursor.charFormat();
        format.setFont(run.format.font());
        if (run.format.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(run.format.foreground());
        else
            format.clearForeground();
        cursor.mergeCharFormat(format);
        // Merging can add or change properties but not remove them, so an old foreground would
        // survive the merge. For a run without a color of its own the format is therefore set
        // again as a whole, with the foreground cleared.
        if (!run.format.hasProperty(QTextFormat::ForegroundBrush)) {
            QTextCharFormat cleared = cursor.charFormat();
            cleared.clearForeground();
            cursor.setCharFormat(cleared);
        }
    }
}

// Brings the document in line with the text's settings, and has to run after a change of content,
// width, alignment or fit. Fonts and paragraph formats come before the width, because the ideal
// width depends on them. Glyph pointers handed out earlier are invalid afterwards, as their views
// are destroyed at the start.
void CCxGlyphCompChapter::Layout() {
    m_views.clear();
    ApplyScriptFonts();
    const int align = GetTxtAlign();
    const int column = align % 3;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // A paragraph's own alignment takes precedence over the column of the whole text.
        const int paragraphAlign = format.hasProperty(cxtext::B_ALIGN) ? format.intProperty(cxtext::B_ALIGN) : column;
        const Qt::Alignment alignment = paragraphAlign == 1 ? Qt::AlignHCenter : paragraphAlign == 2 ? Qt::AlignRight
                                                                                                    : Qt::AlignLeft;
        const bool spaced = format.intProperty(cxtext::B_SPACE_TYPE) == 2;
        // Qt expects proportional line height in percent, so type 2 with a scale of 1.5 becomes
        // 150.
        const double lineHeight = spaced ? format.doubleProperty(cxtext::B_SPACE_SCALE) * 100 : 100;
        if (format.alignment() == alignment && format.lineHeight() == lineHeight &&
            format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            continue;
        format.setAlignment(alignment);
        format.setLineHeight(lineHeight, QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
    }
    // A chapter without a text uses 2 and therefore wraps; only a fit type of 0 turns wrapping
    // off.
    const int fit = m_pText ? m_pText->GetFitType() : 2;
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(fit == 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    const double area = GetAreaWidth() * kScale;
    if (fit == 0) {
        // A width of -1 removes the limit so that idealWidth measures the unwrapped text. A real
        // width is then set, since centered and right-aligned lines need a box to align in: an
        // area of 10 is 200 units, and an ideal width of 260 widens it to 260.
        m_document.setTextWidth(-1);
        m_document.setTextWidth(std::max(area, m_document.idealWidth()));
    } else {
        m_document.setTextWidth(area);
    }
    // Called for its effect, not its result: it makes Qt finish the layout, so that the line-based
    // measurements find their lines.
    m_document.documentLayout()->documentSize();
}

// A Qt document has at least one block, so even an empty text yields one paragraph.
std::vector<CCxGlyph*> CCxGlyphCompChapter::GetChildren() const {
    std::vector<CCxGlyph*> children;
    for (int i = 0; i < m_document.blockCount(); ++i) children.push_back(GetParagraph(i));
    return children;
}

// Views are created on demand and kept in m_views, so repeated calls for a block return the same
// pointer until the next Layout. The chapter owns them and callers must not delete them. A number
// out of range gives null.
CCxGlyphCompParagraph* CCxGlyphCompChapter::GetParagraph(int block) const {
    if (block < 0 || block >= m_document.blockCount()) return nullptr;
    for (const auto& opView : m_views)
        if (auto* p = dynamic_cast<CCxGlyphCompParagraph*>(opView.get()))
            if (p->GetIndex() == block) return p;
    auto* pParagraph = new CCxGlyphCompParagraph(const_cast<CCxGlyphCompChapter*>(this), block);
    m_views.emplace_back(pParagraph);
    return pParagraph;
}

CCxGlyphChar* CCxGlyphCompChapter::GetCharGlyph(int position) const {
    // The document's final separator is counted by characterCount but gets no glyph. For "ab" the
    // count is 3, so positions 0 and 1 are accepted and 2 is not.
    if (position < 0 || position >= m_document.characterCount() - 1) return nullptr;
    for (const auto& opView : m_views)
        if (auto* p = dynamic_cast<CCxGlyphChar*>(opView.get()))
            if (p->GetPosition() == position) return p;
    // May itself append a paragraph view to m_views, so it runs after the search loop has finished
    // with the vector.
    CCxGlyphCompParagraph* pParagraph = GetParagraph(m_document.findBlock(position).blockNumber());
    auto* pChar = new CCxGlyphChar(const_cast<CCxGlyphCompChapter*>(this), pParagraph, position);
    m_views.emplace_back(pChar);
    return pChar;
}

double CCxGlyphCompChapter::GetHeight() const { return m_document.documentLayout()->documentSize().height() / kScale; }

double CCxGlyphCompChapter::GetWidth() const {
    double width = 0;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i)
            width = std::max(width, pLayout->lineAt(i).naturalTextWidth());
    }
    return width / kScale;
}

// Walks the lines as GetWidth does but measures the advance instead of the natural width, so the
// two can differ for the same text. CCxText::GetWidth relies on this one.
double CCxGlyphCompChapter::GetWidthEx() const {
    double width = 0;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i)
            width = std::max(width, pLayout->lineAt(i).horizontalAdvance());
    }
    return width / kScale;
}

// Rows are counted across paragraphs, starting from 0. The strict comparison keeps the first of
// equally wide lines: widths 30, 50 and 50 give row 1. Starting from -1 lets a line of zero width
// count as well.
int CCxGlyphCompChapter::GetMaxWidthRow() const {
    int row = 0, best = 0;
    double widest = -1;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i, ++row) {
            if (pLayout->lineAt(i).naturalTextWidth() > widest) {
                widest = pLayout->lineAt(i).naturalTextWidth();
                best = row;
            }
        }
    }
    return best;
}

std::vector<QRectF> CCxGlyphCompChapter::GetLineRects() const {
    std::vector<QRectF> rects;
    const double offsetY = GetVerticalOffset();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        const QPointF origin = m_document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i) {
            const QTextLine line = pLayout->lineAt(i);
            const QRectF r = line.naturalTextRect().translated(origin);
            // The line rectangle is relative to its block until the block's origin is added. The
            // vertical offset is added after the division because it is already in text units: y =
            // 40 with an offset of 3 gives 5.
            rects.push_back(QRectF(r.x() / kScale, r.y() / kScale + offsetY, r.width() / kScale, r.height() / kScale));
        }
    }
    return rects;
}

// Visits the lines in the same order as GetLineRects, so an index means the same line in both
// lists.
std::vector<QString> CCxGlyphCompChapter::GetLineTexts() const {
    std::vector<QString> texts;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i) {
            const QTextLine line = pLayout->lineAt(i);
            texts.push_back(block.text().mid(line.textStart(), line.textLength()));
        }
    }
    return texts;
}

double CCxGlyphCompChapter::GetSingleLineTextDes() const {
    QTextCursor cursor(const_cast<QTextDocument*>(&m_document));
    // Position 1 reads the first character's format. An empty document has a character count of 1,
    // for its separator alone, so the cursor stays at 0 there.
    cursor.setPosition(m_document.characterCount() > 1 ? 1 : 0);
    return QFontMetricsF(cursor.charFormat().font()).descent() / kScale;
}

// Uses the default format, so the result does not depend on the formatting of the text that is
// present.
double CCxGlyphCompChapter::GetSingleTxtStyleDes() const {
    return QFontMetricsF(DefaultFormat().font()).descent() / kScale;
}

// An editor height above 0 takes precedence over the text's area height. Text taller than the box
// makes the free space 0, never negative. With a box of 30 and text 10 high, row 1 gives 10 and
// row 2 gives 20.
double CCxGlyphCompChapter::GetVerticalOffset() const {
    const int row = GetTxtAlign() / 3;
    const double box = std::max(m_editorHeight > 0 ? m_editorHeight : (m_pText ? m_pText->GetAreaHeight() : 0),
                                GetHeight());
    const double free = box - GetHeight();
    return row == 1 ? free / 2 : row == 2 ? free : 0;
}

// Does two things: it adds the text runs to the device's record, and it paints the document if the
// device has a painter. A device without one still gets its record.
void CCxGlyphCompChapter::Draw(CCxGiDevice* pDevice) const {
    if (!pDevice) return;
    const double u = pDevice->GetPixelLength();
    // Converts layout units straight to device pixels. With a pixel length of 0.5 the factor is
    // 0.1, so x = 200 in the layout, 10 in text units, lands on pixel 20.
    const double factor = 1.0 / (kScale * u);
    const double offsetY = GetVerticalOffset() / u;
    CCxColor textColor;
    textColor.SetColorValue(m_textColor);
    // Records the runs a test reads: one per fragment and line.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        const QPointF origin = m_document.documentLayout()->blockBoundingRect(block).topLeft();
        // A fragment that wraps over several lines still gives one entry, placed where the
        // fragment starts.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const cxtext::Attributes attributes = cxtext::FromCharFormat(fragment.charFormat(), cxtext::Attributes());
            const int start = fragment.position() - block.position();
            const QTextLine line = pLayout ? pLayout->lineForTextPosition(start) : QTextLine();
            const double x = line.isValid() ? line.cursorToX(start) : 0;
            // Measured down to the baseline of the line, not to its top.
            const double y = line.isValid() ? line.y() + line.ascent() : 0;
            CCxDeviceRecord::Text text;
            text.text = fragment.text();
            text.family = QFontInfo(fragment.charFormat().font()).family();
            // Only the position is recorded; width and height stay 0. The vertical offset is
            // already in pixels and must not be multiplied by the factor.
            text.rect = QRectF((origin.x() + x) * factor, (origin.y() + y) * factor + offsetY, 0, 0);
            text.color = attributes.color == kCxAutomaticColor ? m_textColor : attributes.color;
            text.bold = attributes.weight >= 600;
            pDevice->Record().texts.push_back(text);
        }
    }
    QPainter* pPainter = pDevice->GetPainter();
    if (!pPainter) return;
    pPainter->save();
    // The translation comes before the scaling so that the offset, already in pixels, is not
    // scaled along with the text.
    pPainter->translate(0, offsetY);
    pPainter->scale(factor, factor);
    QAbstractTextDocumentLayout::PaintContext context;
    // Qt draws text without a foreground of its own in this palette color, which matches the
    // fallback for automatic color in the records above.
    context.palette.setColor(QPalette::Text, textColor.ToQColor());
    m_document.documentLayout()->draw(pPainter, context);
    pPainter->restore();
}

// The text object.

CCxText::CCxText() : m_opChapter(new CCxGlyphCompChapter(this)) {}

CCxText::~CCxText() = default;

// Replaces the whole content, lays it out and puts the caret at the start. The source and the form
// written back from the document are remembered together, so GetContentString can tell later
// whether the text was changed.
bool CCxText::LoadContentString(const std::wstring& content) {
    QTextDocument* pDocument = m_opChapter->GetDocument();
    pDocument->clear();
    QTextCursor cursor(pDocument);
    cxtext::ParseInto(cursor, content, DefaultsOf(this));
    m_opChapter->Layout();
    m_source = content;
    // Taken after the layout, which also adjusts fonts, so a later comparison sees the document in
    // the same condition.
    m_sourceForm = GetEditingForm();
    m_opChapter->GetSelection()->SetCaretIndex(0);
    return true;
}

// As long as the written form is unchanged, the string that was loaded is returned exactly, even
// where writing the document would spell it differently. After an edit the written form is
// returned.
std::wstring CCxText::GetContentString() const {
    const std::wstring form = GetEditingForm();
    return form == m_sourceForm ? m_source : form;
}

std::wstring CCxText::GetEditingForm() const {
    const QTextDocument* pDocument = m_opChapter->GetDocument();
    // Stops before the final separator, which is part of the document but not of the content.
    return cxtext::Write(*pDocument, 0, pDocument->characterCount() - 1, DefaultsOf(this));
}

// Loads the form but then forgets it as a source, so GetContentString returns what the document
// writes. For an empty form both remembered strings are empty, and the result is the same.
bool CCxText::SetEditingForm(const std::wstring& form) {
    const bool loaded = LoadContentString(form);
    m_source.clear();
    m_sourceForm.clear();
    return loaded;
}

std::wstring CCxText::GetPlainText() const { return m_opChapter->GetDocument()->toPlainText().toStdWString(); }

// Values of zero or less are ignored. Unlike the area width, a new height is only stored and does
// not start a layout.
void CCxText::SetTextHeight(double height) {
    if (height > 0) m_height = height;
}

// Wrapping and alignment depend on the width, so the chapter is laid out again at once. A width of
// zero or less keeps the old one.
void CCxText::SetAreaWidth(double width) {
    if (width <= 0) return;
    m_areaWidth = width;
    m_opChapter->Layout();
}

// Copies the coordinates, so the position object is not needed after the call; null leaves the
// insert point unchanged.
void CCxText::SetInsertPoint(CCxPosition* pPosition) {
    if (pPosition) m_insert = QPointF(pPosition->X(), pPosition->Y());
}

void CCxText::SetEditMode(bool on) { m_editMode = on; }

void CCxText::SetAlignCode(int code) {
    m_alignCode = code;
    m_opChapter->Layout();
}

void CCxText::SetFitType(int fit) {
    m_fitType = fit;
    m_opChapter->Layout();
}

// The area width is a minimum: text that is wider makes the object wider. GetHeight treats the
// area height the same way.
double CCxText::GetWidth() const { return std::max(m_areaWidth, m_opChapter->GetWidthEx()); }

double CCxText::GetHeight() const { return std::max(m_areaHeight, m_opChapter->GetHeight()); }

double CCxText::GetSizeState() const { return m_opChapter->HasContent() ? 1 : 0; }

// Reloads the text from its own written form, which is a separate string by the time the document
// is cleared. This moves the caret to the start and drops the remembered source, so
// GetContentString returns the written form from then on.
void CCxText::LeaveEditMode() {
    SetEditingForm(GetEditingForm());
    m_offsetValue = 0;
    m_editMode = false;
    m_opChapter->Layout();
}
