/*
 * Lets the user pick a width, a colour and a line type in a one-row table, where each may stay at
 * "无替换". The caller sets the values and then calls InitTableData, which turns them into cells;
 * before that call the row holds no items. Width and line type are edited in their cells through
 * drop-downs and reach the members only in OnOK, while a picked colour goes to its members at the
 * click. GetCurrentViewDocument supplies the document whose line types are offered.
 */
#include "ui/LineStyleDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "ui/FormWidgets.h"
#include "vexa/CommonDialog.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }
std::wstring NoOverride() { return CARVEL_TR(L"无替换"); }

// The line type names of the current view's document, after "无替换"; false with a warning at a
// missing link, the names collected so far dropped.
bool CollectLineTypeNames(std::vector<std::wstring>& names) {
    // The no-override text leads the list, so it is the single entry left when there is no
    // document.
    names = {NoOverride()};
    IDocument* pDoc = GetCurrentViewDocument();
    if (!pDoc) return false;
    for (const ILineTypeNew* pLineType : ILineTypeNew::GetAllLineTypes(pDoc)) {
        if (!pLineType || !pLineType->GetLineTypeData()) {
            names = {NoOverride()};
            UI_WARN_AND_RETURN_UNLESS(false, false, L"pCurLineType为空");
        }
        names.push_back(pLineType->GetLineTypeData()->GetName());
    }
    return true;
}

}  // namespace

// Each link is tested before the next is asked for, so the warning names the first one that is
// null. Nothing is cached: each call looks the current view up afresh.
IDocument* GetCurrentViewDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    IUiView* pView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pUIView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    return pDoc;
}

QWidget* LineStyleComboxDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const {
    if (!pParent) {
        UI_WARN(L"parent cannot be null");
        return nullptr;
    }
    // The parent widget owns the box. It is not editable, so a cell can only receive one of
    // m_items from it.
    auto* pBox = new QComboBox(pParent);
    pBox->setStyleSheet(QStringLiteral("text-align:center;"));
    for (const std::wstring& item : m_items) pBox->addItem(Q(item));
    return pBox;
}

void LineStyleComboxDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const {
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    if (!pBox) return;
    // findText gives -1 for a text that is not offered, and the box then opens without a current
    // entry. A width of 2.5 shows as "2.5", which is not among "1" to "12", so the index is -1 and
    // setModelData leaves the cell at "2.5" unless the user picks something.
    pBox->setCurrentIndex(pBox->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LineStyleComboxDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const {
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    if (!pBox || !pModel || pBox->currentIndex() < 0) return;
    // QStandardItem keeps one value for the edit and display roles, so OnOK finds this text
    // through the default role.
    pModel->setData(index, pBox->currentText(), Qt::EditRole);
}

void LineStyleComboxDelegate::updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
    if (pEditor) pEditor->setGeometry(option.rect);
}

std::vector<std::wstring> LineStyleDlg::GetWidthChoices() {
    static const std::vector<std::wstring> s_choices = {L"无替换", L"1", L"2", L"3", L"4", L"5", L"6",
                                                        L"7",      L"8", L"9", L"10", L"11", L"12"};
    // The translation is applied to a copy, so the static list keeps the source text and each call
    // translates it anew.
    std::vector<std::wstring> choices = s_choices;
    for (std::wstring& choice : choices)
        if (choice == L"无替换") choice = NoOverride();
    return choices;
}

LineStyleDlg::LineStyleDlg()
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint),
      m_lineTypeName(NoOverride()) {
    // Must come first: the connections and the model setup below use the widgets created here.
    SetupUi();
    carvel::ShowHostTitle(this, m_pTitleBar, Q(CARVEL_TR(L"线样式")));
    connect(m_pTitleBar, &ZmTitleBar::closeRequested, this, &LineStyleDlg::reject);
    connect(m_pOkButton, &QPushButton::clicked, this, &LineStyleDlg::OnOK);
    connect(m_pCancelButton, &QPushButton::clicked, this, &LineStyleDlg::OnCancle);

    m_pModel = new QStandardItemModel(1, 3, this);
    const wchar_t* headers[] = {L"线宽", L"线颜色", L"线型"};
    for (int column = 0; column < 3; ++column) {
        m_pModel->setHeaderData(column, Qt::Horizontal, Q(CARVEL_TR(headers[column])), Qt::EditRole);
        // The untranslated header is kept in a second role, so a column can be identified whatever
        // the display language.
        m_pModel->setHeaderData(column, Qt::Horizontal, Q(headers[column]), Qt::AccessibleDescriptionRole);
    }
    m_pModel->setHeaderData(0, Qt::Vertical, QStringLiteral("view[%1]").arg(0), Qt::AccessibleDescriptionRole);
    m_pTableView->setModel(m_pModel);
    m_pTableView->horizontalHeader()->setStretchLastSection(true);
    m_pTableView->verticalHeader()->hide();

    m_widthChoices = GetWidthChoices();
    // The view does not take ownership of a delegate; the dialog as parent deletes it.
    auto* pWidthDelegate = new LineStyleComboxDelegate(this);
    pWidthDelegate->SetItems(m_widthChoices);
    m_pTableView->setItemDelegateForColumn(0, pWidthDelegate);

    std::vector<std::wstring> lineTypes;
    // OK, Cancel and close are connected above this return, so the dialog can be closed even when
    // the line type names cannot be read.
    if (!CollectLineTypeNames(lineTypes)) return;
    auto* pTypeDelegate = new LineStyleComboxDelegate(this);
    pTypeDelegate->SetItems(lineTypes);
    m_pTableView->setItemDelegateForColumn(2, pTypeDelegate);
    connect(m_pTitleBar, &ZmTitleBar::moveRequested, this,
            [this](QPoint, QPoint offset) { move(pos() + offset); });
    connect(m_pTableView, &QTableView::clicked, this, &LineStyleDlg::OnCellClicked);
    connect(m_pClearButton, &QPushButton::clicked, this, &LineStyleDlg::OnClearRepleaseClick);
}

