/*
 * Gives tests control over the host that the platform runs against. The setters write switches,
 * folders and queued answers into the one HostState, and the getters hand back the records
 * gathered there. ResetHostState returns the state and the managers to a known start, and has to
 * run once before the names of committed transactions are kept. CreateDocumentWithView then builds
 * a document, a view and, where the UI manager exists, their UI counterparts.
 */
#include "vexa/Testing.h"

#include <map>

#include "HostState.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/JournalManager.h"
#include "vexa/Services.h"
#include "vexa/SnapSettings.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

namespace vexa {

HostState& HostState::Instance() {
    static HostState* s_state = new HostState();
    return *s_state;
}

void NoteHostCall(const std::wstring& call) { HostState::Instance().hostCalls.push_back(call); }

namespace {

struct CommitRecord {
    // Stays false until the first ResetHostState, so a process that never resets doesn't gather
    // names.
    bool kept = false;
    std::map<const IDocument*, std::vector<std::wstring>> names;
};

CommitRecord& Commits() {
    static CommitRecord* s_record = new CommitRecord();
    return *s_record;
}

}  // namespace

namespace Testing {

// A document without commits gets one shared empty list, which lets the function return a
// reference in both cases. A reference to a real list ends with ForgetCommittedTransactions or a
// reset.
const std::vector<std::wstring>& GetCommittedTransactionNames(const IDocument* pDocument) {
    static const std::vector<std::wstring>* s_none = new std::vector<std::wstring>();
    auto it = Commits().names.find(pDocument);
    return it == Commits().names.end() ? *s_none : it->second;
}

void NoteCommittedTransaction(const IDocument* pDocument, const std::wstring& name) {
    if (Commits().kept) Commits().names[pDocument].push_back(name);
}

// The map is keyed by address, so an entry left behind could be taken for that of a later document
// at the same address.
void ForgetCommittedTransactions(const IDocument* pDocument) {
    if (!Commits().names.empty()) Commits().names.erase(pDocument);
}

// The order matters: actions, UI documents and documents are closed under the old state, then the
// state is replaced, and then the managers that keep data of their own are cleared one by one.
void ResetHostState() {
    HostState& state = HostState::Instance();
    // Copied before the state is overwritten, because the add-ins folder is the one setting put
    // back after a reset.
    const std::wstring folder = state.addinsFolder;
    ClearAddinLoadRequests();
    // Actions end while the documents they may work on are still open.
    IActionManager::Get()->PopAllActions();
    IActionManager::Get()->ClearRecords();
    // UI documents go before the documents they show; documents close while the folders they
    // live in are still the ones they were opened with.
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) pManager->CloseAll();
    IDocumentManager::Get()->CloseAll();
    IDocumentManager::Get()->ClearSaveHandlers();
    // Done after the documents have closed, so names noted during closing go too.
    Commits().names.clear();
    Commits().kept = true;
    // Assigns into the existing object, so references to it stay valid while its queues, records
    // and switches go back to their defaults.
    state = HostState();
    state.addinsFolder = folder;
    // Asked for again because Get can return null and the state has just changed. The manager is
    // overwritten in place, so pointers to it stay good.
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) *pManager = IUiDocumentViewManager();
    *ISelection::Get() = ISelection();
    *IHighlights::Get() = IHighlights();
    *IPickCandidates::Get() = IPickCandidates();
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    DebugModeManager::Singleton()->ClearFlags();
    ICommandManager::Get()->ClearEvents();
    IJournalManager::Get()->Clear();
    ryx::BottomToolbar::setAvailable(true);
    ryx::BottomToolbar::get()->setHasText(true);
    ryx::HotkeyManager::setAvailable(true);
    ryx::HotkeyManager::get()->setHotKeyPromptMessage(L"");
    ryx::ToolDefinitionManager::get()->reset();
    tfam::RyxExplorer::reset();
    HostDockManager().Reset();
    ZmStyleSheetHelper::Instance()->SetCurrentStyle(QStringLiteral("light"));
    ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
    ITemporaryDimensionManager::Get()->ClearRecords();
}

