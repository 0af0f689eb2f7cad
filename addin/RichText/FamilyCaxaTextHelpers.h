// The in-place editor's text helpers: the content string of an editing form, the origin offset of
// the text box for its alignment code, the caret in an empty text and the end of editing mode.
#pragma once

#include <QPoint>
#include <QRect>
#include <string>

#include "vexa/Text.h"

namespace tfam {

class FamilyCaxaEditCaret;

// The content string of the layout library's editing form, symbol codes replaced.
std::wstring CaxaTextToContentString(const std::wstring& editingForm);
// The offset of the box's origin for the text object's alignment code (0-11); zero without
// text or chapter.
void GetAlignmentOffset(const CCxText* pText, double& x, double& y);

/*! What the caret of an empty text is placed from. */
struct EmptyTextCaretInput {
    const CCxText* pText = nullptr;
    const CCxGiDevice* pDevice = nullptr;
    // The widget's rectangle as the frame keeps it.
    QRect widgetRect;
    // The caret's height in pixels.
    int caretHeight = 0;
    // Where the caret stands now.
    QPoint current;
};
// The caret position in an empty text for the paragraph (or none) and alignment code.
QPoint GetCaretPositionInEmptyText(const EmptyTextCaretInput& input, const CCxGlyphCompParagraph* pParagraph, int code);
// The same, set on the caret.
void PlaceCaretInEmptyText(FamilyCaxaEditCaret* pCaret, const EmptyTextCaretInput& input,
                           const CCxGlyphCompParagraph* pParagraph, int code);
// Ends the text object's editing mode before its content is handed back.
void LeaveTextEditMode(CCxText* pText);

}  // namespace tfam
