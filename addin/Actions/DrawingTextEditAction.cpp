/*
 * Runs an in-place rich text editor over a drawing view, either on an existing text or on one
 * placed by a click or a drag. InitAction opens the editor at once in edit mode; otherwise the
 * mouse handlers record the press, show a rubber-band rectangle and create the text on release.
 * One transaction stays open while the text is edited: OnTextEditFinish commits it,
 * ActionCancelled rolls it back. Meanwhile mouse and camera events keep the editor widget aligned
 * with the view. In create mode a finished text leads back into InitAction, ready for the next
 * one.
 */
#include "Actions/DrawingTextEditAction.h"

#include <QWidget>
#include <cmath>

#include "AddinCommon.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/AnnotationTextInteraction.h"
#include "tfam/FamilyUi.h"
#include "vexa/Curve3d.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/JournalManager.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/Text.h"

namespace tfam {
namespace {

using namespace vexa;

const wchar_t* const kAuthor = L"carvel";
const wchar_t* const kDate = L"2026-12-27";
// Journal key under which OnTextEditFinish records the final text.
const wchar_t* const kContentKey = L"InitTextCadString";

// The callers in this class use it while m_opTransaction is open, so hiding and showing the text
// belong to the same transaction as the edit.
bool SetElementIsVisible(IElement* pElement, bool visible) {
    DBG_WARN_AND_RETURN_UNLESS(pElement, false, L"pElement为空", kAuthor, kDate);
    IElementStatus* pStatus = pElement->GetStatus();
    DBG_WARN_AND_RETURN_UNLESS(pStatus, false, L"pStatus为空", kAuthor, kDate);
    pStatus->SetIsVisible(visible);
    return true;
}

// Null when there is no UI factory; the two helpers below then do nothing, so the tool also runs
// without a panel.
IRyxPanel* Panel() {
    IRyxUIFactory* pFactory = IRyxUIFactory::Get();
    return pFactory ? pFactory->GetPanel() : nullptr;
}

void EnablePanel(bool enabled) {
    if (IRyxPanel* pPanel = Panel()) pPanel->SetEnabled(enabled);
}

void PointPanelAt(const ElementId& id) {
    if (IRyxPanel* pPanel = Panel()) {
        pPanel->SetElementId(id);
        pPanel->Refresh();
    }
}

// The window widget of the view (its layout's view for a viewport), and the parent view.
QWidget* WindowWidget(IUiView* pView, IUiView*& pParentView, IDrawingViewport*& pViewport, const wchar_t* noParent,
                      const wchar_t* noWidget) {
    // Both outputs are set on every path. For a plain view the parent and the viewport stay null
    // and the view's own window is used; for a viewport the window belongs to the layout view
    // around it.
    pParentView = nullptr;
    pViewport = AnnotationTextInterationUtil::GetViewPortByUiView(pView);
    IUiView* pWindowView = pView;
    if (pViewport) {
        pParentView = AnnotationTextInterationUtil::GetDrawingLayoutUiViewByViewPort(pView->GetUiDocument(), pViewport);
        DBG_WARN_AND_RETURN_UNLESS(pParentView, nullptr, noParent, kAuthor, kDate);
        pWindowView = pParentView;
    }
    // QWidget::find gives null when the window id belongs to no Qt widget of this process, so
    // callers must be ready for a null result.
    QWidget* pWidget = QWidget::find(static_cast<WId>(pWindowView->GetWindowId()));
    DBG_WARN_AND_RETURN_UNLESS(pWidget, nullptr, noWidget, kAuthor, kDate);
    return pWidget;
}

}  // namespace

// Called by the editor itself, so the editor is still on the call stack while the action commits,
// restarts or cancels. That is why the action disposes of the widget with deleteLater and not with
// a direct delete.
void DrawingTextEditAction::TextEditorHandler::OnTextEditFinish(const std::wstring& content) {
    if (m_pAction) m_pAction->OnTextEditFinish(content);
}

void DrawingTextEditAction::TextEditorHandler::OnTextEditCancel(int) {
    if (m_pAction) m_pAction->ActionCancelled();
}

void DrawingTextEditAction::TextEditorEventHandler::On(IUiViewMouseEventArgs* pArgs) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空!", kAuthor, kDate);
    // The view's own press and release stand for the host's types 6 and 7.
    if (pArgs->GetEventType() == UiViewMouse_Press) m_pressed = true;
    if (pArgs->GetEventType() == UiViewMouse_Release) {
        // Focus goes back to the editor only if the press was seen here as well, so a stray
        // release changes nothing. m_pressed is cleared either way.
        if (m_pressed && m_pAction && m_pAction->m_opDrawingTextEditor) m_pAction->m_opDrawingTextEditor->SetFocus();
        m_pressed = false;
    }
    // Moves matter only while a button is held, since the view may then be dragged under the
    // editor; plain hovering causes no repositioning.
    if (pArgs->GetEventType() == UiViewMouse_Move && m_pressed && m_pAction) m_pAction->OnEditorEventHandler();
}

