// Helpers the commands that open family documents share.
#pragma once

#include <cstdint>
#include <string>

#include "vexa/Command.h"
#include "vexa/Shell.h"

// Ends a command's flow when a step answers false, reporting the step's warning, if any, under the
// name of the flow; `run.warning` holds the warning.
#define OPEN_STEP(call)                                     \
    do {                                                    \
        if (!(call)) {                                      \
            if (!run.warning.empty()) UI_WARN(run.warning); \
            return nullptr;                                 \
        }                                                   \
    } while (0)

namespace vexa {

class DateTime;
class IUiDocumentViewManager;

// The decimal text a default wide output string stream writes for the number.
std::wstring Int64ToWString(int64_t value);
// The translated text of a document-open error code.
std::wstring GetDocumentOpenErrorText(int errorCode);
// "2021年3月5日 9时7分3秒": numbers without leading zeros.
std::wstring GetTrackingDateTimeText(const DateTime& time);
// With two or more open UI documents, points the document drop-down of the new UI at their count.
void ChangeToAllShowItem(IUiDocumentViewManager* pUiDocViewMgr);

// The absolute path of the parameter "FilePath" of a replayed command; false, with a warning,
// when the parameter is missing or names no file.
// The text of a parameter; false when the command was not given it.
bool ReadTextParameter(const CommandParameters& parameters, const wchar_t* key, std::wstring& value);
// A notice to the user with a translated title.
void ShowNotice(const wchar_t* title, const std::wstring& text, int buttons = MessageBoxButtons::Notice);

bool FindReplayedFilePath(const CommandParameters& parameters, std::wstring& path, std::wstring& warning);
// False, after telling the user, when the file's name holds a character names may not hold.
bool CheckValidFileName(const std::wstring& path);
// False, after telling the user, when the file is open already.
bool CheckFileNotOpen(const std::wstring& path);

// The folder of the host's executable with its trailing separator; empty when it is unknown.
std::wstring GetExeDirPath();
// The host's path separator, one character.
std::wstring PathSeparator();
// In-house mode is on unless the host's publish configuration has the record and it is false.
bool IsInHouseMode();

}  // namespace vexa
