// UI documents, UI views, their events, selection, highlights and pick candidates.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "vexa/Canvas.h"
#include "vexa/Core.h"
#include "vexa/Document.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsNodeReference.h"

class QWidget;

namespace vexa {

class IDrawingViewport;
class IUiDocument;
class IUiDocumentViewManager;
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

// The host numbers its UI-document events; the add-in hears of these two.
enum UiDocumentEventType {
    UiDocumentEvent_Activated = 1,  // a UI document became the current one
    UiDocumentEvent_PreClose = 4,   // a UI document is about to close; it and its document still exist
};

class IUiDocumentEventArgs {
public:
    IUiDocumentEventArgs(int type, IUiDocument* pUiDocument) : m_type(type), m_pUiDocument(pUiDocument) {}
    int GetEventType() const { return m_type; }
    IUiDocument* GetUiDocument() const { return m_pUiDocument; }

private:
    int m_type;
    IUiDocument* m_pUiDocument;
};

class IUiDocumentEventHandler : public IObject, public WeakReferenceable {
public:
    ~IUiDocumentEventHandler() override = default;
    virtual void On(IUiDocumentEventArgs* pArgs) = 0;
};

/*! Holds its handlers weakly, as the view event does. */
class IUiDocumentEvent {
public:
    bool Add(IUiDocumentEventHandler* pHandler);
    bool Delete(IUiDocumentEventHandler* pHandler);
    void Emit(IUiDocumentEventArgs* pArgs);
    std::vector<IUiDocumentEventHandler*> GetHandlers() const;

private:
    std::vector<WeakPtr<IUiDocumentEventHandler>> m_handlers;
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
    ~IUiView() override;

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
    /*! The view's window: a Qt widget in the main window's widget, at its origin, shown, as large
        as the canvas (1.5 times as wide as high); made on first use, null without the main
        window's widget. */
    QWidget* GetQWidget();
    // The native id of the window (QWidget::find finds it); the view's id without a window.
    uintptr_t GetWindowId();
    // Where the windows are made: the main window's widget, which the shell gives at load.
    static void SetWindowParentProvider(QWidget* (*provider)());
    const std::wstring& GetTag() const { return m_tag; }
    void SetTag(const std::wstring& tag) { m_tag = tag; }
    // The text the view's window shows.
    const std::wstring& GetCaption() const { return m_caption; }
    void SetCaption(const std::wstring& caption) { m_caption = caption; }

private:
    IUiDocument* m_pUiDocument;
    WeakPtr<IModelView> m_pModelView;
    ElementId m_modelViewId;
    IUiViewMouseEvent m_mouseEvent;
    bool m_hasMouseEvent = true;
    ICanvas m_canvas;
    bool m_hasCanvas = true;
    std::wstring m_defaultCommandId;
    std::wstring m_tag;
    std::wstring m_caption;
    int m_id;
    QPointer<QWidget> m_pWidget;
};

// The view's window widget; null for no view or one without a window.
QWidget* UiViewWidget(IUiView* pView);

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
    /*! Brings the views up to date with the document: closes the views whose model view is gone
        and redraws the others, regenerating them when forced. A current view that is gone first
        hands the current view to another view of the document. */
    void UpdateView(bool force = false);
    int GetUpdateViewCount() const { return m_updateViewCount; }
    // How many of those forced regeneration.
    int GetForcedUpdateViewCount() const { return m_forcedUpdateViewCount; }
    // Redraws every view of the document; counted.
    void RefreshViews();
    int GetRefreshViewsCount() const { return m_refreshViewsCount; }

private:
    friend class IUiDocumentViewManager;
    IUiView* AddUiView(OwnerPtr<IUiView> opView);
    void HandOverCurrentView(IUiDocumentViewManager& manager);

    IDocument* m_pDocument;
    std::vector<OwnerPtr<IUiView>> m_views;
    WeakPtr<IUiView> m_pLastActive;
    int64_t m_lastActivation = 0;
    int m_updateViewCount = 0;
    int m_forcedUpdateViewCount = 0;
    int m_refreshViewsCount = 0;
    int m_id;
};

