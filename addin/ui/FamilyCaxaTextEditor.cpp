/*
 * Hosts the CAXA text engine inside a Qt widget so that one annotation text can be edited in
 * place. The expected order is GenNewDraft, which makes the draft, then NewDbText, which builds
 * the engine text and fills m_pChapter and m_pSelection, then InitTextStyle to load style and
 * content. Attribute setters change the selection or the caret's current attributes, after which
 * the layout, widget size, drawing and caret are brought into line through AdjustEditorSize,
 * RenderCaxaText and UpdateCaret. FinishEdit writes the result back to the element and hands the
 * content to the handler, while Close reports a cancel. Sizes are kept in three units, joined by
 * m_scale (element to text) and by the base pixel size (text area to widget).
 */
#include "ui/FamilyCaxaTextEditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <cmath>

#include "Commands/OpenFileUtils.h"
#include "RichText/FamilyCaxaTextHelpers.h"
#include "RichText/RichTextContentCodes.h"
#include "RichText/ShapeFontKeyword.h"
#include "LoadTimeStatics.h"
#include "tfam/AnnotationRichText.h"
#include "ui/FamilyTextEditBarDialog.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"
#include "vexa/TextWindow.h"

namespace tfam {
namespace {

const wchar_t* const kAuthor = L"carvel";
const wchar_t* const kDate = L"2026-12-27";

CCxPtr<CCxFontLib> FontLib() { return CCxPtr<CCxFontLib>(CCxGlobalData::GetFontlib()); }

// The font library's name for an element's font name; the name itself when the library lacks it.
std::wstring ResolveFontName(const std::wstring& name) {
    CCxPtr<CCxFontLib> lib = FontLib();
    return lib && lib->FindFont(name) == 0 ? name : name;
}

double HeightRatio(const std::wstring& name) { return CCxGlyphTools::GetHeightRatio(name, true); }

}  // namespace

FamilyCaxaTextEditor::FamilyCaxaTextEditor(QWidget* pParent, bool)
    : QWidget(pParent, Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    // Qt sends input method events to a widget only when this attribute is set, and composed input
    // such as Chinese depends on them.
    setAttribute(Qt::WA_InputMethodEnabled);
    setObjectName(QStringLiteral("CaxaTextEdit"));
    setFocusPolicy(Qt::ClickFocus);
    m_opCaret.reset(new FamilyCaxaEditCaret());
    // Calling winId() forces a native window to exist, which both the caret and the device below
    // need.
    m_opCaret->Attach(winId());
    m_opCaret->Create(2, 10);
    ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
    m_device = CCxPtr<CCxGiDevice>(pFactory ? pFactory->Create<CCxGiDevice>(CCX_DEVICE) : nullptr);
    // With no device the constructor ends here, so the queued redraw, the event filter and the
    // font registration are not set up. RenderCaxaText and UpdateDeviceWindow test m_device for
    // this case.
    if (!m_device) return;
    m_device->BindDC(vexa::WindowDeviceContext::Get(winId()), reinterpret_cast<void*>(winId()));
    m_device->SetColors(m_frame.GetForegroundColor(), m_frame.GetBackgroundColor());
    m_frame.SetDevice(m_device.get());
    m_device->SetMode(2);
    // The device paints the widget; Qt only shows its back buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The queued connection delays the redraw until control is back in the event loop, so the code
    // that emits the signal finishes its change first.
    connect(this, &FamilyCaxaTextEditor::DbTextChanged, this, &FamilyCaxaTextEditor::RenderCaxaText,
            Qt::QueuedConnection);
    installEventFilter(this);
    initTextLib();
}

// m_pSelection and m_pChapter are borrowed from the text, so they are cleared before m_ipDbText is
// released.
FamilyCaxaTextEditor::~FamilyCaxaTextEditor() {
    m_opCaret.reset();
    m_device.Reset();
    m_currentAttributes.Clear();
    m_pSelection = nullptr;
    m_pChapter = nullptr;
    m_spDbDraft.Reset();
    m_ipDbText.Reset();
    m_opFormatBar.reset();
    m_opEditorHandler.reset();
}

// Registers the shape fonts in the Fonts folder beside the executable. A font the library already
// knows is skipped, as is a file whose content gives no recognised kind, and a failed registration
// is logged without stopping the loop.
void FamilyCaxaTextEditor::initTextLib() {
    CCxPtr<CCxFontLib> lib = FontLib();
    if (!lib) return;
    const std::wstring folder = vexa::GetExeDirPath() + L"Fonts";
    lib->SetFontFolder(folder);
    const carvel::FontKeys keys = carvel::GetRichTextEditorFontKeys();
    for (const std::wstring& name : vexa::FileUtility::GetFiles(folder, keys.shapeExtension)) {
        // Keeps what follows the last slash of either sort. With no slash, find_last_of gives
        // npos, npos + 1 wraps to 0, and the whole name is kept.
        const std::wstring fileName = name.substr(name.find_last_of(L"/\\") + 1);
        if (lib->GetShapeFontType(fileName) != 0) continue;
        const int type = ShapeFontKind(vexa::FileUtility::Load(folder + vexa::PathSeparator() + fileName), keys);
        if (type == 0) continue;
        if (lib->RegisterShapeFont(fileName, type) != S_OK) DBG_WARN(L"res != S_OK", kAuthor, kDate);
    }
}

// Places the widget and records the pixel size that stands for the frame's text area, which
// AdjustEditorSize later multiplies by its ratios. A QRect built from two points includes both
// ends: x = 10 with width = 100 spans 10 to 110, or 101 pixels, hence the + 1 in the base size.
bool FamilyCaxaTextEditor::SetGeometry(int x, int y, int width, int height) {
    m_geometryX = x, m_geometryY = y;
    m_baseWidth = width + 1, m_baseHeight = height + 1;
    if (m_device) m_deviceUnit = m_device->GetPixelLength();
    setGeometry(QRect(QPoint(x, y), QPoint(x + width, y + height)));
    return true;
}

// Unlike SetGeometry, this leaves the base size alone and sets m_rescaleOnResize, so that
// resizeEvent scales the base by the ratio of new to old size. It suits a change of view zoom,
// where the text itself stays the same.
bool FamilyCaxaTextEditor::UpdateGeometry(int x, int y, int width, int height) {
    m_geometryX = x, m_geometryY = y;
    m_rescaleOnResize = true;
    setGeometry(QRect(QPoint(x, y), QPoint(x + width, y + height)));
    return true;
}

// Gives the current box size in text units, not a position. NewDbText sets it first and
// AdjustEditorSize keeps it up to date.
bool FamilyCaxaTextEditor::GetOffset(double& dx, double& dy) {
    dx = m_boxWidth, dy = m_boxHeight;
    return true;
}

bool FamilyCaxaTextEditor::Move(int x, int y) {
    move(x, y);
    return true;
}

void FamilyCaxaTextEditor::SetFocus() {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

// Takes ownership of the handler. One must be set before FinishEdit, which warns and returns early
// without it.
bool FamilyCaxaTextEditor::SetEditorHandler(std::unique_ptr<RichTextEditorHandler> opHandler) {
    m_opEditorHandler = std::move(opHandler);
    return true;
}

void FamilyCaxaTextEditor::SetParentMouseTracking(bool on) {
    if (parentWidget()) parentWidget()->setMouseTracking(on);
}

// Must succeed before NewDbText, which refuses to run without a draft. The old draft is dropped
// first, so a failed creation leaves none behind.
bool FamilyCaxaTextEditor::GenNewDraft() {
    m_spDbDraft.Reset();
    ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
    m_spDbDraft = CCxPtr<CCxDraft>(pFactory ? pFactory->Create<CCxDraft>(CCX_DRAFT) : nullptr);
    DBG_WARN_AND_RETURN_UNLESS(m_spDbDraft, false, L"m_spDbDraft指针为空", kAuthor, kDate);
    m_spDbDraft->Init();
    return true;
}

// Takes the borrowed chapter and selection from the current text. It must run again whenever the
// text may have a different chapter, as after loading content, because the other methods use these
// two pointers without asking the text again.
void FamilyCaxaTextEditor::SetChapter(CCxGlyphCompChapter* pChapter) {
    m_pChapter = pChapter;
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pChapter, L"m_pChapter指针为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_ipDbText, L"m_ipDbText指针为空", kAuthor, kDate);
    m_pSelection = m_pChapter->GetSelection();
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pSelection, L"m_pSelection指针为空", kAuthor, kDate);
    // The selection needs the device before the layout and caret steps below make use of it.
    m_pSelection->SetGiDevice(m_device.get());
    m_pChapter->Layout();
    if (m_ipDbText->GetSizeState() > 0) AdjustEditorSize(false);
    else resize(size());
    UpdateCaret();
}

// Builds the engine text for an element and shows the editor. x, y, width and height are in text
// units, while left, top, pixelWidth and pixelHeight are widget pixels. The element pointer is
// kept, not owned, so the element has to outlive the edit.
bool FamilyCaxaTextEditor::NewDbText(IAnnotationRichText* pText, double x, double y, double width, double height,
                                     int left, int top, int pixelWidth, int pixelHeight) {
    // One editor holds one text: a second call returns false and changes nothing.
    if (!m_spDbDraft || m_ipDbText) return false;
    DBG_WARN_AND_RETURN_UNLESS(pText, false, L"pText不能为空！", kAuthor, kDate);
    m_pEditingText = pText;
    CCxTextStyle* pStyle = m_spDbDraft->GetTextStyle(x, y);
    if (pStyle) {
        pStyle->fontName = pText->GetFirstFontName();
        pStyle->chineseFontName = pText->GetSecondFontName();
    }
    ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
    m_ipDbText = CCxPtr<CCxText>(pFactory ? pFactory->Create<CCxText>(CCX_TEXT) : nullptr);
    CCxPtr<CCxPosition> position(pFactory ? pFactory->Create<CCxPosition>(CCX_POSITION) : nullptr);
    DBG_WARN_AND_RETURN_UNLESS(m_ipDbText && position, false, L"m_ipDbText指针为空", kAuthor, kDate);
    position->Set(x, y, 0);
    m_ipDbText->SetInsertPoint(position.get());
    m_ipDbText->SetAreaWidth(width);
    m_ipDbText->SetAreaHeight(height);
    m_ipDbText->SetEditMode(true);
    // The chapter is needed before the attribute setters further down, since they return early
    // without a chapter and a selection.
    SetChapter(m_ipDbText->GetChapter());
    // The frame's area stays at this starting size and is the divisor for the ratios in
    // AdjustEditorSize.
    m_frame.SetArea(width, height);
    m_boxWidth = width, m_boxHeight = height;
    if (m_pChapter) {
        m_pChapter->SetLineWidth(width);
        m_pChapter->SetEditorHeight(height);
        m_pChapter->Layout();
    }
    m_textOriginX = x, m_textOriginY = y;
    SetGlyphAttribute15(-1, false);
    show();
    SetGeometry(left, top, pixelWidth, pixelHeight);
    m_caretEnabled = true;
    releaseMouse();
    // Also stores m_rowDistance, which InitTextStyle reads later when it styles the text.
    SetRowDistance(pText->GetRowDistance(), false);
    SetFontName(ResolveFontName(pText->GetFirstFontName()));
    SetChineseFontName(ResolveFontName(pText->GetSecondFontName()));
    SetBold(pText->IsBold());
    SetItalic(pText->IsItalic());
    // Underline is applied only to an empty text. InitTextStyle follows the same rule and sets the
    // style's underline only when called without content.
    if (pText->GetContent().empty()) SetUnderline(pText->IsUnderline());
    RenderCaxaText();
    setFocus(Qt::OtherFocusReason);
    UpdateCaret();
    return true;
}

// Copies the element's style to the engine text and, with withContent, loads its content too.
// Style comes first so that the text already has its height, colour and alignment when the content
// arrives. NewDbText must have run, because the element, text, selection and chapter are all
// required.
bool FamilyCaxaTextEditor::InitTextStyle(bool withContent) {
    DBG_WARN_AND_RETURN_UNLESS(m_pEditingText, false, L"m_pEditingText不能为空！", kAuthor, kDate);
    DBG_WARN_AND_RETURN_UNLESS(m_ipDbText, false, L"m_ipDbText不能为空！", kAuthor, kDate);
    DBG_WARN_AND_RETURN_UNLESS(m_pSelection, false, L"m_pSelection指针为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_UNLESS(m_pChapter, false, L"m_pChapter指针为空", kAuthor, kDate);
    CCxTextStyle* pStyle = m_spDbDraft ? m_spDbDraft->GetTextStyle() : nullptr;
    if (pStyle) {
        pStyle->italic = m_pEditingText->IsItalic();
        pStyle->bold = m_pEditingText->IsBold();
        if (!withContent) pStyle->underline = m_pEditingText->IsUnderline();
    }
    // Element lengths are divided by m_scale to get text units: a height of 350 at a scale of 100
    // becomes 3.5. FinishEdit multiplies by the same scale on the way back.
    m_ipDbText->SetTextHeight(m_pEditingText->GetTextHeight() / m_scale);
    // What is typed into an empty text takes that height.
    if (m_pChapter->IsEmpty()) {
        m_pSelection->SetCurAttExtAt(RTGA_Height, m_ipDbText->GetTextHeight(), false);
        GlyphAttExt attributes;
        m_pSelection->GetCurAttExt(attributes);
        m_pChapter->SetFirstAttribute(attributes);
    }
    m_ipDbText->SetWidthFactor(m_pEditingText->GetWidthFactor());
    m_ipDbText->SetValue15(m_pEditingText->GetGlyphValue());
    m_ipDbText->SetRowDistance(m_rowDistance);
    int color = 0;
    bool automatic = false;
    GetRichTextColor(color, automatic);
    // The selection, chapter and text take the resolved colour, while the glyph attribute set
    // after them takes the automatic marker when the style's colour is automatic.
    m_pSelection->SetCurGlyphColor(color);
    m_pChapter->SetTxtColor(color);
    m_ipDbText->SetColor(color);
    SetGlyphColor(automatic ? kRichTextAutomaticColor : color);
    if (m_spDbDraft) {
        ICCxClassFactory* pFactory = CCxGlobalData::GetCCFL();
        CCxPtr<CCxColor> colorObject(pFactory ? pFactory->Create<CCxColor>(CCX_COLOR) : nullptr);
        if (colorObject) colorObject->SetColorValue(automatic ? kRichTextAutomaticColor : color);
        CCxStyleRecord& record = m_spDbDraft->GetCurStyleRecord();
        record.color = colorObject;
        record.height = m_pEditingText->GetTextHeight();
        if (pStyle) m_ipDbText->SetTextStyle(*pStyle);
        m_ipDbText->SetStyleRecord(record);
    }
    // Code 0 stands for a fitted text and 2 for one that is not. FinishEdit reads the same codes
    // back and refuses 1.
    m_ipDbText->SetFitType(m_pEditingText->IsFit() ? 0 : 2);
    m_ipDbText->SetAlignCode(CaxaAlignmentTypeByDrawingText(m_pEditingText));
    if (m_pChapter->HasContent() && m_pSelection->GetSelType() != 2) ApplyRowDistanceAtCaret();
    if (withContent && !m_pEditingText->GetContent().empty()) {
        // The conversion here has its counterpart in PrepareForHandBack, which FinishEdit applies
        // before the content leaves the editor.
        const std::wstring content = RichTextContentCodes::PrepareForLoad(m_pEditingText->GetContent());
        m_ipDbText->LoadContentString(content);
        // Loading may leave the borrowed pointers behind, so they are fetched again before
        // anything else touches the chapter or the selection.
        SetChapter(m_ipDbText->GetChapter());
        AdjustEditorSize(true);
        if (m_pChapter && m_pChapter->HasContent()) {
            m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveLeft(1);
            m_pSelection->GetCaretOnEdgeState();
            m_pSelection->MoveRight(1);
        }
    }
    RenderCaxaText();
    setFocus(Qt::OtherFocusReason);
    UpdateCaret();
    return true;
}

// Puts the element's fonts and style back on a text that has become empty, as SyncAfterUndoRedo
// does after an undo removes the last character. It passes false to InitTextStyle so that the
// element's stored content is not loaded over the undone state.
void FamilyCaxaTextEditor::InitTextAttr() {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pEditingText, L"pText不能为空！", kAuthor, kDate);
    // Paired as a new text pairs them: the first font western, the second Chinese.
    SetFontName(ResolveFontName(m_pEditingText->GetFirstFontName()));
    SetChineseFontName(ResolveFontName(m_pEditingText->GetSecondFontName()));
    InitTextStyle(false);
}

// Both outputs are set before the checks, so a missing document, style or style data leaves colour
// 0 and not automatic.
void FamilyCaxaTextEditor::GetRichTextColor(int& color, bool& automatic) const {
    color = 0;
    automatic = false;
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pEditingText, L"m_pEditingText不能为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pEditingText->GetDocument(), L"pDocument不能为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pEditingText->GetGraphicsStyleId().IsValid(), L"pStyleElement不能为空", kAuthor,
                                    kDate);
    vexa::OwnerPtr<vexa::IGraphicsStyleData> opData = m_pEditingText->GetGraphicsStyleData();
    DBG_WARN_AND_RETURN_VOID_UNLESS(opData, L"pStyleData不能为空", kAuthor, kDate);
    color = RichTextContentCodes::ColorValueFromStyle(opData->GetColor());
    automatic = opData->IsColorAutomatic();
}

