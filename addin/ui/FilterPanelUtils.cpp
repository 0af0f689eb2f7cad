/*
 * Gives the filter panels a guarded way to the host's dock manager, a show-or-hide switch for a
 * dock and checkable category rows for a tree. Nothing is kept between calls. The two lookups warn
 * and return null when a link is missing, while TogglePanelDock needs a non-null dock.
 */
#include "FilterPanelUtils.h"

#include <QTreeWidgetItem>

#include "AddinCommon.h"
#include "vexa/Category.h"
#include "vexa/Dock.h"
#include "vexa/Shell.h"

namespace carvel {

using namespace vexa;

IDockManager* GetPanelDockManager() {
    IUiManager* pUiManager = IUiManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiManager, nullptr, L"pUiManager为空");
    IDockManager* pDockManager = pUiManager->GetDockManager();
    UI_WARN_AND_RETURN_UNLESS(pDockManager, nullptr, L"pDockManager为空");
    return pDockManager;
}

void TogglePanelDock(IDock* pDock) {
    if (pDock->IsHidden()) {
        pDock->Show();
        pDock->Raise();
    } else {
        pDock->Hide();
    }
}

QString CategoryItemText(const ICategory& category) { return QString::fromStdWString(CARVEL_TR(category.GetName())); }

QTreeWidgetItem* AddCategoryItem(QTreeWidgetItem* pRoot, const ICategoryLibrary* pLibrary, const UniIdentity& uid,
                                 Qt::CheckState state) {
    // A null library ends like an unknown category. The item is created after this check, so a
    // failure leaves the root unchanged.
    const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pCategory, nullptr, L"获取到的ICategory指针为空，不合法");
    auto* pItem = new QTreeWidgetItem(pRoot);
    pItem->setText(0, CategoryItemText(*pCategory));
    pItem->setCheckState(0, state);
    return pItem;
}

}  // namespace carvel
