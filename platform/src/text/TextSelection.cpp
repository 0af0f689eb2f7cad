// The selection: caret and range on a QTextCursor, attributes, editing keys, the clipboard and
// the undo stack.
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>
#include <algorithm>

#include "TextFormats.h"
#include "vexa/Text.h"

namespace {

// Copy stores the chapter's rich form under this type and Paste asks for it before plain text.
// Both must use the same string, or pasted text would lose its attributes.
const QString kFormMime = QStringLiteral("application/x-vexa-rich-text");

// Reads in two layers: the chapter's default format over blank attributes, then the given format
// over that result. What the given format leaves unset thus takes the chapter's default.
cxtext::Attributes AttributesOf(const QTextCharFormat& format, const CCxGlyphCompChapter* pChapter) {
    return cxtext::FromCharFormat(format, cxtext::FromCharFormat(pChapter->DefaultFormat(), cxtext::Attributes()));
}

// Each fragment's part inside [from, to): its start, end and format.
template <class Visit>
void ForEachPieceInRange(const QTextDocument* pDocument, int from, int to, Visit visit) {
    // The walk starts at the paragraph that holds from, which may begin before it. The clipping
    // below cuts off that leading part.
    for (QTextBlock block = pDocument->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Positions count from the start of the document. With from 3 and to 8, a fragment at
            // 5 of length 10 gives 5 to 8, while one at 0 of length 3 gives 3 to 3 and is skipped.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end) visit(start, end, fragment.charFormat());
        }
    }
}

}  // namespace

CCxGlyphSelection::CCxGlyphSelection(CCxGlyphCompChapter* pChapter)
    : m_pChapter(pChapter), m_cursor(pChapter->GetDocument()) {}

// Gives 2 for a range and 1 for a bare caret. SetCaretIndex and Move use 2 in the same sense, as
// the mode that extends the range.
int CCxGlyphSelection::GetSelType() const { return m_cursor.hasSelection() ? 2 : 1; }

void CCxGlyphSelection::SetSelType(int type) {
    // Only 1 has an effect. A range comes about by moving the caret with its anchor kept, so
    // asking for type 2 here changes nothing.
    if (type == 1) m_cursor.clearSelection();
}

