/*
 * Keeps the open UI documents, the views each of them owns and the one current view, and announces
 * changes to them through lists of handlers. The view manager is the hub: opening, activating and
 * closing run through it, with events raised in a fixed order around each change of its
 * current-view pointer. One database document can have several UI documents, and closing the last
 * of them closes it too. The rest holds process-wide selection, highlight and notification lists
 * and converts between world units and window pixels. Raw pointers handed out stay owned by the
 * manager or the UI document.
 */
#include <algorithm>
#include <cmath>

#include "../services/HostCalls.h"
#include "UiState.h"
#include "vexa/CommonDialog.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/ReferenceElements.h"
#include "vexa/ZmModelViewUtil.h"
#include "vexa/Ui.h"

#include <QApplication>
#include <QWidget>

#include "vexa/ModelElements.h"

namespace vexa {

UiState& UiState::Instance() {
    // Allocated once and not deleted, so the state is still usable while other static objects are
    // destroyed at exit.
    static UiState* s_state = new UiState();
    return *s_state;
}

namespace {
int NextUiId() {
    // One counter serves both views and UI documents: if a UI document takes 1 and its first view
    // 2, the next UI document gets 3. An id is not handed out again after its object is gone.
    static int s_next = 1;
    return s_next++;
}

}  // namespace

bool IUiViewEvent::Add(IUiViewEventHandler* pHandler) { return weak_list::Add(m_handlers, pHandler); }
bool IUiViewEvent::Delete(IUiViewEventHandler* pHandler) { return weak_list::Delete(m_handlers, pHandler); }
void IUiViewEvent::Emit(IUiViewEventArgs* pArgs) { weak_list::Emit(m_handlers, pArgs); }
std::vector<IUiViewEventHandler*> IUiViewEvent::GetHandlers() const { return weak_list::Live(m_handlers); }

bool IUiDocumentEvent::Add(IUiDocumentEventHandler* pHandler) { return weak_list::Add(m_handlers, pHandler); }
bool IUiDocumentEvent::Delete(IUiDocumentEventHandler* pHandler) { return weak_list::Delete(m_handlers, pHandler); }
void IUiDocumentEvent::Emit(IUiDocumentEventArgs* pArgs) { weak_list::Emit(m_handlers, pArgs); }
std::vector<IUiDocumentEventHandler*> IUiDocumentEvent::GetHandlers() const { return weak_list::Live(m_handlers); }

bool IUiViewMouseEvent::Add(IUiViewMouseEventHandler* pHandler) { return weak_list::Add(m_handlers, pHandler); }
bool IUiViewMouseEvent::Delete(IUiViewMouseEventHandler* pHandler) { return weak_list::Delete(m_handlers, pHandler); }
void IUiViewMouseEvent::Emit(IUiViewMouseEventArgs* pArgs) { weak_list::Emit(m_handlers, pArgs); }
std::vector<IUiViewMouseEventHandler*> IUiViewMouseEvent::GetHandlers() const { return weak_list::Live(m_handlers); }
// The list stores weak pointers, so a handler that was destroyed without being deleted from the
// list leaves a dead entry, and those are counted here.
int IUiViewMouseEvent::CountDestroyedEntries() const {
    return static_cast<int>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                          [](const WeakPtr<IUiViewMouseEventHandler>& w) { return !w.IsAlive(); }));
}

// The model view's id is stored beside the pointer because it has to outlast the model view:
// IsViewGone compares the two later on.
IUiView::IUiView(IUiDocument* pUiDocument, IModelView* pModelView)
    : m_pUiDocument(pUiDocument), m_pModelView(pModelView),
      m_modelViewId(pModelView ? pModelView->GetElementId() : ElementId()), m_id(NextUiId()) {
    // The canvas starts where the model view looks from; the user moves it from there.
    if (!pModelView) return;
    ICamera* pCamera = m_canvas.GetCamera();
    pCamera->Set(pModelView->GetOrigin(), pModelView->GetViewDirection(), pModelView->GetUpDirection());
    pCamera->SetCameraType(pModelView->GetCamera().perspective ? CT_Perspective : CT_Orthographic);
}

// The view deletes its widget itself although the widget also has a Qt parent; the deletion takes
// it out of the parent's children. A view that was never asked for a widget deletes null, which
// does nothing.
IUiView::~IUiView() { delete m_pWidget.data(); }

namespace {
// The window's size: the canvas's height in pixels, 1.5 times as wide.
QSize WindowSize(IUiView* pView) {
    // A missing canvas or a height of 0 falls back to 1000 pixels, which gives 1500 x 1000.
    // Multiplying before the integer division keeps the odd pixel: a height of 801 gives a width
    // of 1201, not 1200.
    ICanvas* pCanvas = pView->GetCanvas();
    const int height = pCanvas && pCanvas->GetHeightInPixels() > 0 ? pCanvas->GetHeightInPixels() : 1000;
    return QSize(height * 3 / 2, height);
}
}  // namespace

