/*
 * Runs a dock panel with two independent halves: a tree of categories tied to the document's
 * filter, and a combo tied to the display rules of the current view. The static functions find the
 * one panel through its dock and hand it a UI document; UIInit then either reads that document's
 * filter into the tree or adds a new filter and writes the tree to it. A click goes the other way,
 * from the tree through ApplyTreeToFilter into the current document. InitTree has to run before
 * either direction, because it builds the rows and the key map that both use.
 */
#include "DisplayFilterDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "DisplayFilterDialogEventHandlers.h"
#include "FamDocumentDisplayFilterUtils.h"
#include "FamModelViewDisplayFilterUtils.h"
#include "FilterPanelUtils.h"
#include "UiText.h"
#include "fam/DisplayFilters.h"
#include "vexa/Category.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace fam {

using namespace vexa;
using carvel::Tr;

namespace {

// Create registers the dock under this id and GetOwnerDock looks it up by the same id, so both
// must go on using this one constant.
const wchar_t* const kDockId = L"DisplayFilterDlg";
const wchar_t* const kDocumentFilter = L"FamDocumentDisplayFilter";

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// The root's text is joined to the row's without a separator, so a row "墙" under "所有对象" has the
// key "所有对象墙". The texts are those on screen, so the key must be built from the same items at
// filling and at lookup.
std::wstring KeyOf(const QTreeWidgetItem* pRoot, const QTreeWidgetItem* pItem) {
    return pRoot->text(0).toStdWString() + pItem->text(0).toStdWString();
}

}  // namespace

DisplayFilterDlg::DisplayFilterDlg(IDocument* pDoc, OwnerPtrOfInitializer opInitializer, QWidget* parent)
    : QDialog(parent), m_opInitializer(std::move(opInitializer)) {
    // A null document counts as one that is not a family document.
    m_isFamilyDocument = pDoc && pDoc->IsFamilyDocument();
    SetupUi();
    InitTree(pDoc);
    InitDisplayRule();
    m_opDocumentEventHandler = NewOwnerPtr<DisplayFilterUiDocumentEventHandler>();
    m_opViewEventHandler = NewOwnerPtr<DisplayFilterUiViewEventHandler>();
    // Qt does not emit itemClicked when code calls setCheckState, so the tree can be brought in
    // line with a filter without writing that filter again.
    connect(treeWidget, &QTreeWidget::itemClicked, this, &DisplayFilterDlg::OnTreeItemClicked);
    connect(comboBoxFilterRule, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DisplayFilterDlg::OnDisplayRuleChanged);
}

// The event handlers are released while the widget is still whole, and before the initializer, in
// the reverse of the order in which they were taken on.
DisplayFilterDlg::~DisplayFilterDlg() {
    m_categoryByKey.clear();
    m_opViewEventHandler.Reset();
    m_opDocumentEventHandler.Reset();
    m_opInitializer.Reset();
}

void DisplayFilterDlg::SetupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("DisplayFilterDlg"));
    resize(325, 549);
    QFont font;
    // Made at run time: Qt's font cache keeps the family after the library is unloaded.
    font.setFamily(QString::fromStdWString(L"微软雅黑"));
    setFont(font);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // This layout and the next are made without a parent, since the dialog can have only one top
    // layout, the grid. The addLayout calls below give them their owners.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    QSizePolicy labelPolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    labelPolicy.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(labelPolicy);
    label->setFont(font);
    horizontalLayout->addWidget(label);
    comboBoxFilterRule = new QComboBox(this);
    comboBoxFilterRule->setObjectName(QStringLiteral("comboBoxFilterRule"));
    comboBoxFilterRule->setFont(font);
    horizontalLayout->addWidget(comboBoxFilterRule);
    verticalLayout->addLayout(horizontalLayout);
    treeWidget = new QTreeWidget(this);
    // The header is hidden a few lines down, so this text is not seen.
    treeWidget->headerItem()->setText(0, QStringLiteral("1"));
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    treeWidget->setAutoFillBackground(false);
    treeWidget->header()->setVisible(false);
    verticalLayout->addWidget(treeWidget);
    gridLayout->addLayout(verticalLayout, 0, 0, 1, 1);
    setWindowTitle(Tr(L"Dialog"));
    label->setText(Tr(L"过滤规则"));
    QWidget::setTabOrder(comboBoxFilterRule, treeWidget);
    // Connects only slots named on_<object>_<signal>. The slots of this class are not named that
    // way and depend on the explicit connects in the constructor.
    QMetaObject::connectSlotsByName(this);
}