void CCxGlyphSelection::SetCaretIndex(int position, int mode) {
    // The count includes the closing paragraph mark, so the last caret position is one less: "ab"
    // counts 3 and the caret goes up to 2. The max below keeps the upper bound of the clamp from
    // falling under the lower one, which std::clamp doesn't allow.
    const int last = m_pChapter->GetDocument()->characterCount() - 1;
    m_cursor.setPosition(std::clamp(position, 0, std::max(0, last)),
                         mode == 2 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    IntCurAttExtState();
}

// Derives m_caretFormat, the format that typed text takes, from the text around the caret. It
// overwrites what SetCurAttExt or SetCurAttExtAt put there, so attributes chosen for typing last
// only until the next call.
void CCxGlyphSelection::IntCurAttExtState() {
    if (m_pChapter->IsEmpty()) {
        m_caretFormat = m_pChapter->DefaultFormat();
        return;
    }
    // A second cursor does the looking, so that the anchor and range of m_cursor stay as they are.
    QTextCursor probe(m_pChapter->GetDocument());
    probe.setPosition(m_cursor.position());
    QTextCharFormat format = probe.charFormat();
    // At a paragraph's start the glyph after the caret gives the attributes.
    if (probe.atBlockStart() && !probe.atBlockEnd()) {
        // charFormat describes the character before a position, so the probe steps over the first
        // glyph to read it. An empty paragraph has no such glyph and keeps the format found above.
        probe.movePosition(QTextCursor::NextCharacter);
        format = probe.charFormat();
    }
    // The mark belongs to one converted symbol. Left in, it would pass to the ordinary text typed
    // after it.
    format.clearProperty(cxtext::P_SPECIAL);
    m_caretFormat = cxtext::ToCharFormat(AttributesOf(format, m_pChapter));
}

// For a caret the values come from the typing format. For a range the first piece sets the values
// and later pieces can only mark them as mixed. A range that covers nothing but a paragraph break
// has no pieces and leaves the attributes cleared.
void CCxGlyphSelection::GetCurAttExt(GlyphAttExt& attributes) const {
    attributes.Clear();
    if (!m_cursor.hasSelection()) {
        const cxtext::Attributes caret = AttributesOf(m_caretFormat, m_pChapter);
        for (int id : cxtext::AttributeIds()) attributes.Set(id, caret.Get(id));
        return;
    }
    bool first = true;
    ForEachPieceInRange(m_pChapter->GetDocument(), m_cursor.selectionStart(), m_cursor.selectionEnd(),
                        [&](int, int, const QTextCharFormat& format) {
                            const cxtext::Attributes values = AttributesOf(format, m_pChapter);
                            for (int id : cxtext::AttributeIds()) {
                                if (first) {
                                    attributes.Set(id, values.Get(id));
                                } else if (attributes.IsUniform(id) && attributes.Get(id) != values.Get(id)) {
                                    // The first piece's value stays and only the uniform mark
                                    // goes. Pieces with sizes 10, 10 and 12 report 10 as not
                                    // uniform, and further pieces then skip that id.
                                    attributes.Set(id, attributes.Get(id), false);
                                }
                            }
                            first = false;
                        });
}

// Changes the typing format alone, even when there is a range; UpdateforChange is the one that
// reformats selected text.
void CCxGlyphSelection::SetCurAttExt(const GlyphAttExt& attributes) {
    cxtext::Attributes caret = AttributesOf(m_caretFormat, m_pChapter);
    for (const auto& entry : attributes.GetAll()) caret.Set(entry.first, entry.second.value);
    m_caretFormat = cxtext::ToCharFormat(caret);
}

void CCxGlyphSelection::SetCurAttExtAt(int id, const QVariant& value, bool recordUndo) {
    // The snapshot holds text and caret but not the typing format. If no text changes afterwards,
    // SettlePending finds the same form and files no undo step.
    if (recordUndo) AddModify();
    cxtext::Attributes caret = AttributesOf(m_caretFormat, m_pChapter);
    if (!caret.Set(id, value)) return;
    m_caretFormat = cxtext::ToCharFormat(caret);
}

// Without a range the attribute goes to the typing format; with one, each piece gets it while
// keeping its other attributes.
void CCxGlyphSelection::UpdateforChange(int id, const QVariant& value) {
    if (!m_cursor.hasSelection()) {
        SetCurAttExtAt(id, value);
        return;
    }
    struct Piece {
        int start, end;
        cxtext::Attributes attributes;
    };
    // The pieces are gathered before any is changed, because setting a format can split or merge
    // the very fragments being walked. Formatting leaves the text length alone, so the stored
    // positions stay right.
    std::vector<Piece> pieces;
    ForEachPieceInRange(m_pChapter->GetDocument(), m_cursor.selectionStart(), m_cursor.selectionEnd(),
                        [&](int start, int end, const QTextCharFormat& format) {
                            cxtext::Attributes attributes = AttributesOf(format, m_pChapter);
                            attributes.Set(id, value);
                            pieces.push_back(Piece{start, end, attributes});
                        });
    for (const Piece& piece : pieces) {
        QTextCursor cursor(m_pChapter->GetDocument());
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        // setCharFormat replaces the whole format, which is why each piece carries its full set of
        // attributes and not just the changed one.
        cursor.setCharFormat(cxtext::ToCharFormat(piece.attributes));
    }
    AfterEdit();
}

GlyphAttExt CCxGlyphSelection::GetSelAttrib() const {
    GlyphAttExt attributes;
    GetCurAttExt(attributes);
    return attributes;
}

void CCxGlyphSelection::SetCurGlyphColor(int color) { SetCurAttExtAt(CXA_COLOR, color); }

int CCxGlyphSelection::GetCurGlyphColor() const { return AttributesOf(m_caretFormat, m_pChapter).color; }

// Caret geometry and Draw read the laid-out lines, so the layout has to follow each text change.
// The typing format is not touched here; callers that need it renewed call IntCurAttExtState
// afterwards.
void CCxGlyphSelection::AfterEdit() {
    m_pChapter->Layout();
}

bool CCxGlyphSelection::KeyInsert(const QString& text, int mode) {
    if (text.isEmpty()) return false;
    // Mode 0 drops the range and inserts at the caret. In other modes the range stays, and the
    // first insertion replaces it.
    if (mode == 0) m_cursor.clearSelection();
    // Windows line ends are folded first so that no carriage return lands in the text. "a\r\nb"
    // becomes two lines with one paragraph break between them, and "a\n" ends in an empty
    // paragraph.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QChar('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // The new paragraph takes over the current one's format, so settings such as alignment
        // carry on.
        if (i > 0) m_cursor.insertBlock(m_cursor.blockFormat(), m_caretFormat);
        if (!lines[i].isEmpty()) m_cursor.insertText(lines[i], m_caretFormat);
    }
    AfterEdit();
    return true;
}