namespace {
// Asked again for each new widget, not cached. While it is null no new widget can be made, and
// GetWindowId falls back to the view's id.
QWidget* (*s_windowParent)() = nullptr;
}  // namespace

void IUiView::SetWindowParentProvider(QWidget* (*provider)()) { s_windowParent = provider; }

// Makes the widget on the first request and returns the same one afterwards. Without a parent
// window it returns null and stores nothing, so a later call can still succeed once a parent is
// available.
QWidget* IUiView::GetQWidget() {
    if (m_pWidget) return m_pWidget;
    QWidget* pParent = s_windowParent ? s_windowParent() : nullptr;
    if (!pParent) return nullptr;
    m_pWidget = new QWidget(pParent);
    m_pWidget->setObjectName(QStringLiteral("UiView%1").arg(m_id));
    // WorldPositionToScreenPosition measures from the centre of this same WindowSize, so a pixel
    // computed there falls on the matching place in the widget. The two must go on using one size.
    m_pWidget->setGeometry(QRect(QPoint(0, 0), WindowSize(this)));
    m_pWidget->setFocusPolicy(Qt::ClickFocus);
    m_pWidget->show();
    // Shown and active, so that widgets over the view take the keyboard focus.
    if (!pParent->isVisible()) pParent->show();
    QApplication::setActiveWindow(pParent);
    return m_pWidget;
}

// Asking for the id creates the widget if possible, and winId() makes Qt give it a native window.
// Without a parent window the view's own id stands in, so the value can change once a parent
// becomes available.
uintptr_t IUiView::GetWindowId() {
    QWidget* pWidget = GetQWidget();
    return pWidget ? static_cast<uintptr_t>(pWidget->winId()) : static_cast<uintptr_t>(m_id);
}

QWidget* UiViewWidget(IUiView* pView) { return pView ? pView->GetQWidget() : nullptr; }

IUiDocument::IUiDocument(IDocument* pDocument) : m_pDocument(pDocument), m_id(NextUiId()) {}

// Returns a snapshot in the order in which the views were added. UpdateView deletes views while it
// loops, which would invalidate iterators into m_views but leaves the snapshot intact; the pointer
// of a deleted view must not be used again.
std::vector<IUiView*> IUiDocument::GetAllUiViews() const {
    std::vector<IUiView*> views;
    for (const auto& v : m_views) views.push_back(v.get());
    return views;
}

IUiView* IUiDocument::CreateUiView(IModelView* pModelView) { return AddUiView(NewOwnerPtr<IUiView>(this, pModelView)); }

// Takes over ownership. The returned pointer stays valid when the vector grows, since only the
// owner pointers move and not the views.
IUiView* IUiDocument::AddUiView(OwnerPtr<IUiView> opView) {
    m_views.push_back(std::move(opView));
    return m_views.back().get();
}

namespace {
// A null model view alone is not enough: the view must also have recorded a valid id. That
// separates a model view that has vanished since from a view that was made with none.
bool IsViewGone(const IUiView* pView) { return !pView->GetModelView() && pView->GetModelViewId().IsValid(); }
}  // namespace

// Drops the views whose model view is gone and redraws the others. The current view is dealt with
// first, because it may only be deleted once another view has taken its place.
void IUiDocument::UpdateView(bool force) {
    ++m_updateViewCount;
    if (force) ++m_forcedUpdateViewCount;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pCurrent = pManager ? pManager->GetCurrentUiView() : nullptr;
    if (pCurrent && pCurrent->GetUiDocument() == this && IsViewGone(pCurrent)) {
        HandOverCurrentView(*pManager);
        // Read again because the hand-over may have made another view current, and the loop spares
        // whichever is current now. If the old view found a successor it is deleted below; if it
        // found none it stays, and is refreshed like the others.
        pCurrent = pManager->GetCurrentUiView();
    }
    for (IUiView* pView : GetAllUiViews()) {
        if (IsViewGone(pView) && pView != pCurrent) {
            if (pManager && pManager->GetUiViewEvent()) {
                // Sent while the view is still alive and listed, so that handlers can let go of it
                // before DeleteUiView destroys it.
                IUiViewEventArgs args(UiViewEvent_Destroying, pView);
                pManager->GetUiViewEvent()->Emit(&args);
            }
            DeleteUiView(pView);
            continue;
        }
        ICanvas* pCanvas = pView->GetCanvas();
        if (!pCanvas) continue;
        if (force) pCanvas->Update(true);
        pCanvas->Refresh();
    }
}

// Redraws only. Unlike UpdateView it neither deletes nor replaces a view whose model view is gone.
void IUiDocument::RefreshViews() {
    ++m_refreshViewsCount;
    for (IUiView* pView : GetAllUiViews())
        if (ICanvas* pCanvas = pView->GetCanvas()) pCanvas->Refresh();
}

