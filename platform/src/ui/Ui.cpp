#include <algorithm>

#include "../services/HostState.h"
#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {
int NextUiId() {
    static int s_next = 1;
    return s_next++;
}

template <class T>
bool AddWeak(std::vector<WeakPtr<T>>& list, T* p) {
    if (!p) return false;
    for (const WeakPtr<T>& w : list)
        if (w.Get() == p) return false;
    list.push_back(WeakPtr<T>(p));
    return true;
}

template <class T>
bool DeleteWeak(std::vector<WeakPtr<T>>& list, T* p) {
    if (!p) return false;
    auto it = std::find_if(list.begin(), list.end(), [&](const WeakPtr<T>& w) { return w.Address() == p; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Calls each live handler; a handler destroyed meanwhile (even by an earlier one) is skipped.
template <class T, class Args>
void EmitWeak(std::vector<WeakPtr<T>>& list, Args* pArgs) {
    std::vector<WeakPtr<T>> snapshot = list;
    for (const WeakPtr<T>& w : snapshot)
        if (T* p = w.Get()) p->On(pArgs);
    list.erase(std::remove_if(list.begin(), list.end(), [](const WeakPtr<T>& w) { return !w.IsAlive(); }), list.end());
}

template <class T>
std::vector<T*> LiveOf(const std::vector<WeakPtr<T>>& list) {
    std::vector<T*> out;
    for (const WeakPtr<T>& w : list)
        if (T* p = w.Get()) out.push_back(p);
    return out;
}
}  // namespace

bool IUiViewEvent::Add(IUiViewEventHandler* pHandler) { return AddWeak(m_handlers, pHandler); }
bool IUiViewEvent::Delete(IUiViewEventHandler* pHandler) { return DeleteWeak(m_handlers, pHandler); }
void IUiViewEvent::Emit(IUiViewEventArgs* pArgs) { EmitWeak(m_handlers, pArgs); }
std::vector<IUiViewEventHandler*> IUiViewEvent::GetHandlers() const { return LiveOf(m_handlers); }

bool IUiViewMouseEvent::Add(IUiViewMouseEventHandler* pHandler) { return AddWeak(m_handlers, pHandler); }
bool IUiViewMouseEvent::Delete(IUiViewMouseEventHandler* pHandler) { return DeleteWeak(m_handlers, pHandler); }
void IUiViewMouseEvent::Emit(IUiViewMouseEventArgs* pArgs) { EmitWeak(m_handlers, pArgs); }
std::vector<IUiViewMouseEventHandler*> IUiViewMouseEvent::GetHandlers() const { return LiveOf(m_handlers); }
int IUiViewMouseEvent::CountDestroyedEntries() const {
    return static_cast<int>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                          [](const WeakPtr<IUiViewMouseEventHandler>& w) { return !w.IsAlive(); }));
}

IUiView::IUiView(IUiDocument* pUiDocument, IModelView* pModelView)
    : m_pUiDocument(pUiDocument), m_pModelView(pModelView),
      m_modelViewId(pModelView ? pModelView->GetElementId() : ElementId()), m_id(NextUiId()) {}

IUiDocument::IUiDocument(IDocument* pDocument) : m_pDocument(pDocument), m_id(NextUiId()) {}

std::vector<IUiView*> IUiDocument::GetAllUiViews() const {
    std::vector<IUiView*> views;
    for (const auto& v : m_views) views.push_back(v.get());
    return views;
}

IUiView* IUiDocument::CreateUiView(IModelView* pModelView) {
    m_views.push_back(NewOwnerPtr<IUiView>(this, pModelView));
    return m_views.back().get();
}

bool IUiDocument::DeleteUiView(IUiView* pView) {
    auto it = std::find_if(m_views.begin(), m_views.end(), [&](const auto& v) { return v.get() == pView; });
    if (it == m_views.end()) return false;
    m_views.erase(it);
    return true;
}

namespace {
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
    IUiDocumentViewManager* pManager = Manager();
    return HostState::Instance().uiDocumentViewManagerAvailable ? pManager : nullptr;
}

IUiDocument* IUiDocumentViewManager::GetUiDocumentById(int id) const {
    for (const auto& d : m_uiDocuments)
        if (d->GetId() == id) return d.get();
    return nullptr;
}

