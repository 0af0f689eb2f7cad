/*
 * Lets tests set up, steer and inspect the host through its process-wide state singletons and
 * managers. ResetHostState closes what is open and puts that shared state back to starting values,
 * so a test's own settings have to be made after it, not before. Setters store flags, folders and
 * queued answers in the shared state, and getters hand back settings or what was recorded during
 * the test. The remaining functions build documents, views and elements, or drive picking, edit
 * mode and an abnormal exit.
 */
#include "vexa/Testing.h"

#include "../command/CommandState.h"
#include "../dialog/DialogState.h"
#include "../document/DocumentState.h"
#include "../family/FamilyState.h"
#include "../ryx/RyxState.h"
#include "../services/HostCalls.h"
#include "../services/ServicesState.h"
#include "../shell/ShellState.h"
#include "../tracking/TrackingState.h"
#include "../ui/UiState.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "tfam/RyxDrawActions.h"
#include "tfam/Sketch.h"
#include "vexa/ActionManager.h"
#include "vexa/ClipBoard.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/JournalManager.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Services.h"
#include "vexa/SnapSettings.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/TextWindow.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

namespace vexa {
namespace Testing {

// Works in three stages: end actions and documents while the old settings still hold, replace the
// state singletons, then reset the managers that keep state of their own. Swapping the first two
// stages would close documents against default settings instead of those they were opened with.
void ResetHostState() {
    // Taken as a copy, not a reference, because the ServicesState it comes from is overwritten
    // below. The add-ins folder is the one setting of that state carried across a reset.
    const std::wstring folder = ServicesState::Instance().addinsFolder;
    ClearAddinLoadRequests();
    // Actions are popped while the documents are still open, so an action that is ending does not
    // outlive the document it works on. The records are cleared second, which also drops whatever
    // the popping recorded.
    IActionManager::Get()->PopAllActions();
    IActionManager::Get()->ClearRecords();
    // UI documents go before the documents they show; documents close while the folders they
    // live in are still the ones they were opened with.
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) pManager->CloseAll();
    // Save handlers stay registered until the documents have closed, and are dropped only then.
    IDocumentManager::Get()->CloseAll();
    IDocumentManager::Get()->ClearSaveHandlers();
    // Assigning a fresh object resets the fields but keeps the singleton at the same address, so
    // references to it held elsewhere stay valid.
    ServicesState::Instance() = ServicesState();
    ServicesState::Instance().addinsFolder = folder;
    // Comes after the closing above, so that host calls noted during it do not show up in the next
    // test's GetHostCalls.
    ClearNotedHostCalls();
    DocumentState::Instance() = DocumentState();
    // Has to follow the assignment, which would otherwise overwrite the flag with its default.
    DocumentState::Instance().keepCommittedNames = true;
    tfam::FamilyState::Instance() = tfam::FamilyState();
    TrackingState::Instance() = TrackingState();
    DialogState::Instance() = DialogState();
    UiState::Instance() = UiState();
    ShellState::Instance() = ShellState();
    ryx::RyxState::Instance() = ryx::RyxState();
    CommandState::Instance() = CommandState();
    // The manager is fetched again instead of reusing the earlier pointer, since UiState, which
    // holds its availability flag, has been replaced in between. The result is still checked for
    // null before it is assigned through.
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) *pManager = IUiDocumentViewManager();
    *ISelection::Get() = ISelection();
    *IHighlights::Get() = IHighlights();
    *IPickCandidates::Get() = IPickCandidates();
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    DebugModeManager::Singleton()->ClearFlags();
    ICommandManager::Get()->ClearEvents();
    IJournalManager::Get()->Clear();
    // Availability is switched on before get() is called, because the pointer it returns is used
    // without a null check. The hotkey manager below follows the same order.
    ryx::BottomToolbar::setAvailable(true);
    ryx::BottomToolbar::get()->setHasText(true);
    ryx::HotkeyManager::setAvailable(true);
    ryx::HotkeyManager::get()->setHotKeyPromptMessage(L"");
    // Also brings back the document drop-down definition that SetDocumentDropDownAvailable(false)
    // removes.
    ryx::ToolDefinitionManager::get()->reset();
    ryx::NotificationCenter::get()->reset();
    tfam::IRyxUIFactory::Reset();
    ryx::BaseUtil::setCurrentTheme(0);
    KeyboardState::SetShiftDown(false);
    KeyboardState::SetCapsLock(false);
    KeyboardState::SetLeftButtonDown(false);
    tfam::RyxExplorer::reset();
    tfam::AddDynamicPannelUtil::ClearRecordedSetups();
    tfam::ArchitectureDynamicPanelParameterManager::GetInstance()->Clear();
    HostDockManager().Reset();
    ZmStyleSheetHelper::Instance()->SetCurrentStyle(QStringLiteral("light"));
    ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
    ITemporaryDimensionManager::Get()->ClearRecords();
    // The cast is unchecked, so it relies on IClipBoard::Get() returning a ClipBoard_Deprecated
    // object.
    static_cast<ClipBoard_Deprecated*>(IClipBoard::Get())->Clear();
    UIRenderUtils::CleanupAllTempGReps();
    // Null takes away the callback a previous test may have installed, so it cannot run in the
    // next one.
    Platform::GetPlatform()->SetDoExtraThingAfterPasteForTest(nullptr);
}