void IUiDocument::HandOverCurrentView(IUiDocumentViewManager& manager) {
    // Another open view of the document, else a view of its first model view.
    for (IUiView* pView : GetAllUiViews()) {
        if (IsViewGone(pView)) continue;
        manager.ActivateUiView(pView);
        return;
    }
    // Reached when each listed view is gone. None of them can match the model view in OpenUiView,
    // so a new view is made and activated there. If the document has no model view left, or
    // opening views is switched off, the current view stays as it was.
    const std::vector<IModelView*> views = m_pDocument ? m_pDocument->GetModelViews() : std::vector<IModelView*>();
    if (!views.empty()) manager.OpenUiView(GetId(), views.front()->GetElementId(), L"", 0);
}

// Erasing the owner pointer destroys the view; false means that this UI document does not own it.
// No event is raised and the current view is not looked at here, so the caller has to see to both
// first, as UpdateView does.
bool IUiDocument::DeleteUiView(IUiView* pView) {
    auto it = std::find_if(m_views.begin(), m_views.end(), [&](const auto& v) { return v.get() == pView; });
    if (it == m_views.end()) return false;
    m_views.erase(it);
    return true;
}

namespace {
// The first call creates the manager and registers the closing callback, exactly once. The
// callback keeps the raw pointer, which stays valid because the manager is not deleted.
IUiDocumentViewManager* Manager() {
    static IUiDocumentViewManager* s_mgr = [] {
        auto* p = new IUiDocumentViewManager();
        IDocumentManager::Get()->SetDocumentClosingCallback([p](IDocument* pDocument) { p->OnDocumentClosing(pDocument); });
        return p;
    }();
    return s_mgr;
}
}  // namespace

IUiDocumentViewManager* IUiDocumentViewManager::Get() {
    // Called even when the manager is withheld, so that the closing callback is in place and UI
    // documents still go with their document while callers get null.
    IUiDocumentViewManager* pManager = Manager();
    return UiState::Instance().uiDocumentViewManagerAvailable ? pManager : nullptr;
}

IUiDocument* IUiDocumentViewManager::GetUiDocumentById(int id) const {
    for (const auto& d : m_uiDocuments)
        if (d->GetId() == id) return d.get();
    return nullptr;
}

// Shows a model view, reusing a view of it that is already open in this UI document. Returns null
// for an unknown UI document, when opening is switched off, or when the id does not lead to a
// model view. The tag applies to a new view only; a reused one keeps the tag and default command
// it has.
IUiView* IUiDocumentViewManager::OpenUiView(int uiDocumentId, const ElementId& modelViewId, const std::wstring& tag,
                                            int) {
    IUiDocument* pUiDocument = GetUiDocumentById(uiDocumentId);
    if (!pUiDocument || !m_canOpenViews) return nullptr;
    auto* pModelView = dynamic_cast<IModelView*>(pUiDocument->GetDbDocument()->GetElement(modelViewId));
    if (!pModelView) return nullptr;
    for (IUiView* pOpen : pUiDocument->GetAllUiViews()) {
        if (pOpen->GetModelView() != pModelView) continue;
        ActivateUiView(pOpen);
        return pOpen;
    }
    IUiView* pView = CreateUiView(pUiDocument, pModelView);
    // Command and tag are set before the activation, so handlers of the Activated event can read
    // them. Handlers of Created, raised inside CreateUiView, run before they are set.
    pView->SetDefaultCommandId(m_defaultCommandId);
    pView->SetTag(tag);
    ActivateUiView(pView);
    return pView;
}

// Goes back to the view that was last active in the document, else to the first one listed. A UI
// document without views cannot be activated and gives false.
bool IUiDocumentViewManager::ActivateUiDocument(int uiDocumentId, int) {
    IUiDocument* pUiDocument = GetUiDocumentById(uiDocumentId);
    if (!pUiDocument) return false;
    IUiView* pView = pUiDocument->GetLastActiveUiView();
    if (!pView) {
        const std::vector<IUiView*> views = pUiDocument->GetAllUiViews();
        if (views.empty()) return false;
        pView = views.front();
    }
    return ActivateUiView(pView);
}

// The mark keeps CloseUiDocument from asking the document manager to close a document that is
// already closing. The loop ends because each pass removes the UI document it found. Restoring the
// former mark instead of clearing it keeps an outer close intact when one document closes during
// another's.
void IUiDocumentViewManager::OnDocumentClosing(IDocument* pDocument) {
    const IDocument* pWasClosing = m_pClosingDocument;
    m_pClosingDocument = pDocument;
    while (IUiDocument* pUiDocument = GetUiDocumentByDocument(pDocument)) CloseUiDocument(pUiDocument);
    m_pClosingDocument = pWasClosing;
}

// Does not look for an existing UI document: two calls for one document make two windows on it.
// PrepareUiForNewDocument searches first for that reason.
IUiDocument* IUiDocumentViewManager::CreateUiDocument(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    m_uiDocuments.push_back(NewOwnerPtr<IUiDocument>(pDocument));
    return m_uiDocuments.back().get();
}