void DrawingTextEditAction::TextEditorEventHandler::On(ICameraChangedEventArgs* pArgs) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs为空!", kAuthor, kDate);
    if (m_pAction) m_pAction->OnEditorEventHandler();
}

// The presence of a text fixes the mode for the whole life of the action. m_editMode is needed
// because m_pText alone cannot tell: in create mode it is set as well while a placed text is being
// edited. The cursor is saved here, before InitAction changes it.
DrawingTextEditAction::DrawingTextEditAction(IAnnotationRichText* pText, const std::wstring& initialContent)
    : m_pText(pText), m_initialContent(initialContent), m_editMode(pText != nullptr) {
    ZmCaxa2D::InitCaxa2D();
    m_savedCursor = GetCursorType();
}

// The event handler is unregistered first because it points back to this action, and because
// DeleteEventHandler still uses the editor to restore mouse tracking. Only then is the editor
// released.
DrawingTextEditAction::~DrawingTextEditAction() {
    if (m_opEventHandler) {
        SwitchCanvasFlag(false);
        DeleteEventHandler();
    }
    // Qt events of the editor may still be pending.
    if (m_opDrawingTextEditor) {
        if (auto* pWidget = dynamic_cast<QWidget*>(m_opDrawingTextEditor.release())) pWidget->deleteLater();
    }
    ClearRectangle();
    ryx::NotificationCenter::get()->removeHandler(ryx::NotificationCenter::HotkeysChannel, this);
    m_opTransaction.Reset();
}

// Null until InitAction has stored a view, so callers have to check the result.
IDocument* DrawingTextEditAction::ActionDocument() const {
    IUiDocument* pUiDoc = m_pCurrentView ? m_pCurrentView->GetUiDocument() : nullptr;
    return pUiDoc ? pUiDoc->GetDbDocument() : nullptr;
}

// Acts on the view that is current now, which need not be m_pCurrentView. A missing manager, view
// or canvas is passed over silently, so it can be called from the destructor and before any editor
// exists. The flag is on only while an editor is open.
void DrawingTextEditAction::SwitchCanvasFlag(bool on) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    ICanvas* pCanvas = pView ? pView->GetCanvas() : nullptr;
    if (pCanvas) pCanvas->SetCanvasFlag(2, on);
}

// Runs at the start and again after each text finished in create mode, so it first clears what an
// earlier round left: mouse state, open transaction and canvas flag. The selection is emptied
// before the mode decides what comes next.
void DrawingTextEditAction::InitAction(IUiView* pView) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为nullptr", kAuthor, kDate);
    m_mouseState = 0;
    if (m_opTransaction) m_opTransaction->Rollback();
    m_opTransaction.Reset();
    SwitchCanvasFlag(false);
    ryx::NotificationCenter::get()->addHandler(ryx::NotificationCenter::HotkeysChannel, this);
    IUiDocument* pUiDoc = pView->GetUiDocument();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc为空", kAuthor, kDate);
    IDocument* pDoc = pUiDoc->GetDbDocument();
    ISelection* pSelection = ISelection::Get();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pSelection, L"pSelection无效", kAuthor, kDate);
    EnablePanel(false);
    if (pSelection->GetCount() > 0) pSelection->Clear(pDoc);
    m_pCurrentView = pView;
    if (m_editMode) {
        // This transaction is left open on purpose when the method returns; it spans the whole
        // edit and is closed by OnTextEditFinish or ActionCancelled.
        m_opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"编辑标注富文本"));
        if (!m_opTransaction || !m_opTransaction->IsStarted()) {
            m_opTransaction.Reset();
            DBG_WARN(L"IUserTransaction::Create()失败", kAuthor, kDate);
            return;
        }
        // The element's content stays unless a recorded content replaces it.
        if (!m_initialContent.empty()) m_pText->SetContent(m_initialContent);
        // The editor takes the place of the drawn text, which would otherwise show through beneath
        // it. Finishing with content or cancelling makes it visible again.
        SetElementIsVisible(m_pText, false);
        CreateTextEditor(pView, m_pText, true);
        IRyxUIFactory::SetMode(0);
    } else {
        SetPromptMessage(CARVEL_TR(L"请单击文字定位点或框选文字区域"));
        SetCursorType(2);
        // The template is made once per action and its id survives the restarts. It is committed
        // in a transaction of its own, so rolling back a later text does not take it away. The
        // panel is pointed at it, and CreateAnnotationText reads the style and frame settings from
        // it.
        if (!m_templateTextId.IsValid()) {
            OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"编辑标注富文本"));
            if (!opTransaction || !opTransaction->IsStarted()) {
                DBG_WARN(L"IUserTransaction::Create()失败", kAuthor, kDate);
                return;
            }
            IAnnotationRichText* pTemplate = AnnotationTextInterationUtil::CreateTempAnnotationText(pView);
            if (pTemplate) m_templateTextId = pTemplate->GetElementId();
            opTransaction->Commit();
            SetPreSetElementId(m_templateTextId);
        }
        EnablePanel(true);
        PointPanelAt(m_templateTextId);
    }
    UpdateView();
}

