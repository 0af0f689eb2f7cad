/*
 * Shows the document's line types in a table of name, drawn sample and description, and lets name
 * and description be edited in place. Edits go straight into the document from EditDelegate,
 * inside a user transaction that is opened before the rows are filled; OK commits it and reject
 * rolls it back. Each name cell carries in Qt::UserRole the name the document knows the line type
 * by, which is how an edited row finds its line type again.
 */
#include "ui/LineTypeDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "ui/FormWidgets.h"
#include "ui/LineStyleDlg.h"
#include "vexa/CommonDialog.h"
#include "vexa/Curve3d.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/TitleBar.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// Why a new name cannot stand for the line type; empty when it can.
std::wstring RefusedName(const IDocument* pDocument, const ILineTypeNew* pLineType, const std::wstring& name) {
    // Trimming serves this test alone: a name of blanks is refused, but " A" is looked up and
    // stored with its blank.
    if (StringUtil::Trim(name).empty()) return CARVEL_TR(L"线型名称不能为空");
    const ILineTypeNew* pOther = ILineTypeNew::GetLineTypeByName(pDocument, name);
    // Finding the line type itself is no conflict; only a different one with the same name is.
    if (pOther && pOther != pLineType) return CARVEL_TR(L"线型名称已存在: ") + name;
    return std::wstring();
}

}  // namespace

void DrawLineTypeSample(QPainter* pPainter, const ILineTypeData& data, const ILine3d& line) {
    std::vector<Vector3d> segments;
    std::vector<Vector3d> dots;
    if (!data.DiscretizeCurve(&line, -1.0, segments, dots)) return;
    // The points come in pairs, one pair per stroke: six points give the strokes 0-1, 2-3 and 4-5.
    // Testing i + 1 against the size skips an unpaired last point and also holds for an empty
    // list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < segments.size(); i += 2)
        pPainter->drawLine(QPointF(segments[i].X(), segments[i].Y()), QPointF(segments[i + 1].X(), segments[i + 1].Y()));
    QVector<QPointF> points;
    for (const Vector3d& dot : dots) points.push_back(QPointF(dot.X(), dot.Y()));
    // Dots are drawn with the current pen, so its width sets their size.
    pPainter->drawPoints(points.data(), points.size());
}

void DrawLineTypeDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The base class paints the background and selection first; the sample goes on top.
    QItemDelegate::paint(pPainter, option, index);
    pPainter->save();
    pPainter->setPen(QPen(Qt::black, 3));
    // The sample runs at mid-height of the cell: top 10 and bottom 29 give 19.5.
    const double y = (option.rect.top() + option.rect.bottom()) * 0.5;
    const OwnerPtr<ILine3d> opLine =
        ILine3d::Create(Vector3d(option.rect.left(), y, 0), Vector3d(option.rect.right(), y, 0));
    // The sample cell has no data of its own, so the line type is found through the name shown in
    // column 0 of the same row.
    const std::wstring name = index.sibling(index.row(), 0).data().toString().toStdWString();
    const IDocument* pDocument = GetCurrentViewDocument();
    const ILineTypeNew* pLineType = pDocument ? ILineTypeNew::GetLineTypeByName(pDocument, name) : nullptr;
    if (pDocument && !pLineType) UI_WARN(L"pLineType为空");
    const ILineTypeData* pData = pLineType ? pLineType->GetLineTypeData() : nullptr;
    // A missing line or line type just skips the drawing, so the restore below is still reached
    // and the painter state stays balanced.
    if (opLine && pData) DrawLineTypeSample(pPainter, *pData, *opLine);
    pPainter->restore();
}

QWidget* DrawLineTypeDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    // With no editor widget the view cannot start editing a sample cell.
    return nullptr;
}

