// What the save and save-as commands share: the document they act on, the path they ask for,
// the checks before writing and the running tool they interrupt.
#pragma once

#include <string>

#include "vexa/Command.h"

namespace vexa {

class IDocument;
class IUiDocument;
class IUiView;

// The translated text of a save error code.
std::wstring GetDocumentSaveErrorText(int errorCode);

/*! The current view, its UI document and its document. */
struct SaveTarget {
    IUiView* pView = nullptr;
    IUiDocument* pUiDoc = nullptr;
    IDocument* pDoc = nullptr;
};

// Logs the action and finds what to save; false (with a developer warning) when something is missing.
bool BeginSaveCommand(SaveTarget& target);

enum class SavePathChoice { Chosen, Cancelled, Refused };
/*! The path to save under: "FilePath" resolved against the log folder during replay, else the one
    chosen in the save dialog. Refused (with a developer warning naming the command) for a call
    with more than one parameter or without "FilePath". */
SavePathChoice ChooseSavePath(const CommandParameters& parameters, const wchar_t* countWarning, std::wstring& path);
// False, after telling the user, for a file name the host refuses.
bool CheckSaveFileName(const std::wstring& path);
// True when the document's state is sound or the user still wants to save it.
bool ConfirmDocumentStatus(IDocument* pDoc);
// Stops the running tool; answers the id of the command that started it (empty when none ran).
std::wstring InterruptRunningTool();
void RestartTool(const std::wstring& commandId);
// Reports a save that wrote the document's file.
void TrackSave(IDocument* pDoc);

}  // namespace vexa
