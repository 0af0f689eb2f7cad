#include "HostState.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "vexa/Dock.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Services.h"
#include "vexa/TitleBar.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

namespace vexa {

HostState& HostState::Instance() {
    static HostState* s_state = new HostState();
    return *s_state;
}

namespace Testing {

void ResetHostState() {
    HostState& state = HostState::Instance();
    const std::wstring folder = state.addinsFolder;
    state = HostState();
    state.addinsFolder = folder;
    ClearAddinLoadRequests();
    IActionManager::Get()->PopAllActions();
    IActionManager::Get()->ClearRecords();
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) {
        pManager->CloseAll();
        *pManager = IUiDocumentViewManager();
    }
    IDocumentManager::Get()->CloseAll();
    *ISelection::Get() = ISelection();
    *IHighlights::Get() = IHighlights();
    *IPickCandidates::Get() = IPickCandidates();
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    DebugModeManager::Singleton()->ClearFlags();
    ICommandManager::Get()->ClearEvents();
    ryx::BottomToolbar::setAvailable(true);
    ryx::BottomToolbar::get()->setHasText(true);
    ryx::HotkeyManager::setAvailable(true);
    ryx::HotkeyManager::get()->setHotKeyPromptMessage(L"");
    ryx::RyxMainWindow::setRyxEnabled(false);
    ryx::RyxMainWindow::setAvailable(true);
    tfam::RyxExplorer::reset();
    HostDockManager().Reset();
    ZmStyleSheetHelper::Instance()->SetCurrentStyle(QStringLiteral("light"));
}

void SetAddinManagerAvailable(bool available) { HostState::Instance().addinManagerAvailable = available; }
void SetUiDocumentViewManagerAvailable(bool available) {
    HostState::Instance().uiDocumentViewManagerAvailable = available;
}
void SetAddinsFolder(const std::wstring& folder) { HostState::Instance().addinsFolder = folder; }
std::wstring GetAddinsFolder() { return HostState::Instance().addinsFolder; }
void SetFailingAddins(const std::vector<std::wstring>& names) { HostState::Instance().failingAddins = names; }
void SetMainWindowAvailable(bool available) { HostState::Instance().mainWindowAvailable = available; }
void SetUiManagerAvailable(bool available) { HostState::Instance().uiManagerAvailable = available; }
void SetDockManagerAvailable(bool available) { HostState::Instance().dockManagerAvailable = available; }
void SetAnimationEnvironment(bool on) { HostState::Instance().animationEnvironment = on; }
void SetExtraPromptMessages(const std::vector<std::wstring>& prompts) { HostState::Instance().extraPrompts = prompts; }

IModelView* AddModelView(IDocument* pDocument, const std::wstring& viewType, int viewKind, const std::wstring& name) {
    OwnerPtr<IModelView> opView = NewOwnerPtr<IModelView>();
    opView->SetViewType(viewType);
    opView->SetViewKind(viewKind);
    opView->SetName(name);
    return pDocument->AddElementOf(std::move(opView));
}

ViewFixture CreateDocumentWithView(const std::wstring& documentName, const std::wstring& viewType, int viewKind,
                                   const std::wstring& viewName) {
    ViewFixture f;
    f.pDocument = IDocumentManager::Get()->CreateDocument(documentName);
    f.pModelView = AddModelView(f.pDocument, viewType, viewKind, viewName);
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    if (!pManager) return f;
    f.pUiDocument = pManager->CreateUiDocument(f.pDocument);
    f.pUiView = pManager->CreateUiView(f.pUiDocument, f.pModelView);
    return f;
}

}  // namespace Testing
}  // namespace vexa