// The view calls this when an editor opens, and again when the committed text changes the cell
// while the editor is still there. At opening the text equals the stored one and nothing is
// written; the second call sees the new text and carries it into the document.
void EditDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const {
    const QModelIndex nameIndex = index.sibling(index.row(), 0);
    // The display text may already be the new name, so the lookup uses the name kept in
    // Qt::UserRole.
    const std::wstring loadedName = nameIndex.data(Qt::UserRole).toString().toStdWString();
    IDocument* pDocument = GetCurrentViewDocument();
    if (!pDocument) return;
    ILineTypeNew* pLineType = ILineTypeNew::GetLineTypeByName(pDocument, loadedName);
    if (!pLineType) return;
    const ILineTypeData* pOldData = pLineType->GetLineTypeData();
    UI_WARN_AND_RETURN_VOID_UNLESS(pOldData, L"oldLineType为空");
    // The line type's data is read-only here: the change is made on a clone, which is then handed
    // back whole.
    OwnerPtr<ILineTypeData> opData = pOldData->Clone();
    UI_WARN_AND_RETURN_VOID_UNLESS(opData, L"ILineTypeData克隆失败");
    const std::wstring text = index.data().toString().toStdWString();
    // A delegate receives the model as const, but a refused name has to be put back into the cell.
    auto* pModel = const_cast<QAbstractItemModel*>(index.model());
    bool changed = false;
    if (index.column() == 0 && text != loadedName) {
        const std::wstring refused = RefusedName(pDocument, pLineType, text);
        if (!refused.empty()) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"线型管理"), refused, 1);
            // This raises another data change, and so a nested call, in which the text equals
            // loadedName and nothing more happens.
            pModel->setData(index, Q(loadedName));
        } else {
            opData->SetName(text);
            // The key has to follow the rename, or the next edit of this row would search for the
            // old name and find nothing.
            pModel->setData(nameIndex, Q(text), Qt::UserRole);
            changed = true;
        }
    } else if (index.column() == 2 && text != pOldData->GetDescription()) {
        opData->SetDescription(text);
        changed = true;
    }
    if (changed) pLineType->SetLineTypeData(std::move(opData));
    // Runs last so that the editor shows the cell's final text, such as the old name after a
    // refusal.
    QItemDelegate::setEditorData(pEditor, index);
}

LineTypeDlg::LineTypeDlg()
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint) {
    const QString title = Q(CARVEL_TR(L"线型管理"));
    setStyleSheet(ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    setWindowTitle(title);
    setObjectName(QStringLiteral("LineTypeDlg"));
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 10);
    m_pMainLayout->setSpacing(6);
    m_pTitleBar = new ZmTitleBar(this, QString());
    m_pTitleBar->setObjectName(QStringLiteral("trax_title"));
    carvel::ShowHostTitle(this, m_pTitleBar, title);
    m_pMainLayout->addWidget(m_pTitleBar);

    // Adds the table to the main layout, so its place between title bar and buttons decides the
    // order on screen.
    CreateTableView();

    auto* pButtons = new QWidget(this);
    pButtons->setObjectName(QStringLiteral("buttonWidget"));
    auto* pButtonLayout = new QHBoxLayout(pButtons);
    pButtonLayout->setContentsMargins(0, 0, 10, 0);
    pButtonLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* pOk = new QPushButton(Q(CARVEL_TR(L"确认")), pButtons);
    pOk->setObjectName(QStringLiteral("LineTypeDlgOkButton"));
    pOk->setBaseSize(100, 50);
    pButtonLayout->addWidget(pOk);
    auto* pCancel = new QPushButton(Q(CARVEL_TR(L"取消")), pButtons);
    pCancel->setObjectName(QStringLiteral("cancelButton"));
    pButtonLayout->addWidget(pCancel);
    m_pMainLayout->addWidget(pButtons);
    // These connections are matched by text at run time: renaming a slot still compiles, but the
    // button stops working.
    connect(pOk, SIGNAL(clicked()), this, SLOT(OnOK()));
    connect(pCancel, SIGNAL(clicked()), this, SLOT(OnCancle()));

    connect(m_pTitleBar, &ZmTitleBar::closeRequested, this, &LineTypeDlg::reject);
    connect(m_pTitleBar, &ZmTitleBar::moveRequested, this, [this](QPoint, QPoint offset) { move(pos() + offset); });
    resize(600, 600);
    // Returns at once when CreateTableView has already opened the transaction.
    ApplyTransactionRule(GetCurrentViewDocument());
}