// The names come from DocumentState, which ResetHostState overwrites, so a test that needs them
// after a reset has to copy them first.
const std::vector<std::wstring>& GetCommittedTransactionNames(const IDocument* pDocument) {
    return DocumentState::Instance().CommittedNamesOf(pDocument);
}

void SetAddinManagerAvailable(bool available) { ServicesState::Instance().addinManagerAvailable = available; }
void SetUiDocumentViewManagerAvailable(bool available) {
    UiState::Instance().uiDocumentViewManagerAvailable = available;
}
void SetAddinsFolder(const std::wstring& folder) { ServicesState::Instance().addinsFolder = folder; }
std::wstring GetAddinsFolder() { return ServicesState::Instance().addinsFolder; }
// Returned by value, so the list is a snapshot that later add-in loading does not change.
std::vector<std::wstring> GetAddinsNotInstalled() { return ServicesState::Instance().addinsNotInstalled; }
void SetFailingAddins(const std::vector<std::wstring>& names) { ServicesState::Instance().failingAddins = names; }
void SetExtraPromptMessages(const std::vector<std::wstring>& prompts) { CommandState::Instance().extraPrompts = prompts; }

void SetNewUiEnabled(bool enabled) { ryx::RyxState::Instance().newUiEnabled = enabled; }
bool IsNewUiEnabled() { return ryx::RyxState::Instance().newUiEnabled; }
void SetMainWindowAvailable(bool available) { ShellState::Instance().mainWindowAvailable = available; }
void SetUiManagerAvailable(bool available) { ShellState::Instance().uiManagerAvailable = available; }
void SetDockManagerAvailable(bool available) { ShellState::Instance().dockManagerAvailable = available; }
void SetGraphicsCanvasAvailable(bool available) { ryx::RyxState::Instance().graphicsCanvasAvailable = available; }
void SetDynamicPanelEventFirst(bool eventFirst) { ryx::RyxState::Instance().changeEventFirst = eventFirst; }

// Returns false, without raising an event, when there is no current action or it is of another
// type; dynamic_cast gives null in both cases. True means the event was handed over, not that the
// pick had a particular outcome.
bool FinishPickWithNothingPicked() {
    auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
    if (!pPick) return false;
    // Goes through RunEvent instead of calling the action directly, so that the action manager
    // handles it as an event. The lambda holds a plain pointer and does not keep the action alive.
    IActionManager::Get()->RunEvent([pPick] { pPick->FinishWithNothingPicked(); });
    return true;
}
// The two directions are not symmetric: false removes one definition, while true resets the whole
// manager and so also undoes other changes made to its tool definitions.
void SetDocumentDropDownAvailable(bool available) {
    if (available) {
        ryx::ToolDefinitionManager::get()->reset();
    } else {
        ryx::ToolDefinitionManager::get()->removeToolDefinition(L"ryxDocumentDropDownButton");
    }
}
void SetUiConfigurationAvailable(bool available) { ShellState::Instance().uiConfigurationAvailable = available; }
void SetRibbonBarAvailable(bool available) { ShellState::Instance().ribbonBarAvailable = available; }
void SetMainWindowWidgetAvailable(bool available) { ShellState::Instance().mainWindowWidgetAvailable = available; }
std::vector<std::wstring> GetHostCalls() { return GetNotedHostCalls(); }

void SetAnimationEnvironment(bool on) { CommandState::Instance().animationEnvironment = on; }
void SetEditMode(bool on) { CommandState::Instance().editMode = on; }
void SetInPlaceEditMode(bool on) { CommandState::Instance().inPlaceEditMode = on; }

