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

/*! The identity of a category, by its GUID text. */
class UniIdentity {
public:
    UniIdentity() = default;
    explicit UniIdentity(const std::wstring& guid) : m_guid(guid) {}
    bool IsValid() const { return !m_guid.empty(); }
    const std::wstring& GetGuid() const { return m_guid; }
    bool operator==(const UniIdentity& o) const { return m_guid == o.m_guid; }
    bool operator!=(const UniIdentity& o) const { return m_guid != o.m_guid; }

private:
    std::wstring m_guid;
};

namespace BuiltInCategoryUniIdentities {
extern const UniIdentity BICU_ELEVATION;   // levels
extern const UniIdentity BICU_MODEL_VIEW;  // model views
}  // namespace BuiltInCategoryUniIdentities

class IElement : public IObject, public WeakReferenceable {
public:
    ~IElement() override = default;

    ElementId GetElementId() const { return m_id; }
    IDocument* GetDocument() const { return m_pDocument; }
    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }
    const UniIdentity& GetCategoryUid() const { return m_categoryUid; }
    void SetCategoryUid(const UniIdentity& uid) { m_categoryUid = uid; }

private:
    friend class IDocument;
    ElementId m_id;
    IDocument* m_pDocument = nullptr;
    std::wstring m_name;
    UniIdentity m_categoryUid;
};

/*! A level: a named height. */
class Level_Deprecated : public IElement {
public:
    Level_Deprecated() { SetCategoryUid(BuiltInCategoryUniIdentities::BICU_ELEVATION); }
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { m_elevation = elevation; }

private:
    double m_elevation = 0;
};

/*! What a perspective view's camera keeps besides its eye and directions. */
struct ModelViewCamera {
    bool perspective = false;
    double nearDistance = 0;
    double farDistance = 0;
    double left = 0, right = 0, bottom = 0, top = 0;  // the frustum at the far distance
};

/*! What a plan view shows, as offsets from its level's height (negative below it). */
struct PlanViewRange {
    double top = 0, cutPlane = 0, bottom = 0, viewDepth = 0;
};

/*! A model view of a document. Kind 4 is a drawing layout. */
class IModelView : public IElement {
public:
    IModelView() { SetCategoryUid(BuiltInCategoryUniIdentities::BICU_MODEL_VIEW); }
    const std::wstring& GetViewType() const { return m_viewType; }
    void SetViewType(const std::wstring& type) { m_viewType = type; }
    int GetViewKind() const { return m_viewKind; }
    void SetViewKind(int kind) { m_viewKind = kind; }
    // The box that crops what the view shows, in the view's frame, when enabled.
    bool IsViewBoxEnabled() const { return m_viewBoxEnabled; }
    void SetViewBoxEnabled(bool enabled) { m_viewBoxEnabled = enabled; }
    const TiltBox3d& GetViewBox() const { return m_viewBox; }
    void SetViewBox(const TiltBox3d& box) { m_viewBox = box; }
    const Vector3d& GetOrigin() const { return m_origin; }
    void SetOrigin(const Vector3d& origin) { m_origin = origin; }
    const Vector3d& GetViewDirection() const { return m_viewDirection; }
    void SetViewDirection(const Vector3d& direction) { m_viewDirection = direction; }
    const Vector3d& GetUpDirection() const { return m_upDirection; }
    void SetUpDirection(const Vector3d& direction) { m_upDirection = direction; }
    const ElementId& GetWorkLevelId() const { return m_workLevelId; }
    void SetWorkLevelId(const ElementId& id) { m_workLevelId = id; }
    // The level a plan view shows.
    const ElementId& GetLevelId() const { return m_levelId; }
    void SetLevelId(const ElementId& id) { m_levelId = id; }
    const ModelViewCamera& GetCamera() const { return m_camera; }
    void SetCamera(const ModelViewCamera& camera) { m_camera = camera; }
    const PlanViewRange& GetViewRange() const { return m_viewRange; }
    void SetViewRange(const PlanViewRange& range) { m_viewRange = range; }

private:
    std::wstring m_viewType;
    int m_viewKind = 0;
    bool m_viewBoxEnabled = false;
    TiltBox3d m_viewBox;
    Vector3d m_origin;
    Vector3d m_viewDirection{0, 0, -1};
    Vector3d m_upDirection{0, 1, 0};
    ElementId m_workLevelId;
    ElementId m_levelId;
    ModelViewCamera m_camera;
    PlanViewRange m_viewRange;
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