// Replaces the letter before the caret with the symbol it stands for. It refuses when there is no
// symbol, when there is a range, or at a paragraph's start, where no letter precedes the caret.
bool CCxGlyphSelection::KeyInsertSpecific(const QString& special) {
    const QString symbol = cxtext::SpecialSymbol(special);
    if (symbol.isEmpty() || m_cursor.hasSelection() || m_cursor.atBlockStart()) return false;
    const QChar before = m_pChapter->GetDocument()->characterAt(m_cursor.position() - 1);
    // The second character of special names the letter, compared without regard to case, so the
    // text must already hold that letter.
    if (before.toLower() != special[1].toLower()) return false;
    QTextCursor probe(m_cursor);
    // Read before the deletion below, since afterwards the format before the caret would be that
    // of another character.
    const QTextCharFormat letterFormat = probe.charFormat();
    // A character that already carries the mark is itself a converted symbol and is not converted
    // again.
    if (letterFormat.hasProperty(cxtext::P_SPECIAL)) return false;
    m_cursor.deletePreviousChar();
    cxtext::Attributes attributes = AttributesOf(letterFormat, m_pChapter);
    attributes.special = QString(QChar('%')) + special[1];
    m_cursor.insertText(symbol, cxtext::ToCharFormat(attributes));
    AfterEdit();
    return true;
}

// With a range, Qt deletes the range instead of one character. At a paragraph's end the deletion
// joins the next paragraph on; only a bare caret at the very end has nothing to delete.
bool CCxGlyphSelection::KeyDelete() {
    if (!m_cursor.hasSelection() && m_cursor.atEnd()) return false;
    m_cursor.deleteChar();
    AfterEdit();
    IntCurAttExtState();
    return true;
}

bool CCxGlyphSelection::KeyBackspace() {
    if (!m_cursor.hasSelection() && m_cursor.atStart()) return false;
    m_cursor.deletePreviousChar();
    AfterEdit();
    // The character before the caret is now a different one, so the typing format has to be
    // derived anew.
    IntCurAttExtState();
    return true;
}

// A range is replaced by the break. The typing format isn't derived again, so typing goes on with
// the same attributes in the new paragraph.
bool CCxGlyphSelection::KeyEnter() {
    QTextBlockFormat format = m_cursor.blockFormat();
    m_cursor.insertBlock(format, m_caretFormat);
    AfterEdit();
    return true;
}