LineStyleDlg::~LineStyleDlg() = default;

void LineStyleDlg::SetupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("LineStyleDlg"));
    resize(358, 130);
    setWindowTitle(Q(CARVEL_TR(L"Dialog")));
    const carvel::TitledForm form = carvel::BuildTitledForm(this, QMargins(10, -1, 10, -1));
    m_pVerticalLayout2 = form.pOuter;
    m_pTitleBar = form.pTitleBar;
    m_pVerticalLayout = form.pBody;
    m_pTableView = new QTableView(this);
    m_pTableView->setObjectName(QStringLiteral("tableView"));
    m_pVerticalLayout->addWidget(m_pTableView);
    m_pHorizontalLayout = new QHBoxLayout();
    m_pHorizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // A margin of -1 leaves the style's default in force; just the right margin is set, to 0.
    m_pHorizontalLayout->setContentsMargins(-1, -1, 0, -1);
    m_pClearButton = new QPushButton(this);
    m_pClearButton->setObjectName(QStringLiteral("pushButtonClearReplase"));
    m_pClearButton->setText(Q(CARVEL_TR(L"清除替换")));
    m_pHorizontalLayout->addWidget(m_pClearButton);
    // The expanding spacer keeps the clear button at the left and pushes OK and Cancel to the
    // right.
    m_pHorizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pOkButton = new QPushButton(this);
    m_pOkButton->setObjectName(QStringLiteral("pushButtonOk"));
    m_pOkButton->setText(Q(CARVEL_TR(L"确定")));
    m_pHorizontalLayout->addWidget(m_pOkButton);
    m_pCancelButton = new QPushButton(this);
    m_pCancelButton->setObjectName(QStringLiteral("pushButtonCancel"));
    m_pCancelButton->setText(Q(CARVEL_TR(L"取消")));
    m_pHorizontalLayout->addWidget(m_pCancelButton);
    m_pVerticalLayout->addLayout(m_pHorizontalLayout);
}

void LineStyleDlg::InitTableData() {
    // -1.0 is stored and compared as an exact marker, never computed, so == is enough. Other
    // widths are formatted without trailing zeros: 3.0 becomes "3", which matches the drop-down
    // entry "3".
    auto* pWidth = new QStandardItem(m_lineWidth == -1.0 ? Q(NoOverride()) : QStringLiteral("%1").arg(m_lineWidth));
    auto* pColor = new QStandardItem(QString());
    // Without the editable flag no editor opens on the colour cell; OnCellClicked handles it
    // instead.
    pColor->setFlags(Qt::ItemIsEnabled);
    if (m_colorOverridden)
        pColor->setBackground(QBrush(QColor(m_lineColor.R, m_lineColor.G, m_lineColor.B, 255)));
    else
        pColor->setText(Q(NoOverride()));
    auto* pType = new QStandardItem(Q(m_lineTypeName));
    // setItem hands the item to the model and deletes the one it replaces, so the row can be
    // filled again after the values change.
    m_pModel->setItem(0, 0, pWidth);
    m_pModel->setItem(0, 1, pColor);
    m_pModel->setItem(0, 2, pType);
}

void LineStyleDlg::OnCellClicked(const QModelIndex& index) {
    if (index.column() != 1) return;
    Color chosen;
    // A false return leaves both the members and the cell as they were.
    if (!UiCommonDialog::ShowColorDialog(this, Color(0, 0, 0, 255), std::wstring(), chosen)) return;
    // The members are set here because OnOK does not read the colour cell.
    m_colorOverridden = true;
    m_lineColor = Color(chosen.R, chosen.G, chosen.B, 255);
    if (QStandardItem* pItem = m_pModel->item(0, 1)) {
        pItem->setText(QString());
        pItem->setBackground(QBrush(QColor(chosen.R, chosen.G, chosen.B, 255)));
    }
}

// Members and cells are reset together: OnOK reads width and line type back from the cells, so
// resetting the members alone would bring the old values back.
void LineStyleDlg::OnClearRepleaseClick() {
    m_colorOverridden = false;
    m_lineColor = Color(0, 0, 0, 255);
    m_lineWidth = -1.0;
    m_lineTypeName = NoOverride();
    for (int column = 0; column < 3; ++column)
        if (QStandardItem* pItem = m_pModel->item(0, column)) pItem->setText(Q(NoOverride()));
    // The text alone would leave the earlier colour behind it, so the background goes back to
    // white.
    if (QStandardItem* pItem = m_pModel->item(0, 1)) pItem->setBackground(QBrush(QColor(255, 255, 255)));
}

void LineStyleDlg::OnOK() {
    // The cell text decides: "无替换" gives -1.0, "7" gives 7.0.
    const QString width = m_pModel->data(m_pModel->index(0, 0)).toString();
    if (width == Q(NoOverride())) {
        m_lineWidth = -1.0;
    } else {
        bool ok = false;
        const double value = width.toDouble(&ok);
        // A text that is no number keeps the width the dialog was given.
        if (ok) m_lineWidth = value;
    }
    // The name is taken as shown, so without an override GetLineTypeName returns the translated
    // "无替换", not an empty string.
    m_lineTypeName = m_pModel->data(m_pModel->index(0, 2)).toString().toStdWString();
    accept();
}

void LineStyleDlg::OnCancle() { reject(); }

}  // namespace vexa