// Opens the editor over the text and connects it: first the finish and cancel callbacks, then the
// view events, last the canvas flag. Sizes and margins of the text are divided by the view scale
// to get model lengths. Edit mode asks for the margins to be subtracted, a freshly created text
// does not.
void DrawingTextEditAction::CreateTextEditor(IUiView* pView, IAnnotationRichText* pText, bool subtractMargins) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pText, L"pText为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空", kAuthor, kDate);
    IModelView* pModelView = pView->GetModelView();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView不应该为nullptr", kAuthor, kDate);
    const double scale = pModelView->GetViewScale();
    const AnnotationTextMargins& m = pText->GetMargins();
    double width = pText->GetWidth() / scale;
    double height = pText->GetHeight() / scale;
    if (subtractMargins) {
        // With a text width of 500, left and right margins of 25 and a scale of 100, the editor is
        // 5 - 0.5 = 4.5 wide.
        width -= m.left / scale + m.right / scale;
        height -= m.top / scale + m.bottom / scale;
    }
    Vector3d corner;
    if (pText->GetHorizontalPositioningType() == 0 && pText->GetVerticalPositioningType() == 0)
        corner = AnnotationTextUtil::GetTextPosition(pModelView, pText, m.top, m.left);
    else
        DBG_WARN(L"不支持的定位类型", kAuthor, kDate);
    // From here on m_textPosition is the corner of the editor and no longer the point pressed;
    // OnEditorEventHandler places the widget from it.
    m_textPosition = corner;
    m_opDrawingTextEditor = RichTextEditWidget::Create(pView, pText, corner, width, height, true);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_opDrawingTextEditor, L"m_opDrawingTextEditor为空", kAuthor, kDate);
    m_opDrawingTextEditor->SetEditorHandler(std::make_unique<TextEditorHandler>(this));
    AddEventHandler();
    SwitchCanvasFlag(true);
}

// Registers one handler object for both mouse and camera events. A handler from an earlier editor
// is unregistered first, because the assignment below destroys it and the view must not keep a
// pointer to it.
void DrawingTextEditAction::AddEventHandler() {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空", kAuthor, kDate);
    if (m_opEventHandler) DeleteEventHandler();
    m_opEventHandler = NewOwnerPtr<TextEditorEventHandler>(this);
    if (IUiViewMouseEvent* pEvent = m_pCurrentView->GetUiViewMouseEvent()) pEvent->Add(m_opEventHandler.get());
    ICanvas* pCanvas = m_pCurrentView->GetCanvas();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空", kAuthor, kDate);
    if (ICameraChangedEvent* pEvent = pCanvas->GetCameraChangedEvent()) pEvent->Add(m_opEventHandler.get());
    if (m_opDrawingTextEditor) m_opDrawingTextEditor->SetParentMouseTracking(false);
}

// Only unregisters; the object stays in m_opEventHandler until AddEventHandler replaces it or the
// action ends. It has to run while m_pCurrentView is still the view the handler was added to.
void DrawingTextEditAction::DeleteEventHandler() {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空", kAuthor, kDate);
    if (IUiViewMouseEvent* pEvent = m_pCurrentView->GetUiViewMouseEvent()) pEvent->Delete(m_opEventHandler.get());
    ICanvas* pCanvas = m_pCurrentView->GetCanvas();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空", kAuthor, kDate);
    if (ICameraChangedEvent* pEvent = pCanvas->GetCameraChangedEvent()) pEvent->Delete(m_opEventHandler.get());
    if (m_opDrawingTextEditor) m_opDrawingTextEditor->SetParentMouseTracking(true);
}

