// UI documents, UI views, their events, selection, highlights and pick candidates.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Document.h"

namespace vexa {

class IUiDocument;
class IUiView;

enum UiViewEventType {
    UiViewEvent_Created = 0,
    UiViewEvent_Destroying = 1,
    UiViewEvent_Activated = 2,
    UiViewEvent_Refreshed = 3,
    UiViewEvent_Deactivated = 4,
};

class IUiViewEventArgs {
public:
    IUiViewEventArgs(int type, IUiView* pView) : m_type(type), m_pView(pView) {}
    int GetEventType() const { return m_type; }
    IUiView* GetUiView() const { return m_pView; }

private:
    int m_type;
    IUiView* m_pView;
};

class IUiViewEventHandler : public IObject, public WeakReferenceable {
public:
    ~IUiViewEventHandler() override = default;
    virtual void On(IUiViewEventArgs* pArgs) = 0;
};

/*! Holds its handlers weakly: a destroyed handler is skipped and dropped. */
class IUiViewEvent {
public:
    bool Add(IUiViewEventHandler* pHandler);
    bool Delete(IUiViewEventHandler* pHandler);
    void Emit(IUiViewEventArgs* pArgs);
    // Handlers still alive, in the order they were added.
    std::vector<IUiViewEventHandler*> GetHandlers() const;

private:
    std::vector<WeakPtr<IUiViewEventHandler>> m_handlers;
};

enum UiViewMouseEventType { UiViewMouse_Move = 0, UiViewMouse_Press = 1, UiViewMouse_Release = 2 };

class IUiViewMouseEventArgs {
public:
    explicit IUiViewMouseEventArgs(int type) : m_type(type) {}
    int GetEventType() const { return m_type; }

private:
    int m_type;
};

class IUiViewMouseEventHandler : public IObject, public WeakReferenceable {
public:
    ~IUiViewMouseEventHandler() override = default;
    virtual void On(IUiViewMouseEventArgs* pArgs) = 0;
};

class IUiViewMouseEvent {
public:
    bool Add(IUiViewMouseEventHandler* pHandler);
    bool Delete(IUiViewMouseEventHandler* pHandler);
    void Emit(IUiViewMouseEventArgs* pArgs);
    std::vector<IUiViewMouseEventHandler*> GetHandlers() const;
    // Entries whose handler was destroyed while still listed.
    int CountDestroyedEntries() const;

private:
    std::vector<WeakPtr<IUiViewMouseEventHandler>> m_handlers;
};

/*! The drawing area of a UI view; a refresh redraws it. */
class ICanvas {
public:
    void Refresh() { ++m_refreshCount; }
    int GetRefreshCount() const { return m_refreshCount; }

private:
    int m_refreshCount = 0;
};

class IUiView : public IObject, public WeakReferenceable {
public:
    IUiView(IUiDocument* pUiDocument, IModelView* pModelView);

    IModelView* GetModelView() const { return m_pModelView.Get(); }
    ElementId GetModelViewId() const { return m_modelViewId; }
    IUiDocument* GetUiDocument() const { return m_pUiDocument; }
    IUiViewMouseEvent* GetUiViewMouseEvent() { return m_hasMouseEvent ? &m_mouseEvent : nullptr; }
    void SetHasMouseEvent(bool has) { m_hasMouseEvent = has; }
    const std::wstring& GetDefaultCommandId() const { return m_defaultCommandId; }
    void SetDefaultCommandId(const std::wstring& id) { m_defaultCommandId = id; }
    int GetId() const { return m_id; }
    int GetWindowId() const { return m_id; }
    const std::wstring& GetTag() const { return m_tag; }
    void SetTag(const std::wstring& tag) { m_tag = tag; }
    ICanvas* GetCanvas() { return m_hasCanvas ? &m_canvas : nullptr; }
    void SetHasCanvas(bool has) { m_hasCanvas = has; }

private:
    IUiDocument* m_pUiDocument;
    WeakPtr<IModelView> m_pModelView;
    ElementId m_modelViewId;
    IUiViewMouseEvent m_mouseEvent;
    bool m_hasMouseEvent = true;
    std::wstring m_defaultCommandId;
    std::wstring m_tag;
    ICanvas m_canvas;
    bool m_hasCanvas = true;
    int m_id;
};

class IUiDocument {
public:
    explicit IUiDocument(IDocument* pDocument);
    IDocument* GetDbDocument() const { return m_pDocument; }
    std::vector<IUiView*> GetAllUiViews() const;
    IUiView* CreateUiView(IModelView* pModelView);
    bool DeleteUiView(IUiView* pView);
    int GetId() const { return m_id; }
    // The view of this document that was current last, or null.
    IUiView* GetLastActiveUiView() const { return m_pLastActive.Get(); }

private:
    friend class IUiDocumentViewManager;
    IDocument* m_pDocument;
    std::vector<OwnerPtr<IUiView>> m_views;
    WeakPtr<IUiView> m_pLastActive;
    int m_id;
};

class IUiDocumentViewManager {
public:
    static IUiDocumentViewManager* Get();