// Creates the bar and puts it directly above the editor: with the editor at y = 300 and a bar 40
// pixels high, the bar goes to y = 260. Focus then returns to the editor so that typing goes to
// the text and not to the bar.
void FamilyCaxaTextEditor::CreateFormatBar(QWidget* pParent) {
    m_opFormatBar = std::make_unique<FamilyTextEditBarDialog>(pParent);
    m_opFormatBar->SetTextEditor(this);
    m_opFormatBar->InitTextEditBarDialog();
    // UpdateBar returns early when there is no bar, so this call has to follow the assignment of
    // m_opFormatBar.
    UpdateBar(1);
    m_opFormatBar->show();
    m_opFormatBar->move(x(), y() - m_opFormatBar->height());
    setFocus(Qt::OtherFocusReason);
    activateWindow();
    AdjustEditorSize(false);
    m_caretEnabled = true;
    releaseMouse();
    UpdateCaret();
}

void FamilyCaxaTextEditor::SelectAllAndRender() {
    if (m_pSelection) m_pSelection->SelectAll();
    RenderCaxaText();
}

// With a range selected (selection type 2) the change is applied to that range and recorded for
// undo. Otherwise it only alters the caret's current attributes, with no undo record. Returns
// false when there is no text, which callers use to skip the redraw.
bool FamilyCaxaTextEditor::ApplyAttribute(int id, const QVariant& value) {
    if (!m_pSelection || !m_pChapter) return false;
    if (m_pChapter->IsEmpty() || m_pSelection->GetSelType() != 2) {
        if (m_pChapter->IsEmpty()) m_pSelection->SetSelType(1);
        // m_currentAttributes receives the values from before the change, because the new value is
        // set afterwards.
        m_pSelection->GetCurAttExt(m_currentAttributes);
        setFocus(Qt::OtherFocusReason);
        UpdateCaret();
        // Set last, after the focus and caret updates, so that neither runs between this change
        // and the return.
        m_pSelection->SetCurAttExtAt(id, value, false);
        return true;
    }
    m_pSelection->AddModify();
    m_pSelection->UpdateforChange(id, value);
    return true;
}

