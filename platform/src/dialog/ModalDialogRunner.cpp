#include "vexa/ModalDialogRunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QValidator>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>

#include "DialogState.h"
#include "vexa/Core.h"
#include "vexa/CommonDialog.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

std::wstring FillComboBox(QComboBox* pBox, const std::wstring& name, const std::wstring& value) {
    // "typed:TEXT": typed into an editable box that has the focus; the pointer then leaves the box's window.
    if (value.rfind(L"typed:", 0) == 0) {
        if (!pBox->isEditable()) return L"the combo box \"" + name + L"\" takes no typing";
        pBox->setFocus(Qt::OtherFocusReason);
        pBox->setEditText(Q(value.substr(6)));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(pBox->parentWidget() ? pBox->parentWidget() : pBox, &leave);
        return L"";
    }
    const int index = pBox->findText(Q(value), Qt::MatchExactly);
    if (index < 0) return L"the combo box \"" + name + L"\" has no entry \"" + value + L"\"";
    // A choice, as the user makes it: the index changes (when it does), then the activation.
    pBox->setCurrentIndex(index);
    emit pBox->activated(index);
    return L"";
}

std::wstring ClickButton(QWidget* pRoot, QAbstractButton* pButton, const std::wstring& name, const std::wstring& value) {
    if (value != L"click") return L"\"" + value + L"\" is no value for the button \"" + name + L"\" (click)";
    if (!pButton->isVisibleTo(pRoot)) return L"its button \"" + name + L"\" is hidden";
    if (qobject_cast<QDialog*>(pButton->window())) ModalDialogRunner::NoteButtonPress(pButton);
    pButton->click();
    return L"";
}

// The row of the path (column-0 texts from the top down), in a column; invalid when there is none.
QModelIndex FindRow(const QAbstractItemModel& model, const std::vector<std::wstring>& path, int column) {
    QModelIndex parent;
    for (const std::wstring& text : path) {
        QModelIndex found;
        for (int row = 0; row < model.rowCount(parent) && !found.isValid(); ++row) {
            const QModelIndex candidate = model.index(row, 0, parent);
            if (candidate.data(Qt::DisplayRole).toString() == Q(text)) found = candidate;
        }
        if (!found.isValid()) return QModelIndex();
        parent = found;
    }
    return parent.isValid() ? parent.sibling(parent.row(), column) : QModelIndex();
}

// A click on the row as the view delivers it: pressed and selected, the check box toggled the
// way the item delegate toggles it (when asked), then clicked.
void ClickRow(QAbstractItemView* pView, const QModelIndex& index, bool onCheckBox) {
    if (QItemSelectionModel* pSelection = pView->selectionModel())
        pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit pView->pressed(index);
    if (onCheckBox) {
        const auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
        Qt::CheckState next = state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        if (index.flags() & Qt::ItemIsUserTristate) next = static_cast<Qt::CheckState>((state + 1) % 3);
        pView->model()->setData(index, next, Qt::CheckStateRole);
    }
    emit pView->clicked(index);
}

// Whether the widget lies on the current page of every stacked widget (a tab widget's pages)
// between it and the root: the one of a name that several widgets share that the user sees.
bool IsOnCurrentPages(QWidget* pRoot, QWidget* pWidget) {
    for (QWidget* pChild = pWidget; pChild && pChild != pRoot; pChild = pChild->parentWidget()) {
        auto* pStack = qobject_cast<QStackedWidget*>(pChild->parentWidget());
        if (pStack && pStack->currentWidget() != pChild) return false;
    }
    return true;
}

// The widget of that name on the current pages, else the first of that name.
template <class T>
T* FindEntry(QWidget* pRoot, const std::wstring& name) {
    const QList<T*> found = pRoot->findChildren<T*>(Q(name));
    for (T* pWidget : found)
        if (IsOnCurrentPages(pRoot, pWidget)) return pWidget;
    return found.isEmpty() ? nullptr : found.front();
}

/*! Edits the cell of a view through the editor its delegate gives the user (a drop-down picks
    the entry of that text, a line edit takes the text); the delegate writes the cell as on Enter. */
