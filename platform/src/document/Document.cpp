#include <algorithm>

#include "vexa/Document.h"

namespace vexa {

namespace BuiltInCategoryUniIdentities {
const UniIdentity BICU_ELEVATION(L"{6C2C0B8E-5E1A-4F56-9B7A-1D9E2C3A4B01}");
const UniIdentity BICU_MODEL_VIEW(L"{6C2C0B8E-5E1A-4F56-9B7A-1D9E2C3A4B02}");
}  // namespace BuiltInCategoryUniIdentities

std::vector<IDrawingViewport*> IDrawingLayout::GetViewports() const {
    std::vector<IDrawingViewport*> viewports;
    IDocument* pDoc = GetDocument();
    if (!pDoc) return viewports;
    for (const ElementId& id : m_viewportIds)
        if (auto* p = dynamic_cast<IDrawingViewport*>(pDoc->GetElement(id))) viewports.push_back(p);
    return viewports;
}

IDrawingLayoutManager* IDrawingLayoutManager::Get(IDocument* pDocument, std::wstring* pMessage) {
    if (!pDocument) {
        if (pMessage) *pMessage = L"no document";
        return nullptr;
    }
    IDrawingLayoutManager* pManager = pDocument->GetDrawingLayoutManager();
    if (!pManager && pMessage) *pMessage = L"the document has no drawing layouts";
    return pManager;
}

IDrawingLayout* IDrawingLayoutManager::GetLayout(const std::wstring& name) const {
    if (!m_pDocument) return nullptr;
    for (IElement* p : m_pDocument->GetAllElements()) {
        auto* pLayout = dynamic_cast<IDrawingLayout*>(p);
        if (pLayout && pLayout->GetName() == name) return pLayout;
    }
    return nullptr;
}

void IElementUpdateService::UpdateElements(const std::vector<ElementId>& ids) {
    IUserTransaction* pTransaction = m_pDocument ? m_pDocument->GetOpenTransaction() : nullptr;
    m_calls.push_back({ids, pTransaction ? pTransaction->GetName() : std::wstring()});
}

IDocument::IDocument(const std::wstring& name) : m_name(name) {
    m_updateService.m_pDocument = this;
    m_layoutManager.m_pDocument = this;
}

IDocument::~IDocument() = default;

IElement* IDocument::AddElement(OwnerPtr<IElement> opElement) {
    if (!opElement) return nullptr;
    IElement* p = opElement.get();
    p->m_id = ElementId(m_nextId++);
    p->m_pDocument = this;
    m_elements[p->m_id] = std::move(opElement);
    return p;
}

IElement* IDocument::GetElement(const ElementId& id) const {
    auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second.get();
}

bool IDocument::DeleteElement(const ElementId& id) { return m_elements.erase(id) > 0; }

std::vector<IElement*> IDocument::GetAllElements() const {
    std::vector<IElement*> all;
    for (const auto& e : m_elements) all.push_back(e.second.get());
    return all;
}

std::vector<IModelView*> IDocument::GetModelViews() const {
    std::vector<IModelView*> views;
    for (const auto& e : m_elements)
        if (auto* p = dynamic_cast<IModelView*>(e.second.get())) views.push_back(p);
    return views;
}

OwnerPtr<IUserTransaction> IUserTransaction::Create(IDocument* pDocument, const std::wstring& name, bool) {
    if (!pDocument || !pDocument->CanCreateTransaction()) return nullptr;
    OwnerPtr<IUserTransaction> op(new IUserTransaction(pDocument, name));
    pDocument->m_pOpenTransaction = op.get();
    return op;
}

IUserTransaction::IUserTransaction(IDocument* pDocument, const std::wstring& name)
    : m_pDocument(pDocument), m_name(name) {}

IUserTransaction::~IUserTransaction() {
    if (m_started) Rollback();
}

bool IUserTransaction::Commit() {
    if (!m_started) return false;
    m_started = false;
    m_pDocument->m_pOpenTransaction = nullptr;
    m_pDocument->m_committed.push_back(m_name);
    return true;
}

bool IUserTransaction::Rollback() {
    if (!m_started) return false;
    m_started = false;
    m_pDocument->m_pOpenTransaction = nullptr;
    return true;
}

IDocumentManager* IDocumentManager::Get() {
    static IDocumentManager* s_mgr = new IDocumentManager();
    return s_mgr;
}

IDocument* IDocumentManager::CreateDocument(const std::wstring& name) {
    m_documents.push_back(NewOwnerPtr<IDocument>(name));
    return m_documents.back().get();
}

bool IDocumentManager::CloseDocument(IDocument* pDocument) {
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& d) { return d.get() == pDocument; });
    if (it == m_documents.end()) return false;
    m_documents.erase(it);
    return true;
}

std::vector<IDocument*> IDocumentManager::GetAllDocuments() const {
    std::vector<IDocument*> docs;
    for (const auto& d : m_documents) docs.push_back(d.get());
    return docs;
}

void IDocumentManager::CloseAll() { m_documents.clear(); }

}  // namespace vexa
