/*
 * Converts between the layout library's text objects and what the in-place editor needs. One part
 * builds a temporary text to turn an editing form into a content string; the others compute box
 * and caret offsets from alignment codes, where the remainder by 3 gives the column and the
 * quotient the row. No state is kept between calls.
 */
#include "RichText/FamilyCaxaTextHelpers.h"

#include <algorithm>

#include "RichText/FamilyCaxaEditCaret.h"
#include "RichText/RichTextContentCodes.h"

namespace tfam {

std::wstring CaxaTextToContentString(const std::wstring& editingForm) {
    ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
    if (!pFactory) return std::wstring();
    CCxPtr<CCxPosition> position(pFactory->Create<CCxPosition>(CCX_POSITION));
    CCxPtr<CCxText> text(pFactory->Create<CCxText>(CCX_TEXT));
    if (!position || !text) return std::wstring();
    position->Set(0, 0, 0);
    text->SetInsertPoint(position.get());
    text->SetTextHeight(3.5);
    text->SetAreaHeight(100);
    text->SetAreaWidth(100);
    text->SetEditingForm(editingForm);
    const std::wstring content = text->GetContentString();
    // The content is already held in a string of its own. The text is released before the position
    // it was given as insert point.
    text.Reset();
    position.Reset();
    return ReplaceUnicodeSymbolCodes(content);
}

void GetAlignmentOffset(const CCxText* pText, double& x, double& y) {
    x = 0, y = 0;
    const CCxGlyphCompChapter* pChapter = pText ? pText->GetChapter() : nullptr;
    if (!pChapter) return;
    // The larger of the two sizes is taken, so content that outgrows the text's nominal box still
    // counts in full.
    const double w = std::max(pChapter->GetWidth(), pText->GetWidth());
    const double h = std::max(pChapter->GetHeight(), pText->GetHeight());
    const double d1 = pChapter->GetSingleLineTextDes();
    const double d2 = pChapter->GetSingleTxtStyleDes();
    const int code = pText->GetAlignCode();
    // x and y are already zero, so a code outside the range means no offset.
    if (code < 0 || code > 11) return;
    const int column = code % 3;
    const int row = code / 3;
    // With w = 40 and h = 10, code 5 is column 2 and row 1, which gives x = -40 and y = 5.
    x = column == 1 ? -w / 2 : column == 2 ? -w : 0;
    y = row == 1 ? h / 2 : row == 2 ? h + d2 - d1 : row == 3 ? h - d1 : 0;
}

QPoint GetCaretPositionInEmptyText(const EmptyTextCaretInput& input, const CCxGlyphCompParagraph* pParagraph, int code) {
    const QRect& r = input.widgetRect;
    const double u = input.pDevice ? input.pDevice->GetPixelLength() : 1;
    const double fixed = input.pText ? input.pText->GetFixedWidth() : 0;
    // A fixed width is turned into pixels: 50 at a pixel length of 0.25 gives 200. Otherwise the
    // rectangle counts, plus 1 because QRect's right edge is inclusive.
    const int boxWidth = fixed > 0 && u > 0 ? static_cast<int>(fixed / u) : r.right() - r.left() + 1;
    // One less than the pixel height, which is why the rows below add 1.
    const int boxHeight = r.bottom() - r.top();
    const CCxGlyphCompChapter* pChapter = input.pText ? input.pText->GetChapter() : nullptr;
    int offsetX = 0, offsetY = 0;
    if (pParagraph && pChapter && pChapter->GetAreaWidth() > 0) {
        // Pixels per unit of area width: 200 pixels over an area of 100 give 2, so an indentation
        // of 5 moves the caret by 10. The space before the paragraph uses the same factor.
        const double factor = (r.right() - r.left() + 1) / pChapter->GetAreaWidth();
        offsetX = static_cast<int>(pParagraph->GetLeftIndentationInScreen() * factor);
        offsetY = static_cast<int>(pParagraph->GetParaSpaceBefore() * factor);
    }
    const bool validCode = code >= 0 && code <= 8;
    // The paragraph's own alignment outranks the code's column; -1, also used for no paragraph,
    // lets the code decide. Other values leave x where the caret stands.
    const int align = pParagraph ? pParagraph->GetParaAlign() : -1;
    int x = input.current.x();
    if (align == 2) {
        x = boxWidth - 1;
    } else if (align == 1) {
        x = boxWidth / 2;
    } else if (align == 0 || align == 3 || align == 4) {
        x = 0;
    } else if (align == -1 && validCode) {
        const int column = code % 3;
        x = column == 0 ? 0 : column == 1 ? boxWidth / 2 : boxWidth - 1;
    }
    int y = input.current.y();
    if (validCode) {
        const int row = code / 3;
        // For a box of 20 pixels, boxHeight is 19; a caret 10 high then starts at 0, at 10 - 5 = 5
        // or at 20 - 10 = 10.
        y = row == 0 ? 0 : row == 1 ? (boxHeight + 1) / 2 - input.caretHeight / 2 : boxHeight + 1 - input.caretHeight;
    }
    return QPoint(x + offsetX, y + offsetY);
}

void PlaceCaretInEmptyText(FamilyCaxaEditCaret* pCaret, const EmptyTextCaretInput& input,
                           const CCxGlyphCompParagraph* pParagraph, int code) {
    if (!pCaret) return;
    pCaret->SetPosition(GetCaretPositionInEmptyText(input, pParagraph, code));
}

void LeaveTextEditMode(CCxText* pText) {
    if (pText) pText->LeaveEditMode();
}

}  // namespace tfam