LineTypeDlg::~LineTypeDlg() = default;

bool LineTypeDlg::ApplyTransactionRule(IDocument* pDocument) {
    // True also means that nothing had to be opened: the dialog has its transaction, there is no
    // document, or a user transaction is already running. In the last case m_opTransaction stays
    // empty, and commit or rollback is left to whoever started it.
    if (m_opTransaction || !pDocument || IUserTransaction::IsInUserTransaction(pDocument)) return true;
    m_opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改线型属性"), true);
    return static_cast<bool>(m_opTransaction);
}

void LineTypeDlg::CreateTableView() {
    m_pTableView = new QTableView(this);
    m_pTableView->horizontalHeader()->setStretchLastSection(true);
    m_pModel = new QStandardItemModel(m_pTableView);
    const wchar_t* headers[] = {L"线型名称", L"线型样式", L"线型描述"};
    QStringList labels;
    for (const wchar_t* header : headers) labels << Q(CARVEL_TR(header));
    m_pModel->setHorizontalHeaderLabels(labels);
    for (int column = 0; column < 3; ++column)
        m_pModel->setHeaderData(column, Qt::Horizontal, labels[column], Qt::AccessibleDescriptionRole);
    m_pTableView->setModel(m_pModel);
    m_pTableView->setColumnWidth(0, 100);
    m_pTableView->setColumnWidth(1, 200);
    m_pTableView->setColumnWidth(2, 100);
    m_pTableView->setObjectName(QStringLiteral("LineTypeDlgTableView"));

    IDocument* pDocument = GetCurrentViewDocument();
    // A null document passes this test, since ApplyTransactionRule accepts it, and is caught by
    // the next one.
    UI_WARN_AND_RETURN_VOID_UNLESS(ApplyTransactionRule(pDocument), L"事务创建不成功");
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDocument为空");
    for (const ILineTypeNew* pLineType : ILineTypeNew::GetAllLineTypes(pDocument)) {
        const ILineTypeData* pData = pLineType->GetLineTypeData();
        const QString name = Q(pData->GetName());
        auto* pName = new QStandardItem(name);
        pName->setData(name, Qt::UserRole);
        // The sample column gets no item; its delegate draws from the name.
        m_pModel->appendRow({pName, nullptr, new QStandardItem(Q(pData->GetDescription()))});
        m_pModel->setHeaderData(m_pModel->rowCount() - 1, Qt::Vertical, name, Qt::AccessibleDescriptionRole);
    }
    // The view does not own its delegates; as statics they outlive the table that points to them.
    static DrawLineTypeDelegate s_drawDelegate;
    static EditDelegate s_editDelegate;
    m_pTableView->setItemDelegateForColumn(1, &s_drawDelegate);
    m_pTableView->verticalHeader()->hide();
    // A column's own delegate takes precedence over this general one, so column 1 keeps drawing
    // samples.
    m_pTableView->setItemDelegate(&s_editDelegate);
    auto* pTableLayout = new QHBoxLayout();
    pTableLayout->setContentsMargins(10, 4, 10, 6);
    pTableLayout->addWidget(m_pTableView);
    m_pMainLayout->addLayout(pTableLayout);
}

void LineTypeDlg::OnOK() {
    const QModelIndex current = m_pTableView->currentIndex();
    // Without a current row the selected name is empty, and OK still accepts.
    m_selectedName = current.isValid() && current.row() >= 0
                         ? m_pModel->index(current.row(), 0).data().toString()
                         : QString();
    if (m_opTransaction) m_opTransaction->Commit();
    accept();
}

void LineTypeDlg::OnCancle() { reject(); }

// Cancel, the title bar's close and the Escape key all end here, so the rollback sits in one
// place. IsStarted keeps it from touching a transaction that is not running.
void LineTypeDlg::reject() {
    if (m_opTransaction && m_opTransaction->IsStarted()) m_opTransaction->Rollback();
    QDialog::reject();
}

}  // namespace vexa