void SetAddinManagerAvailable(bool available) { HostState::Instance().addinManagerAvailable = available; }
void SetUiDocumentViewManagerAvailable(bool available) {
    HostState::Instance().uiDocumentViewManagerAvailable = available;
}
void SetAddinsFolder(const std::wstring& folder) { HostState::Instance().addinsFolder = folder; }
std::wstring GetAddinsFolder() { return HostState::Instance().addinsFolder; }
void SetFailingAddins(const std::vector<std::wstring>& names) { HostState::Instance().failingAddins = names; }
void SetExtraPromptMessages(const std::vector<std::wstring>& prompts) { HostState::Instance().extraPrompts = prompts; }

void SetNewUiEnabled(bool enabled) { HostState::Instance().newUiEnabled = enabled; }
bool IsNewUiEnabled() { return HostState::Instance().newUiEnabled; }
void SetMainWindowAvailable(bool available) { HostState::Instance().mainWindowAvailable = available; }
void SetUiManagerAvailable(bool available) { HostState::Instance().uiManagerAvailable = available; }
void SetDockManagerAvailable(bool available) { HostState::Instance().dockManagerAvailable = available; }
void SetGraphicsCanvasAvailable(bool available) { HostState::Instance().graphicsCanvasAvailable = available; }
// Turning the button on goes through the manager's reset, the call ResetHostState makes as well,
// rather than adding the one definition back.
void SetDocumentDropDownAvailable(bool available) {
    if (available) {
        ryx::ToolDefinitionManager::get()->reset();
    } else {
        ryx::ToolDefinitionManager::get()->removeToolDefinition(L"ryxDocumentDropDownButton");
    }
}
void SetUiConfigurationAvailable(bool available) { HostState::Instance().uiConfigurationAvailable = available; }
void SetRibbonBarAvailable(bool available) { HostState::Instance().ribbonBarAvailable = available; }
void SetMainWindowWidgetAvailable(bool available) { HostState::Instance().mainWindowWidgetAvailable = available; }
std::vector<std::wstring> GetHostCalls() { return HostState::Instance().hostCalls; }

void SetAnimationEnvironment(bool on) { HostState::Instance().animationEnvironment = on; }
void SetEditMode(bool on) { HostState::Instance().editMode = on; }
void SetInPlaceEditMode(bool on) { HostState::Instance().inPlaceEditMode = on; }

void SetLogFolder(const std::wstring& folder) { HostState::Instance().logFolder = folder; }
void SetTempFolder(const std::wstring& folder) { HostState::Instance().tempFolder = folder; }
void SetWorkingFolder(const std::wstring& folder) { HostState::Instance().workingFolder = folder; }
void SetCommonAppDataFolder(const std::wstring& folder) { HostState::Instance().commonAppDataFolder = folder; }
void SetProductConfigFile(const std::wstring& path) { HostState::Instance().productConfigFile = path; }
std::vector<std::wstring> GetLogLines(const std::wstring& channel) { return LogManager::Get()->GetLines(channel); }

void SetEditorVersion(const std::wstring& version) { HostState::Instance().carvelVersion = version; }
// In this API only a reset clears clockFixed again; a later call just moves the fixed time.
void SetFixedDateTime(const DateTime& now) {
    HostState::Instance().clockFixed = true;
    HostState::Instance().fixedNow = now;
}
void SetFailingRenames(bool fail) { HostState::Instance().failRenames = fail; }
void SetOpenDocumentThrows(bool fail) { HostState::Instance().openThrows = fail; }

void SetPublishConfigRecord(const std::wstring& name, const std::wstring& value) {
    // Replaces an earlier record of that name as a whole, so a name has one record.
    HostState::Instance().publishRecords.insert_or_assign(name, IConfigRecord(name, value));
}
void RemovePublishConfigRecord(const std::wstring& name) { HostState::Instance().publishRecords.erase(name); }
void SetBehaviorConfigRecord(const std::wstring& name, const std::wstring& value) {
    HostState::Instance().behaviorRecords.insert_or_assign(name, IConfigRecord(name, value));
}
void RemoveBehaviorConfigRecord(const std::wstring& name) { HostState::Instance().behaviorRecords.erase(name); }
// Closes the UI documents first, then calls AbandonAll where ResetHostState calls CloseAll. The
// host state, with its queued answers and records, is not reset here.
void SimulateAbnormalExit() {
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) pManager->CloseAll();
    IDocumentManager::Get()->AbandonAll();
}