// Shared by the arrow, Home and End keys; mode 2 extends the range and other modes drop it. The
// result is false when the caret could not move, for example left from the start.
bool CCxGlyphSelection::Move(QTextCursor::MoveOperation op, int mode) {
    const bool moved =
        m_cursor.movePosition(op, mode == 2 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    IntCurAttExtState();
    return moved;
}

// A line here is a laid-out line: in a wrapped paragraph, Home goes to the start of the wrapped
// line and not of the paragraph.
bool CCxGlyphSelection::KeyHome(int mode) { return Move(QTextCursor::StartOfLine, mode); }
bool CCxGlyphSelection::KeyEnd(int mode) { return Move(QTextCursor::EndOfLine, mode); }
bool CCxGlyphSelection::MoveLeft(int mode) { return Move(QTextCursor::PreviousCharacter, mode); }
bool CCxGlyphSelection::MoveRight(int mode) { return Move(QTextCursor::NextCharacter, mode); }
bool CCxGlyphSelection::MoveUp(int mode) { return Move(QTextCursor::Up, mode); }
bool CCxGlyphSelection::MoveDown(int mode) { return Move(QTextCursor::Down, mode); }

// Returns the chapter's rich form of the range, the same form that the undo snapshots hold;
// GetPlainText gives the bare characters.
std::wstring CCxGlyphSelection::GetSelectionText() const {
    return m_pChapter->WriteRange(m_cursor.selectionStart(), m_cursor.selectionEnd());
}

QString CCxGlyphSelection::GetPlainText() const {
    // Qt marks paragraph breaks in selected text with its own separator character, which other
    // programs may not show as a new line.
    return m_cursor.selectedText().replace(QChar::ParagraphSeparator, QChar('\n'));
}

bool CCxGlyphSelection::Copy() const {
    if (!m_cursor.hasSelection()) return false;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard) return false;
    // Created only once there is a clipboard to take it, because setMimeData takes ownership and
    // nothing here deletes it.
    auto* pData = new QMimeData();
    pData->setText(GetPlainText());
    pData->setData(kFormMime, QString::fromStdWString(GetSelectionText()).toUtf8());
    pClipboard->setMimeData(pData);
    return true;
}

bool CCxGlyphSelection::Cut() {
    // Text is removed only after it has reached the clipboard, so a failed copy loses nothing.
    if (!Copy()) return false;
    m_cursor.removeSelectedText();
    AfterEdit();
    IntCurAttExtState();
    return true;
}

bool CCxGlyphSelection::Paste() {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    if (!pData) return false;
    // The rich form wins over plain text because it brings its own attributes. Plain text goes
    // through KeyInsert and takes the typing format.
    if (pData->hasFormat(kFormMime)) {
        m_cursor.removeSelectedText();
        m_pChapter->InsertForm(m_cursor, QString::fromUtf8(pData->data(kFormMime)).toStdWString());
        AfterEdit();
        IntCurAttExtState();
        return true;
    }
    if (!pData->hasText() || pData->text().isEmpty()) return false;
    return KeyInsert(pData->text());
}

void CCxGlyphSelection::SelectAll() {
    m_cursor.select(QTextCursor::Document);
}

// Sets the alignment of the whole text, whatever is selected.
void CCxGlyphSelection::ChangeAlignMode(int code) {
    if (CCxText* pText = m_pChapter->GetText()) pText->SetAlignCode(code);
    // Paragraph alignments give way to the text's own.
    QTextDocument* pDocument = m_pChapter->GetDocument();
    for (QTextBlock block = pDocument->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(cxtext::B_ALIGN)) continue;
        format.clearProperty(cxtext::B_ALIGN);
        // setBlockFormat replaces the whole paragraph format, so the block's own format is reused
        // with just the alignment taken out.
        QTextCursor(block).setBlockFormat(format);
    }
    m_pChapter->Layout();
}

// Undo.

CCxGlyphSelection::State CCxGlyphSelection::Capture() const {
    const QTextDocument* pDocument = m_pChapter->GetDocument();
    // The end leaves out the closing paragraph mark. Anchor and position are kept apart so that
    // the direction of the range survives.
    return State{m_pChapter->WriteRange(0, pDocument->characterCount() - 1), m_cursor.anchor(), m_cursor.position()};
}