// Changes the height of the range, or of the caret's attributes when no range is selected. The
// range case does not go through ApplyAttribute, which would record an undo step even with
// recordUndo false.
void FamilyCaxaTextEditor::SetTextHeight(double height, bool recordUndo) {
    if (!m_pSelection || !m_pChapter) return;
    CCxPtr<CCxLengthTolerance> tolerance(CCxGlobalData::GetCCFL()
                                             ? CCxGlobalData::GetCCFL()->Create<CCxLengthTolerance>(CCX_LENGTH_TOLERANCE)
                                             : nullptr);
    const double eps = tolerance ? tolerance->GetTolerance() : 1e-6;
    if (m_pChapter->IsEmpty() || m_pSelection->GetSelType() != 2) {
        m_pSelection->GetCurAttExt(m_currentAttributes);
        // A height within the tolerance of the current one is no change, so it adds no undo step.
        // The tolerance comes from the engine, or is 1e-6 when that object cannot be created.
        if (std::fabs(m_currentAttributes.Get(RTGA_Height).toDouble() - height) > eps) {
            if (recordUndo) m_pSelection->AddModify();
            ApplyAttribute(RTGA_Height, height);
            GlyphAttExt attributes;
            m_pSelection->GetCurAttExt(attributes);
            // With at most one child in the chapter, the new attributes also become the chapter's
            // first attribute, as InitTextStyle does for an empty text.
            if (m_pChapter->IsEmpty() || m_pChapter->GetChildren().size() <= 1) m_pChapter->SetFirstAttribute(attributes);
        }
    } else {
        if (recordUndo) m_pSelection->AddModify();
        m_pSelection->UpdateforChange(RTGA_Height, height);
    }
    RenderAndFocus();
    AdjustEditorSize(false);
}

