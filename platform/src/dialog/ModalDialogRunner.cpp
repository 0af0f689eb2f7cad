#include "vexa/ModalDialogRunner.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

#include "DialogState.h"
#include "vexa/CommonDialog.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// Picks the entry of that text, as a choice from the drop-down would.
std::wstring ChooseInComboBox(QComboBox* pBox, const std::wstring& name, const std::wstring& value) {
    const int index = pBox->findText(Q(value), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return L"its list \"" + name + L"\" offers no \"" + value + L"\"";
    pBox->setCurrentIndex(index);
    return L"";
}

/*! Edits a cell through the editor its delegate gives the user: a drop-down picks the entry of
    that text, a line edit takes the text; the delegate then writes the cell. */
std::wstring EditTableCell(QTableWidget* pTable, const std::wstring& name, int row, int column, const std::wstring& value) {
    const std::wstring cell = name + L"[" + std::to_wstring(row) + L"," + std::to_wstring(column) + L"]";
    if (!pTable->isEnabled()) return L"its table \"" + name + L"\" is disabled";
    if (row < 0 || row >= pTable->rowCount() || column < 0 || column >= pTable->columnCount())
        return L"it has no cell " + cell;
    const QTableWidgetItem* pItem = pTable->item(row, column);
    if (!pItem || !(pItem->flags() & Qt::ItemIsEnabled) || !(pItem->flags() & Qt::ItemIsEditable))
        return L"its cell " + cell + L" cannot be edited";
    const QModelIndex index = pTable->model()->index(row, column);
    QAbstractItemDelegate* pDelegate = pTable->itemDelegateForColumn(column);
    if (!pDelegate) pDelegate = pTable->itemDelegateForRow(row);
    if (!pDelegate) pDelegate = pTable->itemDelegate();
    QStyleOptionViewItem option;
    option.rect = pTable->visualRect(index);
    QWidget* pEditor = pDelegate->createEditor(pTable->viewport(), option, index);
    if (!pEditor) return L"its cell " + cell + L" gives no editor";
    pDelegate->setEditorData(pEditor, index);
    std::wstring refused;
    if (auto* pBox = qobject_cast<QComboBox*>(pEditor))
        refused = ChooseInComboBox(pBox, cell, value);
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
        pEdit->setText(Q(value));
    else
        refused = L"its cell " + cell + L" is edited neither by a line edit nor by a drop-down";
    if (refused.empty()) pDelegate->setModelData(pEditor, pTable->model(), index);
    delete pEditor;
    return refused;
}

// Fills in one entry as the user would; answers why it could not, empty when it did.
std::wstring FillEntry(QDialog* pDialog, const std::wstring& name, const std::wstring& value) {
    // "table[ROW,COL]": a cell of a table, counted from 0.
    static const QRegularExpression s_cell(QStringLiteral("^(.+)\\[(\\d+),(\\d+)\\]$"));
    const QRegularExpressionMatch cell = s_cell.match(Q(name));
    if (cell.hasMatch()) {
        const std::wstring tableName = cell.captured(1).toStdWString();
        auto* pTable = pDialog->findChild<QTableWidget*>(cell.captured(1));
        if (!pTable) return L"it has no table \"" + tableName + L"\"";
        bool rowOk = false;
        bool columnOk = false;
        const int row = cell.captured(2).toInt(&rowOk);
        const int column = cell.captured(3).toInt(&columnOk);
        if (!rowOk || !columnOk) return L"it has no cell " + name;
        return EditTableCell(pTable, tableName, row, column, value);
    }
    QWidget* pWidget = pDialog->findChild<QWidget*>(Q(name));
    if (!pWidget) return L"it has no entry \"" + name + L"\" to fill in";
    if (!pWidget->isEnabled()) return L"its entry \"" + name + L"\" is disabled";
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget)) {
        pEdit->setText(Q(value));
        return L"";
    }
    if (auto* pBox = qobject_cast<QCheckBox*>(pWidget)) {
        if (value != L"true" && value != L"false")
            return L"\"" + value + L"\" is no value for the check box \"" + name + L"\" (true or false)";
        // A click, so that the dialog hears of it as of the user's.
        if (pBox->isChecked() != (value == L"true")) pBox->click();
        return L"";
    }
    if (auto* pBox = qobject_cast<QComboBox*>(pWidget)) return ChooseInComboBox(pBox, name, value);
    return L"its entry \"" + name + L"\" is neither a line edit, a check box nor a combo box";
}

// Why the user could not click the button; empty when they could.
std::wstring Unreachable(QDialog* pDialog, QAbstractButton* pButton) {
    if (!pButton) return L"no button";
    if (!pButton->isEnabled()) return L"the button is disabled";
    if (!pButton->isVisibleTo(pDialog)) return L"the button is hidden";
    const QRect area(pButton->mapTo(pDialog, QPoint(0, 0)), pButton->size());
    if (!pDialog->rect().intersects(area)) return L"the button lies outside the dialog";
    return L"";
}

bool Press(QDialog* pDialog, const std::wstring& button) {
    if (button == L"accept") {
        pDialog->accept();
        return true;
    }
    if (button == L"reject") {
        pDialog->reject();
        return true;
    }
    // Laid out as shown, so that where a button lies is where the user would see it.
    pDialog->ensurePolished();
    for (QLayout* pLayout : pDialog->findChildren<QLayout*>()) pLayout->activate();
    auto* pButton = pDialog->findChild<QAbstractButton*>(Q(button));
    if (!Unreachable(pDialog, pButton).empty()) return false;
    pButton->click();
    return true;
}

}  // namespace

int ModalDialogRunner::Exec(QDialog* pDialog) {
    if (!pDialog) return QDialog::Rejected;
    DialogState& state = DialogState::Instance();
    ModalDialogRecord record{pDialog->objectName().toStdWString(), pDialog->windowTitle().toStdWString(),
                             QDialog::Rejected, 0, L""};
    if (state.interactiveDialogs) {
        record.result = pDialog->exec();
        state.modalDialogs.push_back(record);
        return record.result;
    }

    bool closed = false;
    const QMetaObject::Connection connection =
        QObject::connect(pDialog, &QDialog::finished, [&closed](int) { closed = true; });
    pDialog->setResult(QDialog::Rejected);
    while (!closed) {
        auto it = state.dialogAnswers.begin();
        if (it == state.dialogAnswers.end() || (!it->dialog.empty() && it->dialog != record.dialog)) {
            NoteUnansweredQuestion(L"dialog \"" + record.title + L"\" (" + record.dialog + L") left open");
            pDialog->reject();
            break;
        }
        const ModalDialogAnswer answer = *it;
        state.dialogAnswers.pop_front();
        ++record.answersUsed;
        bool played = true;
        for (const auto& entry : answer.entries) {
            const std::wstring refused = FillEntry(pDialog, entry.first, entry.second);
            if (refused.empty()) continue;
            NoteUnansweredQuestion(L"dialog " + record.dialog + L": " + refused);
            played = false;
            break;
        }
        record.answer = answer.button;
        if (played && !Press(pDialog, answer.button)) {
            NoteUnansweredQuestion(L"dialog " + record.dialog + L" has no button \"" + answer.button + L"\" to press");
            played = false;
        }
        if (!played && !closed) {
            pDialog->reject();
            break;
        }
    }
    QObject::disconnect(connection);
    record.result = pDialog->result();
    state.modalDialogs.push_back(record);
    return record.result;
}

}  // namespace vexa