class IUiDocumentViewManager {
public:
    static IUiDocumentViewManager* Get();

    IUiViewEvent* GetUiViewEvent() { return m_hasViewEvent ? &m_viewEvent : nullptr; }
    void SetHasUiViewEvent(bool has) { m_hasViewEvent = has; }
    /*! Raised with UiDocumentEvent_Activated whenever the current view moves to another UI
        document (or to one after none), and with UiDocumentEvent_PreClose before a UI document
        closes. */
    IUiDocumentEvent* GetUiDocumentEvent() { return m_hasDocumentEvent ? &m_documentEvent : nullptr; }
    void SetHasUiDocumentEvent(bool has) { m_hasDocumentEvent = has; }

    IUiDocument* CreateUiDocument(IDocument* pDocument);
    /*! Whether the UI document may close now. Closing the last UI document of a changed document
        asks whether to save it first (yes saves, no drops the changes, cancel keeps it open); a
        document that is being saved or undone does not close. */
    bool CanCloseUiDocument(int uiDocumentId);
    /*! Closes the UI document with its views; the document closes with its last UI document.
        Tools running in its views end first. When it held the current view, the view of the UI
        document that was current before it becomes current. */
    bool CloseUiDocument(IUiDocument* pUiDocument);
    bool CloseUiDocument(int uiDocumentId);
    std::vector<IUiDocument*> GetAllUiDocuments() const;
    IUiDocument* GetUiDocumentByDocument(const IDocument* pDocument) const;
    // The open UI document of the family document of that name (a family opened for editing).
    IUiDocument* GetUiDocumentByFamilyName(const std::wstring& familyName) const;

    IUiDocument* GetUiDocumentById(int id) const;

    // Raises the creation event for the new view before the UI document lists it.
    IUiView* CreateUiView(IUiDocument* pUiDocument, IModelView* pModelView);
    /*! Opens a view of a model view of the UI document and makes it current: the UI document's
        view of that model view when it has one, else a new one with the manager's default command
        and the tag. Null when the UI document or the model view is missing. */
    IUiView* OpenUiView(int uiDocumentId, const ElementId& modelViewId, const std::wstring& tag, int flags);
    void SetCanOpenUiViews(bool can) { m_canOpenViews = can; }
    // Makes the UI document's last current view (or its first view) current; false when it has none.
    bool ActivateUiDocument(int uiDocumentId, int viewIndex);
    /*! Makes the view current: raises the deactivation of the previous view, the activation of
        its UI document when that changes, then the view's activation. */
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
    void ActivateMostRecentUiDocument();

    IUiViewEvent m_viewEvent;
    bool m_hasViewEvent = true;
    IUiDocumentEvent m_documentEvent;
    bool m_hasDocumentEvent = true;
    bool m_canOpenViews = true;
    std::vector<OwnerPtr<IUiDocument>> m_uiDocuments;
    IUiView* m_pCurrentView = nullptr;
    // The host's modify tool, until a UI sets another.
    std::wstring m_defaultCommandId = L"zmModifyCmd";
    const IDocument* m_pClosingDocument = nullptr;
    int64_t m_activationCount = 0;
};

enum UiToolEventType {
    UiToolEvent_UiDocumentClosing = 0,  // the tools working in its views end
    UiToolEvent_NewDocumentShown = 1,   // the view's default command starts
    UiToolEvent_ViewSwitching = 2,      // the current view is about to change to pView
    UiToolEvent_ViewSwitched = 3,       // the current view has changed to pView
};

struct UiToolEventArgs {
    int type;
    IUiDocument* pUiDocument;
    IUiView* pView;
};

/*! What the UI does to the running tools, told to whoever runs them (the command area subscribes
    at load). Subscriptions last for the process. */
