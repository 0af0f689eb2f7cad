/*
 * Edits table cells with a drop-down when the model offers a string list under kListRole, and with
 * Qt's default editor otherwise. The editor is created, filled from the cell and read back into
 * the model; each of these steps tests for the list again, since the view may hand over an editor
 * of the default kind.
 */
#include "vexa/TableItemDelegate.h"

#include <QComboBox>

namespace {

bool HasChoices(const QModelIndex& index) {
    return index.data(TableItemDelegate::kListRole).type() == QVariant::StringList;
}

}  // namespace

TableItemDelegate::TableItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* TableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (!HasChoices(index)) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* pCombo = new QComboBox(parent);
    pCombo->setObjectName(QStringLiteral("TableItemDelegateComboBox"));
    pCombo->addItems(index.data(kListRole).toStringList());
    return pCombo;
}

void TableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* pCombo = qobject_cast<QComboBox*>(editor);
    if (!pCombo || !HasChoices(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    bool ok = false;
    const int current = index.data(kIndexRole).toInt(&ok);
    // A stored index that is missing, not a number or outside the list falls back to the first
    // entry: with three entries, 5 selects 0 and 2 selects 2.
    pCombo->setCurrentIndex(ok && current >= 0 && current < pCombo->count() ? current : 0);
}

void TableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* pCombo = qobject_cast<QComboBox*>(editor);
    if (!pCombo || !HasChoices(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const int chosen = pCombo->currentIndex();
    // An empty list leaves the combo box without a current entry (-1), and the cell then stays as
    // it was.
    if (chosen < 0) return;
    // The index quietly, then the text: the text's change is the one change the table reports,
    // and whoever hears of it finds both set.
    const bool wasBlocked = model->blockSignals(true);
    model->setData(index, chosen, kIndexRole);
    model->blockSignals(wasBlocked);
    model->setData(index, pCombo->itemText(chosen), Qt::EditRole);
}

void TableItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    editor->setGeometry(option.rect);
}