// This is the size layouts ask for; the resize in SetupUi only sets the size the widget starts
// with.
QSize DisplayFilterDlg::sizeHint() const { return QSize(200, 500); }

void DisplayFilterDlg::SetEnabled(bool enabled) { setEnabled(enabled); }

void DisplayFilterDlg::keyPressEvent(QKeyEvent* event) {
    // Returning without ignore() leaves the event accepted, so Escape does not travel on to a
    // parent widget either.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

// Null while the tree has no rows, which is why the methods that use it test for null first.
QTreeWidgetItem* DisplayFilterDlg::Root() const { return treeWidget->topLevelItem(0); }

IWidget* DisplayFilterDlg::Create(IUiDocument* pUiDoc, OwnerPtrOfInitializer opInitializer) {
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    // A missing dock manager gives null without a warning, unlike the two checks above.
    if (!pDockManager) return nullptr;

    OwnerPtr<IDock> opDock = pDockManager->CreateDock(kDockId, CARVEL_TR(L"显示过滤"));
    // The panel is a bare pointer until SetWidget takes it, so an early return added between here
    // and there would leak it.
    auto* pDlg = new DisplayFilterDlg(pDoc, std::move(opInitializer));
    pDlg->setMinimumWidth(200);
    pDlg->UIInit(pUiDoc);
    // From here the dock owns the panel, and the manager owns the dock after AddDock. The pointer
    // returned below is only borrowed.
    opDock->SetWidget(OwnerPtr<IWidget>(pDlg));
    pDockManager->AddDock(std::move(opDock), 2, 2);
    return pDlg;
}

// Null both when there is no dock and when the dock holds no widget, so callers cannot tell the
// two apart.
IWidget* DisplayFilterDlg::Get() {
    IDock* pDock = GetOwnerDock();
    return pDock ? pDock->GetWidget() : nullptr;
}

IDock* DisplayFilterDlg::GetOwnerDock() {
    IDockManager* pDockManager = carvel::GetPanelDockManager();
    return pDockManager ? pDockManager->GetDock(kDockId) : nullptr;
}

void DisplayFilterDlg::DisplayPanel(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc文档为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc->GetDbDocument(), L"doc为空");
    IWidget* pDisplayFilterWidget = Get();
    if (!pDisplayFilterWidget)
        pDisplayFilterWidget = Create(pUiDoc, OwnerPtrOfInitializer(NewOwnerPtr<TraxPickFilterWidgetInitalizer>()));
    UI_WARN_AND_RETURN_VOID_UNLESS(pDisplayFilterWidget, L"pDisplayFilterWidget文档为空");
    // Get returns whatever widget the dock holds; the dock is toggled only when that is this
    // panel.
    UI_WARN_AND_RETURN_VOID_UNLESS(dynamic_cast<DisplayFilterDlg*>(pDisplayFilterWidget), L"pDisplayFilterDlg文档为空");
    IDock* pDock = GetOwnerDock();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDock, L"pDock文档为空");
    // Reached for a panel made a moment ago as well as for one found, so both go through the same
    // toggle.
    carvel::TogglePanelDock(pDock);
}

void DisplayFilterDlg::RefreshPanel(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"没有当前视图或文档");
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc->GetDbDocument(), L"pDoc为空");
    IWidget* pViewDockWidget = Get();
    // A missing panel ends the refresh with a warning; only DisplayPanel creates one.
    UI_WARN_AND_RETURN_VOID_UNLESS(pViewDockWidget, L"pViewDockWidget为空");
    auto* pModelViewDlg = dynamic_cast<DisplayFilterDlg*>(pViewDockWidget);
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelViewDlg, L"pModelViewDlg为空");
    pModelViewDlg->UIInit(pUiDoc);
}