// For a range the colour goes through ApplyAttribute alone. Without one, the selection's current
// glyph colour is set as well, so that it agrees with the colour attribute.
void FamilyCaxaTextEditor::SetGlyphColor(int color) {
    if (!m_pSelection || !m_pChapter) return;
    if (m_pChapter->IsEmpty()) {
        m_pSelection->SetCurGlyphColor(color);
        m_pSelection->SetCurAttExtAt(RTGA_Color, color, false);
    } else {
        ApplyAttribute(RTGA_Color, color);
        if (m_pSelection->GetSelType() != 2) m_pSelection->SetCurGlyphColor(color);
    }
    RenderAndFocus();
}

// Shared by the western and Chinese setters, each passing its own font and ratio ids. Outside a
// range, the height ratio is stored together with the name because it belongs to that font and
// would be stale if only the name changed.
void FamilyCaxaTextEditor::SetFontAttribute(int fontId, int ratioId, const std::wstring& name) {
    if (!m_pSelection || !m_pChapter) return;
    const QString font = QString::fromStdWString(name);
    if (m_pChapter->IsEmpty()) {
        m_pSelection->GetCurAttExt(m_currentAttributes);
        // On an empty text, setting the font it already has does nothing. The other cases make no
        // such check.
        if (m_currentAttributes.Get(fontId).toString() == font) return;
        ApplyAttribute(fontId, font);
        m_pSelection->SetCurAttExtAt(ratioId, HeightRatio(name), false);
        return;
    }
    if (m_pSelection->GetSelType() == 2) {
        m_pSelection->AddModify();
        m_pSelection->UpdateforChange(fontId, font);
        m_pSelection->IntCurAttExtState();
    } else {
        ApplyAttribute(fontId, font);
        m_pSelection->SetCurAttExtAt(ratioId, HeightRatio(name), false);
    }
    AdjustEditorSize(false);
}

void FamilyCaxaTextEditor::SetFontName(const std::wstring& name) { SetFontAttribute(RTGA_Font, RTGA_FontRatio, name); }