class UiToolEvent {
public:
    using Handler = std::function<void(const UiToolEventArgs&)>;
    static void Subscribe(Handler handler);
    static void Emit(const UiToolEventArgs& args);
};

// Orders references by element, node ids and point type; where they were picked does not count.
struct GraphicsNodeReferenceLess {
    bool operator()(const OwnerPtr<IGraphicsNodeReference>& a, const OwnerPtr<IGraphicsNodeReference>& b) const;
};
using GraphicsNodeReferenceOwnerPtrSet = std::set<OwnerPtr<IGraphicsNodeReference>, GraphicsNodeReferenceLess>;

/*! What the user has selected: a set of references to elements or to pieces of their graphics. */
/*! The host's load options by the family-found strategy's number: 1 overwrites the values of the
    types found, 2 keeps them, 0 asks the host's question (yes overwrites, no keeps, cancel calls
    the load off). */
class FamilyLoadOptionsDefaultImpl : public IFamilyLoadOptions {
public:
    explicit FamilyLoadOptionsDefaultImpl(int strategy = 0) : m_strategy(static_cast<FamilyFoundStrategy>(strategy)) {}
    explicit FamilyLoadOptionsDefaultImpl(FamilyFoundStrategy strategy) : m_strategy(strategy) {}
    bool OnFamilyFound(const IFamily* pExisting, FamilyFoundStrategy& strategy) const override;

    // The host's question about a family of that name loaded already; false when called off.
    static bool AskAboutFoundFamily(const std::wstring& name, FamilyFoundStrategy& strategy);

private:
    FamilyFoundStrategy m_strategy;
};

class UiPlatformUtils {
public:
    /*! Loads the family file with all its types into the document, inside its open transaction;
        without options a family loaded already asks the host's question. False with the loader's
        reason in errorText. */
    static bool LoadFamily(IDocument* pDocument, const std::wstring& path, std::wstring& errorText);
    static bool LoadFamily(IDocument* pDocument, const std::wstring& path, std::wstring& errorText,
                           const IFamilyLoadOptions& options);
    /*! Shows a document the host has just made: gives it a UI document (its own, or a new one),
        opens its first model view there, makes it current and starts the view's default command.
        False when there is no document or no UI document/view manager. */
    static bool PrepareUiForNewDocument(IDocument* pDocument);
    /*! The coordinates of a plane element of the document (reference plane, work plane, level,
        sketch plane); the world system for an id that names none. */
    static Coordinate3d GetPlaneCoordinate3d(const IDocument* pDocument, const ElementId& planeId);
    /*! The four corners of the rectangle with the two opposite corners, its sides along the axes
        of the view's work plane, on that plane: the first corner, the corner along X, the second
        corner, the corner along Y. False, leaving the corners, for no view or a rectangle without
        width or height. */
    static bool GetRectCorners(const IModelView* pModelView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                               std::vector<Vector3d>& corners);
};

class ISelection {
public:
    static ISelection* Get();
    void Clear(IDocument* pDocument);
    // Selects the element's whole graphics.
    void Add(const ElementId& id);
    // False when it is not valid or selected already.
    bool AddGraphicsNodeReference(const IGraphicsNodeReference& reference);
    // Makes copies of the valid references the whole selection.
    void ReplaceGraphicsNodeReferences(IDocument* pDocument, const GraphicsNodeReferenceOwnerPtrSet& references);
    const GraphicsNodeReferenceOwnerPtrSet& GetGraphicsNodeReferences() const { return m_references; }
    // The elements of the selected references, each once, in the set's order.
    std::vector<ElementId> GetElementIds() const;
    int GetCount() const { return static_cast<int>(m_references.size()); }
    int GetClearCount() const { return m_clearCount; }

private:
    GraphicsNodeReferenceOwnerPtrSet m_references;
    int m_clearCount = 0;
};

// The host spells the selection both ways.
using Selection = ISelection;

/*! Element ids the host marks in the views (highlighted, offered as pick candidates); counts its
    clears so that tests can tell a reset happened. */