// Recomputes the widget's place and pixel size after the view has moved or zoomed. The corner is
// projected to the work plane, a second point is set off from it by the editor's offset, and both
// are converted to screen positions whose differences give the size.
void DrawingTextEditAction::OnEditorEventHandler() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pUiDocumentViewMgr为空!", kAuthor, kDate);
    IUiView* pView = pManager->GetCurrentUiView();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空!", kAuthor, kDate);
    if (!m_opDrawingTextEditor) return;
    IModelView* pModelView = pView->GetModelView();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空!", kAuthor, kDate);
    IDocument* pDoc = pModelView->GetDocument();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空!", kAuthor, kDate);
    const Coordinate3d plane = AnnotationTextUtil::GetPlaneCoordinate(pModelView, pDoc);
    const Vector2d uv = AnnotationTextUtil::ProjectPointByWorkPlane(plane, m_textPosition);
    double dx = 0, dy = 0;
    m_opDrawingTextEditor->GetOffset(dx, dy);
    const Vector3d p1 = plane.GetWorldPoint(Vector3d(uv.X(), uv.Y(), 0));
    // The offset counts downwards while the plane's second axis counts upwards, hence the minus:
    // from (10,10) an offset of 4 by 2 gives (14,8).
    const Vector3d p2 = plane.GetWorldPoint(Vector3d(uv.X() + dx, uv.Y() - dy, 0));
    IUiView* pParentView = nullptr;
    IDrawingViewport* pViewport = nullptr;
    QWidget* pWidget = WindowWidget(pView, pParentView, pViewport, L"pParentView为空!", L"pWidget为空!");
    if (!pWidget) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float depth = 0;
    UiViewUtility::WorldPositionToScreenPosition(pView, pParentView, pViewport, p1, x1, y1, depth);
    UiViewUtility::WorldPositionToScreenPosition(pView, pParentView, pViewport, p2, x2, y2, depth);
    const QPoint mapped = pWidget->mapToParent(QPoint(x1, y1));
    // If the two points land on pixels (100,200) and (180,240), the editor becomes 80 by 40
    // pixels. The position is mapped into the parent of the window widget, while the size needs no
    // mapping.
    m_opDrawingTextEditor->UpdateGeometry(mapped.x(), mapped.y(), std::abs(x2 - x1), std::abs(y2 - y1));
    m_opDrawingTextEditor->Render();
}

// While a text is being edited, a click in the view ends the edit and does nothing else.
// m_mouseState is not set to 1 on that path, so the matching release is ignored and no new text is
// placed. Without a text the press starts a placement.
bool DrawingTextEditAction::OnLButtonDown(IUiView* pView, const Vector3d& point) {
    if (m_pText) {
        // FinishEdit can come back through OnTextEditFinish, which may clear m_pText and restart
        // the tool, so nothing after this call relies on the text.
        if (m_opDrawingTextEditor) m_opDrawingTextEditor->FinishEdit();
        // Finishing may have left the editor open (a code it refuses); it goes now.
        if (m_opDrawingTextEditor) {
            if (auto* pWidget = dynamic_cast<QWidget*>(m_opDrawingTextEditor.release())) pWidget->deleteLater();
        }
        return true;
    }
    EnablePanel(false);
    m_mouseState = 1;
    Vector3d projected;
    if (ProjectPositionOnWorkPlane(pView, point, projected)) m_textPosition = projected;
    return true;
}

bool DrawingTextEditAction::OnMovePoint(IUiView* pView, const Vector3d& point) {
    ActionBase::OnMovePoint(pView, point);
    // State 1 means the button went down and has not yet been released; in the idle state 0 and in
    // state 2, after the release, no rectangle is drawn.
    if (m_mouseState != 1 || !pView) return true;
    const Vector3d a = UiViewUtility::WorldPositionToScreenPosition(pView, m_textPosition);
    const Vector3d b = UiViewUtility::WorldPositionToScreenPosition(pView, point);
    // Compared in screen units, so the rectangle appears only once the pointer has really left the
    // point pressed.
    if (std::hypot(a.X() - b.X(), a.Y() - b.Y()) > Constants::LENGTH_EPS) DrawSelectRectangle(pView, point);
    UpdateView();
    return true;
}