// Rebuilds the document from the form, then puts the caret back. The layout runs before the typing
// format is read.
void CCxGlyphSelection::Restore(const State& state) {
    QTextDocument* pDocument = m_pChapter->GetDocument();
    pDocument->clear();
    QTextCursor cursor(pDocument);
    m_pChapter->InsertForm(cursor, state.form);
    m_pChapter->Layout();
    m_cursor = QTextCursor(pDocument);
    const int last = pDocument->characterCount() - 1;
    // The anchor goes first and the position follows with the anchor kept: anchor 7 and position 2
    // give back a range selected backwards. Clamping covers a rebuilt text that is shorter than
    // the stored positions.
    m_cursor.setPosition(std::clamp(state.anchor, 0, last));
    m_cursor.setPosition(std::clamp(state.position, 0, last), QTextCursor::KeepAnchor);
    IntCurAttExtState();
}

// Decides whether the pending snapshot became a real step. If the form has changed since, the
// snapshot goes onto the undo stack; if not, it stays pending. Only the form is compared, so
// moving the caret makes no step.
void CCxGlyphSelection::SettlePending() const {
    if (!m_pending) return;
    if (Capture().form == m_pending->form) return;
    m_undo.push_back(*m_pending);
    // A new change branches off from the undone states, which no longer follow from the present
    // text.
    m_redo.clear();
    m_pending.reset();
}

// Call this before an edit, as it stores the state to return to. Call, type "a", call, type "b":
// the second call files the first snapshot, and Undo files the second.
void CCxGlyphSelection::AddModify() {
    SettlePending();
    m_pending.reset(new State(Capture()));
}

int CCxGlyphSelection::Undo() {
    // Filing first makes the latest edit undoable. A snapshot still pending after that matches the
    // present text and is dropped, or it would later be compared with the restored text.
    SettlePending();
    m_pending.reset();
    if (m_undo.empty()) return 0;
    // The present state must be saved before Restore overwrites the document.
    m_redo.push_back(Capture());
    const State state = m_undo.back();
    m_undo.pop_back();
    Restore(state);
    return 1;
}

int CCxGlyphSelection::Redo() {
    // If the text was edited after a snapshot, this clears the redo stack, and the call returns 0.
    SettlePending();
    m_pending.reset();
    if (m_redo.empty()) return 0;
    m_undo.push_back(Capture());
    const State state = m_redo.back();
    m_redo.pop_back();
    Restore(state);
    return 1;
}

bool CCxGlyphSelection::IsUndoStackEmpty() const {
    // Without this, an edit made since the last AddModify would not show as undoable.
    SettlePending();
    return m_undo.empty();
}

bool CCxGlyphSelection::IsRedoStackEmpty() const {
    SettlePending();
    return m_redo.empty();
}

void CCxGlyphSelection::RefreshTextandCtl() { m_pChapter->Layout(); }

// The caret.

CCaretPos CCxGlyphSelection::GetCaretPos() const {
    CCaretPos pos;
    const QTextBlock block = m_cursor.block();
    const QTextLayout* pLayout = block.layout();
    const double scale = CCxGlyphCompChapter::Scale();
    // Set first so that the early returns below still give a usable height.
    pos.m_height = GetCaretHeight();
    if (!pLayout) return pos;
    const int index = m_cursor.position() - block.position();
    const QTextLine line = pLayout->lineForTextPosition(index);
    if (!line.isValid()) return pos;
    const QPointF origin = m_pChapter->GetDocument()->documentLayout()->blockBoundingRect(block).topLeft();
    pos.m_pos = QPointF((origin.x() + line.cursorToX(index)) / scale,
                        (origin.y() + line.y()) / scale + m_pChapter->GetVerticalOffset());
    return pos;
}

double CCxGlyphSelection::GetCaretHeight() const {
    const QTextBlock block = m_cursor.block();
    const QTextLayout* pLayout = block.layout();
    const int index = m_cursor.position() - block.position();
    const QTextLine line = pLayout ? pLayout->lineForTextPosition(index) : QTextLine();
    // A length of 1 is the paragraph mark alone. An empty paragraph takes its height from the
    // typing format, so the caret shows the size that typed text will have.
    if (line.isValid() && block.length() > 1) return line.height() / CCxGlyphCompChapter::Scale();
    return QFontMetricsF(m_caretFormat.font()).height() / CCxGlyphCompChapter::Scale();
}

