#include "vexa/ModalDialogRunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>

#include "DialogState.h"
#include "vexa/CommonDialog.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// Fills in one entry as the user would; answers why it could not, empty when it did.
std::wstring FillEntry(QDialog* pDialog, const std::wstring& name, const std::wstring& value) {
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
    return L"its entry \"" + name + L"\" is neither a line edit nor a check box";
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