// Returns the upper left corner of the dragged box, whichever way it was dragged, and its signed
// width and height along the view's axes. With a press at (10,10), a release at (16,13) gives
// (10,13), (16,7) gives (10,10), (4,13) gives the release itself, and (4,7) gives (4,10).
Vector3d DrawingTextEditAction::DragAnchor(const Vector3d& press, const Vector3d& release, const Vector3d& right,
                                           const Vector3d& up, double& width, double& height) {
    const Vector3d v = release - press;
    width = v.Dot(right);
    height = v.Dot(up);
    if (width > 0 && height > 0) return press + up * std::fabs(height);
    if (width > 0) return press;
    if (height > 0) return release;
    return press - right * std::fabs(width);
}

// Turns the press and release into a text and opens its editor. State 0 is refused because the
// press then belonged to the end of an edit. If the creation fails, the state stays 2 and m_pText
// stays null, so the next press starts over.
bool DrawingTextEditAction::OnLButtonUp(IUiView* pView, const Vector3d& point) {
    if (m_pText || m_mouseState == 0) return true;
    DBG_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView不应该为nullptr", kAuthor, kDate);
    DBG_WARN_AND_RETURN_UNLESS(pView->GetModelView(), false, L"pModelView不应该为nullptr", kAuthor, kDate);
    m_mouseState = 2;
    Vector3d release;
    if (!ProjectPositionOnWorkPlane(pView, point, release)) {
        ActionCancelled();
        return true;
    }
    // A click keeps the pressed point as anchor and a width and height of 0; CreateAnnotationText
    // then chooses the width itself.
    const bool click = (release - m_textPosition).Length() < Constants::LENGTH_EPS;
    ClearRectangle();
    UpdateView();
    IModelView* pModelView = pView->GetModelView();
    DBG_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView不应该为nullptr", kAuthor, kDate);
    IDocument* pDoc = pModelView->GetDocument();
    DBG_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc不应该为nullptr", kAuthor, kDate);
    double width = 0, height = 0;
    Vector3d anchor = m_textPosition;
    if (!click)
        anchor = DragAnchor(m_textPosition, release, pModelView->GetRightDirection().Normalized(),
                            pModelView->GetUpDirection().Normalized(), width, height);
    // A creation that failed before must not keep the document in its transaction.
    if (m_opTransaction) m_opTransaction->Rollback();
    m_opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建标注富文本"));
    if (!m_opTransaction || !m_opTransaction->IsStarted()) {
        m_opTransaction.Reset();
        DBG_WARN(L"IUserTransaction::Create()失败", kAuthor, kDate);
        return false;
    }
    // The sign of the drag is already spent in the anchor, so only the absolute sizes are passed
    // on.
    m_pText = CreateAnnotationText(pDoc, pModelView->GetElementId(), m_templateTextId, anchor, std::fabs(width),
                                   std::fabs(height), m_initialContent, click);
    if (!m_pText) {
        m_opTransaction->Rollback();
        m_opTransaction.Reset();
        DBG_WARN(L"m_pText不能为空", kAuthor, kDate);
        return false;
    }
    CreateTextEditor(pView, m_pText, false);
    m_mouseState = 0;
    SetCursorType(m_savedCursor);
    return true;
}