namespace {

// Tells whether the close may go on. A document with a path that is not read-only is saved in
// place; any other asks for a path, and an empty answer stops the close without a message. After a
// failed save the notice appears and the changes stay in the open document.
bool SaveBeforeClosing(IDocument* pDocument) {
    bool written = false;
    DocumentSaveResult result;
    if (pDocument->HasFilePath() && !pDocument->IsReadOnly()) {
        if (pDocument->Save(written, result)) return true;
    } else {
        const std::wstring path = UiCommonDialog::ShowSaveFileDialog(
            L"保存文档", FileSystem::GetWorkingDirPath(), L"族文件(*.fmx)", pDocument->GetName() + L".fmx");
        if (path.empty()) return false;
        if (pDocument->SaveAs(path, written, result)) return true;
    }
    UiCommonDialog::ShowMessageBox(L"保存文档", L"“" + pDocument->GetName() + L"”未能保存，文档没有关闭。",
                                   MessageBoxButtons::Notice);
    return false;
}

}  // namespace

// Asks and, on Yes, saves, but closes nothing. CloseUiDocument asks nothing, so a caller that
// wants the question has to come here first.
bool IUiDocumentViewManager::CanCloseUiDocument(int uiDocumentId) {
    IUiDocument* pUiDocument = GetUiDocumentById(uiDocumentId);
    if (!pUiDocument) return false;
    IDocument* pDocument = pUiDocument->GetDbDocument();
    if (!pDocument) return true;
    // Tested before the question is shown, so a busy document refuses without bothering the user.
    if (pDocument->IsBusyA() || pDocument->IsBusyC()) return false;
    const auto windows = std::count_if(m_uiDocuments.begin(), m_uiDocuments.end(),
                                       [&](const auto& d) { return d->GetDbDocument() == pDocument; });
    // The question is put only for the last window on a modified document. With two windows open
    // the first may go without asking, since the document and its changes stay open in the other.
    if (windows > 1 || !pDocument->IsModified()) return true;
    const int answer = UiCommonDialog::ShowMessageBox(
        L"关闭文档", L"“" + pDocument->GetName() + L"”已修改，是否在关闭前保存？", MessageBoxButtons::YesNoCancel);
    if (answer == MessageBoxResult::No) return true;
    // Any answer other than Yes or No, such as Cancel, keeps the document open.
    if (answer != MessageBoxResult::Yes) return false;
    return SaveBeforeClosing(pDocument);
}

bool IUiDocumentViewManager::CloseUiDocument(int uiDocumentId) {
    IUiDocument* pUiDocument = GetUiDocumentById(uiDocumentId);
    return pUiDocument && CloseUiDocument(pUiDocument);
}

// Closes without asking or saving. PreClose and the tool event go out first, while the UI
// document, its views and the current view are intact; then the current view is deactivated, each
// view is announced as Destroying, and only after that is the UI document erased.
bool IUiDocumentViewManager::CloseUiDocument(IUiDocument* pUiDocument) {
    auto owns = [&](const auto& d) { return d.get() == pUiDocument; };
    // The pointer is only compared here, not followed, so one that is no longer in the list gives
    // false before anything reads it.
    if (std::none_of(m_uiDocuments.begin(), m_uiDocuments.end(), owns)) return false;
    if (m_hasDocumentEvent) {
        IUiDocumentEventArgs args(UiDocumentEvent_PreClose, pUiDocument);
        m_documentEvent.Emit(&args);
    }
    UiToolEvent::Emit({UiToolEvent_UiDocumentClosing, pUiDocument, nullptr});
    // Remembered now, because the current view is cleared below and the UI document no longer
    // exists when a successor is chosen.
    const bool heldCurrent = m_pCurrentView && m_pCurrentView->GetUiDocument() == pUiDocument;
    if (heldCurrent) {
        IUiViewEventArgs args(UiViewEvent_Deactivated, m_pCurrentView);
        m_viewEvent.Emit(&args);
        // Cleared after the Deactivated event, so that handlers can still ask for the current
        // view, and before the erase, so that it does not point to a destroyed view.
        m_pCurrentView = nullptr;
    }
    for (IUiView* pView : pUiDocument->GetAllUiViews()) {
        IUiViewEventArgs args(UiViewEvent_Destroying, pView);
        m_viewEvent.Emit(&args);
    }
    // Fetched before the erase, which destroys the UI document and its views.
    IDocument* pDocument = pUiDocument->GetDbDocument();
    m_uiDocuments.erase(std::find_if(m_uiDocuments.begin(), m_uiDocuments.end(), owns));
    // The database document is closed only when no other UI document shows it and it is not the
    // one already closing. Should the close call back into OnDocumentClosing, the loop there finds
    // nothing, since the UI document has left the list.
    if (pDocument != m_pClosingDocument && !GetUiDocumentByDocument(pDocument))
        IDocumentManager::Get()->CloseDocument(pDocument);
    // A document closing as a whole hands the current view to nobody; its other windows go too.
    if (heldCurrent && !m_pClosingDocument) ActivateMostRecentUiDocument();
    return true;
}

