// Set-up of host state for tests and the host executable only; the add-in never includes this.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"

namespace vexa {
class IDocument;
class IUiDocument;
class IUiView;
class IModelView;

namespace Testing {
// Declared with the element (vexa/Element.h): SetElementStateFlag(information, on).

// Clears recorded host state (warnings, events, documents, selection, actions with their temporary
// graphics, pending requests, debug-mode flags, dialogs and their answers, usage logs, tracking, log
// lines, host calls, docks, the explorer's widget, the journal's command records, generated temporary
// dimensions), puts every switch and folder and the snap settings back to their defaults and makes
// every host service available again. Registered commands stay.
void ResetHostState();

void SetAddinManagerAvailable(bool available);
void SetUiDocumentViewManagerAvailable(bool available);
void SetAddinsFolder(const std::wstring& folder);
std::wstring GetAddinsFolder();
// The add-ins asked for that the add-ins folder does not hold, in the order first asked for.
std::vector<std::wstring> GetAddinsNotInstalled();
// Names that LoadAddin is made to fail for (the request is still recorded).
void SetFailingAddins(const std::vector<std::wstring>& names);

// Prompt messages the action manager reports for running actions that give none of their own.
void SetExtraPromptMessages(const std::vector<std::wstring>& prompts);

// The UI generation (default: the new UI) and the shell's parts.
void SetNewUiEnabled(bool enabled);
bool IsNewUiEnabled();
void SetMainWindowAvailable(bool available);
void SetUiManagerAvailable(bool available);
void SetDockManagerAvailable(bool available);
void SetGraphicsCanvasAvailable(bool available);
// The order a dynamic-panel change reaches the running tool in: false (the default) the item's
// callback, then the change event; true the event first. OnPostProcess comes last either way.
void SetDynamicPanelEventFirst(bool eventFirst);
// Ends the running reference pick with nothing picked and its exchange flag clear, as one
// event; false when the top action is no reference pick.
bool FinishPickWithNothingPicked();
void SetDocumentDropDownAvailable(bool available);
void SetUiConfigurationAvailable(bool available);
void SetRibbonBarAvailable(bool available);
// Whether the main window has a Qt widget (dialogs are parented to it).
void SetMainWindowWidgetAvailable(bool available);
// Host services the add-in called, in order ("PropertyPalette::DisplayPanel", ...).
std::vector<std::wstring> GetHostCalls();

// Names of the transactions committed on a document, oldest first (undo does not remove them).
// Kept once ResetHostState has run (so never by a host that does not test), until the document
// is destroyed or the host state is reset again.
const std::vector<std::wstring>& GetCommittedTransactionNames(const IDocument* pDocument);

// Where the user is.
void SetAnimationEnvironment(bool on);
void SetEditMode(bool on);
void SetInPlaceEditMode(bool on);

// The host's folders; an empty text restores the per-user default.
void SetLogFolder(const std::wstring& folder);
void SetTempFolder(const std::wstring& folder);
void SetWorkingFolder(const std::wstring& folder);
void SetCommonAppDataFolder(const std::wstring& folder);
// The user's own application data (FileSystem::GetLocalAppDataDirPath).
void SetLocalAppDataFolder(const std::wstring& folder);
// Documents are saved only inside this folder, a save elsewhere is refused as read-only; empty
// lifts the limit.
void SetSaveFolder(const std::wstring& folder);
// The editor's product configuration file (tfam::CarvelConfigTool); empty restores the default.
void SetProductConfigFile(const std::wstring& path);
// The most bytes the entries of a package may claim together (default 1 GiB); a package
// claiming more is refused as damaged.
void SetMaxPackageBytes(int64_t bytes);
// Lines written to a log channel.
std::vector<std::wstring> GetLogLines(const std::wstring& channel);
// Whether failed assertions go to AssertHelper (true) or to the log (the default).
void SetAssertEnabled(bool enabled);

// The running editor's version (tfam::CarvelInformation::GetVersion).
void SetEditorVersion(const std::wstring& version);
// Fixes the host's clock (DateTime::Now).
void SetFixedDateTime(const DateTime& now);
// Makes every rename of a file fail, as a full disk or a held file would.
void SetFailingRenames(bool fail);
// Makes the document manager's open throw, as a failing host library would.
void SetOpenDocumentThrows(bool fail);

// Configuration records (vexa/Config.h); a record set to a value exists until removed.
void SetPublishConfigRecord(const std::wstring& name, const std::wstring& value);
void RemovePublishConfigRecord(const std::wstring& name);
void SetBehaviorConfigRecord(const std::wstring& name, const std::wstring& value);
void RemoveBehaviorConfigRecord(const std::wstring& name);
// Closes every document as a crash would: the abnormal-exit records stay.
void SimulateAbnormalExit();

// Answers to the questions the host will ask, in order. Message-box answers are MessageBoxResult
// values; a file answer is a path, empty for cancel.
void QueueMessageBoxAnswer(int answer);
void QueueOpenFileAnswer(const std::wstring& path);
void QueueSaveFileAnswer(const std::wstring& path);
// Answers to modal dialogs (see ModalDialogRunner), played in order.
void QueueDialogAnswer(const ModalDialogAnswer& answer);
// The short form: the object name of the button to click in whichever dialog comes next, or "reject".
void QueueDialogAnswer(const std::wstring& button);
// The modal dialogs run so far.
const std::vector<ModalDialogRecord>& GetModalDialogs();
// Whether modal dialogs run their own event loop (a host with a screen) instead of the answers.
void SetInteractiveDialogs(bool interactive);
// Answers queued and not yet asked for, as "messagebox N", "openfile PATH", "savefile PATH" or
// "dialog NAME" (the button for a short-form answer).
std::vector<std::wstring> GetPendingAnswers();
void ClearPendingAnswers();
const std::vector<MessageBoxRecord>& GetMessageBoxes();
const std::vector<FileDialogRecord>& GetFileDialogs();
// Questions asked with no answer queued, and answers that could not be given.
const std::vector<std::wstring>& GetDialogErrors();
void ClearDialogErrors();

// What was logged and tracked.
const std::vector<UsageLogEntry>& GetUsageLog();
const std::vector<ExtensibleDataEntry>& GetExtensibleData();
const std::vector<TrackEvent>& GetTrackEvents();
const std::vector<CustomDataEntry>& GetCustomData();

// A document with one model view of the given type and kind, its UI document and a UI view on it.
struct ViewFixture {
    IDocument* pDocument = nullptr;
    IUiDocument* pUiDocument = nullptr;
    IModelView* pModelView = nullptr;
    IUiView* pUiView = nullptr;
};
ViewFixture CreateDocumentWithView(const std::wstring& documentName, const std::wstring& viewType, int viewKind,
                                   const std::wstring& viewName);
IModelView* AddModelView(IDocument* pDocument, const std::wstring& viewType, int viewKind, const std::wstring& name);

// Puts the document in the sketch mode over one of its sketches (tfam::FamCurrentSketch), as the
// sketch-editing command would; false for an id that is no sketch.
bool EnterSketchEditMode(IDocument* pDocument, const ElementId& sketchId);
// Ends the document's top edit mode; false when it is in none.
bool LeaveEditMode(IDocument* pDocument);

// The folders FontPath::GetSystemFontPath looks in, in order.
void SetSystemFontFolders(const std::vector<std::wstring>& folders);

// A section box in the document (a generic element "剖面框", in a transaction of its own); its id.
ElementId CreateSectionBox(IDocument* pDocument);

// A drawing line (vexa::IDrawingLine) with its two flags, in a transaction of its own; its id,
// invalid when it cannot be made.
ElementId CreateDrawingLine(IDocument* pDocument, const Vector3d& start, const Vector3d& end, bool detailLine,
                            bool modelCurve);

}  // namespace Testing
}  // namespace vexa