void SetLogFolder(const std::wstring& folder) { ServicesState::Instance().logFolder = folder; }
void SetTempFolder(const std::wstring& folder) { ServicesState::Instance().tempFolder = folder; }
void SetMaxPackageBytes(int64_t bytes) { ServicesState::Instance().maxPackageBytes = bytes; }
void SetWorkingFolder(const std::wstring& folder) { ServicesState::Instance().workingFolder = folder; }
void SetCommonAppDataFolder(const std::wstring& folder) { ServicesState::Instance().commonAppDataFolder = folder; }
void SetSystemFontFolders(const std::vector<std::wstring>& folders) { ServicesState::Instance().systemFontFolders = folders; }
void SetLocalAppDataFolder(const std::wstring& folder) { ServicesState::Instance().localAppDataFolder = folder; }
void SetSaveFolder(const std::wstring& folder) { DocumentState::Instance().saveFolder = folder; }
void SetProductConfigFile(const std::wstring& path) { tfam::FamilyState::Instance().productConfigFile = path; }
std::vector<std::wstring> GetLogLines(const std::wstring& channel) { return LogManager::Get()->GetLines(channel); }
void SetAssertEnabled(bool enabled) { ServicesState::Instance().assertEnabled = enabled; }

void SetEditorVersion(const std::wstring& version) { tfam::FamilyState::Instance().carvelVersion = version; }
// The flag and the time belong together: fixedNow holds the time and clockFixed marks it as being
// in force. ResetHostState replaces both along with the rest of TrackingState.
void SetFixedDateTime(const DateTime& now) {
    TrackingState::Instance().clockFixed = true;
    TrackingState::Instance().fixedNow = now;
}
void SetFailingRenames(bool fail) { ServicesState::Instance().failRenames = fail; }
void SetOpenDocumentThrows(bool fail) { DocumentState::Instance().openThrows = fail; }

// Replaces an existing record of that name. Setting "a" to "1" and then to "2" leaves a single
// record holding "2", where a plain insert would have kept "1".
void SetPublishConfigRecord(const std::wstring& name, const std::wstring& value) {
    ServicesState::Instance().publishRecords.insert_or_assign(name, IConfigRecord(name, value));
}
// Erasing a name that has no record does nothing, so the call can be repeated.
void RemovePublishConfigRecord(const std::wstring& name) { ServicesState::Instance().publishRecords.erase(name); }
void SetBehaviorConfigRecord(const std::wstring& name, const std::wstring& value) {
    IBehaviorConfig::Get()->SetConfigRecord(name, value);
}
void RemoveBehaviorConfigRecord(const std::wstring& name) { IBehaviorConfig::Get()->RemoveConfigRecord(name); }
// UI documents go first, as in ResetHostState, but the documents are then abandoned instead of
// closed. The other state is left as it was, so a test can go on to look at what remains.
void SimulateAbnormalExit() {
    if (IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get()) pManager->CloseAll();
    IDocumentManager::Get()->AbandonAll();
}

void QueueMessageBoxAnswer(int answer) { CommonDialogAnswers::QueueMessageBoxAnswer(answer); }
void QueueOpenFileAnswer(const std::wstring& path) { CommonDialogAnswers::QueueOpenFileAnswer(path); }
void QueueSaveFileAnswer(const std::wstring& path) { CommonDialogAnswers::QueueSaveFileAnswer(path); }
// Shorthand for an answer that only names a button; the other two fields are left empty and the
// overload below does the queuing.
void QueueDialogAnswer(const std::wstring& button) { QueueDialogAnswer(ModalDialogAnswer{L"", {}, button}); }
void QueueDialogAnswer(const ModalDialogAnswer& answer) { CommonDialogAnswers::QueueDialogAnswer(answer); }
std::vector<std::wstring> GetPendingAnswers() { return CommonDialogAnswers::GetPendingAnswers(); }
void ClearPendingAnswers() { CommonDialogAnswers::ClearPendingAnswers(); }
const std::vector<ModalDialogRecord>& GetModalDialogs() { return CommonDialogAnswers::GetModalDialogs(); }
void SetInteractiveDialogs(bool interactive) { CommonDialogAnswers::SetInteractiveDialogs(interactive); }
const std::vector<MessageBoxRecord>& GetMessageBoxes() { return CommonDialogAnswers::GetMessageBoxes(); }
const std::vector<FileDialogRecord>& GetFileDialogs() { return CommonDialogAnswers::GetFileDialogs(); }
const std::vector<std::wstring>& GetDialogErrors() { return CommonDialogAnswers::GetDialogErrors(); }
void ClearDialogErrors() { CommonDialogAnswers::ClearDialogErrors(); }