// The highest activation stamp wins: with 4, 7 and 2 it is the second document. Among equal stamps
// >= favours the one later in the list. UI documents without views are passed over, as
// ActivateUiDocument would refuse them.
void IUiDocumentViewManager::ActivateMostRecentUiDocument() {
    IUiDocument* pNext = nullptr;
    for (const auto& d : m_uiDocuments)
        if (!d->GetAllUiViews().empty() && (!pNext || d->m_lastActivation >= pNext->m_lastActivation)) pNext = d.get();
    if (pNext) ActivateUiDocument(pNext->GetId(), -1);
}

std::vector<IUiDocument*> IUiDocumentViewManager::GetAllUiDocuments() const {
    std::vector<IUiDocument*> docs;
    for (const auto& d : m_uiDocuments) docs.push_back(d.get());
    return docs;
}

// Gives the earliest in the list when several UI documents show the same document.
IUiDocument* IUiDocumentViewManager::GetUiDocumentByDocument(const IDocument* pDocument) const {
    for (const auto& d : m_uiDocuments)
        if (d->GetDbDocument() == pDocument) return d.get();
    return nullptr;
}

IUiDocument* IUiDocumentViewManager::GetUiDocumentByFamilyName(const std::wstring& familyName) const {
    for (const auto& d : m_uiDocuments) {
        const IDocument* pDocument = d->GetDbDocument();
        if (pDocument && pDocument->IsFamilyDocument() && pDocument->GetName() == familyName) return d.get();
    }
    return nullptr;
}

IUiView* IUiDocumentViewManager::CreateUiView(IUiDocument* pUiDocument, IModelView* pModelView) {
    if (!pUiDocument) return nullptr;
    // Handlers hear of the view while it is being made: its UI document does not list it yet.
    OwnerPtr<IUiView> opView = NewOwnerPtr<IUiView>(pUiDocument, pModelView);
    IUiViewEventArgs args(UiViewEvent_Created, opView.get());
    m_viewEvent.Emit(&args);
    // Only the owner pointer moves, so a pointer that a handler kept from the Created event stays
    // good.
    return pUiDocument->AddUiView(std::move(opView));
}

// Tells handlers in this order: ViewSwitching, Deactivated for the old view, then with the new
// view already current the document's Activated, the view's Activated, and ViewSwitched. The two
// switch events are left out when no view was current before. Activating the current view again
// returns true and raises nothing.
bool IUiDocumentViewManager::ActivateUiView(IUiView* pView, bool) {
    if (!pView) return false;
    if (m_pCurrentView == pView) return true;
    // Taken before the pointer changes, so that a move between two views of one UI document raises
    // no document event.
    IUiDocument* pWasCurrent = GetCurrentUiDocument();
    const bool switching = m_pCurrentView != nullptr;
    if (switching) UiToolEvent::Emit({UiToolEvent_ViewSwitching, pView->GetUiDocument(), pView});
    if (m_pCurrentView) {
        IUiViewEventArgs args(UiViewEvent_Deactivated, m_pCurrentView);
        m_viewEvent.Emit(&args);
    }
    m_pCurrentView = pView;
    IUiDocument* pUiDocument = pView->GetUiDocument();
    if (pUiDocument) {
        // The last active view serves ActivateUiDocument, the stamp ActivateMostRecentUiDocument.
        // Going from a first document to a second and back stamps 1, 2 and 3, leaving the first
        // with 3 and the second with 2, so the first is the most recent.
        pUiDocument->m_pLastActive = WeakPtr<IUiView>(pView);
        pUiDocument->m_lastActivation = ++m_activationCount;
    }
    if (pUiDocument && pUiDocument != pWasCurrent && m_hasDocumentEvent) {
        IUiDocumentEventArgs documentArgs(UiDocumentEvent_Activated, pUiDocument);
        m_documentEvent.Emit(&documentArgs);
    }
    IUiViewEventArgs args(UiViewEvent_Activated, pView);
    m_viewEvent.Emit(&args);
    if (switching) UiToolEvent::Emit({UiToolEvent_ViewSwitched, pUiDocument, pView});
    return true;
}

IUiDocument* IUiDocumentViewManager::GetCurrentUiDocument() const {
    return m_pCurrentView ? m_pCurrentView->GetUiDocument() : nullptr;
}

// Drops all UI documents and their views with no events, no saving and no call to close the
// database documents. The current view is cleared first, so it does not outlive the view it points
// to.
void IUiDocumentViewManager::CloseAll() {
    m_pCurrentView = nullptr;
    m_uiDocuments.clear();
}

Coordinate3d UiPlatformUtils::GetPlaneCoordinate3d(const IDocument* pDocument, const ElementId& planeId) {
    Coordinate3d coordinate;
    ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, coordinate);
    return coordinate;
}

