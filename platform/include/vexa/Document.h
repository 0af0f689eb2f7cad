// Documents, elements, model views, drawing layouts and user transactions.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class IDocument;
class IUserTransaction;

class IElement : public IObject, public WeakReferenceable {
public:
    ~IElement() override = default;

    ElementId GetElementId() const { return m_id; }
    IDocument* GetDocument() const { return m_pDocument; }
    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }

private:
    friend class IDocument;
    ElementId m_id;
    IDocument* m_pDocument = nullptr;
    std::wstring m_name;
};

/*! A model view of a document. Kind 4 is a drawing layout. */
class IModelView : public IElement {
public:
    const std::wstring& GetViewType() const { return m_viewType; }
    void SetViewType(const std::wstring& type) { m_viewType = type; }
    int GetViewKind() const { return m_viewKind; }
    void SetViewKind(int kind) { m_viewKind = kind; }
    // The box that crops what the view shows, in the view's frame, when enabled.
    bool IsViewBoxEnabled() const { return m_viewBoxEnabled; }
    void SetViewBoxEnabled(bool enabled) { m_viewBoxEnabled = enabled; }
    const TiltBox3d& GetViewBox() const { return m_viewBox; }
    void SetViewBox(const TiltBox3d& box) { m_viewBox = box; }

private:
    std::wstring m_viewType;
    int m_viewKind = 0;
    bool m_viewBoxEnabled = false;
    TiltBox3d m_viewBox;
};

class IDrawingViewport : public IElement {
public:
    ElementId GetModelViewId() const { return m_modelViewId; }
    void SetModelViewId(const ElementId& id) { m_modelViewId = id; }
    IElement* GetOwnerElement() { return this; }

private:
    ElementId m_modelViewId;
};

class IDrawingLayout : public IElement {
public:
    std::vector<IDrawingViewport*> GetViewports() const;
    void AddViewport(const ElementId& viewportId) { m_viewportIds.push_back(viewportId); }

private:
    std::vector<ElementId> m_viewportIds;
};

class IDrawingLayoutManager {
public:
    // The layout manager of a document, or null with a message.
    static IDrawingLayoutManager* Get(IDocument* pDocument, std::wstring* pMessage);
    IDrawingLayout* GetLayout(const std::wstring& name) const;

private:
    friend class IDocument;
    IDocument* m_pDocument = nullptr;
};

struct ElementUpdateCall {
    std::vector<ElementId> ids;
    std::wstring transactionName;  // the transaction open at the call, or empty
};

class IElementUpdateService {
public:
    void UpdateElements(const std::vector<ElementId>& ids);
    const std::vector<ElementUpdateCall>& GetCalls() const { return m_calls; }

private:
    friend class IDocument;
    IDocument* m_pDocument = nullptr;
    std::vector<ElementUpdateCall> m_calls;
};

enum class DocumentType { Project, Family, Other };

class IDocument {
public:
    explicit IDocument(const std::wstring& name);
    ~IDocument();
    IDocument(const IDocument&) = delete;
    IDocument& operator=(const IDocument&) = delete;

    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }
    DocumentType GetDocumentType() const { return m_type; }
    void SetDocumentType(DocumentType type) { m_type = type; }
    bool IsFamilyDocument() const { return m_type == DocumentType::Family; }

    // Takes the element and gives it the next free id.
    IElement* AddElement(OwnerPtr<IElement> opElement);
    template <class T>
    T* AddElementOf(OwnerPtr<T> opElement) {
        return static_cast<T*>(AddElement(OwnerPtr<IElement>(std::move(opElement))));
    }
    IElement* GetElement(const ElementId& id) const;
    bool DeleteElement(const ElementId& id);
    std::vector<IElement*> GetAllElements() const;
    std::vector<IModelView*> GetModelViews() const;

    IElementUpdateService* GetElementUpdateService() { return &m_updateService; }
    IDrawingLayoutManager* GetDrawingLayoutManager() { return m_hasLayoutManager ? &m_layoutManager : nullptr; }
    void SetHasDrawingLayoutManager(bool has) { m_hasLayoutManager = has; }

    IUserTransaction* GetOpenTransaction() const { return m_pOpenTransaction; }
    // Names of committed transactions, oldest first.
    const std::vector<std::wstring>& GetCommittedTransactionNames() const { return m_committed; }
    bool CanCreateTransaction() const { return m_allowTransactions && !m_pOpenTransaction; }
    void SetAllowTransactions(bool allow) { m_allowTransactions = allow; }

private:
    friend class IUserTransaction;
    std::wstring m_name;
    DocumentType m_type = DocumentType::Family;
    std::map<ElementId, OwnerPtr<IElement>> m_elements;
    int64_t m_nextId = 1;
    IElementUpdateService m_updateService;
    IDrawingLayoutManager m_layoutManager;
    bool m_hasLayoutManager = true;
    IUserTransaction* m_pOpenTransaction = nullptr;
    std::vector<std::wstring> m_committed;
    bool m_allowTransactions = true;
};

/*! A named change of a document; one open at a time per document. */
class IUserTransaction {
public:
    static OwnerPtr<IUserTransaction> Create(IDocument* pDocument, const std::wstring& name, bool flag = true);
    ~IUserTransaction();

    bool Commit();
    bool Rollback();
    bool IsStarted() const { return m_started; }
    const std::wstring& GetName() const { return m_name; }

private:
    IUserTransaction(IDocument* pDocument, const std::wstring& name);
    IDocument* m_pDocument;
    std::wstring m_name;
    bool m_started = true;
};

/*! Owns the open documents. */
class IDocumentManager {
public:
    static IDocumentManager* Get();

    IDocument* CreateDocument(const std::wstring& name);
    bool CloseDocument(IDocument* pDocument);
    std::vector<IDocument*> GetAllDocuments() const;
    void CloseAll();

private:
    std::vector<OwnerPtr<IDocument>> m_documents;
};

}  // namespace vexa