void FamilyCaxaTextEditor::SetChineseFontName(const std::wstring& name) {
    SetFontAttribute(RTGA_ChineseFont, RTGA_ChineseFontRatio, name);
}

void FamilyCaxaTextEditor::SetBold(bool on) {
    if (!ApplyAttribute(RTGA_Weight, static_cast<short>(on ? kRichTextBoldWeight : kRichTextNormalWeight))) return;
    RenderAndFocus();
}

void FamilyCaxaTextEditor::SetItalic(bool on) {
    if (!ApplyAttribute(RTGA_Italic, static_cast<short>(on ? 1 : 0))) return;
    RenderAndFocus();
}

void FamilyCaxaTextEditor::SetUnderline(bool on) {
    if (!ApplyAttribute(RTGA_Underline, static_cast<short>(on ? 1 : 0))) return;
    RenderAndFocus();
}

// Stores the value on the text and on the selection whatever the selection type. recordUndo is
// false when NewDbText sets the starting value, so that setup does not become an undo step.
void FamilyCaxaTextEditor::SetGlyphAttribute15(double value, bool recordUndo) {
    if (!m_pSelection || !m_pChapter || !m_ipDbText) return;
    m_ipDbText->SetValue15(value);
    if (recordUndo) m_pSelection->AddModify();
    m_pSelection->UpdateforChange(RTGA_Value15, value);
    AdjustEditorSize(false);
}

void FamilyCaxaTextEditor::SetAlignmentCode(int code) {
    if (!m_pSelection || !m_pChapter || !m_ipDbText) return;
    m_ipDbText->SetAlignCode(code);
    m_pSelection->AddModify();
    m_pSelection->ChangeAlignMode(code);
    m_pChapter->Layout();
    // Forced, because a new alignment can leave the text size as it was. Without force,
    // AdjustEditorSize would return before UpdateDeviceWindow recomputes the view offset from the
    // alignment.
    AdjustEditorSize(true);
    RenderCaxaText();
    UpdateCaret();
    setFocus(Qt::OtherFocusReason);
}

// Finds the paragraph from the glyph at the caret or, when there is none, from the block number of
// the text cursor. The result may be null and must not be kept across a layout.
CCxGlyphCompParagraph* FamilyCaxaTextEditor::CaretParagraph() const {
    if (!m_pSelection || !m_pChapter) return nullptr;
    if (CCxGlyph* pGlyph = m_pSelection->GetCaretGlyph()) return CCxGlyphTools::GetParagraph(pGlyph);
    return m_pChapter->GetParagraph(m_pSelection->GetCursor().block().blockNumber());
}

// Changes only the caret's paragraph and leaves an end-of-paragraph item alone. It does no layout,
// which is left to the caller.
void FamilyCaxaTextEditor::ApplyRowDistanceAtCaret() {
    CCxGlyphCompParagraph* pParagraph = CaretParagraph();
    if (!pParagraph || pParagraph->IsParaEndItem()) return;
    pParagraph->SetParaLineSpaceType(2);
    pParagraph->SetParaLineSpaceScale(m_rowDistance);
}

// Sets the line spacing of the selected paragraphs, else of the caret's paragraph, else of the
// first one. The value is stored before the check for a text, so it is remembered even when there
// is nothing to apply it to yet.
void FamilyCaxaTextEditor::SetRowDistance(double value, bool recordUndo) {
    m_rowDistance = value;
    if (!m_pSelection || !m_pChapter) return;
    if (recordUndo) m_pSelection->AddModify();
    CCxGlyphCompParagraph* pFirst = nullptr;
    std::vector<CCxGlyphCompParagraph*> paragraphs;
    if (m_pSelection->GetSelType() == 2) paragraphs = CCxGlyphRange::GetRangeParas(m_pSelection);
    else if (CCxGlyphCompParagraph* pParagraph = CaretParagraph()) paragraphs.push_back(pParagraph);
    else if (CCxGlyphCompParagraph* pParagraph = m_pChapter->GetParagraph(0)) paragraphs.push_back(pParagraph);
    if (m_pChapter->HasContent()) {
        for (CCxGlyphCompParagraph* pParagraph : paragraphs) {
            pParagraph->SetParaLineSpaceType(2);
            pParagraph->SetParaLineSpaceScale(value);
        }
    }
    // Paragraph views last only until the next layout.
    const int firstIndex = paragraphs.empty() ? -1 : paragraphs.front()->GetIndex();
    m_pChapter->Layout();
    AdjustEditorSize(true);
    // The pointers in paragraphs are stale after the layout, so the first one is looked up again
    // by the index saved beforehand.
    if (firstIndex >= 0) pFirst = m_pChapter->GetParagraph(firstIndex);
    // An empty text has no glyph to give a caret position, so the caret is worked out from the
    // frame, the paragraph and the alignment.
    if (m_pChapter->IsEmpty() && m_opCaret) {
        EmptyTextCaretInput input{m_ipDbText.get(), m_device.get(), m_frame.GetRect(), m_opCaret->GetHeight(),
                                  m_opCaret->GetPosition()};
        PlaceCaretInEmptyText(m_opCaret.get(), input, pFirst, m_pChapter->GetTxtAlign());
    } else {
        m_pSelection->ResetCaretPos();
        UpdateCaret();
    }
    RenderCaxaText();
}

double FamilyCaxaTextEditor::GetElementRowDistance() const { return m_pEditingText ? m_pEditingText->GetRowDistance() : 1; }

// Reads the spacing at the caret, then of the first paragraph, and falls back to the element's own
// value when neither is usable, or to 1 with no element.
double FamilyCaxaTextEditor::GetRowDistance() const {
    DBG_WARN_AND_RETURN_UNLESS(m_pSelection, GetElementRowDistance(), L"pSelection为空", kAuthor, kDate);
    CCxGlyphCompParagraph* pParagraph = CaretParagraph();
    if (!pParagraph && m_pChapter) pParagraph = m_pChapter->GetParagraph(0);
    if (pParagraph && !pParagraph->IsParaEndItem()) return pParagraph->GetParaLineSpaceScale();
    return GetElementRowDistance();
}

