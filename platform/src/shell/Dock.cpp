/*
 * Keeps named docks in one list whose order is the stacking order, with a raised dock moved to the
 * end. Docks enter through either AddDock, which refuses empty and repeated names and sets the
 * back pointer that IDock::Raise needs. The manager owns them until RemoveDock or Reset.
 */
#include "vexa/Dock.h"

#include <algorithm>

namespace vexa {
namespace {
const wchar_t* const kViewManagerDock = L"traxModelViewDlg";
}

void IDock::Raise() {
    if (m_pManager) m_pManager->Raise(this);
}

IDock* IDockManager::GetDock(const std::wstring& name) const {
    for (const OwnerPtr<IDock>& opDock : m_docks)
        if (opDock->GetName() == name) return opDock.get();
    return nullptr;
}

IDock* IDockManager::AddDock(const std::wstring& name) {
    if (name.empty() || GetDock(name)) return nullptr;
    m_docks.push_back(NewOwnerPtr<IDock>(name));
    m_docks.back()->m_pManager = this;
    return m_docks.back().get();
}

// The dock starts hidden and is not in the list, so GetDock won't find it until it is passed to
// AddDock.
OwnerPtr<IDock> IDockManager::CreateDock(const std::wstring& name, const std::wstring& title) const {
    OwnerPtr<IDock> opDock = NewOwnerPtr<IDock>(name, title);
    opDock->m_hidden = true;
    return opDock;
}

bool IDockManager::AddDock(OwnerPtr<IDock> opDock, int area, int placement) {
    // On refusal the dock is destroyed, since the caller has already given up ownership.
    if (!opDock || opDock->GetName().empty() || GetDock(opDock->GetName())) return false;
    opDock->m_area = area;
    opDock->m_placement = placement;
    opDock->m_pManager = this;
    m_docks.push_back(std::move(opDock));
    return true;
}

bool IDockManager::RemoveDock(const std::wstring& name) {
    auto it = std::find_if(m_docks.begin(), m_docks.end(), [&](const OwnerPtr<IDock>& d) { return d->GetName() == name; });
    if (it == m_docks.end()) return false;
    m_docks.erase(it);
    return true;
}

std::vector<IDock*> IDockManager::GetDocksInStackingOrder() const {
    std::vector<IDock*> docks;
    for (const OwnerPtr<IDock>& opDock : m_docks) docks.push_back(opDock.get());
    return docks;
}

void IDockManager::Reset() {
    // Taken out first: a panel destroyed with its dock may still ask the manager for docks.
    std::vector<OwnerPtr<IDock>> docks = std::move(m_docks);
    // A moved-from vector has no promised contents.
    m_docks.clear();
    docks.clear();
    AddDock(kViewManagerDock);
}

// With docks A, B, C, raising A gives B, C, A. A dock that isn't in the list changes nothing.
void IDockManager::Raise(IDock* pDock) {
    auto it = std::find_if(m_docks.begin(), m_docks.end(), [&](const OwnerPtr<IDock>& d) { return d.get() == pDock; });
    if (it == m_docks.end()) return;
    OwnerPtr<IDock> opDock = std::move(*it);
    m_docks.erase(it);
    m_docks.push_back(std::move(opDock));
}

}  // namespace vexa
