// Host-wide switches and records that tests and the host executable set and read through the
// testing API. Everything here goes back to its default in Testing::ResetHostState.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/Shell.h"
#include "vexa/Tracking.h"

namespace vexa {

struct HostState {
    static HostState& Instance();

    bool addinManagerAvailable = true;
    bool uiDocumentViewManagerAvailable = true;
    std::wstring addinsFolder = L".";
    // Add-ins asked for and not found in the add-ins folder, each once.
    std::vector<std::wstring> addinsNotInstalled;
    std::vector<std::wstring> failingAddins;
    std::vector<std::wstring> extraPrompts;

    // UI generation and the shell's parts.
    bool newUiEnabled = true;
    bool mainWindowAvailable = true;
    bool uiManagerAvailable = true;
    bool dockManagerAvailable = true;
    bool graphicsCanvasAvailable = true;
    bool documentDropDownAvailable = true;
    bool uiConfigurationAvailable = true;
    bool ribbonBarAvailable = true;
    bool mainWindowWidgetAvailable = true;
    std::vector<std::wstring> hostCalls;

    // Command environment.
    bool animationEnvironment = false;
    bool editMode = false;
    bool inPlaceEditMode = false;
    bool profileFamilyEnvironment = false;

    // Folders; empty means the per-user default.
    std::wstring logFolder;
    std::wstring tempFolder;
    std::wstring workingFolder;
    std::wstring commonAppDataFolder;
    // Documents are saved only inside it; empty: anywhere.
    std::wstring saveFolder;
    // The product configuration file; empty means the one under the common application data.
    std::wstring productConfigFile;
    std::map<std::wstring, std::vector<std::wstring>> logLines;

    // Configuration records.
    std::map<std::wstring, IConfigRecord> publishRecords;
    std::map<std::wstring, IConfigRecord> behaviorRecords;

    std::wstring carvelVersion = L"1.2.0.0";
    bool clockFixed = false;
    DateTime fixedNow;
    bool failRenames = false;
    bool openThrows = false;

    // Usage logging and tracking.
    std::vector<UsageLogEntry> usageLog;
    std::vector<ExtensibleDataEntry> extensibleData;
    std::vector<TrackEvent> trackEvents;
    std::vector<CustomDataEntry> customData;

    // The user-interaction seam.
    std::deque<int> messageBoxAnswers;
    std::deque<std::wstring> openFileAnswers;
    std::deque<std::wstring> saveFileAnswers;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<std::wstring> dialogErrors;
    std::deque<ModalDialogAnswer> dialogAnswers;
    std::vector<ModalDialogRecord> modalDialogs;
    bool interactiveDialogs = false;
};

// Records a question nobody answered, and says so on stderr.
void NoteUnansweredQuestion(const std::wstring& what);

void ClearAddinLoadRequests();
// Records a call of a host service that tests read back (panels shown, windows activated, ...).
void NoteHostCall(const std::wstring& call);
// Folder of the journal being replayed, empty outside a replay.
std::wstring CurrentJournalFolder();

class IDockManager;
// The main window's docks, whether or not the UI manager hands them out.
IDockManager& HostDockManager();

}  // namespace vexa