// Builds the text from the template whose id comes in as ownerId: its style parameter names the
// text style, its customizer gives the frame settings. Any missing piece returns null, and
// OnLButtonUp then rolls back, which also undoes a style already added.
IAnnotationRichText* DrawingTextEditAction::CreateAnnotationText(IDocument* pDocument, const ElementId& modelViewId,
                                                                 const ElementId& ownerId, const Vector3d& anchor,
                                                                 double width, double, const std::wstring& content,
                                                                 bool click) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument为空", kAuthor, kDate);
    IElement* pOwner = pDocument->GetElement(ownerId);
    DBG_WARN_AND_RETURN_UNLESS(pOwner, nullptr, L"pOwnerElement为空", kAuthor, kDate);
    std::unique_ptr<AnnotationTextParameterBehavior> opBehavior = AnnotationTextUtil::GetParameterBehavior(pOwner);
    auto* pCustomizer =
        opBehavior ? dynamic_cast<TextParametersCustomizer*>(opBehavior->GetParametersCustomizer()) : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(pCustomizer, nullptr, L"参数行为为空", kAuthor, kDate);
    TextStyleManager* pStyles = TextStyleManager::Get(pDocument);
    DBG_WARN_AND_RETURN_UNLESS(pStyles, nullptr, L"pTextStyleManager为空", kAuthor, kDate);
    OwnerPtr<IParameter> opStyleParameter = opBehavior->GetParameterByUid(GetParamDef_RichTextStyleBuiltInParameter());
    DBG_WARN_AND_RETURN_UNLESS(IParameter::IsValidParameter(opStyleParameter), nullptr, L"opTextStyleParam参数非法",
                               kAuthor, kDate);
    IObject* pCustomData = opStyleParameter->GetCustomData();
    DBG_WARN_AND_RETURN_UNLESS(pCustomData, nullptr, L"pParameterCustomData为空", kAuthor, kDate);
    auto* pStyleData = dynamic_cast<ITextStyleCustomData*>(pCustomData);
    DBG_WARN_AND_RETURN_UNLESS(pStyleData, nullptr, L"pTextStyleCustomData为空", kAuthor, kDate);
    TextStyle* pStyle = pStyles->GetTextStyle(pStyleData->GetTextStyleId());
    DBG_WARN_AND_RETURN_UNLESS(pStyle, nullptr, L"pTextStyle为空", kAuthor, kDate);
    // The text gets its own copy of the style data, and it is the owner element of this copy, not
    // the template, that goes into the input.
    TextStyle* pOwnStyle = TextStyle::Create(pDocument, pStyle->GetData());
    DBG_WARN_AND_RETURN_UNLESS(pOwnStyle, nullptr, L"pTextOwnerStyle为空", kAuthor, kDate);
    ITextGraphicsStyleManager* pGraphicsStyles = ITextGraphicsStyleManager::Get(pDocument);
    DBG_WARN_AND_RETURN_UNLESS(pGraphicsStyles, nullptr, L"pTextGraphicsStyleManager为空", kAuthor, kDate);
    pGraphicsStyles->AddTextStyle(pOwnStyle);
    AnnotationTextInput input;
    input.pDocument = pDocument;
    input.modelViewId = modelViewId;
    input.ownerId = pOwnStyle->GetOwnerElementId();
    auto* pModelView = dynamic_cast<IModelView*>(pDocument->GetElement(modelViewId));
    DBG_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空", kAuthor, kDate);
    const double scale = pModelView->GetViewScale();
    const double fontHeight = std::fabs(pOwnStyle->GetFontHeight());
    input.height = fontHeight;
    // A dragged width is a model length and is multiplied by the view scale: 3 at a scale of 100
    // becomes 300. A click has no width, so the font height serves as the starting width, together
    // with fit type 0 in place of 1.
    input.areaWidth = click ? fontHeight : std::fabs(width * scale);
    input.frameGap = pCustomizer->GetFrameGap();
    input.frameVisible = pCustomizer->GetFrameVisible();
    input.content = content;
    input.widthFactor = pOwnStyle->GetWidthFactor();
    input.fitType = click ? 0 : 1;
    IAnnotationRichText* pText = IAnnotationRichText::Create(input, false);
    if (!pText) return nullptr;
    Vector3d position = AdjustPositionByCaxaEditor(pText, anchor, scale);
    // Moves the text left and up by the frame gap, so the frame lies outside the chosen corner and
    // the content starts at it.
    position.Set(position.X() - input.frameGap / scale, position.Y() + input.frameGap / scale, position.Z());
    pText->SetPosition(position);
    return pText;
}

// Converts an upper left corner into the point the positioning types refer to: type 1 goes to the
// middle, type 2 to the far side, and vertical shifts run downwards. For a scaled size of 2 by 1
// and a corner at (10,10), horizontal 1 and vertical 2 give (11,9). Types outside 0 to 2 return
// the corner unchanged.
Vector3d DrawingTextEditAction::AdjustPositionByCaxaEditor(const IAnnotationRichText* pText, const Vector3d& corner,
                                                           double scale) {
    DBG_WARN_AND_RETURN_UNLESS(pText, corner, L"pText不应该为nullptr", kAuthor, kDate);
    const int horizontal = pText->GetHorizontalPositioningType();
    const int vertical = pText->GetVerticalPositioningType();
    if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
        DBG_WARN(L"不支持的定位类型", kAuthor, kDate);
        return corner;
    }
    const double w = pText->GetWidth() / scale;
    const double h = pText->GetHeight() / scale;
    const double dx = horizontal == 1 ? w / 2 : horizontal == 2 ? w : 0;
    const double dy = vertical == 1 ? -h / 2 : vertical == 2 ? -h : 0;
    return Vector3d(corner.X() + dx, corner.Y() + dy, corner.Z());
}

