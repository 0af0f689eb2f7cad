// The host's shell: the user-interaction seam (message boxes, file dialogs), the main windows of
// both UI generations, the ribbon, the docked panels the classic UI shows, and the transaction
// error processor that reports to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexa/Document.h"

class QDialog;
class QWidget;

namespace vexa {

class IDockManager;
class IUiDocument;
class IUiView;

// Button sets of a message box, and what a box answers.
namespace MessageBoxButtons {
constexpr int Notice = 1;           // OK
constexpr int WarningNotice = 2;    // OK, under a warning sign
constexpr int DuplicateNotice = 4;  // OK
constexpr int OkCancel = 5;         // a confirmation: Ok consents
constexpr int YesNo = 10;           // a question: Yes agrees
constexpr int YesNoCancel = 11;     // a question that may also be called off
}  // namespace MessageBoxButtons
namespace MessageBoxResult {
constexpr int Cancel = 0;
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 3;
}  // namespace MessageBoxResult

struct MessageBoxRecord {
    std::wstring title;
    std::wstring text;
    int buttons = 0;
    int result = 0;
    bool question = false;
    bool answered = false;  // a question found an answer in the queue
};

struct FileDialogRecord {
    bool save = false;
    std::wstring title;
    std::wstring folder;
    std::wstring filter;
    std::wstring result;
    bool answered = false;
};

/*! A scripted answer to a modal dialog: entries filled in by object name, then a button pressed. */
struct ModalDialogAnswer {
    std::wstring dialog;  // the dialog's object name; empty for whichever dialog comes
    std::vector<std::pair<std::wstring, std::wstring>> entries;  // a line edit takes the text; a check box "true" or "false"
    std::wstring button;  // the object name of a button to click, or "accept" or "reject"
};

struct ModalDialogRecord {
    std::wstring dialog;  // object name
    std::wstring title;
    int result = 0;  // QDialog::Accepted (1) or Rejected (0)
    int answersUsed = 0;
    std::wstring answer;  // the last button pressed

};

/*! Everything the host asks the user. Notices (button sets 1, 2 and 4) are recorded and answer Ok;
    questions and file dialogs take their answers, in order, from the queue that tests and journals
    fill (see Testing.h). An unanswered question is recorded as an error and answers Cancel or an
    empty path, so it fails loudly instead of blocking. */
class UiCommonDialog {
public:
    static int ShowMessageBox(const std::wstring& title, const std::wstring& text, int buttons);
    // The chosen path, empty when cancelled.
    static std::wstring ShowOpenFileDialog(const std::wstring& title, const std::wstring& folder,
                                           const std::wstring& filter, bool multiSelect);
    static std::wstring ShowSaveFileDialog(const std::wstring& title, const std::wstring& folder,
                                           const std::wstring& filter, const std::wstring& defaultName);
    /*! Runs a modal dialog. The next queued answer is the object name of a button to click, one
        the user can reach (enabled, shown and inside the dialog), or "reject". A click that does
        not close the dialog, an unreachable button or no answer at all is recorded as an error
        and rejects the dialog. Answers the dialog's result code. */
    static int ExecModalDialog(QDialog* pDialog);
};

class IRibbonBar {
public:
    bool ActivatePage(const std::wstring& pageName);
};

/*! The main window; both UI generations have one. */
class IMainWindow {
public:
    // Null when the host shows no main window.
    static IMainWindow* GetMainWindow();
    // The window's Qt widget (made on first use); null without a Qt application.
    QWidget* GetQWidget();
    // The native id of that widget, 0 without one.
    uintptr_t GetWindowId();
    // Opens a UI view of the model view in the UI document and makes it current.
    IUiView* OpenModelView(int uiDocumentId, const ElementId& modelViewId, void* pParent, const std::wstring& tag);
    IRibbonBar* GetRibbonBar();
    void RefreshControlStates();

private:
    IRibbonBar m_ribbonBar;
    QWidget* m_pWidget = nullptr;
};

class IUiManager {
public:
    static IUiManager* Get();
    IMainWindow* GetMainWindow() { return IMainWindow::GetMainWindow(); }
    void ActivateWindow(int windowId);
    // The docks around the main window; null when the host shows none.
    IDockManager* GetDockManager() const;
};

/*! The classic UI's configuration of ribbon pages. */
class IUIConfiguration_Deprecated {
public:
    static IUIConfiguration_Deprecated* GetImpl();
    // The ribbon page for a document: "Family" for family documents, else "Project".
    std::wstring GetPageName(const IDocument* pDocument) const;
};

class PropertyPalette {
public:
    static void DisplayPanel();
};

class ModelViewDlgUtils {
public:
    // Shows the dock of that name (the view manager is "traxModelViewDlg") for the UI document.
    static void DisplayPanel(const std::wstring& panelId, IUiDocument* pUiDocument);
};

class SideToolBarDlg {
public:
    static void DisplayPanel(IUiDocument* pUiDocument);
};

/*! Shows the errors of a transaction to the user and rolls it back. */
class UiTransactionErrorProcessor : public ITransactionErrorProcessor {
public:
    bool ProcessErrors(IDocument* pDocument, const std::wstring& transactionName,
                       const std::vector<std::wstring>& errors) override;
};

}  // namespace vexa