void QueueMessageBoxAnswer(int answer) { HostState::Instance().messageBoxAnswers.push_back(answer); }
void QueueOpenFileAnswer(const std::wstring& path) { HostState::Instance().openFileAnswers.push_back(path); }
void QueueSaveFileAnswer(const std::wstring& path) { HostState::Instance().saveFileAnswers.push_back(path); }
// The empty dialog name makes this an answer known by its button alone, which is how
// GetPendingAnswers then lists it.
void QueueDialogAnswer(const std::wstring& button) { QueueDialogAnswer(ModalDialogAnswer{L"", {}, button}); }

// Lists the queued answers grouped by kind, not in the order they were queued across kinds. A
// message box answer 1 and an empty open path give "messagebox 1" and "openfile cancel".
std::vector<std::wstring> GetPendingAnswers() {
    const HostState& state = HostState::Instance();
    std::vector<std::wstring> pending;
    for (int a : state.messageBoxAnswers) pending.push_back(L"messagebox " + std::to_wstring(a));
    for (const std::wstring& p : state.openFileAnswers) pending.push_back(L"openfile " + (p.empty() ? L"cancel" : p));
    for (const std::wstring& p : state.saveFileAnswers) pending.push_back(L"savefile " + (p.empty() ? L"cancel" : p));
    // An answer with a dialog name is listed by that name, and its button is left out.
    for (const ModalDialogAnswer& a : state.dialogAnswers) pending.push_back(L"dialog " + (a.dialog.empty() ? a.button : a.dialog));
    return pending;
}

// Empties the answer queues; the records of dialogs already shown stay.
void ClearPendingAnswers() {
    HostState& state = HostState::Instance();
    state.messageBoxAnswers.clear();
    state.openFileAnswers.clear();
    state.saveFileAnswers.clear();
    state.dialogAnswers.clear();
}

void QueueDialogAnswer(const ModalDialogAnswer& answer) { HostState::Instance().dialogAnswers.push_back(answer); }
const std::vector<ModalDialogRecord>& GetModalDialogs() { return HostState::Instance().modalDialogs; }
void SetInteractiveDialogs(bool interactive) { HostState::Instance().interactiveDialogs = interactive; }

// These getters return references into the live state: later dialogs show up in them, and
// ResetHostState empties them. GetHostCalls returns a copy instead.
const std::vector<MessageBoxRecord>& GetMessageBoxes() { return HostState::Instance().messageBoxes; }
const std::vector<FileDialogRecord>& GetFileDialogs() { return HostState::Instance().fileDialogs; }
const std::vector<std::wstring>& GetDialogErrors() { return HostState::Instance().dialogErrors; }
void ClearDialogErrors() { HostState::Instance().dialogErrors.clear(); }

const std::vector<UsageLogEntry>& GetUsageLog() { return HostState::Instance().usageLog; }
const std::vector<ExtensibleDataEntry>& GetExtensibleData() { return HostState::Instance().extensibleData; }
const std::vector<TrackEvent>& GetTrackEvents() { return HostState::Instance().trackEvents; }
const std::vector<CustomDataEntry>& GetCustomData() { return HostState::Instance().customData; }

// The view is filled in before the move, because opView is empty afterwards. The document receives
// ownership, and pDocument must not be null.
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
    // Without a UI manager the document and its model view are still returned; the UI pointers
    // keep the values ViewFixture starts with.
    if (!pManager) return f;
    f.pUiDocument = pManager->CreateUiDocument(f.pDocument);
    f.pUiView = pManager->CreateUiView(f.pUiDocument, f.pModelView);
    return f;
}

}  // namespace Testing
}  // namespace vexa
