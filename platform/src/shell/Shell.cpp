#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <algorithm>
#include <iostream>

#include "../services/HostState.h"
#include "vexa/Dock.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

bool IsNotice(int buttons) {
    return buttons == MessageBoxButtons::Notice || buttons == MessageBoxButtons::WarningNotice ||
           buttons == MessageBoxButtons::DuplicateNotice;
}

void Unanswered(const std::wstring& what) { NoteUnansweredQuestion(what); }

// The answers a question box can give; every one can also be closed, which answers cancel.
std::vector<int> AnswersOf(int buttons) {
    switch (buttons) {
        case MessageBoxButtons::OkCancel: return {MessageBoxResult::Ok, MessageBoxResult::Cancel};
        case MessageBoxButtons::YesNo:
        case MessageBoxButtons::YesNoCancel:
            return {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
        default: return {};
    }
}

std::wstring AnswerName(int answer) {
    switch (answer) {
        case MessageBoxResult::Cancel: return L"cancel";
        case MessageBoxResult::Ok: return L"ok";
        case MessageBoxResult::Yes: return L"yes";
        case MessageBoxResult::No: return L"no";
        default: return std::to_wstring(answer);
    }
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

}  // namespace

void NoteUnansweredQuestion(const std::wstring& what) {
    HostState::Instance().dialogErrors.push_back(what);
    std::cerr << "[dialog] unanswered: " << StringUtil::ToString(what) << std::endl;
}

int UiCommonDialog::ExecModalDialog(QDialog* pDialog) { return ModalDialogRunner::Exec(pDialog); }

int UiCommonDialog::ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons) {
    HostState& state = HostState::Instance();
    MessageBoxRecord record{title, text, buttons, MessageBoxResult::Ok, !IsNotice(buttons), false};
    if (record.question) {
        if (state.messageBoxAnswers.empty()) {
            record.result = MessageBoxResult::Cancel;
            Unanswered(L"message box \"" + title + L"\": " + text);
        } else {
            const int answer = state.messageBoxAnswers.front();
            state.messageBoxAnswers.pop_front();
            const std::vector<int> offered = AnswersOf(buttons);
            if (offered.empty() || std::find(offered.begin(), offered.end(), answer) != offered.end()) {
                record.result = answer;
                record.answered = true;
            } else {
                // An answer the box cannot give is none: the box is closed.
                record.result = MessageBoxResult::Cancel;
                std::vector<std::wstring> names;
                for (int a : offered) names.push_back(AnswerName(a));
                Unanswered(L"message box \"" + title + L"\": " + text + L" (it offers " + StringUtil::Join(names, L", ") +
                           L", not " + AnswerName(answer) + L")");
            }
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

IDockManager* IUiManager::GetDockManager() const {
    return HostState::Instance().dockManagerAvailable ? &HostDockManager() : nullptr;
}

IDockManager& HostDockManager() {
    static IDockManager* s_docks = [] {
        auto* p = new IDockManager();
        p->Reset();
        return p;
    }();
    return *s_docks;
}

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
    if (IDock* pDock = HostDockManager().GetDock(panelId)) pDock->Show();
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