void DisplayFilterDlg::UIInit(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"没有当前视图或文档");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    bool rebuilt = false;
    // The rows are rebuilt only on a change between a family document and another kind. Between
    // two documents of one kind the rows stay and only their check marks are read anew.
    if (pDoc->IsFamilyDocument() != m_isFamilyDocument) {
        m_isFamilyDocument = pDoc->IsFamilyDocument();
        InitTree(pDoc);
        rebuilt = true;
    }
    // With the filter already in the document, its contents decide the check marks and nothing is
    // written.
    if (FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(pDoc, kDocumentFilter)) {
        UpdateTreeFromFilter(pDoc);
        return;
    }
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"添加文档显示过滤规则"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    // A failed add leaves the transaction open; it rolls back when released below.
    if (FamDocumentDisplayFilterUtils::AddVisibilityFilter(pDoc, kDocumentFilter)) opTransaction->CommitAlternate();
    // The rows may still carry the check marks of the document shown before. If a category was
    // unchecked there, writing the tree as it stands would hide it in this document too, so the
    // tree goes back to all checked first. A tree rebuilt above is already in that state.
    if (!rebuilt) InitTree(pDoc);
    ApplyTreeToFilter(pDoc);
}

void DisplayFilterDlg::ClearHide(IUiDocument* pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"没有当前视图或文档");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    auto* pDlg = dynamic_cast<DisplayFilterDlg*>(Get());
    UI_WARN_AND_RETURN_VOID_UNLESS(pDlg, L"pViewDockWidget为空");
    pDlg->InitTree(pDoc);
    // The empty name deletes nothing: the user's hidden categories stay with the document.
    if (IElementVisibilityFilterManager* pManager = pDoc->GetElementVisibilityFilterManager())
        pManager->DeleteElementVisibilityFilter(L"");

    // The tree must go on showing the current document, or the next click would write the
    // all-checked tree into its filter.
    IUiDocumentViewManager* pViewManager = IUiDocumentViewManager::Get();
    IUiDocument* pCurrent = pViewManager ? pViewManager->GetCurrentUiDocument() : nullptr;
    IDocument* pCurrentDoc = pCurrent ? pCurrent->GetDbDocument() : nullptr;
    // With no other document current, the tree stays as reset above.
    if (!pCurrentDoc || pCurrentDoc == pDoc) return;
    // The flag must name the kind of document the rows were built for, because UIInit compares
    // against it to decide whether to rebuild them.
    pDlg->m_isFamilyDocument = pCurrentDoc->IsFamilyDocument();
    pDlg->InitTree(pCurrentDoc);
    pDlg->UpdateTreeFromFilter(pCurrentDoc);
}

// Leaves the tree with one checked root and a checked row for each category the initializer names
// for the document. Without an initializer there is only the root. The filter is not touched, so
// callers must follow with a read from it or a write to it.
void DisplayFilterDlg::InitTree(IDocument* pDoc) {
    treeWidget->clear();
    const bool sorting = treeWidget->isSortingEnabled();
    // Qt may move rows as they are inserted while sorting is on, so it is switched off for the
    // filling and then put back as it was.
    treeWidget->setSortingEnabled(false);
    // The constructor adds the item to the tree just cleared, which makes it the top-level item 0
    // that Root() returns.
    auto* pRoot = new QTreeWidgetItem(treeWidget);
    pRoot->setText(0, Tr(L"所有对象"));
    pRoot->setCheckState(0, Qt::Checked);
    const std::vector<UniIdentity> categories = m_opInitializer ? m_opInitializer->GetCategories(pDoc) : std::vector<UniIdentity>();
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    for (const UniIdentity& uid : categories) {
        // The key is the text the item was made with, so that a lookup from the item finds it.
        if (QTreeWidgetItem* pItem = carvel::AddCategoryItem(pRoot, pLibrary, uid, Qt::Checked))
            m_categoryByKey.emplace(KeyOf(pRoot, pItem), uid);
    }
    treeWidget->setSortingEnabled(sorting);
    treeWidget->expandAll();
}

void DisplayFilterDlg::UpdateTreeFromFilter(IDocument* pDoc) {
    QTreeWidgetItem* pRoot = Root();
    if (!pRoot) return;
    // Each row rules out one of the two: a hidden row clears allChecked, a shown row clears
    // allUnchecked. With three categories and one hidden, both end up false and the root is
    // partially checked.
    bool allUnchecked = true;
    bool allChecked = true;
    for (int i = 0; i < pRoot->childCount(); ++i) {
        QTreeWidgetItem* pItem = pRoot->child(i);
        const bool hidden = FamDocumentDisplayFilterUtils::IsCategoryExistInFilter(
            pDoc, kDocumentFilter, FindCategoryByKey(KeyOf(pRoot, pItem)));
        pItem->setCheckState(0, hidden ? Qt::Unchecked : Qt::Checked);
        (hidden ? allChecked : allUnchecked) = false;
    }
    // Partial is the starting answer and the two tests override it. The order matters for a root
    // without rows: both flags are still true, and the last test leaves it checked.
    pRoot->setCheckState(0, Qt::PartiallyChecked);
    if (allUnchecked) pRoot->setCheckState(0, Qt::Unchecked);
    if (allChecked) pRoot->setCheckState(0, Qt::Checked);
}

