// The line type dialog ("线型管理"): renames line types and edits their descriptions, each
// committed edit written at once; accepted, it tells the name of the current row, so it also
// serves as a line type picker.
#pragma once

#include <QDialog>
#include <QItemDelegate>
#include <QString>

#include "vexa/Document.h"

class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class ZmTitleBar;

namespace vexa {

class ILine3d;
class ILineTypeData;

// The line type's dashes and dots along the line (x and y only), with the painter's pen.
void DrawLineTypeSample(QPainter* pPainter, const ILineTypeData& data, const ILine3d& line);

/*! Draws the row's line type along the middle of the cell; opens no editor. */
class DrawLineTypeDelegate : public QItemDelegate {
public:
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/*! Writes a committed name or description to the row's line type: Qt fills an open editor again
    once its text reached the cell, and that second fill finds the cell changed. A name that is
    empty or another line type's is refused with a notice and the cell shows the old one again. */
class EditDelegate : public QItemDelegate {
public:
    void setEditorData(QWidget* pEditor, const QModelIndex& index) const override;
};

/*! With no transaction open on the document it opens "修改线型属性", committed by OK and rolled
    back by every other way of closing; otherwise its edits go into the caller's transaction. */
class LineTypeDlg : public QDialog {
    Q_OBJECT
public:
    LineTypeDlg();
    ~LineTypeDlg() override;

    // The name of the row current on OK; empty before OK or when no row was current.
    QString GetSelectedLineTypeName() const { return m_selectedName; }

    // Escape and the title bar's close end here too.
    void reject() override;

private slots:
    void OnOK();
    void OnCancle();

private:
    void CreateTableView();
    // Opens the dialog's own transaction when it holds none and the document has none open;
    // false when it tried and failed.
    bool ApplyTransactionRule(IDocument* pDocument);

    QVBoxLayout* m_pMainLayout = nullptr;
    ZmTitleBar* m_pTitleBar = nullptr;
    QTableView* m_pTableView = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    QString m_selectedName;
    OwnerPtr<IUserTransaction> m_opTransaction;
};

}  // namespace vexa