// Builds the rectangle along the work plane's axes and lifts it back at local z = 0. Local corners
// (1, 1) and (5, 4) give (1, 1), (5, 1), (5, 4), (1, 4): the first corner stays first, and whether
// the order runs clockwise depends on how the two given corners lie.
bool UiPlatformUtils::GetRectCorners(const IModelView* pModelView, const Vector3d& firstCorner,
                                     const Vector3d& secondCorner, std::vector<Vector3d>& corners) {
    if (!pModelView) return false;
    const Coordinate3d cs = ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView);
    const Vector2d a = cs.GetLocalPointXY(firstCorner);
    const Vector2d b = cs.GetLocalPointXY(secondCorner);
    // A side shorter than the length tolerance in either direction makes no rectangle, and corners
    // is left untouched.
    if (std::fabs(b.X() - a.X()) < Constants::LENGTH_EPS || std::fabs(b.Y() - a.Y()) < Constants::LENGTH_EPS)
        return false;
    corners = {cs.GetWorldPoint(Vector3d(a.X(), a.Y(), 0)), cs.GetWorldPoint(Vector3d(b.X(), a.Y(), 0)),
               cs.GetWorldPoint(Vector3d(b.X(), b.Y(), 0)), cs.GetWorldPoint(Vector3d(a.X(), b.Y(), 0))};
    return true;
}

// False stands for a cancelled question and leaves strategy as it came in.
bool FamilyLoadOptionsDefaultImpl::AskAboutFoundFamily(const std::wstring& name, FamilyFoundStrategy& strategy) {
    const int answer = UiCommonDialog::ShowMessageBox(L"载入族", L"族“" + name + L"”已存在。是否覆盖其类型的参数值？",
                                                      MessageBoxButtons::YesNoCancel);
    if (answer == MessageBoxResult::Yes) {
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
    if (answer == MessageBoxResult::No) {
        strategy = FamilyFoundStrategy::KeepExisting;
        return true;
    }
    return false;
}

// A fixed strategy answers at once, with no dialog. With Ask the user decides; a null family or a
// cancelled question returns false with strategy still at Ask.
bool FamilyLoadOptionsDefaultImpl::OnFamilyFound(const IFamily* pExisting, FamilyFoundStrategy& strategy) const {
    strategy = m_strategy;
    if (strategy != FamilyFoundStrategy::Ask) return true;
    return pExisting && AskAboutFoundFamily(pExisting->GetName(), strategy);
}

bool UiPlatformUtils::LoadFamily(IDocument* pDocument, const std::wstring& path, std::wstring& errorText) {
    return LoadFamily(pDocument, path, errorText, FamilyLoadOptionsDefaultImpl(FamilyFoundStrategy::Ask));
}

bool UiPlatformUtils::LoadFamily(IDocument* pDocument, const std::wstring& path, std::wstring& errorText,
                                 const IFamilyLoadOptions& options) {
    LoadFamilyInfos infos;
    infos.filePath = path;
    return FamilyUtils::LoadFamily(pDocument, infos, errorText, options) != nullptr;
}

// Reuses or makes the UI document and opens its first model view. True means that the UI document
// is there, even if no view could be shown because there is no model view or opening is switched
// off; false means a null document or no manager.
bool UiPlatformUtils::PrepareUiForNewDocument(IDocument* pDocument) {
    NoteHostCall(L"vexa::UiPlatformUtils::PrepareUiForNewDocument");
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    if (!pDocument || !pManager) return false;
    IUiDocument* pUiDocument = pManager->GetUiDocumentByDocument(pDocument);
    if (!pUiDocument) pUiDocument = pManager->CreateUiDocument(pDocument);
    const std::vector<IModelView*> views = pDocument->GetModelViews();
    if (views.empty()) return true;
    IUiView* pView = pManager->OpenUiView(pUiDocument->GetId(), views.front()->GetElementId(), L"", 0);
    if (!pView) return true;
    // OpenUiView has just activated the view, so this normally finds it current and raises
    // nothing. It matters if a handler switched to another document meanwhile: this one is then
    // brought back before NewDocumentShown goes out.
    pManager->ActivateUiDocument(pUiDocument->GetId(), -1);
    UiToolEvent::Emit({UiToolEvent_NewDocumentShown, pUiDocument, pView});
    return true;
}

namespace {
std::vector<UiToolEvent::Handler>& ToolEventHandlers() {
    static auto* s_handlers = new std::vector<UiToolEvent::Handler>();
    return *s_handlers;
}
}  // namespace

// Only appends, so whatever a handler captures has to stay valid for as long as events can be
// raised. An empty handler is ignored because Emit could not call it.
void UiToolEvent::Subscribe(Handler handler) {
    if (handler) ToolEventHandlers().push_back(std::move(handler));
}

// Handlers run in the order of their subscription. The loop walks the live list, so Subscribe may
// not be called from inside a handler.
void UiToolEvent::Emit(const UiToolEventArgs& args) {
    for (const Handler& handler : ToolEventHandlers()) handler(args);
}

ISelection* ISelection::Get() {
    static ISelection* s = new ISelection();
    return s;
}

// One selection serves the whole process, so the document is not used. The count rises even if
// nothing was selected.
void ISelection::Clear(IDocument*) {
    m_references.clear();
    ++m_clearCount;
}

void ISelection::Add(const ElementId& id) {
    AddGraphicsNodeReference(*IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
}

// Stores a clone, and the caller keeps the original. False means an invalid reference or one equal
// to a stored reference in the order of GraphicsNodeReferenceLess.
bool ISelection::AddGraphicsNodeReference(const IGraphicsNodeReference& reference) {
    if (!reference.IsValid()) return false;
    return m_references.insert(reference.Clone()).second;
}

// The copies are complete before the old set goes, so the selection's own set may be passed in.
// Null and invalid references are left out.
void ISelection::ReplaceGraphicsNodeReferences(IDocument*, const GraphicsNodeReferenceOwnerPtrSet& references) {
    GraphicsNodeReferenceOwnerPtrSet copies;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference && opReference->IsValid()) copies.insert(opReference->Clone());
    m_references = std::move(copies);
}

// Comparing with the last id is enough to drop repeats, because the set is sorted by element id
// first: references on elements 3, 3 and 7 give 3 and 7. Another order in
// GraphicsNodeReferenceLess would break this.
std::vector<ElementId> ISelection::GetElementIds() const {
    std::vector<ElementId> ids;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : m_references)
        if (ids.empty() || ids.back() != opReference->GetElementId()) ids.push_back(opReference->GetElementId());
    return ids;
}

