// The in-place rich-text editor: a widget over the view that lays out, edits and draws one
// annotation rich text through the text layout library, drives its format bar and hands the
// edited content string to its handler.
#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>
#include <string>

#include "FamilyCaxaEditorAttrib.h"
#include "RichText/FamilyCaxaEditCaret.h"
#include "RichText/RichTextEditWidget.h"
#include "vexa/Text.h"

namespace tfam {

class FamilyTextEditBarDialog;
class IAnnotationRichText;

// QWidget must stay the first base, because moc needs the QObject side ahead of any other. Key,
// input-method and mouse events act on the text through m_pSelection; the handlers then refresh
// box size, caret and format bar as needed and repaint. The bar calls back into the setters below,
// so editor and bar hold pointers to each other.
class FamilyCaxaTextEditor : public QWidget, public RichTextEditWidget {
    Q_OBJECT
public:
    FamilyCaxaTextEditor(QWidget* pParent, bool flag);
    ~FamilyCaxaTextEditor() override;

    // The exported interface.
    bool SetGeometry(int x, int y, int width, int height) override;
    bool UpdateGeometry(int x, int y, int width, int height) override;
    void Render() override { RenderCaxaText(); }
    bool GetOffset(double& dx, double& dy) override;
    bool Move(int x, int y) override;
    void SetFocus() override;
    bool SetEditorHandler(std::unique_ptr<RichTextEditorHandler> opHandler) override;
    void FinishEdit() override;
    void Close(int code) override;
    void SetParentMouseTracking(bool on) override;

    // For the creator.
    bool HasDevice() const { return static_cast<bool>(m_device); }
    // Factor between the editor's units and the height shown in the bar, which multiplies by it
    // for display and divides by it on the way back. It must not be zero: at scale 2, a stored 2.5
    // shows as 5.0 mm.
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }
    // The frame keeps the colour even when no device exists yet; a live device gets it together
    // with the frame's foreground, since SetColors takes both at once.
    void SetBackgroundColor(int color) {
        m_frame.SetBackgroundColor(color);
        if (m_device) m_device->SetColors(m_frame.GetForegroundColor(), color);
    }
    bool GenNewDraft();
    bool NewDbText(IAnnotationRichText* pText, double x, double y, double width, double height, int left, int top,
                   int pixelWidth, int pixelHeight);
    bool InitTextStyle(bool withContent);
    void CreateFormatBar(QWidget* pParent);
    void SelectAllAndRender();

    // For the format bar.
    void SetTextHeight(double height, bool recordUndo);
    // Takes red in the low byte, then green, then blue, or kRichTextAutomaticColor in place of a
    // packed value.
    void SetGlyphColor(int color);
    void SetFontName(const std::wstring& name);
    void SetChineseFontName(const std::wstring& name);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetGlyphAttribute15(double value, bool recordUndo);
    // The code is 3 * vertical + horizontal, each from 0 to 2, so 5 means vertical 1 with right
    // alignment.
    void SetAlignmentCode(int code);
    void SetRowDistance(double value, bool recordUndo);
    double GetRowDistance() const;
    double GetElementRowDistance() const;
    // The height at the caret or over the selection, in the editor's units.
    double GetTextHeightForBar() const;
    void GetRichTextColor(int& color, bool& automatic) const;
    bool IsTextEmpty() const;
    void RenderAndFocus();
    // Selection type 1 is a bare caret and 2 a selected range.
    void UpdateBar(int selectionType);
    void AdjustEditorSize(bool force);
    void UpdateCaret();

    // Testing and the bar.
    FamilyTextEditBarDialog* GetFormatBar() const { return m_opFormatBar.get(); }
    CCxText* GetDbText() const { return m_ipDbText.get(); }
    CCxGlyphSelection* GetSelection() const { return m_pSelection; }
    CCxGiDevice* GetDevice() const { return m_device.get(); }
    const FamilyCaxaEditorAttrib& GetFrame() const { return m_frame; }
    void GetBoxSize(double& width, double& height) const { width = m_boxWidth, height = m_boxHeight; }
    bool IsInputAllowed() const;

    // The key translation: a virtual key, or a character when isCharacter is set.
    static int TranslateQtKey(int qtKey, bool& isCharacter);
    // With raw set, ch is inserted as text and skips the control-key and shortcut handling. pEvent
    // may be null, as it is for input-method text, and then no modifier counts.
    void HandleCharacter(int ch, QKeyEvent* pEvent, bool raw);

signals:
    // Emitted at the end of HandleCharacter; its early returns skip the signal.
    void DbTextChanged();

public slots:
    void RenderCaxaText();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void initTextLib();
    void SetChapter(CCxGlyphCompChapter* pChapter);
    void InitTextAttr();
    void SyncAfterUndoRedo();
    void UndoEdit();
    void RedoEdit();
    void StepUndo(bool redo);
    void CloseEditorAndBar();
    // The setters' common steps: the attribute for the caret or over the range.
    bool ApplyAttribute(int id, const QVariant& value);
    void SetFontAttribute(int fontId, int ratioId, const std::wstring& name);
    void UpdateDeviceWindow();
    CCxGlyphCompParagraph* CaretParagraph() const;
    void ApplyRowDistanceAtCaret();
    // Without a selection object this answers 1, the bare-caret case, so callers need no null
    // check of their own.
    int SelectionType() const { return m_pSelection ? m_pSelection->GetSelType() : 1; }
    bool IsShiftDown() const;

    // Members are destroyed in reverse order, so the handler, declared first, goes last, after the
    // bar, the caret and the device.
    std::unique_ptr<RichTextEditorHandler> m_opEditorHandler;
    // The bar type is only forward declared here, so the editor's destructor has to be defined
    // where that type is complete.
    std::unique_ptr<FamilyTextEditBarDialog> m_opFormatBar;
    IAnnotationRichText* m_pEditingText = nullptr;
    CCxPtr<CCxText> m_ipDbText;
    CCxPtr<CCxDraft> m_spDbDraft;
    CCxGlyphCompChapter* m_pChapter = nullptr;
    // May be null; the input handlers test it before touching the text.
    CCxGlyphSelection* m_pSelection = nullptr;
    FamilyCaxaEditorAttrib m_frame;
    GlyphAttExt m_currentAttributes;
    double m_rowDistance = 1;
    CCxPtr<CCxGiDevice> m_device;
    double m_textOriginX = 0, m_textOriginY = 0;
    int m_geometryX = 0, m_geometryY = 0;
    double m_baseWidth = 0, m_baseHeight = 0;
    double m_boxWidth = 0, m_boxHeight = 0;
    double m_chapterOffsetX = 0, m_chapterOffsetY = 0;
    double m_deviceUnit = 1;
    // The last left press in widget pixels. m_lastPressX and m_lastPressY hold the same point in
    // device units, with the frame's area top taken off y.
    QPoint m_lastPress;
    double m_lastPressX = 0, m_lastPressY = 0;
    // Starts true so that the first move with the left button held is dropped; mouseMoveEvent
    // clears it.
    bool m_skipFirstMove = true;
    bool m_caretEnabled = true;
    FamilyCaxaEditCaretPtr m_opCaret;
    bool m_rescaleOnResize = false;
    double m_scale = 1.0;
};

}  // namespace tfam
