// The in-place editor's input: keys translated to virtual keys or characters, the input method,
// the mouse and the focus.
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "RichText/RichTextContentCodes.h"
#include "ui/FamilyCaxaTextEditor.h"
#include "ui/FamilyTextEditBarDialog.h"
#include "vexa/Services.h"
#include "vexa/TextWindow.h"

namespace tfam {
namespace {

// Limit on the characters in the widest row: 3000 still accepts input, 3001 does not.
constexpr int kMaxRowGlyphs = 3000;
// The Windows key-state calls return a short whose top bit means the key is down. The mask is a
// short too, so both sides sign-extend alike and the AND is nonzero only when that bit is set.
constexpr short kKeyDown = static_cast<short>(0x8000);

// Asks for the button's state at this moment, not as of the message being handled, so keys typed
// during a drag can be dropped.
bool IsLeftButtonDown() { return (GetAsyncKeyState(0x01) & kKeyDown) != 0; }

// The ASCII ranges leave out digits, letters and space, which TranslateQtKey handles on its own.
bool IsPunctuation(int key) {
    return (key >= 0x21 && key <= 0x2F) || (key >= 0x3A && key <= 0x40) || (key >= 0x5B && key <= 0x60) ||
           (key >= 0x7B && key <= 0x7E) || key == 0xA1 || key == 0xA2;
}

// Both cases are listed because TranslateQtKey gives upper or lower case depending on Shift and
// Caps Lock.
bool IsShortcutLetter(int ch) {
    switch (ch) {
        case 'C': case 'X': case 'V': case 'Z': case 'Y':
        case 'c': case 'x': case 'v': case 'z': case 'y':
            return true;
        default:
            return false;
    }
}

bool IsLetter(int ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

bool FamilyCaxaTextEditor::IsShiftDown() const { return (GetKeyState(0x10) & kKeyDown) != 0; }

// Only the widest row is measured. With no chapter, or a row index outside the line list, there is
// nothing to measure and input is allowed.
bool FamilyCaxaTextEditor::IsInputAllowed() const {
    if (!m_pChapter) return true;
    const std::vector<QString> lines = m_pChapter->GetLineTexts();
    const int row = m_pChapter->GetMaxWidthRow();
    if (row < 0 || row >= static_cast<int>(lines.size())) return true;
    return lines[row].size() <= kMaxRowGlyphs;
}

// Returns 0 for a key it doesn't know, which HandleCharacter ignores. isCharacter is reset first,
// so the caller may pass an uninitialised flag.
int FamilyCaxaTextEditor::TranslateQtKey(int qtKey, bool& isCharacter) {
    isCharacter = false;
    if (qtKey >= 0x30 && qtKey <= 0x39) return qtKey;
    if (qtKey >= 0x41 && qtKey <= 0x5A) {
        const bool shift = (GetKeyState(0x10) & kKeyDown) != 0;
        const bool capsLock = (GetKeyState(0x14) & 1) != 0;
        // Qt reports letters in upper case whatever was typed. Shift and Caps Lock cancel out, so
        // equal states mean lower case: 0x41 + 32 is 97, 'a'. If just one is on, the code stays
        // 65, 'A'.
        return shift == capsLock ? qtKey + 32 : qtKey;
    }
    // Printable punctuation is a character: the event's own text is what gets inserted.
    if (IsPunctuation(qtKey)) {
        // The flag separates codes that share a number. '%' is 0x25, which is 37, the same as the
        // left arrow's virtual key; without the flag, typing it would move the caret.
        isCharacter = true;
        return qtKey;
    }
    switch (qtKey) {
        case Qt::Key_Space: return 32;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Meta: return 91;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Home: return 36;
        case Qt::Key_End: return 35;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_NumLock: return 144;
        default: break;
    }
    // Function keys are consecutive in both numberings, so Key_F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

// Punctuation goes straight to HandleCharacter as raw text, caret keys and Delete are handled
// here, and the rest goes to HandleCharacter by code. Nothing happens while the left button is
// down, so a drag and a key don't change the selection together.
void FamilyCaxaTextEditor::keyPressEvent(QKeyEvent* pEvent) {
    if (!m_pSelection || IsLeftButtonDown() || !IsInputAllowed()) return;
    bool isCharacter = false;
    const int code = TranslateQtKey(pEvent->key(), isCharacter);
    if (isCharacter) {
        const QString text = pEvent->text();
        // The event's text carries what the keyboard layout produced; the key code is only the
        // fallback when that text is empty.
        HandleCharacter(text.isEmpty() ? code : text.at(0).unicode(), pEvent, true);
        UpdateCaret();
        RenderCaxaText();
        return;
    }
    // Mode 2 extends the selection while Shift is held, and mode 1 moves the caret.
    const int mode = IsShiftDown() ? 2 : 1;
    bool moved = false;
    switch (code) {
        case 18:
            UpdateBar(1);
            break;
        case 35:
            m_pSelection->KeyEnd(mode);
            moved = true;
            break;
        case 36:
            m_pSelection->KeyHome(mode);
            moved = true;
            break;
        case 37:
            if (mode == 1) m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveLeft(mode);
            moved = true;
            break;
        case 38:
            if (mode == 1) m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveUp(mode);
            moved = true;
            break;
        case 39:
            if (mode == 1) m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveRight(mode);
            moved = true;
            break;
        case 40:
            if (mode == 1) m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveDown(mode);
            moved = true;
            break;
        case 46:
            // AddModify comes before the deletion, as it does for the edits in HandleCharacter.
            m_pSelection->AddModify();
            m_pSelection->KeyDelete();
            UpdateBar(m_pSelection->GetSelType());
            AdjustEditorSize(false);
            break;
        default:
            HandleCharacter(code, pEvent, false);
            break;
    }
    // A move can land on text with other attributes or change the selection type, so the bar is
    // refreshed after it.
    if (moved) UpdateBar(m_pSelection->GetSelType());
    UpdateCaret();
    RenderCaxaText();
}

// Repeats keyPressEvent's guards because inputMethodEvent calls it directly. Branches that finish
// an edit fall through to the common tail, which resizes, repaints, places the caret and emits
// DbTextChanged.
void FamilyCaxaTextEditor::HandleCharacter(int ch, QKeyEvent* pEvent, bool raw) {
    if (ch == 0 || !m_pSelection || IsLeftButtonDown() || !IsInputAllowed()) return;
    // An exact comparison, so Ctrl together with Shift or Alt does not count as control.
    const bool control = pEvent && pEvent->modifiers() == Qt::ControlModifier;
    // Control with a letter is a shortcut or nothing; it never types the letter.
    if (!raw && control && IsLetter(ch) && !IsShortcutLetter(ch)) return;
    const bool undoKey = control && (ch == 'Y' || ch == 'Z' || ch == 'y' || ch == 'z');
    // Undo and redo step through recorded changes, so they must not announce a new one first.
    if (!undoKey) m_pSelection->AddModify();
    bool plain = raw;
    if (!raw) {
        if (ch == 8) {
            const bool caret = m_pSelection->GetSelType() == 1;
            CCxGlyphCompParagraph* pBefore = caret ? CaretParagraph() : nullptr;
            const bool wasEmpty = !pBefore || pBefore->IsParaEndItem();
            GlyphAttExt saved;
            m_pSelection->GetCurAttExt(saved);
            m_pSelection->KeyBackspace();
            m_pSelection->SetSelType(1);
            CCxGlyphCompParagraph* pAfter = CaretParagraph();
            // True when a bare caret's Backspace has just emptied a paragraph that held text,
            // while the chapter still has content elsewhere. A second Backspace then removes the
            // empty paragraph too, and the attributes read before the deletion are put back for
            // further typing. A paragraph that was empty beforehand gets only the first Backspace.
            if (caret && !wasEmpty && pAfter && pAfter->IsParaEndItem() && m_pChapter && m_pChapter->HasContent()) {
                m_pSelection->KeyBackspace();
                m_pSelection->SetCurAttExt(saved);
            }
            // With the last text gone there is no glyph left to take attributes from, so they are
            // set up afresh.
            if (IsTextEmpty()) InitTextAttr();
            AdjustEditorSize(true);
            if (m_pSelection->GetSelType() == 1) UpdateBar(1);
        } else if (ch == 9) {
            m_pSelection->KeyInsert(QString(QChar(9)), -1);
        } else if (ch == 13) {
            // A chapter with practically no area width takes no line break.
            if (!m_pChapter || std::fabs(m_pChapter->GetAreaWidth()) < 1e-5) return;
            // Enter works from a caret, so the selection type is set to 1 before the break goes
            // in.
            m_pSelection->SetSelType(1);
            m_pSelection->KeyEnter();
            if (IsTextEmpty()) InitTextAttr();
            UpdateBar(1);
        } else if (ch < 32) {
            return;
        } else if (control && IsShortcutLetter(ch)) {
            switch (ch) {
                case 'C': case 'c': m_pSelection->Copy(); break;
                case 'X': case 'x': m_pSelection->Cut(); break;
                case 'V': case 'v': m_pSelection->Paste(); break;
                case 'Z': case 'z': UndoEdit(); break;
                default: RedoEdit(); break;
            }
        } else if (ch == '%') {
            RichTextContentCodes::InsertSpecialItem(m_pSelection);
        } else if (!control && (ch == 'C' || ch == 'D' || ch == 'P' || ch == 'X' || ch == 'c' || ch == 'd' ||
                                ch == 'p' || ch == 'x')) {
            CCxGlyph* pGlyph = m_pSelection->GetCaretGlyph();
            // These eight letters insert with mode 0 only when the caret glyph is a composite
            // character and not also a plain one; otherwise the mode is -1.
            const int mode = CCxGlyphTools::IsChar(pGlyph) ? -1 : CCxGlyphTools::IsCompChar(pGlyph) ? 0 : -1;
            m_pSelection->KeyInsert(QString(QChar(ch)), mode);
        } else {
            plain = true;
        }
    }
    if (plain) {
        const int mode = CCxGlyphTools::IsCompChar(m_pSelection->GetCaretGlyph()) ? 0 : -1;
        m_pSelection->KeyInsert(QString(QChar(ch)), mode);
        // The row distance is applied after the insertion, because typing may have started a
        // paragraph that lacks it.
        ApplyRowDistanceAtCaret();
    }
    AdjustEditorSize(false);
    update();
    UpdateCaret();
    emit DbTextChanged();
}

// Committed text is fed in one UTF-16 unit at a time. An event that only changes the composition
// has an empty commit string, so the loop does nothing and the caret and focus stay as they are.
void FamilyCaxaTextEditor::inputMethodEvent(QInputMethodEvent* pEvent) {
    const QString text = pEvent->commitString();
    for (const QChar c : text) HandleCharacter(c.unicode(), nullptr, false);
    if (text.isEmpty()) return;
    RenderCaxaText();
    UpdateCaret();
    setFocus(Qt::OtherFocusReason);
}

void FamilyCaxaTextEditor::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton || !m_pSelection || !m_device) return;
    m_lastPress = pEvent->pos();
    const double u = m_device->GetPixelLength();
    // Pixels become device units here: at a pixel length of 0.25, x = 40 gives 10. The area top is
    // taken off y because the hit test counts from the top of the text area.
    m_lastPressX = m_lastPress.x() * u;
    m_lastPressY = m_lastPress.y() * u - m_frame.GetAreaTop();
    CCxGlyph* pBefore = m_pSelection->GetCaretGlyph();
    m_pSelection->MouseHit(QPointF(m_lastPressX, m_lastPressY), 0);
    if (m_pSelection->GetCaretGlyph() != pBefore) {
        // When the first hit moved the caret to another glyph, the hit is repeated before the bar
        // and caret are refreshed from the new place.
        m_pSelection->MouseHit(QPointF(m_lastPressX, m_lastPressY), 0);
        UpdateBar(1);
        UpdateCaret();
    }
    RenderCaxaText();
}

void FamilyCaxaTextEditor::mouseMoveEvent(QMouseEvent* pEvent) {
    setCursor(Qt::IBeamCursor);
    if (!(pEvent->buttons() & Qt::LeftButton) || !m_pSelection || !m_device) return;
    if (m_skipFirstMove) {
        // The first move with the button held only uses up the flag, so it can't start a
        // selection.
        m_skipFirstMove = false;
        return;
    }
    if (pEvent->pos() == m_lastPress) return;
    const double u = m_device->GetPixelLength();
    const int before = m_pSelection->GetCaretIndex();
    // The range is rebuilt on each move: collapse to the anchor, hit the press point again in mode
    // 0, then extend to the pointer in mode 1. Starting from the press point keeps earlier moves
    // from adding up.
    m_pSelection->SetCaretIndex(m_pSelection->GetAnchor(), 1);
    m_pSelection->MouseHit(QPointF(m_lastPressX, m_lastPressY), 0);
    m_pSelection->MouseHit(QPointF(pEvent->pos().x() * u, pEvent->pos().y() * u - m_frame.GetAreaTop()), 1);
    // The caret index is unchanged, so the selection looks the same and a repaint would be wasted.
    if (m_pSelection->GetCaretIndex() == before) return;
    RenderCaxaText();
    if (m_pSelection->GetSelType() == 1) UpdateCaret();
}

void FamilyCaxaTextEditor::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton || !m_pSelection) return;
    // Dragging does not touch the bar; it is brought up to date for the range once, when the
    // button goes up.
    if (m_pSelection->GetSelType() == 2) UpdateBar(2);
}

