/*
 * Shows the pick categories as a tree of check boxes under one root and writes each click into the
 * host's pick state. Create puts the panel in the dock under kDockId, and the static functions
 * find it again through that id, so no global pointer to it is kept. From then on a click goes
 * from OnTreeItemClicked to the pick state, while UpdateQTree goes the other way and rebuilds the
 * boxes from it. m_pDoc is borrowed: UpdateQTree sets it on activation, and ForgetDocument must
 * clear it before the document goes away.
 */
#include "PickFilterDlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "AddinCommon.h"
#include "FilterPanelUtils.h"
#include "PickFilterDialogEventHandlers.h"
#include "UiText.h"
#include "vexa/ActionModify.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Shell.h"

namespace vexa {

using carvel::Tr;

namespace {

// The one key of the dock: Create registers the panel under it and every lookup here uses it, so a
// change in one place only would make the panel impossible to find.
const wchar_t* const kDockId = L"PickFilterDlg";

// The family flag the last UpdateQTree saw, shared by every panel.
bool s_isFamilyDocument = true;

// Null, with a warning, both when no pick state is installed and when the installed one is of
// another class; callers then leave the pick rules alone.
ElementCanBePickedByCategoryInModifyAction* PickStateByCategory() {
    IElementCanBePickedInModifyAction* pPickState = IElementCanBePickedInModifyAction::Get();
    UI_WARN_AND_RETURN_UNLESS(pPickState, nullptr, L"IElementCanBePickedInModifyAction为空");
    auto* pByCategory = dynamic_cast<ElementCanBePickedByCategoryInModifyAction*>(pPickState);
    UI_WARN_AND_RETURN_UNLESS(pByCategory, nullptr, L"pElementCanBePickedByCategoryInModifyAction为空");
    return pByCategory;
}

// The panel in the dock, or null with the warning of the missing link.
PickFilterDlg* PanelInDock() {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    if (!pDockManager) return nullptr;
    IDock* pDock = pDockManager->GetDock(kDockId);
    UI_WARN_AND_RETURN_UNLESS(pDock, nullptr, L"pDock为空");
    IWidget* pWidget = pDock->GetWidget();
    UI_WARN_AND_RETURN_UNLESS(pWidget, nullptr, L"pWidget为空");
    auto* pPickDlg = dynamic_cast<PickFilterDlg*>(pWidget);
    UI_WARN_AND_RETURN_UNLESS(pPickDlg, nullptr, L"pPickDlg为空");
    return pPickDlg;
}

// No checked child gives an unchecked root, also when neither flag is set; checked and unchecked
// children together give a partly checked one. With three children, two checked and one not, both
// flags are true and the root becomes partly checked. Setting a state from code emits no
// itemClicked, so this does not run OnTreeItemClicked again.
void SetRootFromItems(QTreeWidgetItem* pRoot, bool anyChecked, bool anyUnchecked) {
    if (!anyChecked) pRoot->setCheckState(0, Qt::Unchecked);
    else if (anyUnchecked) pRoot->setCheckState(0, Qt::PartiallyChecked);
    else pRoot->setCheckState(0, Qt::Checked);
}

}  // namespace

// SetupUi has to come first because InitQTree fills the tree widget it creates. m_categories is
// still empty at this point, so this first InitQTree builds the root alone.
PickFilterDlg::PickFilterDlg(IDocument* pDoc, QWidget* parent) : QDialog(parent), m_pDoc(pDoc) {
    SetupUi();
    InitQTree();
    // Connects only slots named on_<object>_<signal>; OnTreeItemClicked has no such name and needs
    // the explicit connect below.
    QMetaObject::connectSlotsByName(this);
    connect(treeWidget, &QTreeWidget::itemClicked, this, &PickFilterDlg::OnTreeItemClicked);
    m_opDocumentEventHandler = NewOwnerPtr<PickFilterDialogUiDocumentEventHandler>();
    m_opViewEventHandler = NewOwnerPtr<PickFilterDialogUiViewEventHandler>();
}

// The handlers go first, in the reverse order of their creation, while the panel's other members
// and its child widgets still exist.
PickFilterDlg::~PickFilterDlg() {
    m_opViewEventHandler.Reset();
    m_opDocumentEventHandler.Reset();
    m_categories.clear();
}

void PickFilterDlg::SetupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("PickFilterDlg"));
    resize(226, 486);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    treeWidget = new QTreeWidget(this);
    treeWidget->headerItem()->setText(0, Tr(L"1"));
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->header()->setVisible(false);
    gridLayout->addWidget(treeWidget, 0, 0, 1, 1);
    setWindowTitle(Tr(L"Dialog"));
}

QSize PickFilterDlg::sizeHint() const { return QSize(200, 500); }

// Passes the interface's call on to QWidget::setEnabled, which differs only in the case of the
// first letter.
void PickFilterDlg::SetEnabled(bool enabled) { setEnabled(enabled); }

void PickFilterDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->ignore();
    // Calls QWidget's handler by name to pass over QDialog's, which would reject the dialog on
    // Escape.
    QWidget::keyPressEvent(event);
}

// Null while the tree is empty, as after an InitQTree that returned before it built the root, so
// callers test it.
QTreeWidgetItem* PickFilterDlg::Root() const { return treeWidget->topLevelItem(0); }

// Looks up the dock manager and the current document before it makes anything, so an early return
// leaves no half-built dock behind. The returned pointer is not the caller's to delete: the dock
// owns the panel.
IDockablePickFilterWidget* PickFilterDlg::Create(IPickFilterWidgetInitializer& initializer) {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    if (!pDockManager) return nullptr;
    IUiDocumentViewManager* pUiDocViewMgr = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocViewMgr, nullptr, L"pUiDocViewMgr为空");
    IUiDocument* pUiDoc = pUiDocViewMgr->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");

    OwnerPtr<IDock> opDock = pDockManager->CreateDock(kDockId, CARVEL_TR(L"拾取过滤"));
    auto* pDlg = new PickFilterDlg(pDoc);
    pDlg->setMinimumWidth(200);
    pDlg->m_categories = initializer.GetCategories(pDoc);
    // The second run, now with the categories; it clears the tree and builds it anew with one item
    // for each category that could be added.
    pDlg->InitQTree();
    // Has to precede AddDock, which takes opDock away; pDlg stays usable as a plain pointer
    // afterwards.
    opDock->SetWidget(OwnerPtr<IWidget>(pDlg));
    pDockManager->AddDock(std::move(opDock), 2, 2);
    return pDlg;
}

// Gives null without a warning when there is no panel, unlike PanelInDock, so it can also be used
// to ask whether one exists.
IDockablePickFilterWidget* PickFilterDlg::Get() {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    IDock* pDock = pDockManager ? pDockManager->GetDock(kDockId) : nullptr;
    return pDock ? dynamic_cast<IDockablePickFilterWidget*>(pDock->GetWidget()) : nullptr;
}

IDock* PickFilterDlg::GetOwnerDock() {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    return pDockManager ? pDockManager->GetDock(kDockId) : nullptr;
}