class MarkedElementIds {
public:
    void Clear() { m_ids.clear(); ++m_clearCount; }
    void Add(const ElementId& id) { m_ids.push_back(id); }
    const std::vector<ElementId>& GetElementIds() const { return m_ids; }
    int GetClearCount() const { return m_clearCount; }

private:
    std::vector<ElementId> m_ids;
    int m_clearCount = 0;
};

/*! The highlighted references; the element ids list each of their elements once, in order. */
class IHighlights : public MarkedElementIds {
public:
    static IHighlights* Get();

    void Clear();
    // Highlights the element's whole graphics.
    void Add(const ElementId& id);
    // Copies of the valid references become every highlight, in this order.
    void SetGraphicsNodeReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& references);
    const std::vector<OwnerPtr<IGraphicsNodeReference>>& GetGraphicsNodeReferences() const { return m_references; }

    IHighlights() = default;
    IHighlights(const IHighlights& other);
    IHighlights& operator=(const IHighlights& other);

private:
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_references;
};

// The host's other name for the highlights.
using HighlightableGNodeReferences = IHighlights;

class IPickCandidates : public MarkedElementIds {
public:
    static IPickCandidates* Get();
};

/*! The current UI document, document, UI view and model view, each null when there is none. */
class UiDocumentViewUtils {
public:
    static IUiDocument* GetCurrentUiDocument();
    static IDocument* GetCurrentDocument();
    static IUiView* GetCurrentUiView();
    static IModelView* GetCurrentModelView();
};

/*! A half line: from its origin along its unit direction. */
struct Ray3d {
    Vector3d origin;
    Vector3d direction;
};

class UiViewUtility {
public:
    // How wide the given number of screen pixels is in the view, in model units, as its camera
    // shows it; 0 without a view, a canvas or a camera.
    static double ComputeWorldWidthFromPixel(IUiView* pView, double pixels);
    /*! The viewing ray through the point: along the view's camera (its model view's direction without
        a camera), starting far on the camera's side of the point. Along -Z for no view. */
    static Ray3d WorldPositionToWorldRay(const IUiView* pView, const Vector3d& point);
    /*! The inverse: the point's pixel in the view's window (x right, y down from the top-left)
        and its depth along the viewing direction, as the view's camera shows it. Zero for no
        view or no camera. */
    static Vector3d WorldPositionToScreenPosition(const IUiView* pView, const Vector3d& point);
    /*! The same in the window of the parent view (a drawing layout's view) when a viewport is
        given, rounded; without parent view or viewport, the view's own pixel. False for no view. */
    static bool WorldPositionToScreenPosition(const IUiView* pView, const IUiView* pParentView,
                                              const IDrawingViewport* pViewport, const Vector3d& point, int& x,
                                              int& y, float& depth);
    // How far from a curve a pick still takes it, in world units: five pixels, 10 without a camera.
    static double GetPickTolerance(const IUiView* pView);
};

/*! A hint the host shows the user without asking anything. */
struct NotificationRecord {
    int type = 1;
    std::wstring text;
    std::vector<std::wstring> details;
};

/*! Posts hints to the host's notification area; each one posted is kept, in order, until the
    testing API resets the host. Tools post through this class, commands through UiNotificationUtils. */
class NotificationUtils {
public:
    static void PostNotification(int type, const std::wstring& text, const std::vector<std::wstring>& details);
    static const std::vector<NotificationRecord>& GetPostedNotifications();
};

class UiNotificationUtils {
public:
    static void PostNotification(int type, const std::wstring& text, const std::vector<std::wstring>& details) {
        NotificationUtils::PostNotification(type, text, details);
    }
};

/*! Section boxes: the elements that cut a 3D view down to a box. Only the testing API makes them
    (Testing::CreateSectionBox). */
class SectionBoxUtils {
public:
    static bool IsSectionBox(const IElement* pElement);
};

}  // namespace vexa