void FamilyCaxaTextEditor::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton || !m_pSelection) return;
    CCxGlyphCompParagraph* pParagraph = CaretParagraph();
    if (!pParagraph || pParagraph->IsParaEndItem()) return;
    const QTextBlock block = pParagraph->GetBlock();
    m_pSelection->SetCaretIndex(block.position(), 1);
    // Selects the whole paragraph. A block's length counts its separator, hence the minus one: a
    // block at 10 with five characters has length 6, and the selection runs from 10 to 15.
    m_pSelection->SetCaretIndex(block.position() + block.length() - 1, 2);
    m_pSelection->SetSelType(2);
    RenderCaxaText();
    UpdateCaret();
    UpdateBar(m_pSelection->GetSelType());
}

void FamilyCaxaTextEditor::focusInEvent(QFocusEvent* pEvent) {
    QWidget::focusInEvent(pEvent);
    if (!m_pSelection || !m_caretEnabled || !m_opCaret) return;
    UpdateCaret();
    update();
}

void FamilyCaxaTextEditor::focusOutEvent(QFocusEvent* pEvent) {
    QWidget::focusOutEvent(pEvent);
    if (!m_caretEnabled) return;
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pSelection, L"m_pSelection不能为空", L"carvel", L"2026-12-27");
    if (m_pSelection->GetSelType() == 1 && m_opCaret) m_opCaret->Show();
}

bool FamilyCaxaTextEditor::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != this || isHidden()) return QWidget::eventFilter(pWatched, pEvent);
    // A focus loss caused by Tab is swallowed, so focusOutEvent doesn't run for it.
    if (pEvent->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(pEvent)->reason() == Qt::TabFocusReason)
        return true;
    if (pEvent->type() == FamilyTextEditUpdateEvent::kType) {
        // The format bar posts this event while it is dragged, and the editor answers with a
        // repaint.
        RenderCaxaText();
        return true;
    }
    if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
        // Escape ends the edit here, ahead of keyPressEvent, so it works even when that handler
        // would refuse input.
        FinishEdit();
        return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

}  // namespace tfam