// Each key counts only when the ones before it are equal. Two references that agree in all three
// are the same to the set, so the second is not stored. Both pointers must be non-null.
bool GraphicsNodeReferenceLess::operator()(const OwnerPtr<IGraphicsNodeReference>& a,
                                           const OwnerPtr<IGraphicsNodeReference>& b) const {
    if (a->GetElementId() != b->GetElementId()) return a->GetElementId() < b->GetElementId();
    // The whole element (no node ids) first, then its pieces by id, then the points of a piece.
    if (a->GetGraphicsNodeIdPath() != b->GetGraphicsNodeIdPath())
        return a->GetGraphicsNodeIdPath() < b->GetGraphicsNodeIdPath();
    return a->GetGraphicsNodeReferenceType() < b->GetGraphicsNodeReferenceType();
}

// Null when the manager is withheld or no view is current; the lookups below pass such a null on
// in the same way.
IUiDocument* UiDocumentViewUtils::GetCurrentUiDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiDocument() : nullptr;
}

IDocument* UiDocumentViewUtils::GetCurrentDocument() {
    IUiDocument* pUiDocument = GetCurrentUiDocument();
    return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
}

IUiView* UiDocumentViewUtils::GetCurrentUiView() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    return pManager ? pManager->GetCurrentUiView() : nullptr;
}

// Can be null although a view is current, namely when its model view is gone.
IModelView* UiDocumentViewUtils::GetCurrentModelView() {
    IUiView* pView = GetCurrentUiView();
    return pView ? pView->GetModelView() : nullptr;
}

// World length per pixel is the view height divided by the canvas height: 5000 units over 1000
// pixels make 5 pixels 25 units. A result of 0 for a nonzero pixel count tells the caller that
// there is no usable scale.
double UiViewUtility::ComputeWorldWidthFromPixel(IUiView* pView, double pixels) {
    ICanvas* pCanvas = pView ? pView->GetCanvas() : nullptr;
    const ICamera* pCamera = pCanvas ? pCanvas->GetCamera() : nullptr;
    if (!pCamera || pCanvas->GetHeightInPixels() <= 0) return 0;
    return pCamera->GetViewHeight() / pCanvas->GetHeightInPixels() * pixels;
}

IHighlights* IHighlights::Get() {
    static IHighlights* s = new IHighlights();
    return s;
}

// Each reference has a single owner, so the copy gets its own clones and shares none with the
// other list.
IHighlights::IHighlights(const IHighlights& other) : MarkedElementIds(other) {
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : other.m_references) m_references.push_back(opReference->Clone());
}

// Cloning happens in a temporary, so an exception during it leaves this object as it was.
IHighlights& IHighlights::operator=(const IHighlights& other) {
    if (this == &other) return *this;
    IHighlights copy(other);
    MarkedElementIds::operator=(copy);
    m_references = std::move(copy.m_references);
    return *this;
}

void IHighlights::Clear() {
    MarkedElementIds::Clear();
    m_references.clear();
}