std::wstring EditCell(QAbstractItemView* pView, const QModelIndex& index, const std::wstring& entry,
                      const std::wstring& value) {
    if (!(index.flags() & Qt::ItemIsEnabled) || !(index.flags() & Qt::ItemIsEditable))
        return L"its cell " + entry + L" cannot be edited";
    QAbstractItemDelegate* pDelegate = pView->itemDelegateForColumn(index.column());
    if (!pDelegate) pDelegate = pView->itemDelegateForRow(index.row());
    if (!pDelegate) pDelegate = pView->itemDelegate();
    QStyleOptionViewItem option;
    option.rect = pView->visualRect(index);
    QWidget* pEditor = pDelegate->createEditor(pView->viewport(), option, index);
    if (!pEditor) return L"its cell " + entry + L" gives no editor";
    pDelegate->setEditorData(pEditor, index);
    std::wstring refused;
    if (auto* pBox = qobject_cast<QComboBox*>(pEditor))
        refused = FillComboBox(pBox, entry, value);
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
        pEdit->setText(Q(value));
    else
        refused = L"its cell " + entry + L" is edited neither by a line edit nor by a drop-down";
    if (refused.empty()) {
        const QVariant before = index.data(Qt::DisplayRole);
        pDelegate->setModelData(pEditor, pView->model(), index);
        // As a view does for the open editor of a cell whose data changed.
        if (index.data(Qt::DisplayRole) != before) pDelegate->setEditorData(pEditor, index);
    }
    delete pEditor;
    return refused;
}

std::wstring FillTreeRow(QWidget* pRoot, const std::wstring& entry, const std::wstring& value) {
    const size_t open = entry.find(L'[');
    const std::wstring name = entry.substr(0, open);
    std::wstring inside = entry.substr(open + 1, entry.size() - open - 2);
    int column = 0;
    const size_t comma = inside.rfind(L',');
    if (comma != std::wstring::npos) {
        if (!StringUtil::TryParseInt(inside.substr(comma + 1), column) || column < 0)
            return L"\"" + entry + L"\" names no column (NAME[PATH,COL], COL a number from 0)";
        inside = inside.substr(0, comma);
    }
    auto* pView = FindEntry<QTreeView>(pRoot, name);
    if (!pView) return L"it has no tree \"" + name + L"\"";
    if (!pView->isEnabled()) return L"its tree \"" + name + L"\" is disabled";
    const bool cell = comma != std::wstring::npos;
    if (!cell && value != L"true" && value != L"false" && value != L"click")
        return L"\"" + value + L"\" is no value for the tree row \"" + entry + L"\" (true, false or click)";
    const QAbstractItemModel* pModel = pView->model();
    const QModelIndex index = pModel ? FindRow(*pModel, StringUtil::SplitString(inside, L"/", true), column) : QModelIndex();
    if (!index.isValid()) return L"the tree \"" + name + L"\" has no row \"" + inside + L"\"";
    // A view tells of a click on any cell, also one that takes no input.
    if (cell && value == L"click" && !(index.flags() & Qt::ItemIsEnabled)) {
        emit pView->clicked(index);
        return L"";
    }
    if (!(index.flags() & Qt::ItemIsEnabled)) return L"the row \"" + entry + L"\" is disabled";
    if (cell && value != L"true" && value != L"false" && value != L"click") return EditCell(pView, index, entry, value);
    if (value == L"click") {
        ClickRow(pView, index, false);
        return L"";
    }
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !index.data(Qt::CheckStateRole).isValid())
        return L"the row \"" + entry + L"\" has no check box";
    const Qt::CheckState wanted = value == L"true" ? Qt::Checked : Qt::Unchecked;
    // A partly checked box takes two clicks to come out unchecked.
    for (int click = 0; click < 3; ++click) {
        if (static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt()) == wanted) return L"";
        ClickRow(pView, index, true);
    }
    return L"the row \"" + entry + L"\" does not come out " + value;
}