void DrawingTextEditAction::DrawSelectRectangle(IUiView* pView, const Vector3d& point) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pView, L"不应该传入空的UiView", kAuthor, kDate);
    IDocument* pDoc = pView->GetUiDocument() ? pView->GetUiDocument()->GetDbDocument() : nullptr;
    if (!pDoc) return;
    // One element serves the whole drag: the first move creates it, later moves find it by id and
    // just replace its shape, until ClearRectangle deletes it.
    auto* pElement = dynamic_cast<IPureGraphicsElement*>(pDoc->GetElement(m_rectangleSelectID));
    if (!pElement) {
        pElement = IPureGraphicsElement::Create(pDoc, 1, true);
        DBG_WARN_AND_RETURN_VOID_UNLESS(pElement, L"PureGraphicsElement创建失败", kAuthor, kDate);
    }
    m_rectangleSelectID = pElement->GetElementId();
    pElement->SetViewId(pView->GetModelViewId());
    OwnerPtr<IGraphicsElementShape> opShape = CreateSelectRectangleGrep(pView, point);
    if (!opShape) return;
    IGraphicsElementShapeBehavior* pBehavior = pElement->GetShapeBehavior();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pBehavior, L"pGraphicsElementShapeBehavior为空", kAuthor, kDate);
    pBehavior->SetGraphicsElementShape(std::move(opShape));
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    if (pShape && pShape->IsElementTransient()) UpdateView();
    else DBG_WARN(L"VkpRenderMgr::DrawTmpGrep() 中，IGraphicsElementShape::IsElementTransient() 必须返回 true", kAuthor, kDate);
}

// Builds the outline from the camera's axes, so it looks upright on screen however the view is
// turned. Both drag points are moved along their view rays onto one plane facing the camera
// through (0,0,point.Z), otherwise the four corners might not be coplanar.
OwnerPtr<IGraphicsElementShape> DrawingTextEditAction::CreateSelectRectangleGrep(IUiView* pView, const Vector3d& point) {
    DBG_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pCurrentView为空", kAuthor, kDate);
    ICanvas* pCanvas = pView->GetCanvas();
    DBG_WARN_AND_RETURN_UNLESS(pCanvas, nullptr, L"pCanvas为空", kAuthor, kDate);
    ICamera* pCamera = pCanvas->GetCamera();
    DBG_WARN_AND_RETURN_UNLESS(pCamera, nullptr, L"pCamera为空", kAuthor, kDate);
    const Vector3d x = pCamera->GetDirection().Cross(pCamera->GetUpDirection()).Normalized();
    const Vector3d y = pCamera->GetUpDirection();
    const Vector3d origin(0, 0, point.Z());
    const Vector3d normal = x.Cross(y).Normalized();
    auto onPlane = [&](const Vector3d& p) {
        const Ray3d ray = UiViewUtility::WorldPositionToWorldRay(pView, p);
        const double along = ray.direction.Dot(normal);
        // A ray almost parallel to the plane would make the division below blow up; such a point
        // is used as it is.
        if (std::fabs(along) < 1e-12) return p;
        return ray.origin + ray.direction * ((origin - ray.origin).Dot(normal) / along);
    };
    const Vector3d c1 = onPlane(m_textPosition);
    const Vector3d c2 = onPlane(point);
    const Vector3d d = c2 - c1;
    // Splits the diagonal into its parts along x and y. In camera axes, from (0,0) to (5,3), the
    // corners are (0,0), (5,0), (5,3) and (0,3); the modulo in the loop closes the last side back
    // to the first.
    const Vector3d corners[4] = {c1, c1 + x * x.Dot(d), c2, c1 + y * y.Dot(d)};
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(6);
    for (int i = 0; i < 4; ++i) {
        OwnerPtr<ILine3d> opLine = ILine3d::Create(corners[i], corners[(i + 1) % 4]);
        if (opLine) opShape->AddChild(IGraphicsCurve3d::Create(opLine.get()));
    }
    return opShape;
}

void DrawingTextEditAction::ClearRectangle() {
    if (!m_rectangleSelectID.IsValid()) return;
    SetCursorType(m_savedCursor);
    IDocument* pDoc = ActionDocument();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"若没有pDoc，则m_rectangleSelectID对应的Element创建不出来，所以不用处理。",
                                    kAuthor, kDate);
    // The id is forgotten only after a successful deletion, so a later call tries again.
    if (pDoc->DeleteElement(m_rectangleSelectID)) m_rectangleSelectID = ElementId();
}

// A null text leaves the selection empty, which is what follows when an edited text has been
// deleted for having no content.
void DrawingTextEditAction::UpdateSelection(IDocument* pDocument, IAnnotationRichText* pText) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空", kAuthor, kDate);
    ISelection* pSelection = ISelection::Get();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pSelection, L"pSelection为空", kAuthor, kDate);
    pSelection->Clear(pDocument);
    if (!pText) return;
    OwnerPtr<IGraphicsNodeReference> opReference =
        IGraphicsNodeReference::CreateGraphicsElementShapeReference(pText->GetElementId());
    if (opReference) pSelection->AddGraphicsNodeReference(*opReference);
}

