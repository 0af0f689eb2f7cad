// Dockable panels of the host's main window, their manager, and the widgets they hold.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Guid.h"

namespace vexa {

class IDock;
class IDocument;

/*! A panel a dock can hold. The panel is a Qt widget as well; the dock owns and destroys it. */
class IWidget {
public:
    virtual ~IWidget() = default;
    virtual void SetEnabled(bool enabled) = 0;
    // Told when the host redraws its docks; panels may do nothing.
    virtual void Refresh() = 0;
};

/*! A panel that limits what the modify tool may pick, and knows its dock. */
class IDockablePickFilterWidget : public IWidget {
public:
    virtual IDock* GetOwnerDock() = 0;
};

/*! Gives a filter panel the categories it offers for a document. Its destructor is not virtual:
    whoever owns one through this base names the concrete deleter (OwnerDeleteAs). */
class IPickFilterWidgetInitializer {
public:
    virtual std::vector<UniIdentity> GetCategories(IDocument* pDocument) = 0;

protected:
    IPickFilterWidgetInitializer() = default;
    ~IPickFilterWidgetInitializer() = default;
};

/*! One dockable panel; shown or hidden, and stacked among the other docks. */
class IDock {
public:
    explicit IDock(const std::wstring& name, const std::wstring& title = std::wstring()) : m_name(name), m_title(title) {}
    IDock(const IDock&) = delete;
    IDock& operator=(const IDock&) = delete;

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetTitle() const { return m_title; }
    bool IsHidden() const { return m_hidden; }
    void Show() { m_hidden = false; }
    void Hide() { m_hidden = true; }
    // Puts the dock above the others of its manager.
    void Raise();
    // Takes the panel; a panel held before is destroyed.
    void SetWidget(OwnerPtr<IWidget> opWidget) { m_opWidget = std::move(opWidget); }
    IWidget* GetWidget() const { return m_opWidget.get(); }
    // The placement AddDock was given (both 0 for the host's own docks).
    int GetArea() const { return m_area; }
    int GetPlacement() const { return m_placement; }

private:
    friend class IDockManager;
    std::wstring m_name;
    std::wstring m_title;
    bool m_hidden = false;
    int m_area = 0;
    int m_placement = 0;
    class IDockManager* m_pManager = nullptr;
    OwnerPtr<IWidget> m_opWidget;
};

/*! The docks of the main window, by name, in stacking order. The host's UI add-ins create them;
    the host starts with the view manager's dock "traxModelViewDlg", shown. */
class IDockManager {
public:
    IDockManager() = default;
    IDockManager(const IDockManager&) = delete;
    IDockManager& operator=(const IDockManager&) = delete;

    IDock* GetDock(const std::wstring& name) const;
    // A new dock of the host's own, shown and on top; null when the name is taken or empty.
    IDock* AddDock(const std::wstring& name);
    // A dock for an add-in's panel, hidden until shown; the caller owns it until AddDock.
    OwnerPtr<IDock> CreateDock(const std::wstring& name, const std::wstring& title) const;
    // Takes the dock and puts it on top; false (the dock destroyed) for none, or a name taken or empty.
    bool AddDock(OwnerPtr<IDock> opDock, int area, int placement);
    bool RemoveDock(const std::wstring& name);
    // Bottom first.
    std::vector<IDock*> GetDocksInStackingOrder() const;
    // Back to the start-up docks; the panels of the others are destroyed.
    void Reset();

private:
    friend class IDock;
    void Raise(IDock* pDock);

    std::vector<OwnerPtr<IDock>> m_docks;  // stacking order, bottom first
};

}  // namespace vexa

Q_DECLARE_INTERFACE(vexa::IWidget, "vexa::IWidget")
Q_DECLARE_INTERFACE(vexa::IDockablePickFilterWidget, "IDockablePickFilterWidget")
