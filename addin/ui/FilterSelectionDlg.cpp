/*
 * Builds a frameless dialog that narrows a set of elements through the checked rows of a tree. The
 * constructor takes over the category tree, fills the widget from it, takes the first count and
 * then connects the signals. From there a check change that reaches a top-level row recomputes the
 * ids, with the row texts as keys back into the category tree. OK stores the ids for the caller,
 * while Cancel leaves the stored set empty. Qt's auto-tristate handling carries checks between
 * parent and child rows, and both the counting and the select buttons rely on it.
 */
#include "ui/FilterSelectionDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "ui/ChildCreation.h"
#include "ui/FormWidgets.h"
#include "ui/UiText.h"
#include "vexa/TitleBar.h"

using carvel::Tr;

namespace Ui {

// Holds plain pointers to the widgets and layouts that setupUi creates. They belong to the dialog
// through Qt's parent chain, so this object deletes nothing and its pointers are good only while
// the dialog lives.
class SelectInstanceBySearchDlg {
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    ZmTitleBar* trax_title = nullptr;
    QVBoxLayout* verticalLayoutTop = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QHBoxLayout* horizontalLayoutMiddle = nullptr;
    QDialogButtonBox* selectBtnBox = nullptr;
    QLabel* label = nullptr;
    QLabel* labelSelectedCount = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayoutBottom = nullptr;
    QDialogButtonBox* applyBtnBox = nullptr;

    // Must run before the members are used, since they are null until then. The texts come last
    // because retranslateUi dereferences the tree and both labels.
    void setupUi(QDialog* pDialog) {
        if (pDialog->objectName().isEmpty()) pDialog->setObjectName(QString::fromUtf8("SelectInstanceBySearchDlg"));
        pDialog->resize(433, 584);
        pDialog->setSizeGripEnabled(true);

        verticalLayout_2 = new QVBoxLayout(pDialog);
        verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 10);
        trax_title = new ZmTitleBar(pDialog);
        trax_title->setObjectName(QString::fromUtf8("trax_title"));
        verticalLayout_2->addWidget(trax_title);

        verticalLayoutTop = new QVBoxLayout();
        verticalLayoutTop->setObjectName(QString::fromUtf8("verticalLayoutTop"));
        verticalLayoutTop->setContentsMargins(10, 4, 10, 3);
        treeWidget = new QTreeWidget(pDialog);
        treeWidget->setObjectName(QString::fromUtf8("treeWidget"));
        treeWidget->setColumnCount(2);
        QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(treeWidget->sizePolicy().hasHeightForWidth());
        treeWidget->setSizePolicy(policy);
        // The dialog starts 433 wide and the layout around the tree takes 10 on either side, which
        // leaves exactly 413.
        treeWidget->setMinimumSize(QSize(413, 453));
        treeWidget->setAutoScroll(true);
        verticalLayoutTop->addWidget(treeWidget);
        verticalLayout_2->addLayout(verticalLayoutTop);

        horizontalLayoutMiddle = new QHBoxLayout();
        horizontalLayoutMiddle->setObjectName(QString::fromUtf8("horizontalLayoutMiddle"));
        selectBtnBox = new QDialogButtonBox(pDialog);
        selectBtnBox->setObjectName(QString::fromUtf8("selectBtnBox"));
        selectBtnBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        horizontalLayoutMiddle->addWidget(selectBtnBox);
        horizontalLayoutMiddle->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        label = new QLabel(pDialog);
        label->setObjectName(QString::fromUtf8("label"));
        horizontalLayoutMiddle->addWidget(label);
        labelSelectedCount = new QLabel(pDialog);
        labelSelectedCount->setObjectName(QString::fromUtf8("labelSelectedCount"));
        horizontalLayoutMiddle->addWidget(labelSelectedCount);
        verticalLayout_2->addLayout(horizontalLayoutMiddle);