// Gives 4 at the end of the text, 3 at a paragraph's end, 2 at a line's start or without a layout,
// and 1 elsewhere. The order matters: an empty paragraph gives 3, or 4 if it is the last, and not
// 2.
int CCxGlyphSelection::GetCaretOnEdgeState() const {
    if (m_cursor.atEnd()) return 4;
    if (m_cursor.atBlockEnd()) return 3;
    const QTextBlock block = m_cursor.block();
    const QTextLayout* pLayout = block.layout();
    const int index = m_cursor.position() - block.position();
    const QTextLine line = pLayout ? pLayout->lineForTextPosition(index) : QTextLine();
    if (!line.isValid() || line.textStart() == index) return 2;
    return 1;
}

void CCxGlyphSelection::ResetCaretPos() { IntCurAttExtState(); }

CCxGlyph* CCxGlyphSelection::GetCaretGlyph() const {
    // At a paragraph's start the character before the caret would be a paragraph mark, not a
    // glyph.
    if (m_cursor.atBlockStart()) return nullptr;
    return m_pChapter->GetCharGlyph(m_cursor.position() - 1);
}

int CCxGlyphSelection::HitTest(const QPointF& point) const {
    const double scale = CCxGlyphCompChapter::Scale();
    // Reverses GetCaretPos: the vertical offset comes off before scaling, because it is in the
    // text's units. An exact hit gives -1 for a point beside the text.
    const QPointF layoutPoint(point.x() * scale, (point.y() - m_pChapter->GetVerticalOffset()) * scale);
    return m_pChapter->GetDocument()->documentLayout()->hitTest(layoutPoint, Qt::ExactHit);
}

bool CCxGlyphSelection::MouseHit(const QPointF& point, int mode) {
    const double scale = CCxGlyphCompChapter::Scale();
    const QPointF layoutPoint(point.x() * scale, (point.y() - m_pChapter->GetVerticalOffset()) * scale);
    const int position = m_pChapter->GetDocument()->documentLayout()->hitTest(layoutPoint, Qt::FuzzyHit);
    if (position < 0) return false;
    // Mode 1 of a mouse hit means extending, which SetCaretIndex knows as 2. The fuzzy hit above
    // accepts points beside the text and takes the nearest position.
    SetCaretIndex(position, mode == 1 ? 2 : 1);
    return true;
}

void CCxGlyphSelection::Draw(CCxGiDevice* pDevice) const {
    CCxGiDevice* pTarget = pDevice ? pDevice : m_pDevice;
    if (!pTarget || !m_cursor.hasSelection() || !pTarget->GetPainter()) return;
    // Dividing by the length of a pixel turns text units into the device's pixels.
    const double u = pTarget->GetPixelLength();
    const double scale = CCxGlyphCompChapter::Scale();
    const int from = m_cursor.selectionStart(), to = m_cursor.selectionEnd();
    const QTextDocument* pDocument = m_pChapter->GetDocument();
    // A paragraph that starts exactly at the end of the range is let in here, but its clipped part
    // is empty and is skipped below.
    for (QTextBlock block = pDocument->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const QTextLayout* pLayout = block.layout();
        const QPointF origin = pDocument->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i) {
            const QTextLine line = pLayout->lineAt(i);
            // Line positions count from the paragraph's start. With from 12 and a paragraph at 10,
            // the first line is filled from 2.
            const int start = std::max(from - block.position(), line.textStart());
            const int end = std::min(to - block.position(), line.textStart() + line.textLength());
            if (start >= end) continue;
            const double x1 = (origin.x() + line.cursorToX(start)) / scale / u;
            const double x2 = (origin.x() + line.cursorToX(end)) / scale / u;
            const double y = ((origin.y() + line.y()) / scale + m_pChapter->GetVerticalOffset()) / u;
            pTarget->GetPainter()->fillRect(QRectF(x1, y, x2 - x1, line.height() / scale / u),
                                            QColor(51, 153, 255, 90));
        }
    }
}
