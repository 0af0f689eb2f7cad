// Dockable panels of the host's main window and their manager.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"

namespace vexa {

/*! One dockable panel; shown or hidden, and stacked among the other docks. */
class IDock {
public:
    explicit IDock(const std::wstring& name) : m_name(name) {}
    IDock(const IDock&) = delete;
    IDock& operator=(const IDock&) = delete;

    const std::wstring& GetName() const { return m_name; }
    bool IsHidden() const { return m_hidden; }
    void Show() { m_hidden = false; }
    void Hide() { m_hidden = true; }
    // Puts the dock above the others of its manager.
    void Raise();

private:
    friend class IDockManager;
    std::wstring m_name;
    bool m_hidden = false;
    class IDockManager* m_pManager = nullptr;
};

/*! The docks of the main window, by name, in stacking order. The host's UI add-ins create them;
    the host starts with the view manager's dock "traxModelViewDlg", shown. */
class IDockManager {
public:
    IDockManager() = default;
    IDockManager(const IDockManager&) = delete;
    IDockManager& operator=(const IDockManager&) = delete;

    IDock* GetDock(const std::wstring& name) const;
    // A new dock, shown and on top; null when the name is taken or empty.
    IDock* AddDock(const std::wstring& name);
    bool RemoveDock(const std::wstring& name);
    // Bottom first.
    std::vector<IDock*> GetDocksInStackingOrder() const;
    // Back to the start-up docks.
    void Reset();

private:
    friend class IDock;
    void Raise(IDock* pDock);

    std::vector<OwnerPtr<IDock>> m_docks;  // stacking order, bottom first
};

}  // namespace vexa