// Closes the edit. The canvas flag and the event handler go first, so no view event moves the
// editor while the document changes. Content is stored and committed; empty content deletes the
// text, even an existing one in edit mode, and commits that deletion.
void DrawingTextEditAction::OnTextEditFinish(const std::wstring& content) {
    m_mouseState = 0;
    SwitchCanvasFlag(false);
    DeleteEventHandler();
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pCurrentView, L"m_pCurrentView为空", kAuthor, kDate);
    IUiDocument* pUiDoc = m_pCurrentView->GetUiDocument();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空", kAuthor, kDate);
    IDocument* pDoc = pUiDoc->GetDbDocument();
    DBG_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空", kAuthor, kDate);
    if (!content.empty()) {
        DBG_WARN_AND_RETURN_VOID_UNLESS(m_pText, L"m_pText为空", kAuthor, kDate);
        m_pText->SetContent(content);
        if (m_opTransaction) {
            // The frame margin is brought up to date before the commit, so it lands in the same
            // transaction as the new content.
            AnnotationTextUtil::UpdateTextAreaFrameMargin(pDoc, m_pText,
                                                          AnnotationTextUtil::GetTextFrameMarginByParameter(m_pText));
            JournalUtils::RecordCommandExtraParameter(kContentKey, CommandParameterValue(content));
            SetElementIsVisible(m_pText, true);
            m_opTransaction->Commit();
            m_opTransaction.Reset();
        }
    } else if (m_opTransaction) {
        DBG_WARN_AND_RETURN_VOID_UNLESS(m_pText, L"m_pText指针为空", kAuthor, kDate);
        pDoc->DeleteElement(m_pText->GetElementId());
        m_pText = nullptr;
        // The journal gets a single space, not an empty string; InitAction takes an empty initial
        // content as nothing to apply.
        JournalUtils::RecordCommandExtraParameter(kContentKey, CommandParameterValue(std::wstring(L" ")));
        m_opTransaction->Commit();
        m_opTransaction.Reset();
    }
    UpdateView();
    if (m_editMode) {
        // m_pText is null here if the text was deleted above.
        UpdateSelection(pDoc, m_pText);
        EnablePanel(true);
        MarkFinishStatus(AFS_Finished);
        return;
    }
    // The finished text now belongs to the document. The pointer has to be cleared before the
    // restart, or the next press would be taken as the end of an edit.
    m_pText = nullptr;
    InitAction(m_pCurrentView);
}

// Undoes the session in either mode. An edited text is selected again, while in create mode the
// panel is detached from the template. The transaction is rolled back before the editor widget is
// closed.
void DrawingTextEditAction::ActionCancelled() {
    SwitchCanvasFlag(false);
    if (m_opEventHandler) DeleteEventHandler();
    EnablePanel(true);
    if (m_editMode) {
        if (m_pText) UpdateSelection(ActionDocument(), m_pText);
    } else {
        PointPanelAt(ElementId());
    }
    if (m_opTransaction) {
        if (m_pText && m_editMode) SetElementIsVisible(m_pText, true);
        m_opTransaction->Rollback();
        m_opTransaction.Reset();
    }
    // A text placed in create mode went with the rollback.
    if (!m_editMode) m_pText = nullptr;
    if (m_opDrawingTextEditor) {
        // Ownership passes to Qt: the widget is hidden now but destroyed only in the event loop,
        // as this call may come from the editor's own cancel callback.
        if (auto* pWidget = dynamic_cast<QWidget*>(m_opDrawingTextEditor.release())) {
            pWidget->close();
            pWidget->deleteLater();
        }
    }
    UpdateView();
    MarkFinishStatus(AFS_Cancelled);
}

// Stops hotkeys while the tool is active, so typed keys neither trigger commands nor reach the
// action. It is registered in InitAction and removed in the destructor, and thus also applies
// before an editor is open. Other events are left alone by returning false.
bool DrawingTextEditAction::onEvent(ryx::NotificationCenterEventArgs* pArgs) {
    DBG_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空", kAuthor, kDate);
    auto* pHotkeys = dynamic_cast<ryx::HotkeysEventArgs*>(pArgs);
    if (!pHotkeys) return false;
    pHotkeys->m_bTriggerHotkey = false;
    pHotkeys->m_bPassToAction = false;
    return true;
}

}  // namespace tfam