// Prefers the height at the selection and falls back to the text's height when the attribute is
// absent, or to 0 without a text.
double FamilyCaxaTextEditor::GetTextHeightForBar() const {
    if (!m_pSelection) return m_ipDbText ? m_ipDbText->GetTextHeight() : 0;
    GlyphAttExt attributes;
    m_pSelection->GetCurAttExt(attributes);
    if (attributes.Has(RTGA_Height)) return attributes.Get(RTGA_Height).toDouble();
    return m_ipDbText ? m_ipDbText->GetTextHeight() : 0;
}

bool FamilyCaxaTextEditor::IsTextEmpty() const { return !m_pChapter || !m_pChapter->HasContent(); }

void FamilyCaxaTextEditor::RenderAndFocus() {
    RenderCaxaText();
    setFocus(Qt::OtherFocusReason);
}

// Moves the device's view to the current box, with an offset taken from the text's alignment. It
// must run after the box size or alignment changes and before drawing.
void FamilyCaxaTextEditor::UpdateDeviceWindow() {
    if (!m_device || !m_ipDbText) return;
    double offsetX = 0, offsetY = 0;
    GetAlignmentOffset(m_ipDbText.get(), offsetX, offsetY);
    m_device->SetViewWindow(offsetX, offsetY, m_boxWidth, m_boxHeight);
}

// Fits the box and the widget to the laid-out text. The width never drops below the frame's area,
// but the height follows the text both up and down. Without force, changes of 0.5 or less in both
// directions are ignored.
void FamilyCaxaTextEditor::AdjustEditorSize(bool force) {
    if (!m_pChapter || !m_ipDbText || m_pChapter->GetChildren().empty()) return;
    const double height = m_pChapter->GetHeight();
    const double width = m_pChapter->GetWidthEx();
    if (!force && std::fabs(height - m_boxHeight) <= 0.5 && std::fabs(width - m_boxWidth) <= 0.5) return;
    const double areaWidth = m_frame.GetAreaWidth() > 0 ? m_frame.GetAreaWidth() : 1;
    const double areaHeight = m_frame.GetAreaHeight() > 0 ? m_frame.GetAreaHeight() : 1;
    const double newWidth = std::max(areaWidth, width);
    // With an area 50 wide and text 75 wide the ratio is 1.5, so a base width of 101 gives (101 +
    // 1) * 1.5 = 153 pixels below. Text that fits keeps a ratio of 1.
    const double widthRatio = areaWidth >= width ? 1 : width / areaWidth;
    // One extra element unit, 1 / m_scale in text units, is added to the height. FinishEdit takes
    // it off again before writing the element's height.
    const double newHeight = height + 1 / m_scale;
    const double heightRatio = newHeight / areaHeight;
    // Stored before setGeometry, because the resize it causes reaches resizeEvent, which sets the
    // device view from these members.
    m_boxWidth = newWidth, m_boxHeight = newHeight;
    // A fitted text has its line width grow with the box. Otherwise lines stay at the frame's
    // original width, whatever the box does.
    m_pChapter->SetLineWidth(m_ipDbText->GetFitType() == 0 ? newWidth : areaWidth);
    m_pChapter->SetEditorHeight(newHeight);
    const int pixelWidth = static_cast<int>((std::floor(m_baseWidth) + 1) * widthRatio);
    const int pixelHeight = static_cast<int>((std::floor(m_baseHeight) + 1) * heightRatio);
    setGeometry(QRect(QPoint(m_geometryX, m_geometryY), QPoint(m_geometryX + pixelWidth, m_geometryY + pixelHeight)));
    UpdateDeviceWindow();
    if (m_device) {
        // The device's actual view window may differ from the one requested, so the box takes its
        // size from the device.
        const QRectF window = m_device->GetViewWindow();
        m_boxWidth = window.width(), m_boxHeight = window.height();
    }
    m_chapterOffsetX = std::min(0.0, m_pChapter->GetOffSetX());
    m_chapterOffsetY = std::max(0.0, m_pChapter->GetOffSetY());
}

// Draws the chapter, selection and frame through the device. Drawing happens between BeginDraw and
// EndDraw, and the result is either presented whole or copied with a shift when the widget starts
// left of or above its parent.
void FamilyCaxaTextEditor::RenderCaxaText() {
    if (!m_device) return;
    m_frame.SetRect(rect());
    // The native window id can change during the widget's life, for instance on reparenting, so
    // the device is bound again before each drawing.
    m_device->BindDC(vexa::WindowDeviceContext::Get(winId()), reinterpret_cast<void*>(winId()));
    QWidget* pParent = parentWidget();
    // A widget smaller than its parent in both directions is drawn unshifted even at a negative
    // position. Otherwise x = -30 gives hiddenX = 30 and an origin shift of -30.
    const bool inside = pParent && width() < pParent->width() && height() < pParent->height();
    const int hiddenX = x() <= 0 && !inside ? -x() : 0;
    const int hiddenY = y() <= 0 && !inside ? -y() : 0;
    const bool shifted = hiddenX > 0 || hiddenY > 0;
    m_device->SetOriginShift(shifted ? -hiddenX : 0, shifted ? -hiddenY : 0);
    if (!m_device->BeginDraw()) return;
    m_device->Clear();
    m_device->SetColor(0xffffff);
    if (m_pChapter) m_pChapter->Draw(m_device.get());
    if (m_pSelection) {
        m_pSelection->Draw(m_device.get());
        // A selected range is shown by its own drawing, so the caret is hidden while the range
        // exists.
        if (m_pSelection->GetSelType() == 2 && m_opCaret) m_opCaret->Hide();
    }
    m_frame.Draw(m_device.get());
    if (shifted) m_device->BitBlt(-hiddenX, -hiddenY, width() - hiddenX, height() - hiddenY, 0, 0);
    else m_device->Present();
    m_device->EndDraw();
    update();
}

