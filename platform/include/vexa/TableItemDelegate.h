// The host UI library's item delegate for table cells that choose from a list (no namespace, as
// the host's own).
#pragma once

#include <QStyledItemDelegate>

/*! Edits a cell whose item data holds a list of choices (Qt::UserRole + 3, a QStringList) and
    the index of the current one (Qt::UserRole + 2) with a drop-down; the chosen entry becomes the
    cell's text and its index the current one. A cell without a list is edited as text. */
class TableItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kIndexRole = Qt::UserRole + 2;
    static constexpr int kListRole = Qt::UserRole + 3;

    explicit TableItemDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
