// UI documents, UI views, their events, selection, highlights and pick candidates.
#pragma once

#include <string>
#include <vector>

#include "vexa/Canvas.h"
#include "vexa/Core.h"
#include "vexa/Document.h"

class QWidget;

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
    // Null for a view that has no canvas.
    ICanvas* GetCanvas() { return m_hasCanvas ? &m_canvas : nullptr; }
    void SetHasCanvas(bool has) { m_hasCanvas = has; }
    const std::wstring& GetTag() const { return m_tag; }
    void SetTag(const std::wstring& tag) { m_tag = tag; }

private:
    IUiDocument* m_pUiDocument;
    WeakPtr<IModelView> m_pModelView;
    ElementId m_modelViewId;
    IUiViewMouseEvent m_mouseEvent;
    bool m_hasMouseEvent = true;
    ICanvas m_canvas;
    bool m_hasCanvas = true;
    std::wstring m_tag;
    std::wstring m_defaultCommandId;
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

private:
    IDocument* m_pDocument;
    std::vector<OwnerPtr<IUiView>> m_views;
    int m_id;
};

class IUiDocumentViewManager {
public:
    static IUiDocumentViewManager* Get();

    IUiViewEvent* GetUiViewEvent() { return m_hasViewEvent ? &m_viewEvent : nullptr; }
    void SetHasUiViewEvent(bool has) { m_hasViewEvent = has; }

    IUiDocument* CreateUiDocument(IDocument* pDocument);
    bool CloseUiDocument(IUiDocument* pUiDocument);
    std::vector<IUiDocument*> GetAllUiDocuments() const;
    IUiDocument* GetUiDocumentByDocument(const IDocument* pDocument) const;

    IUiView* CreateUiView(IUiDocument* pUiDocument, IModelView* pModelView);
    IUiDocument* GetUiDocumentById(int uiDocumentId) const;
    /*! The UI view of the model view in the UI document of that id: an open one, else a new one
        carrying the tag. Null when there is no such UI document, or the id names no model view
        of its document. The parent widget is the host's matter. */
    IUiView* OpenUiView(int uiDocumentId, const ElementId& modelViewId, const std::wstring& tag,
                        QWidget* pParent = nullptr);
    // Makes the view current: raises the deactivation of the previous view, then the activation.
    bool ActivateUiView(IUiView* pView, bool activate = true);
    IUiView* GetCurrentUiView() const { return m_pCurrentView; }
    IUiDocument* GetCurrentUiDocument() const;
    void CloseAll();

private:
    IUiViewEvent m_viewEvent;
    bool m_hasViewEvent = true;
    std::vector<OwnerPtr<IUiDocument>> m_uiDocuments;
    IUiView* m_pCurrentView = nullptr;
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

// The host spells the selection both ways.
using Selection = ISelection;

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