void IHighlights::Add(const ElementId& id) {
    MarkedElementIds::Add(id);
    m_references.push_back(IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
}

// Copies first and clears afterwards, since the argument may be this object's own list, which
// Clear would empty.
void IHighlights::SetGraphicsNodeReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> copies;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references)
        if (opReference && opReference->IsValid()) copies.push_back(opReference->Clone());
    Clear();
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : copies) {
        // An element is marked once however many references lie on it: references on 4, 9 and 4
        // give the ids 4 and 9 but keep all three references.
        const std::vector<ElementId>& ids = GetElementIds();
        if (std::find(ids.begin(), ids.end(), opReference->GetElementId()) == ids.end())
            MarkedElementIds::Add(opReference->GetElementId());
    }
    m_references = std::move(copies);
}

IPickCandidates* IPickCandidates::Get() {
    static IPickCandidates* s = new IPickCandidates();
    return s;
}

// The direction comes from the canvas camera, else from the model view, else straight down the Z
// axis. Zero vectors are skipped because they cannot be normalized.
Ray3d UiViewUtility::WorldPositionToWorldRay(const IUiView* pView, const Vector3d& point) {
    Vector3d direction(0, 0, -1);
    IUiView* pMutable = const_cast<IUiView*>(pView);
    ICanvas* pCanvas = pMutable ? pMutable->GetCanvas() : nullptr;
    const ICamera* pCamera = pCanvas ? pCanvas->GetCamera() : nullptr;
    if (pCamera && !pCamera->GetDirection().IsZero()) direction = pCamera->GetDirection().Normalized();
    else if (pView && pView->GetModelView() && !pView->GetModelView()->GetViewDirection().IsZero())
        direction = pView->GetModelView()->GetViewDirection().Normalized();
    // The start is drawn back along the direction, so the ray also meets what lies before the
    // point. For the origin and the downward default it starts at (0, 0, 1e7).
    return {point - direction * 1e7, direction};
}

// Projects onto the camera's right and up axes from the window's centre; y grows downwards and z
// is the depth along the view. With a view height of 2000 and a canvas of 1000 pixels, one pixel
// is 2 units and the window 1500 x 1000, so a point 100 right of and 50 above the camera lands at
// (800, 475). Without a usable camera it gives a default vector.
Vector3d UiViewUtility::WorldPositionToScreenPosition(const IUiView* pView, const Vector3d& point) {
    IUiView* pMutable = const_cast<IUiView*>(pView);
    ICanvas* pCanvas = pMutable ? pMutable->GetCanvas() : nullptr;
    const ICamera* pCamera = pCanvas ? pCanvas->GetCamera() : nullptr;
    if (!pCamera || pCanvas->GetHeightInPixels() <= 0 || pCamera->GetViewHeight() <= 0) return Vector3d();
    const QSize size = WindowSize(pMutable);
    const double pixel = pCamera->GetViewHeight() / pCanvas->GetHeightInPixels();
    const Vector3d& d = pCamera->GetDirection();
    const Vector3d& up = pCamera->GetUpDirection();
    const Vector3d right = d.Cross(up).Normalized();
    const Vector3d v = point - pCamera->GetPosition();
    return Vector3d(size.width() / 2.0 + v.Dot(right) / pixel, size.height() / 2.0 - v.Dot(up) / pixel, v.Dot(d));
}

// The parent's camera is used only if both the parent view and the viewport are given, and the
// point is passed to it unchanged. Pixels are rounded to the nearest, not cut off. Only a null
// view gives false.
bool UiViewUtility::WorldPositionToScreenPosition(const IUiView* pView, const IUiView* pParentView,
                                                  const IDrawingViewport* pViewport, const Vector3d& point, int& x,
                                                  int& y, float& depth) {
    if (!pView) return false;
    // A viewport shows its view in place inside the layout's view.
    const Vector3d pixel = WorldPositionToScreenPosition(pParentView && pViewport ? pParentView : pView, point);
    x = static_cast<int>(std::lround(pixel.X()));
    y = static_cast<int>(std::lround(pixel.Y()));
    depth = static_cast<float>(pixel.Z());
    return true;
}

// Five pixels in world units, or 10 units when there is no scale, so the tolerance stays above
// zero.
double UiViewUtility::GetPickTolerance(const IUiView* pView) {
    const double width = ComputeWorldWidthFromPixel(const_cast<IUiView*>(pView), 5);
    return width > 0 ? width : 10;
}

void NotificationUtils::PostNotification(int type, const std::wstring& text, const std::vector<std::wstring>& details) {
    UiState::Instance().notifications.push_back(NotificationRecord{type, text, details});
}

// This is the live list: a later post can move its records, so keep no reference to one of them
// across posts.
const std::vector<NotificationRecord>& NotificationUtils::GetPostedNotifications() {
    return UiState::Instance().notifications;
}

bool SectionBoxUtils::IsSectionBox(const IElement* pElement) {
    const IDocument* pDocument = pElement ? pElement->GetDocument() : nullptr;
    // The document's runtime id is part of the key, which keeps equal element ids in two documents
    // apart.
    return pDocument && UiState::Instance().sectionBoxes.count({pDocument->GetRuntimeId(), pElement->GetElementId()}) > 0;
}

}  // namespace vexa
