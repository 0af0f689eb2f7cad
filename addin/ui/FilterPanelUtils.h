// What the two filter panels share: their docks and their category items.
#pragma once

#include <QString>

class QTreeWidgetItem;

namespace vexa {
class ICategory;
class ICategoryLibrary;
class IDock;
class IDockManager;
class UniIdentity;
}  // namespace vexa

namespace carvel {

// The host's dock manager, or null with the warning of the missing link.
vexa::IDockManager* GetPanelDockManager();
// The status-bar toggle: a hidden dock is shown and raised, any other hidden.
void TogglePanelDock(vexa::IDock* pDock);
// The text of a category's item: its translated name.
QString CategoryItemText(const vexa::ICategory& category);
/*! Adds the category's item, with its translated name, under the root; null with the warning
    "获取到的ICategory指针为空，不合法" for a category the library does not know. */
QTreeWidgetItem* AddCategoryItem(QTreeWidgetItem* pRoot, const vexa::ICategoryLibrary* pLibrary,
                                 const vexa::UniIdentity& uid, Qt::CheckState state);

}  // namespace carvel