// Rebuilds the caret at the size and place of the selection's caret. It does nothing until
// NewDbText or CreateFormatBar has set m_caretEnabled.
void FamilyCaxaTextEditor::UpdateCaret() {
    if (!m_caretEnabled || !m_opCaret || !m_pSelection) return;
    m_opCaret->Hide();
    m_opCaret->Attach(winId());
    // Converts the height from text units to pixels: 5 at 0.25 per pixel gives 20. The lower bound
    // of 1e-9 prevents division by zero before SetGeometry has read the pixel length.
    m_opCaret->Create(2, static_cast<int>(std::lround(m_pSelection->GetCaretHeight() / std::max(m_deviceUnit, 1e-9))));
    if (m_pChapter && m_pChapter->IsEmpty()) {
        CCxGlyphCompParagraph* pParagraph = CaretParagraph();
        if (!pParagraph) pParagraph = m_pChapter->GetParagraph(0);
        EmptyTextCaretInput input{m_ipDbText.get(), m_device.get(), m_frame.GetRect(), m_opCaret->GetHeight(),
                                  m_opCaret->GetPosition()};
        PlaceCaretInEmptyText(m_opCaret.get(), input, pParagraph, m_pChapter->GetTxtAlign());
    } else if (m_device) {
        const QPointF logical = m_pSelection->GetCaretPos().GetLogCaretPos();
        const double u = std::max(m_device->GetPixelLength(), 1e-9);
        const QRectF window = m_device->GetViewWindow();
        m_opCaret->SetPosition(QPoint(static_cast<int>(std::lround((logical.x() - window.x()) / u)),
                                      static_cast<int>(std::lround((logical.y() + window.y()) / u))));
    }
    // Only selection type 1, a plain caret, makes it visible again. In other states it stays
    // hidden by the call at the top.
    if (m_pSelection->GetSelType() == 1) m_opCaret->Show();
}

// Shows the attributes at the selection in the format bar. For a range (type 2), height and fonts
// are also checked for being uniform; for a plain caret they count as uniform.
void FamilyCaxaTextEditor::UpdateBar(int selectionType) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_ipDbText, L"m_ipDbText不能为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pSelection, L"m_pSelection不能为空", kAuthor, kDate);
    if (!m_opFormatBar) return;
    GlyphAttExt attributes;
    m_pSelection->GetCurAttExt(attributes);
    const bool range = selectionType == 2;
    m_opFormatBar->UpdateTextHeight(GetTextHeightForBar(), !range || attributes.IsUniform(RTGA_Height));
    CCxPtr<CCxFontLib> lib = FontLib();
    const std::wstring western = attributes.Get(RTGA_Font).toString().toStdWString();
    const std::wstring chinese = attributes.Get(RTGA_ChineseFont).toString().toStdWString();
    m_opFormatBar->UpdateFontComboBoxes(lib ? lib->GetDisplayName(chinese) : chinese,
                                        lib ? lib->GetDisplayName(western) : western,
                                        !range || attributes.IsUniform(RTGA_ChineseFont),
                                        !range || attributes.IsUniform(RTGA_Font));
    const int colorValue = attributes.Has(RTGA_Color) ? attributes.Get(RTGA_Color).toInt() : kRichTextAutomaticColor;
    CCxColor color;
    color.SetColorValue(colorValue);
    bool automatic = color.GetIndex() == -1;
    // An empty text has no coloured glyphs to go by, so an automatic colour in the element's style
    // also counts as automatic here.
    if (m_pChapter && !m_pChapter->HasContent()) {
        int styleColor = 0;
        bool styleAutomatic = false;
        GetRichTextColor(styleColor, styleAutomatic);
        automatic = automatic || styleAutomatic;
    }
    const QColor q = color.ToQColor();
    const unsigned char rgba[4] = {static_cast<unsigned char>(q.red()), static_cast<unsigned char>(q.green()),
                                   static_cast<unsigned char>(q.blue()), 255};
    m_opFormatBar->SetTextColor(rgba, automatic);
    // The flags beside bold and italic are false only when both font names contain .shx in any
    // case. TXT.SHX paired with another kind of font leaves them true.
    const bool shapeFonts = QString::fromStdWString(western).toLower().contains(QStringLiteral(".shx")) &&
                            QString::fromStdWString(chinese).toLower().contains(QStringLiteral(".shx"));
    m_opFormatBar->SetFontStyle(attributes.Get(RTGA_Weight).toInt() == kRichTextBoldWeight, !shapeFonts,
                                attributes.Get(RTGA_Italic).toInt() == 1, !shapeFonts,
                                attributes.Get(RTGA_Underline).toInt() == 1);
    m_opFormatBar->SetTextAlign(m_ipDbText->GetAlignCode());
    m_opFormatBar->UpdateRowSpace(GetRowDistance());
    m_opFormatBar->InitComAttButtionStatus();
    m_opFormatBar->InitColorButtionStatus();
    m_opFormatBar->InitAlignButtonStatus();
}