void PickFilterDlg::InitQTree() {
    // A pick state that is already installed is kept as it is; only a missing one is created and
    // given the categories.
    if (!IElementCanBePickedInModifyAction::Get()) {
        OwnerPtr<ElementCanBePickedByCategoryInModifyAction> opPickState =
            NewOwnerPtr<ElementCanBePickedByCategoryInModifyAction>();
        opPickState->InitCategories(m_categories);
        IElementCanBePickedInModifyAction::Set(std::move(opPickState));
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(IElementCanBePickedInModifyAction::Get(), L"IElementCanBePickedInModifyAction为空?");

    treeWidget->clear();
    const bool sorting = treeWidget->isSortingEnabled();
    // Sorting is off while the items go in, so that they are not sorted again at each insertion;
    // the former setting comes back after the loop.
    treeWidget->setSortingEnabled(false);
    auto* pRoot = new QTreeWidgetItem(treeWidget);
    pRoot->setText(0, Tr(L"所有对象"));
    pRoot->setCheckState(0, Qt::Checked);
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(m_pDoc);
    for (const UniIdentity& uid : m_categories) carvel::AddCategoryItem(pRoot, pLibrary, uid, Qt::Checked);
    treeWidget->setSortingEnabled(sorting);
    treeWidget->expandAll();
}

// The view has already switched a clicked check box when this runs, so a child's state is the new
// one and goes straight to the pick state. A click beside the box changes nothing and sends the
// same state once more.
void PickFilterDlg::OnTreeItemClicked(QTreeWidgetItem* pItem, int index) {
    // A panel that names no document (its own closed) takes no clicks; neither does one whose
    // tree could not be built.
    QTreeWidgetItem* pRoot = Root();
    if (!pItem || !pRoot || !m_pDoc) return;
    ElementCanBePickedByCategoryInModifyAction* pPickState = PickStateByCategory();
    if (!pPickState) return;

    bool anyChecked = false;
    bool anyUnchecked = false;
    if (pItem == pRoot) {
        // The children decide, not the root's own state, which the click may just have switched.
        // With four of five checked, one is unchecked, so all become checked and InitCategories
        // runs; the next click finds none unchecked, so all are cleared and ClearCategories runs.
        WhetherChildItemsAllChecked(pRoot, anyChecked, anyUnchecked);
        const Qt::CheckState state = anyUnchecked ? Qt::Checked : Qt::Unchecked;
        pRoot->setCheckState(index, state);
        for (int i = 0; i < pRoot->childCount(); ++i) pRoot->child(i)->setCheckState(0, state);
        if (anyUnchecked) pPickState->InitCategories(m_categories);
        else pPickState->ClearCategories(m_categories);
        return;
    }
    const UniIdentity uid = FindSelectedCategoryId(pItem, index);
    // Without a matching category the pick state stays as it is, but the root is still brought in
    // line with its children below.
    if (uid.IsValid()) {
        switch (pItem->checkState(index)) {
            case Qt::Checked: pPickState->SetCanBePickedCategory(uid); break;
            case Qt::Unchecked: pPickState->SetCanNotBePickedCategory(uid); break;
            default: UI_WARN(L"错误的选择状态！"); break;
        }
    }
    WhetherChildItemsAllChecked(pRoot, anyChecked, anyUnchecked);
    SetRootFromItems(pRoot, anyChecked, anyUnchecked);
}

// Callers must start with both flags false. The result is always true, so the answer lies in the
// flags alone; a null item or one without children leaves them as they were, and a partly checked
// child sets neither and raises a warning.
bool PickFilterDlg::WhetherChildItemsAllChecked(QTreeWidgetItem* pItem, bool& anyChecked, bool& anyUnchecked) const {
    for (int i = 0; pItem && i < pItem->childCount(); ++i) {
        switch (pItem->child(i)->checkState(0)) {
            case Qt::Checked: anyChecked = true; break;
            case Qt::Unchecked: anyUnchecked = true; break;
            default: UI_WARN(L"错误的选择状态！"); break;
        }
    }
    return true;
}

// An item is traced back to its category by comparing texts, so it must show exactly what
// CategoryItemText returns. Of two categories with the same text the first in m_categories wins.
// One that the library does not know is passed over with a warning, and no match gives InvalidUid.
UniIdentity PickFilterDlg::FindSelectedCategoryId(QTreeWidgetItem* pItem, int column) const {
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(m_pDoc);
    for (const UniIdentity& uid : m_categories) {
        const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
        if (!pCategory) {
            UI_WARN(L"获取到的ICategory指针为空，不合法");
            continue;
        }
        if (pItem && carvel::CategoryItemText(*pCategory) == pItem->text(column)) return uid;
    }
    return UniIdentity::InvalidUid;
}

void PickFilterDlg::UpdateQTree(IUiDocument* pUiDoc) {
    IDocument* pDoc = pUiDoc ? pUiDoc->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc为空");
    PickFilterDlg* pPickDlg = PanelInDock();
    if (!pPickDlg) return;
    // Set before the comparison below, since two documents of the same kind in turn need no new
    // items but do need the new pointer; RebuildItems also reads the library through it.
    pPickDlg->m_pDoc = pDoc;
    pPickDlg->setEnabled(true);
    // The items are built again only on a change between family and other documents. Going from
    // one family document to another ends here, with the boxes as they were.
    if (pDoc->IsFamilyDocument() == s_isFamilyDocument) return;
    s_isFamilyDocument = pDoc->IsFamilyDocument();
    pPickDlg->RebuildItems();
}

// Unlike InitQTree, which checks every box, this keeps the root and takes each box from the pick
// state, so what was switched off stays off across documents.
void PickFilterDlg::RebuildItems() {
    QTreeWidgetItem* pRoot = Root();
    if (!pRoot) return;
    // takeChildren only detaches the items, which then belong to the caller and have to be deleted
    // here.
    qDeleteAll(pRoot->takeChildren());
    ElementCanBePickedByCategoryInModifyAction* pPickState = PickStateByCategory();
    if (!pPickState) return;
    // Checked stands for pickable here as everywhere in the panel.
    const std::set<UniIdentity> unpickable = pPickState->GetCanNotBePickedCategories();
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(m_pDoc);
    bool anyChecked = false;
    bool anyUnchecked = false;
    for (const UniIdentity& uid : m_categories) {
        const bool pickable = unpickable.count(uid) == 0;
        // Only categories that really got an item count towards the root's state. With three items
        // and one of them unpickable, both flags end up true and the root is partly checked.
        if (carvel::AddCategoryItem(pRoot, pLibrary, uid, pickable ? Qt::Checked : Qt::Unchecked))
            (pickable ? anyChecked : anyUnchecked) = true;
    }
    // Without children the root keeps its state; SetRootFromItems would uncheck it.
    if (pRoot->childCount() > 0) SetRootFromItems(pRoot, anyChecked, anyUnchecked);
    treeWidget->expandAll();
}

// pUiDoc must not be null once a panel exists. The documents are compared first, so closing one
// that the panel does not name leaves it enabled. A missing dock or panel is no error here and
// gives no warning.
void PickFilterDlg::ForgetDocument(IUiDocument* pUiDoc) {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    IDock* pDock = pDockManager ? pDockManager->GetDock(kDockId) : nullptr;
    auto* pPickDlg = pDock ? dynamic_cast<PickFilterDlg*>(pDock->GetWidget()) : nullptr;
    if (!pPickDlg || pPickDlg->m_pDoc != pUiDoc->GetDbDocument()) return;
    pPickDlg->m_pDoc = nullptr;
    pPickDlg->setEnabled(false);
}

}  // namespace vexa