        line = new QFrame(pDialog);
        line->setObjectName(QString::fromUtf8("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);

        horizontalLayoutBottom = new QHBoxLayout();
        horizontalLayoutBottom->setObjectName(QString::fromUtf8("horizontalLayoutBottom"));
        horizontalLayoutBottom->setContentsMargins(-1, -1, 10, -1);
        horizontalLayoutBottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        applyBtnBox = new QDialogButtonBox(pDialog);
        applyBtnBox->setObjectName(QString::fromUtf8("applyBtnBox"));
        applyBtnBox->setOrientation(Qt::Horizontal);
        applyBtnBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        horizontalLayoutBottom->addWidget(applyBtnBox);
        verticalLayout_2->addLayout(horizontalLayoutBottom);

        retranslateUi(pDialog);
        // This connection is older than the one the constructor makes from the same signal to
        // OnClickApply, so accept() runs first on OK. exec() returns after both slots have run, so
        // the ids are recorded when the caller sees Accepted. selectBtnBox gets no such
        // connection, because its buttons must not close the dialog.
        QObject::connect(applyBtnBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
        QObject::connect(applyBtnBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(pDialog);
    }

    void retranslateUi(QDialog* pDialog) {
        pDialog->setWindowTitle(Tr(L"搜索选择"));
        QTreeWidgetItem* pHeader = treeWidget->headerItem();
        // These column texts, and the count of 0 below, last until the constructor sets the real
        // header labels and takes the first count.
        pHeader->setText(1, QString::fromUtf8("2"));
        pHeader->setText(0, QString::fromUtf8("1"));
        label->setText(Tr(L"选中的构件数量："));
        labelSelectedCount->setText(Tr(L"0"));
    }
};

}  // namespace Ui

namespace {

// Neither set has Qt::ItemIsSelectable, so rows can be checked but not highlighted. With
// ItemIsAutoTristate Qt derives a parent's state from its children and hands a check or uncheck of
// the parent down to them. A row without children still behaves as two-state.
constexpr Qt::ItemFlags kTwoStateFlags = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kTriStateFlags = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;

// The new row has no owner until AddRow puts it into the tree.
QTreeWidgetItem* NewRow(const std::wstring& name, Qt::ItemFlags flags) {
    auto* pItem = new QTreeWidgetItem(QStringList(QString::fromStdWString(name)));
    pItem->setFlags(flags);
    pItem->setCheckState(0, Qt::Checked);
    return pItem;
}

// A partially checked row counts as checked, so that CountFilteration goes down into it and finds
// the checked rows below.
bool IsChecked(const QTreeWidgetItem* pItem) { return pItem->checkState(0) != Qt::Unchecked; }

// Sets the top-level rows alone. Families and types follow because their parents carry the
// auto-tristate flag; without it they would keep their old checks and the count would not match
// the click.
void CheckTreeWidgetItems(QTreeWidget* pTree, int column, bool checked) {
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = pTree->topLevelItem(i);
        UI_WARN_AND_RETURN_VOID_UNLESS(pItem, L"pItem为空");
        pItem->setCheckState(column, checked ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace

FilterSelectionDlg::FilterSelectionDlg(cmds::ElementsWithCategoryInfoTree&& tree)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint),
      m_opUi(vexa::NewOwnerPtr<Ui::SelectInstanceBySearchDlg>()),
      m_categoryTree(std::move(tree)) {
    m_opUi->setupUi(this);
    // The standard buttons are reused with other meanings: in selectBtnBox, Ok is "select all" and
    // Cancel is "select none". That is why its accepted and rejected signals lead to those two
    // slots further down.
    const struct {
        QDialogButtonBox* pBox;
        QDialogButtonBox::StandardButton which;
        const char* name;
        const wchar_t* text;
    } buttons[] = {{m_opUi->applyBtnBox, QDialogButtonBox::Ok, "buttonOK", L"确定"},
                   {m_opUi->applyBtnBox, QDialogButtonBox::Cancel, "buttonCancel", L"取消"},
                   {m_opUi->selectBtnBox, QDialogButtonBox::Ok, "buttonSelectAll", L"全选"},
                   {m_opUi->selectBtnBox, QDialogButtonBox::Cancel, "buttonSelectNone", L"全不选"}};
    for (const auto& b : buttons) {
        QPushButton* pButton = b.pBox->button(b.which);
        pButton->setObjectName(QString::fromLatin1(b.name));
        pButton->setText(Tr(b.text));
    }
    m_opUi->horizontalLayoutMiddle->setContentsMargins(10, 0, 10, 0);
    ZmTitleBar* pTitleBar = m_opUi->trax_title;
    carvel::ShowHostTitle(this, pTitleBar, Tr(L"搜索选择"));

    QTreeWidget* pTree = m_opUi->treeWidget;
    pTree->setHeaderLabels({Tr(L"构件"), Tr(L"数量")});
    pTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    pTree->setColumnWidth(0, 342);
    pTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    pTree->setColumnWidth(1, 55);
    // A tree's header stretches its last section by default, which would override the fixed 55 of
    // the count column. With this off, spare width goes to the name column.
    pTree->header()->setStretchLastSection(false);

    // Filling and counting come before itemChanged is connected, so OnItemChanged does not run
    // while rows are being built.
    UpdateUIOfInfoOfElementsWithCategory();
    UpdateSelectedCount();

    connect(m_opUi->applyBtnBox, &QDialogButtonBox::accepted, this, &FilterSelectionDlg::OnClickApply);
    connect(m_opUi->selectBtnBox, &QDialogButtonBox::accepted, this, &FilterSelectionDlg::OnClickSelectAll);
    connect(m_opUi->selectBtnBox, &QDialogButtonBox::rejected, this, &FilterSelectionDlg::OnClickSelectNone);
    connect(pTree, &QTreeWidget::itemChanged, this, &FilterSelectionDlg::OnItemChanged);
    connect(pTitleBar, &ZmTitleBar::closeRequested, this, &QDialog::reject);
    // A frameless window has no system title bar to drag it by, so the dialog moves itself. At
    // (100, 50) an offset of (5, -3) takes it to (105, 47).
    connect(pTitleBar, &ZmTitleBar::moveRequested, this,
            [this](const QPoint&, const QPoint& offset) { move(pos() + offset); });
}

// Defined here because the header only declares the Ui class, and deleting it needs the full type.
FilterSelectionDlg::~FilterSelectionDlg() = default;

// Without a parent the item becomes a top-level row. It must be in the tree before setItemWidget,
// which finds the cell through the item's place there. The number lives in the label and not in
// the item's text, so column 1 has no text to sort by. If no label can be made, the row stays
// without a number.
void FilterSelectionDlg::AddRow(QTreeWidgetItem* pParent, QTreeWidgetItem* pItem, uint64_t count) {
    QTreeWidget* pTree = m_opUi->treeWidget;
    if (pParent)
        pParent->addChild(pItem);
    else
        pTree->addTopLevelItem(pItem);
    auto* pLabel = carvel::NewChildWithParent<QLabel>(pTree, QString::number(count));
    if (!pLabel) return;
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pLabel->setStyleSheet(QString::fromUtf8("padding: 0px 2px 0px 0px"));
    pTree->setItemWidget(pItem, 1, pLabel);
    // The row is as tall as its count needs, with a pixel to spare above and below.
    pItem->setSizeHint(1, QSize(0, pLabel->sizeHint().height() + 2));
}

// Rows are added in the order of the category tree and sorted by name afterwards, so a row's
// position does not lead back to its source. The count labels stay with their items through the
// sorting. A failed cast ends the fill with the rows added so far.
void FilterSelectionDlg::UpdateUIOfInfoOfElementsWithCategory() {
    QTreeWidget* pTree = m_opUi->treeWidget;
    pTree->clear();
    for (const vexa::OwnerPtr<cmds::CategoryInfoTreeBase>& opCategory : m_categoryTree.GetCategories()) {
        if (!opCategory->IsInstance()) {
            AddRow(nullptr, NewRow(opCategory->GetName(), kTwoStateFlags), opCategory->GetCount());
            continue;
        }
        const auto* pInstanceCategoryInfoTree = dynamic_cast<const cmds::InstanceCategoryInfoTree*>(opCategory.get());
        UI_WARN_AND_RETURN_VOID_UNLESS(pInstanceCategoryInfoTree, L"pInstanceCategoryInfoTree为空");
        QTreeWidgetItem* pCategoryItem = NewRow(opCategory->GetName(), kTwoStateFlags);
        pCategoryItem->setFlags(kTriStateFlags);
        AddRow(nullptr, pCategoryItem, opCategory->GetCount());
        for (const cmds::FamilyInfoTree& family : pInstanceCategoryInfoTree->GetFamilies()) {
            QTreeWidgetItem* pFamilyItem = NewRow(family.GetName(), kTriStateFlags);
            AddRow(pCategoryItem, pFamilyItem, family.GetCount());
            for (const auto& type : family.GetTypes())
                AddRow(pFamilyItem, NewRow(type.second.GetName(), kTriStateFlags), type.second.GetCount());
            pFamilyItem->sortChildren(0, Qt::AscendingOrder);
        }
        pCategoryItem->sortChildren(0, Qt::AscendingOrder);
    }
    pTree->sortItems(0, Qt::AscendingOrder);
}

// Collects ids from checked childless categories and from checked types. If a family has types of
// 3 and 5 different elements and only the first is checked, family and category are both partially
// checked, the walk enters them and 3 ids result. An id found under several rows counts once. A
// failed lookup returns an empty set, dropping what was gathered before it.
std::set<vexa::ElementId> FilterSelectionDlg::CountFilteration() const {
    std::set<vexa::ElementId> ids;
    const QTreeWidget* pTree = m_opUi->treeWidget;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pCategoryItem = pTree->topLevelItem(i);
        UI_WARN_AND_RETURN_UNLESS(pCategoryItem, {}, L"pCategoryItem为空");
        if (!IsChecked(pCategoryItem)) continue;
        const std::wstring categoryName = pCategoryItem->text(0).toStdWString();
        // Non-instance categories are added without child rows, so a childless row is looked up as
        // one of them. The lookup needs the row text to be exactly the name the row was built
        // from.
        if (pCategoryItem->childCount() == 0) {
            const cmds::NonInstanceCategoryInfoTree* pNonInstanceCategoryInfoTree =
                m_categoryTree.GetNonInstanceCategoryInfo(categoryName);
            UI_WARN_AND_RETURN_UNLESS(pNonInstanceCategoryInfoTree, {}, L"pNonInstanceCategoryInfoTree为空");
            ids.insert(pNonInstanceCategoryInfoTree->GetElements().begin(), pNonInstanceCategoryInfoTree->GetElements().end());
            continue;
        }
        for (int f = 0; f < pCategoryItem->childCount(); ++f) {
            const QTreeWidgetItem* pFamilyItem = pCategoryItem->child(f);
            UI_WARN_AND_RETURN_UNLESS(pFamilyItem, {}, L"pFamilyItem为空");
            if (!IsChecked(pFamilyItem)) continue;
            const std::wstring familyName = pFamilyItem->text(0).toStdWString();
            for (int t = 0; t < pFamilyItem->childCount(); ++t) {
                const QTreeWidgetItem* pTypeItem = pFamilyItem->child(t);
                UI_WARN_AND_RETURN_UNLESS(pTypeItem, {}, L"pTypeItem为空");
                if (!IsChecked(pTypeItem)) continue;
                const cmds::TypeInfoTree* pTypeInfoTree =
                    m_categoryTree.GetTypeInfo(categoryName, familyName, pTypeItem->text(0).toStdWString());
                UI_WARN_AND_RETURN_UNLESS(pTypeInfoTree, {}, L"pTypeInfoTree为空");
                ids.insert(pTypeInfoTree->GetElements().begin(), pTypeInfoTree->GetElements().end());
            }
        }
    }
    return ids;
}

size_t FilterSelectionDlg::UpdateSelectedCount() {
    const size_t count = CountFilteration().size();
    m_opUi->labelSelectedCount->setText(QString::number(count));
    return count;
}

// Replaces the stored set with the state of the checks at the moment of OK; the recounts made
// while the user clicks do not touch it.
void FilterSelectionDlg::OnClickApply() { m_filterationElements = CountFilteration(); }

// The recount is explicit because a row that already has the wanted state reports no change, so
// itemChanged alone may not bring the label up to date.
void FilterSelectionDlg::OnClickSelectAll() {
    CheckTreeWidgetItems(m_opUi->treeWidget, 0, true);
    UpdateSelectedCount();
}

void FilterSelectionDlg::OnClickSelectNone() {
    CheckTreeWidgetItems(m_opUi->treeWidget, 0, false);
    const size_t filterationElementsCnt = UpdateSelectedCount();
    if (filterationElementsCnt == 0) UI_WARN(L"filterationElementsCnt==0");
}

// A change to a type or family is also reported for its auto-tristate ancestors, up to the
// category. Reacting to the top-level row alone therefore catches changes at all three levels
// without walking the tree again for the rows between. Column 1 carries no checks and is ignored.
void FilterSelectionDlg::OnItemChanged(QTreeWidgetItem* pItem, int column) {
    if (column == 0 && pItem && !pItem->parent()) UpdateSelectedCount();
}

void FilterSelectionDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    ZmTitleBar* pTitleBar = m_opUi->trax_title;
    // The object name switches between two values so that style sheet rules can tell an active
    // title bar from an inactive one. Such rules are matched when a widget is polished, so without
    // the unpolish and polish the old look would stay.
    pTitleBar->setObjectName(QString::fromUtf8(isActiveWindow() ? "trax_title" : "trax_title_dactive"));
    style()->unpolish(pTitleBar);
    style()->polish(pTitleBar);
}

// QDialog turns the closing of a visible dialog into a rejection, so the stored ids stay empty as
// with Cancel.
void FilterSelectionDlg::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