// Ends the edit by copying alignment, fit, size and content to the element, then calling the
// handler and closing. An unsupported alignment or fit code puts the text back in edit mode and
// leaves the editor open, without calling the handler.
void FamilyCaxaTextEditor::FinishEdit() {
    // Everything is selected first so that GetSelectionText returns the whole text.
    if (m_pSelection) m_pSelection->SelectAll();
    if (m_pEditingText && m_pSelection) m_pEditingText->SetSelectionText(m_pSelection->GetSelectionText());
    // Read before edit mode is left, while the chapter is still in its editing state.
    const bool empty = IsTextEmpty();
    LeaveTextEditMode(m_ipDbText.get());
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_ipDbText, L"m_ipDbText指针为空", kAuthor, kDate);
    const std::wstring form = m_ipDbText->GetEditingForm();
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_opEditorHandler, L"m_opEditorHandler指针为空", kAuthor, kDate);
    // An empty text is reported as an empty string, and the element's alignment, fit and size are
    // left as they were.
    if (form.empty() || empty) {
        m_opEditorHandler->OnTextEditFinish(std::wstring());
        CloseEditorAndBar();
        return;
    }
    const int code = m_ipDbText->GetAlignCode();
    if (code < 0 || code > 8) {
        DBG_WARN(L"对齐方式不存在！", kAuthor, kDate);
        m_ipDbText->SetEditMode(true);
        return;
    }
    if (!m_pEditingText) {
        DBG_WARN(L"m_pEditingText指针为空", kAuthor, kDate);
        return;
    }
    // The code counts three horizontal positions in each of three vertical ones: 5 gives
    // horizontal 5 % 3 = 2 and vertical 5 / 3 = 1.
    m_pEditingText->SetHorizontalAlignment(code % 3);
    m_pEditingText->SetVerticalAlignment(code / 3);
    const int fit = m_ipDbText->GetFitType();
    if (fit == 1) {
        DBG_WARN(L"压缩方式平台不支持！", kAuthor, kDate);
        m_ipDbText->SetEditMode(true);
        return;
    }
    if ((fit == 0) != m_pEditingText->IsFit()) m_pEditingText->SetFit(fit == 0);
    const AnnotationTextMargins& margins = m_pEditingText->GetMargins();
    // Box sizes are scaled back to element units and the margins added: a box 40 wide at scale 100
    // with margins of 5 on both sides gives 4010.
    m_pEditingText->SetWidth(m_scale * m_boxWidth + margins.left + margins.right);
    m_pEditingText->SetHeight(m_scale * (m_boxHeight - 1 / m_scale) + margins.top + margins.bottom);
    const std::wstring content = RichTextContentCodes::PrepareForHandBack(CaxaTextToContentString(form));
    m_pEditingText->SetGlyphValue(m_ipDbText->GetValue15());
    // Called after the element has its new values, so the handler sees the finished element along
    // with the content.
    m_opEditorHandler->OnTextEditFinish(content);
    CloseEditorAndBar();
}

// Leaves without copying anything to the element. The handler gets the cancel code in place of
// content.
void FamilyCaxaTextEditor::Close(int code) {
    if (m_opEditorHandler) m_opEditorHandler->OnTextEditCancel(code);
    CloseEditorAndBar();
}

void FamilyCaxaTextEditor::CloseEditorAndBar() {
    close();
    if (!m_opFormatBar) return;
    m_opFormatBar->close();
    // Ownership is released to deleteLater, which deletes the bar once control returns to the
    // event loop. A slot of the bar that led to this call can therefore still return, and the
    // unique_ptr will not delete the bar a second time.
    m_opFormatBar.release()->deleteLater();
}

void FamilyCaxaTextEditor::UndoEdit() { StepUndo(false); }

void FamilyCaxaTextEditor::RedoEdit() { StepUndo(true); }

// Does nothing when the stack for the chosen direction is empty. The undo state is 2 while the
// step is applied and goes back to 1 afterwards, whether or not the step succeeded.
void FamilyCaxaTextEditor::StepUndo(bool redo) {
    if (!m_pSelection || (redo ? m_pSelection->IsRedoStackEmpty() : m_pSelection->IsUndoStackEmpty())) return;
    m_pSelection->SetUndoState(2);
    if ((redo ? m_pSelection->Redo() : m_pSelection->Undo()) == 1) {
        m_pSelection->RefreshTextandCtl();
        RenderAndFocus();
        SyncAfterUndoRedo();
        // Repeated after the sync, because SyncAfterUndoRedo can change fonts and style on an
        // emptied text and so its size.
        AdjustEditorSize(true);
        RenderCaxaText();
        UpdateCaret();
        setFocus(Qt::OtherFocusReason);
    }
    m_pSelection->SetUndoState(1);
}

// Places the stored press point and the selection at the restored caret, so that neither refers to
// a position from before the step, then refreshes the bar as for a plain caret.
void FamilyCaxaTextEditor::SyncAfterUndoRedo() {
    if (!m_pSelection) return;
    const QPointF caret = m_pSelection->GetCaretPos().GetLogCaretPos();
    m_lastPressX = caret.x(), m_lastPressY = caret.y();
    m_pSelection->MouseHit(caret, 0);
    if (IsTextEmpty()) InitTextAttr();
    UpdateBar(1);
}

// Keeps the device view, frame, caret and drawing in step with the widget's size. An empty size is
// ignored.
void FamilyCaxaTextEditor::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    if (pEvent->size().isEmpty()) return;
    UpdateDeviceWindow();
    // Only a resize announced by UpdateGeometry scales the base: from 200 to 300 pixels, a base of
    // 101 becomes 151.5. Resizes made by AdjustEditorSize leave it alone, as otherwise its ratios
    // would compound with each edit.
    if (m_boxWidth > 0 && m_rescaleOnResize && pEvent->oldSize().width() > 0 && pEvent->oldSize().height() > 0) {
        m_rescaleOnResize = false;
        m_baseWidth *= static_cast<double>(pEvent->size().width()) / pEvent->oldSize().width();
        m_baseHeight *= static_cast<double>(pEvent->size().height()) / pEvent->oldSize().height();
        if (m_device) m_deviceUnit = m_device->GetPixelLength();
    }
    m_frame.SetRect(rect());
    if (m_pChapter) UpdateCaret();
    RenderCaxaText();
}

// Brings the bar back with the editor if it was hidden, then takes the focus so that typing goes
// to the text.
void FamilyCaxaTextEditor::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    RenderCaxaText();
    if (m_opFormatBar && m_opFormatBar->isHidden()) m_opFormatBar->show();
    setFocus(Qt::OtherFocusReason);
}

}  // namespace tfam