// Writes the state of all the rows, not just the one clicked, so the filter follows the tree
// whatever changed in it. A row that is neither checked nor unchecked is left as the filter has
// it.
void DisplayFilterDlg::ApplyTreeToFilter(IDocument* pDoc) {
    QTreeWidgetItem* pRoot = Root();
    if (!pRoot) return;
    for (int i = 0; i < pRoot->childCount(); ++i) {
        QTreeWidgetItem* pItem = pRoot->child(i);
        const UniIdentity uid = FindCategoryByKey(KeyOf(pRoot, pItem));
        // A row whose key is not in the map has no category to write.
        if (!uid.IsValid()) continue;
        const Qt::CheckState state = pItem->checkState(0);
        if (state == Qt::Checked) FamDocumentDisplayFilterUtils::RemoveCategoryFromFilter(pDoc, kDocumentFilter, uid);
        else if (state == Qt::Unchecked) FamDocumentDisplayFilterUtils::AddCategoryToFilter(pDoc, kDocumentFilter, uid);
    }
}

UniIdentity DisplayFilterDlg::FindCategoryByKey(const std::wstring& key) const {
    auto it = m_categoryByKey.find(key);
    return it == m_categoryByKey.end() ? UniIdentity::InvalidUid : it->second;
}

void DisplayFilterDlg::OnTreeItemClicked(QTreeWidgetItem* item, int) {
    QTreeWidgetItem* pRoot = Root();
    if (!item || !pRoot) return;
    if (item == pRoot) {
        const Qt::CheckState state = pRoot->checkState(0);
        // Clicking the text of a partially checked root changes no check mark but still arrives
        // here; the rows then keep their own states.
        if (state != Qt::PartiallyChecked)
            for (int i = 0; i < pRoot->childCount(); ++i) pRoot->child(i)->setCheckState(0, state);
    } else {
        const Qt::CheckState state = item->checkState(0);
        // The root first takes the clicked row's state, and one row of the opposite state is
        // enough to make it partial. If A is unchecked while B is still checked, the root becomes
        // unchecked and then, on reaching B, partially checked.
        pRoot->setCheckState(0, state);
        for (int i = 0; i < pRoot->childCount(); ++i) {
            const Qt::CheckState other = pRoot->child(i)->checkState(0);
            if ((state == Qt::Checked && other == Qt::Unchecked) || (state == Qt::Unchecked && other == Qt::Checked))
                pRoot->setCheckState(0, Qt::PartiallyChecked);
        }
    }
    // The panel stores no document pointer, so the document to write to is looked up at the moment
    // of the click.
    IUiDocumentViewManager* pUiDocViewMgr = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocViewMgr, L"pUiDocViewMgr为空");
    IUiDocument* pUiDoc = pUiDocViewMgr->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"没有当前视图或文档");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    ApplyTreeToFilter(pDoc);
    pUiDoc->RefreshViews();
}

void DisplayFilterDlg::InitDisplayRule() {
    IUiDocumentViewManager* pUiDocViewMgr = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocViewMgr, L"pUiDocViewMgr不能为空!");
    IUiView* pUiView = pUiDocViewMgr->GetCurrentUiView();
    // Having no view is not an error here: the combo stays empty until OnViewChanged fills it.
    if (!pUiView) return;
    IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    const bool blocked = comboBoxFilterRule->blockSignals(true);
    PopulateDisplayRules(pModelView);
    // Restores the earlier state instead of plain false, so that a block set by a caller outlasts
    // this method.
    comboBoxFilterRule->blockSignals(blocked);
}