std::wstring FillCellWidget(QWidget* pCell, const std::wstring& entry, const std::wstring& value) {
    if (!pCell->isEnabled()) return L"its cell " + entry + L" is disabled";
    if (auto* pBox = qobject_cast<QComboBox*>(pCell)) return FillComboBox(pBox, entry, value);
    if (auto* pBox = qobject_cast<QCheckBox*>(pCell)) {
        if (value != L"true" && value != L"false")
            return L"\"" + value + L"\" is no value for the check box in " + entry + L" (true or false)";
        if (pBox->isChecked() != (value == L"true")) pBox->click();
        return L"";
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(pCell)) {
        if (value != L"click") return L"\"" + value + L"\" is no value for the button in " + entry + L" (click)";
        if (qobject_cast<QDialog*>(pButton->window())) ModalDialogRunner::NoteButtonPress(pButton);
        pButton->click();
        return L"";
    }
    return L"its cell " + entry + L" holds neither a combo box, a check box nor a button";
}

/*! Works a cell of a table (a QTableWidget or a model-based QTableView, counted from 0) as the
    user would: a widget in the cell takes its value (a combo box an entry, a check box true or
    false, a button click); "click" clicks the cell; an editable cell is edited through the editor
    its delegate gives (a drop-down picks the entry of that text, a line edit takes the text), and
    the delegate writes the cell as on Enter. */
std::wstring FillTableCell(QTableView* pTable, const std::wstring& entry, const std::wstring& value) {
    const std::wstring name = entry.substr(0, entry.find(L'['));
    const std::wstring inside = entry.substr(name.size() + 1, entry.size() - name.size() - 2);
    const size_t comma = inside.find(L',');
    int row = -1;
    int column = -1;
    if (comma == std::wstring::npos || !StringUtil::TryParseInt(inside.substr(0, comma), row) ||
        !StringUtil::TryParseInt(inside.substr(comma + 1), column))
        return L"\"" + entry + L"\" names no cell (NAME[ROW,COL], both numbers from 0)";
    if (!pTable->isEnabled()) return L"its table \"" + name + L"\" is disabled";
    QAbstractItemModel* pModel = pTable->model();
    if (!pModel || row < 0 || row >= pModel->rowCount() || column < 0 || column >= pModel->columnCount())
        return L"it has no cell " + entry;
    const QModelIndex index = pModel->index(row, column);
    if (QWidget* pCell = pTable->indexWidget(index)) return FillCellWidget(pCell, entry, value);
    if (value == L"click") {
        if (!(index.flags() & Qt::ItemIsEnabled)) return L"its cell " + entry + L" is disabled";
        ClickRow(pTable, index, false);
        return L"";
    }
    // A table widget's cell without an item has nothing to edit.
    auto* pTableWidget = qobject_cast<QTableWidget*>(pTable);
    if (pTableWidget && !pTableWidget->item(row, column)) return L"its cell " + entry + L" cannot be edited";
    return EditCell(pTable, index, entry, value);
}

// Makes the tab of that caption current.
std::wstring ShowTab(QTabWidget* pTabs, const std::wstring& name, const std::wstring& value) {
    for (int i = 0; i < pTabs->count(); ++i)
        if (pTabs->tabText(i) == Q(value)) {
            if (!pTabs->isTabEnabled(i)) return L"the tab \"" + value + L"\" of \"" + name + L"\" is disabled";
            pTabs->setCurrentIndex(i);
            return L"";
        }
    return L"the tab widget \"" + name + L"\" has no tab \"" + value + L"\"";
}

}  // namespace

namespace {

// A radio button takes true only: a click turns it on, as the user turns it on.
std::wstring FillRadioButton(QRadioButton* pButton, const std::wstring& name, const std::wstring& value) {
    if (value != L"true") return L"\"" + value + L"\" is no value for the radio button \"" + name + L"\" (true)";
    if (!pButton->isChecked()) pButton->click();
    return L"";
}

// The row of that text opened as by a double click: made current, then activated.
std::wstring OpenListRow(QListWidget* pList, const std::wstring& name, const std::wstring& value) {
    const QList<QListWidgetItem*> found = pList->findItems(Q(value), Qt::MatchExactly);
    if (found.isEmpty()) return L"the list \"" + name + L"\" has no row \"" + value + L"\"";
    pList->setCurrentItem(found.front());
    emit pList->itemDoubleClicked(found.front());
    return L"";
}

}  // namespace

