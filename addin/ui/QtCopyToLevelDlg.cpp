/*
 * Lists a document's levels as rows with check boxes and collects the checked ones on OK.
 * FillLevels gives each list item the level's id and lays a QtLevelItemWidget with box and name
 * over it, so a level is read back from two places: the name from the widget, the id from the
 * item. Clicks on rows switch the boxes of the whole selection. The exchange record is replaced
 * only when OK has read every row.
 */
#include "ui/QtCopyToLevelDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <vector>

#include "ui/QtLevelItemWidget.h"
#include "ui/UiText.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"

namespace {

// The item data slot that holds the level's id; FillLevels writes it and OnOkButtonPressed reads
// it. Qt::UserRole is the first role Qt leaves to applications.
constexpr int kLevelIdRole = Qt::UserRole;

}  // namespace

// SetupUi must run first, since the rest works on the widgets it creates; the title it sets is
// replaced here.
QtCopyToLevelDlg::QtCopyToLevelDlg(vexa::IDocument* pDocument, const vexa::Level_Deprecated* pSourceLevel, QWidget* parent)
    : QDialog(parent), m_opExchangeData(std::make_unique<CopyToLevelDlgExchangeData>()) {
    SetupUi();
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(carvel::Tr(L"选择标高"));
    FillLevels(pDocument, pSourceLevel);
    // Lets Ctrl and Shift select several rows, which OnListWidgetClicked then switches together.
    m_pListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_pOkButton, &QPushButton::clicked, this, &QtCopyToLevelDlg::OnOkButtonPressed);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QtCopyToLevelDlg::OnCancelButtonPressed);
    connect(m_pListWidget, &QListWidget::clicked, this, &QtCopyToLevelDlg::OnListWidgetClicked);
}

QtCopyToLevelDlg::~QtCopyToLevelDlg() = default;

void QtCopyToLevelDlg::SetupUi() {
    setObjectName(QString::fromUtf8("QtCopyToLevelDlg"));
    resize(221, 239);
    // Minimum and maximum are equal, so the user cannot resize the dialog.
    setMinimumSize(221, 239);
    setMaximumSize(221, 239);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(carvel::Tr(L"Dialog"));

    auto* pGrid = new QGridLayout(this);
    pGrid->setObjectName(QString::fromUtf8("gridLayout"));
    // Only the top margin is fixed at 9; the other three stay as the style gives them.
    const QMargins margins = pGrid->contentsMargins();
    pGrid->setContentsMargins(margins.left(), 9, margins.right(), margins.bottom());
    m_pListWidget = new QListWidget(this);
    m_pListWidget->setObjectName(QString::fromUtf8("listWidget"));
    pGrid->addWidget(m_pListWidget, 0, 0);

    auto* pButtons = new QHBoxLayout();
    pButtons->setObjectName(QString::fromUtf8("horizontalLayout"));
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pOkButton = new QPushButton(carvel::Tr(L"确定"), this);
    m_pOkButton->setObjectName(QString::fromUtf8("pushButtonOk"));
    pButtons->addWidget(m_pOkButton);
    m_pCancelButton = new QPushButton(carvel::Tr(L"取消"), this);
    m_pCancelButton->setObjectName(QString::fromUtf8("pushButtonCancel"));
    pButtons->addWidget(m_pCancelButton);
    pGrid->addLayout(pButtons, 1, 0);
}

void QtCopyToLevelDlg::FillLevels(vexa::IDocument* pDocument, const vexa::Level_Deprecated* pSourceLevel) {
    const std::vector<vexa::IElement*> levels = vexa::DocUtil::GetElementsByCategoryExceptFamilyAndType(
        pDocument, vexa::BuiltInCategoryUniIdentities::BICU_ELEVATION, true);
    // Counts what the document returned, not the rows built below; OnOkButtonPressed uses it to
    // tell a document without levels.
    m_levelCount = static_cast<int>(levels.size());
    for (size_t index = 0; index < levels.size(); ++index) {
        const vexa::IElement* pLevel = levels[index];
        if (!pLevel) {
            UI_WARN(L"pLevels[index]为空！");
            break;
        }
        const QString name = QString::fromStdWString(pLevel->GetName());
        auto* pItem = new QListWidgetItem(m_pListWidget);
        // Stored as qlonglong, a type QVariant holds natively, and read back with toLongLong.
        pItem->setData(kLevelIdRole, QVariant::fromValue<qlonglong>(pLevel->GetElementId().AsInt64()));
        // Marks the row whose level is the very object passed as source; a null source marks none.
        auto* pRow = new QtLevelItemWidget(name, pLevel == pSourceLevel && pSourceLevel, m_pListWidget);
        pRow->setObjectName(QString::fromUtf8("LevelItemWidget") + name);
        // The item has no text of its own, so without this hint its height would not follow the
        // widget laid over it.
        pItem->setSizeHint(pRow->sizeHint());
        m_pListWidget->setItemWidget(pItem, pRow);
    }
}

QtLevelItemWidget* QtCopyToLevelDlg::RowWidget(int row) const {
    QListWidgetItem* pItem = m_pListWidget->item(row);
    UI_WARN_AND_RETURN_UNLESS(pItem, nullptr, L"widgetItem为空！");
    auto* pRow = qobject_cast<QtLevelItemWidget*>(m_pListWidget->itemWidget(pItem));
    UI_WARN_AND_RETURN_UNLESS(pRow, nullptr, L"itemWidget为空！");
    return pRow;
}

// Qt has updated the selection by the time the click arrives. One selected row simply switches;
// among several, a single unchecked box makes all checked, and only when none is unchecked are all
// cleared. Rows checked, unchecked, checked thus all become checked. A partly checked box counts
// as set in a group but becomes checked when alone.
void QtCopyToLevelDlg::OnListWidgetClicked(const QModelIndex&) {
    const QModelIndexList selected = m_pListWidget->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    std::vector<QtLevelItemWidget*> rows;
    // Gathers all the widgets before changing a box, so a missing one stops the click with no row
    // switched.
    for (const QModelIndex& index : selected) {
        QtLevelItemWidget* pRow = RowWidget(index.row());
        if (!pRow) return;
        rows.push_back(pRow);
    }
    if (rows.size() == 1) {
        rows.front()->SetCheckBoxState(rows.front()->GetCheckBoxState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    bool allSet = true;
    for (const QtLevelItemWidget* pRow : rows)
        if (pRow->GetCheckBoxState() == Qt::Unchecked) allSet = false;
    for (QtLevelItemWidget* pRow : rows) pRow->SetCheckBoxState(allSet ? Qt::Unchecked : Qt::Checked);
}

void QtCopyToLevelDlg::OnOkButtonPressed() {
    // With no levels there is nothing to collect; the dialog is accepted with the record still
    // empty.
    if (m_levelCount == 0) {
        accept();
        return;
    }
    // Filled apart from the member: if a row widget is missing, the function returns with the
    // dialog open and the record as it was.
    CopyToLevelDlgExchangeData checked;
    for (int row = 0; row < m_pListWidget->count(); ++row) {
        const QtLevelItemWidget* pRow = RowWidget(row);
        if (!pRow) return;
        if (pRow->GetCheckBoxState() != Qt::Checked) continue;
        checked.AddLevel(pRow->GetLevelName().toStdWString(),
                         vexa::ElementId(m_pListWidget->item(row)->data(kLevelIdRole).toLongLong()));
    }
    *m_opExchangeData = checked;
    accept();
}

void QtCopyToLevelDlg::OnCancelButtonPressed() { reject(); }