// Callers block the combo's signals around this method, because clearing, adding and selecting all
// change the current index.
void DisplayFilterDlg::PopulateDisplayRules(IModelView* pModelView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    comboBoxFilterRule->clear();
    FamModelViewDisplayFilterUtils* pUtils = FamModelViewDisplayFilterUtils::Get();
    for (const std::wstring& name : pUtils->GetModelViewSupportedFilterRules(pModelView)) {
        IElementVisibilityFilter* pFilter = pModelView->GetElementVisibilityFilter(name);
        // Rules without a usable filter in this view get no entry, so a combo index is not an
        // index into the rule list.
        if (!pFilter) continue;
        auto* pModelViewVisibilityFilter = pFilter->QueryObject<VexaFamModelViewElementDisplayFilter>();
        if (!pModelViewVisibilityFilter) {
            UI_WARN(L"pModelViewVisibilityFilter为空");
            continue;
        }
        // The user sees the display name; the unique name goes along as Qt::UserRole data, which
        // is what identifies the rule in the search below and in OnDisplayRuleChanged.
        comboBoxFilterRule->addItem(Q(pModelViewVisibilityFilter->GetDisplayName()),
                                    Q(pModelViewVisibilityFilter->GetUniqueName()));
    }
    // If no entry matches, the combo stays on the first one, which Qt selects when an item is
    // added to an empty list.
    const QString current = Q(pUtils->GetModelViewCurrentActivedFilter(pModelView));
    for (int i = 0; i < comboBoxFilterRule->count(); ++i) {
        const QVariant var = comboBoxFilterRule->itemData(i, Qt::UserRole);
        if (!var.isValid()) {
            UI_WARN(L"var无效");
            break;
        }
        if (var.toString() == current) {
            comboBoxFilterRule->setCurrentIndex(i);
            break;
        }
    }
}

void DisplayFilterDlg::OnViewChanged(IModelView* pModelView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    // Without the block, refilling would emit currentIndexChanged and OnDisplayRuleChanged would
    // activate a rule merely because the view changed.
    const bool blocked = comboBoxFilterRule->blockSignals(true);
    PopulateDisplayRules(pModelView);
    comboBoxFilterRule->blockSignals(blocked);
}

// Applies the chosen rule to all the views of the current UI document that have several rules, not
// only to the view the combo was filled from.
void DisplayFilterDlg::OnDisplayRuleChanged(int index) {
    // Qt reports -1 when a combo loses its current entry, and there is no rule to activate then.
    UI_WARN_AND_RETURN_VOID_UNLESS(index >= 0, L"index无效");
    const QVariant var = comboBoxFilterRule->itemData(index, Qt::UserRole);
    UI_WARN_AND_RETURN_VOID_UNLESS(var.isValid(), L"var无效");
    const std::wstring ruleName = var.toString().toStdWString();
    IMainWindow* pMainWnd = IMainWindow::GetMainWindow();
    UI_WARN_AND_RETURN_VOID_UNLESS(pMainWnd, L"pMainWnd为空");
    IUiDocumentViewManager* pUiDocViewMgr = IUiDocumentViewManager::Get();
    IUiView* pUiView = pUiDocViewMgr ? pUiDocViewMgr->GetCurrentUiView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiView, L"pUiView为空");
    IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    IUiDocument* pCurrentUIDoc = pUiView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentUIDoc, L"pCurrentUIDoc为空");

    FamModelViewDisplayFilterUtils* pUtils = FamModelViewDisplayFilterUtils::Get();
    for (IModelView* pView : pUtils->GetModelViewWithMultipleFilterRules(pCurrentUIDoc)) {
        const std::vector<std::wstring> supported = pUtils->GetModelViewSupportedFilterRules(pView);
        // The combo lists the rules of one view, so each other view is asked whether it supports
        // the rule and is passed over if not.
        if (std::find(supported.begin(), supported.end(), ruleName) == supported.end()) {
            UI_WARN(L"supportedFilter中沒有找到currentRuleName");
            continue;
        }
        if (!pView->GetElementVisibilityFilter(ruleName)) {
            UI_WARN(L"pVisibilityFilter为空");
            continue;
        }
        // Each view gets its own transaction, so a view whose activation fails does not undo those
        // already committed.
        OwnerPtr<IUserTransaction> opTransaction =
            IUserTransaction::Create(pModelView->GetDocument(), CARVEL_TR(L"激活视图显示过滤规则"), true);
        UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
        if (pUtils->ActiveModelViewFilter(pView, ruleName, true)) opTransaction->CommitAlternate();
        else UI_WARN(L"OnActivated失败");
    }
    // The views are redrawn once, after the loop, when the rule has reached all the views that
    // accept it.
    pCurrentUIDoc->RefreshViews();
    if (IRibbonBar* pRibbonBar = pMainWnd->GetRibbonBar()) pRibbonBar->Refresh();
}

}  // namespace fam