std::wstring WidgetEntries::Fill(QWidget* pRoot, const std::wstring& name, const std::wstring& value) {
    if (!pRoot) return L"it has no entries";
    if (name.size() > 2 && name.back() == L']' && name.find(L'[') != std::wstring::npos && name.find(L'[') > 0) {
        if (auto* pTable = FindEntry<QTableView>(pRoot, name.substr(0, name.find(L'['))))
            return FillTableCell(pTable, name, value);
        return FillTreeRow(pRoot, name, value);
    }
    QWidget* pWidget = nullptr;
    const size_t hash = name.rfind(L'#');
    int position = 0;
    if (hash != std::wstring::npos && hash > 0 && StringUtil::TryParseInt(name.substr(hash + 1), position)) {
        // NAME#N: the N-th widget of that name, counted from 1 in the order they were made.
        const QList<QWidget*> found = pRoot->findChildren<QWidget*>(Q(name.substr(0, hash)));
        if (position < 1 || position > found.size())
            return L"it has no widget number " + std::to_wstring(position) + L" named \"" + name.substr(0, hash) + L"\"";
        pWidget = found.at(position - 1);
    } else {
        pWidget = FindEntry<QWidget>(pRoot, name);
    }
    if (!pWidget) return L"it has no entry \"" + name + L"\" to fill in";
    if (!pWidget->isEnabled()) return L"its entry \"" + name + L"\" is disabled";
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget)) {
        // What its validator would not let the user type is refused.
        QString text = Q(value);
        int position = 0;
        if (pEdit->validator() && pEdit->validator()->validate(text, position) == QValidator::Invalid)
            return L"the entry \"" + name + L"\" takes no \"" + value + L"\"";
        pEdit->setText(text);
        return L"";
    }
    if (auto* pBox = qobject_cast<QCheckBox*>(pWidget)) {
        if (value != L"true" && value != L"false")
            return L"\"" + value + L"\" is no value for the check box \"" + name + L"\" (true or false)";
        // A click, so that the dialog hears of it as of the user's.
        if (pBox->isChecked() != (value == L"true")) pBox->click();
        return L"";
    }
    if (auto* pBox = qobject_cast<QComboBox*>(pWidget)) return FillComboBox(pBox, name, value);
    if (auto* pSpin = qobject_cast<QDoubleSpinBox*>(pWidget)) {
        double number = 0;
        if (!StringUtil::TryParseDouble(value, number)) return L"the spin box \"" + name + L"\" takes a number";
        pSpin->setValue(number);
        return L"";
    }
    if (auto* pRadio = qobject_cast<QRadioButton*>(pWidget)) return FillRadioButton(pRadio, name, value);
    if (auto* pList = qobject_cast<QListWidget*>(pWidget)) return OpenListRow(pList, name, value);
    if (auto* pTabs = qobject_cast<QTabWidget*>(pWidget)) return ShowTab(pTabs, name, value);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) return ClickButton(pRoot, pButton, name, value);
    return L"its entry \"" + name + L"\" is neither a line edit, a check box, a combo box, a radio button, a list, a tab widget nor a button";
}

namespace {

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
    // Pressed as the user presses it: the journal hears of the press before the button acts.
    ModalDialogRunner::NoteButtonPress(pButton);
    pButton->click();
    return true;
}

}  // namespace

namespace {
std::function<void(QObject*)>& PressObserver() {
    static auto* s_observer = new std::function<void(QObject*)>();
    return *s_observer;
}
}  // namespace

void ModalDialogRunner::SetButtonPressObserver(std::function<void(QObject*)> observer) {
    PressObserver() = std::move(observer);
}

void ModalDialogRunner::NoteButtonPress(QObject* pButton) {
    if (PressObserver()) PressObserver()(pButton);
}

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
            const std::wstring refused = WidgetEntries::Fill(pDialog, entry.first, entry.second);
            if (refused.empty()) continue;
            NoteUnansweredQuestion(L"dialog " + record.dialog + L": " + refused);
            played = false;
            break;
        }
        record.answer = answer.button;
        // An entry that closed the dialog (a list row opened) leaves the button unpressed.
        if (played && !closed && !Press(pDialog, answer.button)) {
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