    IUiViewEvent* GetUiViewEvent() { return m_hasViewEvent ? &m_viewEvent : nullptr; }
    void SetHasUiViewEvent(bool has) { m_hasViewEvent = has; }

    IUiDocument* CreateUiDocument(IDocument* pDocument);
    // Closes the UI document with its views; the document closes with its last UI document.
    bool CloseUiDocument(IUiDocument* pUiDocument);
    std::vector<IUiDocument*> GetAllUiDocuments() const;
    IUiDocument* GetUiDocumentByDocument(const IDocument* pDocument) const;

    IUiDocument* GetUiDocumentById(int id) const;

    IUiView* CreateUiView(IUiDocument* pUiDocument, IModelView* pModelView);
    /*! Opens a view of a model view of the UI document and makes it current: the view of that
        model view with that tag when the UI document has one, else a new one with the manager's
        default command and the tag. Null when the UI document or the model view is missing. */
    IUiView* OpenUiView(int uiDocumentId, const ElementId& modelViewId, const std::wstring& tag, int flags);
    void SetCanOpenUiViews(bool can) { m_canOpenViews = can; }
    // Makes the UI document's last current view (or its first view) current; false when it has none.
    bool ActivateUiDocument(int uiDocumentId, int viewIndex);
    // Makes the view current: raises the deactivation of the previous view, then the activation.
    bool ActivateUiView(IUiView* pView, bool activate = true);
    IUiView* GetCurrentUiView() const { return m_pCurrentView; }
    IUiDocument* GetCurrentUiDocument() const;
    // The default command given to views opened from now on.
    void SetDefaultCommandId(const std::wstring& id) { m_defaultCommandId = id; }
    const std::wstring& GetDefaultCommandId() const { return m_defaultCommandId; }
    // Closes the UI documents of a document that is closing.
    void OnDocumentClosing(IDocument* pDocument);
    void CloseAll();

private:
    IUiViewEvent m_viewEvent;
    bool m_hasViewEvent = true;
    bool m_canOpenViews = true;
    std::vector<OwnerPtr<IUiDocument>> m_uiDocuments;
    IUiView* m_pCurrentView = nullptr;
    // The host's modify tool, until a UI sets another.
    std::wstring m_defaultCommandId = L"zmModifyCmd";
    const IDocument* m_pClosingDocument = nullptr;
};

class UiPlatformUtils {
public:
    /*! Shows a document the host has just made: gives it a UI document (its own, or a new one),
        opens its first model view there, makes it current and starts the view's default command.
        False when there is no document or no UI document/view manager. */
    static bool PrepareUiForNewDocument(IDocument* pDocument);
};

class ISelection {
public:
    static ISelection* Get();
    void Clear(IDocument* pDocument);
    void Add(const ElementId& id) { m_ids.push_back(id); }
    const std::vector<ElementId>& GetElementIds() const { return m_ids; }
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    int GetClearCount() const { return m_clearCount; }

private:
    std::vector<ElementId> m_ids;
    int m_clearCount = 0;
};

class IHighlights {
public:
    static IHighlights* Get();
    void Clear() { m_ids.clear(); ++m_clearCount; }
    void Add(const ElementId& id) { m_ids.push_back(id); }
    const std::vector<ElementId>& GetElementIds() const { return m_ids; }
    int GetClearCount() const { return m_clearCount; }

private:
    std::vector<ElementId> m_ids;
    int m_clearCount = 0;
};

class IPickCandidates {
public:
    static IPickCandidates* Get();
    void Clear() { m_ids.clear(); ++m_clearCount; }
    void Add(const ElementId& id) { m_ids.push_back(id); }
    const std::vector<ElementId>& GetElementIds() const { return m_ids; }
    int GetClearCount() const { return m_clearCount; }

private:
    std::vector<ElementId> m_ids;
    int m_clearCount = 0;
};

}  // namespace vexa