// These four return references into TrackingState, so a reference held by a test also shows
// entries added later. Copy the list to compare before and after; iterators into it may be
// invalidated by further entries.
const std::vector<UsageLogEntry>& GetUsageLog() { return TrackingState::Instance().usageLog; }
const std::vector<ExtensibleDataEntry>& GetExtensibleData() { return TrackingState::Instance().extensibleData; }
const std::vector<TrackEvent>& GetTrackEvents() { return TrackingState::Instance().trackEvents; }
const std::vector<CustomDataEntry>& GetCustomData() { return TrackingState::Instance().customData; }

// The document must not be null, as it is used without a check. The view is filled in before it is
// moved, because ownership then passes to the document and the caller only gets a borrowed
// pointer.
IModelView* AddModelView(IDocument* pDocument, const std::wstring& viewType, int viewKind, const std::wstring& name) {
    OwnerPtr<IModelView> opView = NewOwnerPtr<IModelView>();
    opView->SetViewType(viewType);
    opView->SetViewKind(viewKind);
    opView->SetName(name);
    return pDocument->AddElementOf(std::move(opView));
}

// Builds bottom-up: document, model view in it, UI document for the document, then the UI view
// that joins the last two. The pointers in the result are borrowed, not owned.
ViewFixture CreateDocumentWithView(const std::wstring& documentName, const std::wstring& viewType, int viewKind,
                                   const std::wstring& viewName) {
    ViewFixture f;
    f.pDocument = IDocumentManager::Get()->CreateDocument(documentName);
    f.pModelView = AddModelView(f.pDocument, viewType, viewKind, viewName);
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Without a view manager the document and model view are still returned, and the two UI
    // pointers keep the defaults of ViewFixture.
    if (!pManager) return f;
    f.pUiDocument = pManager->CreateUiDocument(f.pDocument);
    f.pUiView = pManager->CreateUiView(f.pUiDocument, f.pModelView);
    return f;
}

bool EnterSketchEditMode(IDocument* pDocument, const ElementId& sketchId) {
    return tfam::FamCurrentSketch::EnterSketchEditMode(pDocument, sketchId);
}

bool LeaveEditMode(IDocument* pDocument) { return IEditMode::EndEditMode(pDocument); }

}  // namespace Testing

void Testing::SetElementStateFlag(IElementBasicInformation* pInformation, bool on) {
    if (pInformation) pInformation->m_stateFlag = on;
}

// Returns a default ElementId when there is no document, no transaction could be created, or
// adding or naming the element failed. Those last two exits leave before Commit, so the
// transaction is destroyed uncommitted.
ElementId Testing::CreateSectionBox(IDocument* pDocument) {
    OwnerPtr<IUserTransaction> opTransaction = pDocument ? IUserTransaction::Create(pDocument, L"剖面框") : nullptr;
    if (!opTransaction) return ElementId();
    IElement* pBox = pDocument->AddElement(NewOwnerPtr<IGenericElement>());
    if (!pBox || !pBox->SetName(L"剖面框")) return ElementId();
    opTransaction->Commit();
    // The box is an ordinary generic element, so this entry is what registers it as a section box.
    // It is made after Commit, which keeps a box that failed to be created off the list.
    UiState::Instance().sectionBoxes.insert({pDocument->GetRuntimeId(), pBox->GetElementId()});
    return pBox->GetElementId();
}

// Follows the same pattern as CreateSectionBox: a missing document, transaction or line gives a
// default ElementId, and the commit happens only once the line exists.
ElementId Testing::CreateDrawingLine(IDocument* pDocument, const Vector3d& start, const Vector3d& end,
                                     bool detailLine, bool modelCurve) {
    OwnerPtr<IUserTransaction> opTransaction = pDocument ? IUserTransaction::Create(pDocument, L"绘图线") : nullptr;
    if (!opTransaction) return ElementId();
    IDrawingLine* pLine = IDrawingLine::Create(pDocument, start, end, detailLine, modelCurve);
    if (!pLine) return ElementId();
    opTransaction->Commit();
    return pLine->GetElementId();
}

void Testing::SetElementPinned(IElementBasicInformation* pInformation, bool pinned) {
    if (pInformation) pInformation->m_pinned = pinned;
}

}  // namespace vexa
