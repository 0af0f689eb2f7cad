#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <iostream>

#include "../services/HostState.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

bool IsNotice(int buttons) { return buttons == MessageBoxButtons::Notice || buttons == MessageBoxButtons::DuplicateNotice; }

void Unanswered(const std::wstring& what) {
    HostState::Instance().dialogErrors.push_back(what);
    std::cerr << "[dialog] unanswered: " << StringUtil::ToString(what) << std::endl;
}

std::wstring AskForPath(bool save, const std::wstring& title, const std::wstring& folder, const std::wstring& filter) {
    HostState& state = HostState::Instance();
    std::deque<std::wstring>& answers = save ? state.saveFileAnswers : state.openFileAnswers;
    FileDialogRecord record{save, title, folder, filter, L"", false};
    if (answers.empty()) {
        Unanswered((save ? L"save-file dialog \"" : L"open-file dialog \"") + title + L"\"");
    } else {
        record.result = answers.front();
        record.answered = true;
        answers.pop_front();
    }
    state.fileDialogs.push_back(record);
    return record.result;
}

std::wstring FromQString(const QString& text) { return text.toStdWString(); }

// Lays out the unshown dialog, so that the geometry of its buttons is what the user would see.
void LayOut(QDialog* pDialog) {
    pDialog->ensurePolished();
    for (QLayout* pLayout : pDialog->findChildren<QLayout*>()) pLayout->activate();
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

}  // namespace

int UiCommonDialog::ExecModalDialog(QDialog* pDialog) {
    if (!pDialog) return QDialog::Rejected;
    HostState& state = HostState::Instance();
    ModalDialogRecord record{FromQString(pDialog->objectName()), FromQString(pDialog->windowTitle()), L"",
                             QDialog::Rejected, L""};
    pDialog->setResult(QDialog::Rejected);
    if (state.dialogAnswers.empty()) {
        record.error = L"unanswered";
        Unanswered(L"dialog \"" + record.title + L"\"");
        pDialog->reject();
    } else {
        record.answer = state.dialogAnswers.front();
        state.dialogAnswers.pop_front();
        if (record.answer == L"reject") {
            pDialog->reject();
        } else {
            LayOut(pDialog);
            auto* pButton = pDialog->findChild<QAbstractButton*>(QString::fromStdWString(record.answer));
            record.error = Unreachable(pDialog, pButton);
            bool finished = false;
            QMetaObject::Connection done = QObject::connect(pDialog, &QDialog::finished, [&finished] { finished = true; });
            if (record.error.empty()) pButton->click();
            QObject::disconnect(done);
            if (record.error.empty() && !finished) record.error = L"the dialog stayed open";
            if (!finished) pDialog->reject();
            if (!record.error.empty()) {
                state.dialogErrors.push_back(L"dialog \"" + record.title + L"\": " + record.answer + L": " + record.error);
                std::cerr << "[dialog] " << StringUtil::ToString(state.dialogErrors.back()) << std::endl;
            }
        }
    }
    record.result = pDialog->result();
    state.modalDialogs.push_back(record);
    return record.result;
}

int UiCommonDialog::ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons) {
    HostState& state = HostState::Instance();
    MessageBoxRecord record{title, text, buttons, MessageBoxResult::Ok, !IsNotice(buttons), false};
    if (record.question) {
        if (state.messageBoxAnswers.empty()) {
            record.result = MessageBoxResult::Cancel;
            Unanswered(L"message box \"" + title + L"\": " + text);
        } else {
            record.result = state.messageBoxAnswers.front();
            record.answered = true;
            state.messageBoxAnswers.pop_front();
        }
    }
    state.messageBoxes.push_back(record);
    return record.result;
}

std::wstring UiCommonDialog::ShowOpenFileDialog(const std::wstring& title, const std::wstring& folder,
                                                const std::wstring& filter, bool) {
    return AskForPath(false, title, folder, filter);
}

std::wstring UiCommonDialog::ShowSaveFileDialog(const std::wstring& title, const std::wstring& folder,
                                                const std::wstring& filter, const std::wstring&) {
    return AskForPath(true, title, folder, filter);
}

bool IRibbonBar::ActivatePage(const std::wstring& pageName) {
    NoteHostCall(L"IRibbonBar::ActivatePage " + pageName);
    return true;
}

IMainWindow* IMainWindow::GetMainWindow() {
    static IMainWindow* s_window = new IMainWindow();
    return HostState::Instance().mainWindowAvailable ? s_window : nullptr;
}

IUiView* IMainWindow::OpenModelView(int uiDocumentId, const ElementId& modelViewId, void*, const std::wstring& tag) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    return pManager ? pManager->OpenUiView(uiDocumentId, modelViewId, tag, 0) : nullptr;
}

QWidget* IMainWindow::GetQWidget() {
    if (!HostState::Instance().mainWindowWidgetAvailable || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (!m_pWidget) {
        auto* pWindow = new QMainWindow();
        pWindow->setObjectName(QStringLiteral("vexaMainWindow"));
        pWindow->resize(1280, 800);
        m_pWidget = pWindow;
    }
    return m_pWidget;
}

uintptr_t IMainWindow::GetWindowId() {
    QWidget* pWidget = GetQWidget();
    return pWidget ? static_cast<uintptr_t>(pWidget->winId()) : 0;
}

IRibbonBar* IMainWindow::GetRibbonBar() { return HostState::Instance().ribbonBarAvailable ? &m_ribbonBar : nullptr; }

void IMainWindow::RefreshControlStates() { NoteHostCall(L"IMainWindow::RefreshControlStates"); }

IUiManager* IUiManager::Get() {
    static IUiManager* s_manager = new IUiManager();
    return HostState::Instance().uiManagerAvailable ? s_manager : nullptr;
}

void IUiManager::ActivateWindow(int windowId) { NoteHostCall(L"IUiManager::ActivateWindow " + std::to_wstring(windowId)); }

IUIConfiguration_Deprecated* IUIConfiguration_Deprecated::GetImpl() {
    static IUIConfiguration_Deprecated* s_config = new IUIConfiguration_Deprecated();
    return HostState::Instance().uiConfigurationAvailable ? s_config : nullptr;
}

std::wstring IUIConfiguration_Deprecated::GetPageName(const IDocument* pDocument) const {
    return pDocument && pDocument->IsFamilyDocument() ? L"Family" : L"Project";
}

void PropertyPalette::DisplayPanel() { NoteHostCall(L"PropertyPalette::DisplayPanel"); }

void ModelViewDlgUtils::DisplayPanel(const std::wstring& panelId, IUiDocument* pUiDocument) {
    NoteHostCall(L"ModelViewDlgUtils::DisplayPanel " + panelId + L" " +
                  std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
}

void SideToolBarDlg::DisplayPanel(IUiDocument* pUiDocument) {
    NoteHostCall(L"SideToolBarDlg::DisplayPanel " + std::to_wstring(pUiDocument ? pUiDocument->GetId() : 0));
}

bool UiTransactionErrorProcessor::ProcessErrors(IDocument*, const std::wstring& transactionName,
                                                const std::vector<std::wstring>& errors) {
    UiCommonDialog::ShowMessageBox(L"操作失败", L"“" + transactionName + L"”未能完成：\n" + StringUtil::Join(errors, L"\n"),
                                   MessageBoxButtons::Notice);
    return false;
}

}  // namespace vexa