IUiView* IUiDocumentViewManager::OpenUiView(int uiDocumentId, const ElementId& modelViewId, const std::wstring& tag,
                                            int) {
    IUiDocument* pUiDocument = GetUiDocumentById(uiDocumentId);
    if (!pUiDocument || !m_canOpenViews) return nullptr;
    auto* pModelView = dynamic_cast<IModelView*>(pUiDocument->GetDbDocument()->GetElement(modelViewId));
    if (!pModelView) return nullptr;
    for (IUiView* pOpen : pUiDocument->GetAllUiViews()) {
        if (pOpen->GetModelView() != pModelView || pOpen->GetTag() != tag) continue;
        ActivateUiView(pOpen);
        return pOpen;
    }
    IUiView* pView = CreateUiView(pUiDocument, pModelView);
    pView->SetDefaultCommandId(m_defaultCommandId);
    pView->SetTag(tag);
    ActivateUiView(pView);
    return pView;
}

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

void IUiDocumentViewManager::OnDocumentClosing(IDocument* pDocument) {
    const IDocument* pWasClosing = m_pClosingDocument;
    m_pClosingDocument = pDocument;
    while (IUiDocument* pUiDocument = GetUiDocumentByDocument(pDocument)) CloseUiDocument(pUiDocument);
    m_pClosingDocument = pWasClosing;
}

IUiDocument* IUiDocumentViewManager::CreateUiDocument(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    m_uiDocuments.push_back(NewOwnerPtr<IUiDocument>(pDocument));
    return m_uiDocuments.back().get();
}

bool IUiDocumentViewManager::CloseUiDocument(IUiDocument* pUiDocument) {
    auto it = std::find_if(m_uiDocuments.begin(), m_uiDocuments.end(),
                           [&](const auto& d) { return d.get() == pUiDocument; });
    if (it == m_uiDocuments.end()) return false;
    if (m_pCurrentView && m_pCurrentView->GetUiDocument() == pUiDocument) {
        IUiViewEventArgs args(UiViewEvent_Deactivated, m_pCurrentView);
        m_viewEvent.Emit(&args);
        m_pCurrentView = nullptr;
    }
    for (IUiView* pView : pUiDocument->GetAllUiViews()) {
        IUiViewEventArgs args(UiViewEvent_Destroying, pView);
        m_viewEvent.Emit(&args);
    }
    IDocument* pDocument = pUiDocument->GetDbDocument();
    m_uiDocuments.erase(it);
    if (pDocument != m_pClosingDocument && !GetUiDocumentByDocument(pDocument))
        IDocumentManager::Get()->CloseDocument(pDocument);
    return true;
}

std::vector<IUiDocument*> IUiDocumentViewManager::GetAllUiDocuments() const {
    std::vector<IUiDocument*> docs;
    for (const auto& d : m_uiDocuments) docs.push_back(d.get());
    return docs;
}

IUiDocument* IUiDocumentViewManager::GetUiDocumentByDocument(const IDocument* pDocument) const {
    for (const auto& d : m_uiDocuments)
        if (d->GetDbDocument() == pDocument) return d.get();
    return nullptr;
}

IUiView* IUiDocumentViewManager::CreateUiView(IUiDocument* pUiDocument, IModelView* pModelView) {
    if (!pUiDocument) return nullptr;
    IUiView* pView = pUiDocument->CreateUiView(pModelView);
    IUiViewEventArgs args(UiViewEvent_Created, pView);
    m_viewEvent.Emit(&args);
    return pView;
}

bool IUiDocumentViewManager::ActivateUiView(IUiView* pView, bool) {
    if (!pView) return false;
    if (m_pCurrentView == pView) return true;
    if (m_pCurrentView) {
        IUiViewEventArgs args(UiViewEvent_Deactivated, m_pCurrentView);
        m_viewEvent.Emit(&args);
    }
    m_pCurrentView = pView;
    if (IUiDocument* pUiDocument = pView->GetUiDocument()) pUiDocument->m_pLastActive = WeakPtr<IUiView>(pView);
    IUiViewEventArgs args(UiViewEvent_Activated, pView);
    m_viewEvent.Emit(&args);
    return true;
}

IUiDocument* IUiDocumentViewManager::GetCurrentUiDocument() const {
    return m_pCurrentView ? m_pCurrentView->GetUiDocument() : nullptr;
}

void IUiDocumentViewManager::CloseAll() {
    m_pCurrentView = nullptr;
    m_uiDocuments.clear();
}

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
    pManager->ActivateUiDocument(pUiDocument->GetId(), -1);
    ActionManager::SendCommand(pView->GetDefaultCommandId());
    return true;
}

ISelection* ISelection::Get() {
    static ISelection* s = new ISelection();
    return s;
}

void ISelection::Clear(IDocument*) {
    m_ids.clear();
    ++m_clearCount;
}

IHighlights* IHighlights::Get() {
    static IHighlights* s = new IHighlights();
    return s;
}

IPickCandidates* IPickCandidates::Get() {
    static IPickCandidates* s = new IPickCandidates();
    return s;
}

}  // namespace vexa
