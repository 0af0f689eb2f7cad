// The services area's state: the add-in manager's switches, the host's folders, log lines,
// configuration records and file faults. The testing API puts it back to its default.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vexa/Config.h"
#include "vexa/Services.h"

namespace vexa {

struct ServicesState {
    static ServicesState& Instance();

    bool addinManagerAvailable = true;
    std::wstring addinsFolder = L".";
    std::vector<std::wstring> failingAddins;
    // Add-ins asked for and not found in the add-ins folder, each once.
    std::vector<std::wstring> addinsNotInstalled;

    // Folders; empty means the per-user default.
    std::wstring logFolder;
    std::wstring tempFolder;
    std::wstring workingFolder;
    std::wstring commonAppDataFolder;
    std::wstring localAppDataFolder;
    std::map<std::wstring, std::vector<std::wstring>> logLines;
    // The most bytes the entries of a package may claim together.
    int64_t maxPackageBytes = int64_t(1) << 30;

    // Configuration records.
    std::map<std::wstring, IConfigRecord> publishRecords;
    std::map<std::wstring, IConfigRecord> behaviorRecords;

    bool failRenames = false;

    bool assertEnabled = false;
    std::vector<AssertReport> assertReports;

    // Where system fonts are looked for, in order.
    std::vector<std::wstring> systemFontFolders = {L"/usr/share/fonts", L"/usr/local/share/fonts"};
};

void ClearAddinLoadRequests();

}  // namespace vexa
